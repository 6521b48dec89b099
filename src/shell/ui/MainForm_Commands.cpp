// The menu commands of the transceiver, configuration, LES, password, settings
// and help menus, and the configuration lock in front of the configuration
// dialogs.
#include "shell/ui/MainForm.h"

void MainForm::registerMenuCommands()
{
}
