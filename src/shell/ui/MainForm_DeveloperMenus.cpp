// The developer Debug and Test menus: simulations through the transceiver's
// debug commands, canned notices and delayed tests.
#include "shell/ui/MainForm.h"

#include <QTimer>

void MainForm::registerDeveloperMenus()
{
}

void MainForm::TestTimer_Timer()
{
    TestTimer->stop();
}
