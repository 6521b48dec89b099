// The close request, the wait for transfers under way and the unload.
#include "shell/ui/MainForm.h"

#include <QCloseEvent>
#include <QTimer>

void MainForm::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
}

void MainForm::CloseDownTimer_Timer()
{
    CloseDownTimer->stop();
}
