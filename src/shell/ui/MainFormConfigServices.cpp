/*
 * Passes each request straight on to the common dialogs, a global flag or the form's hot list,
 * holding only a reference to the form, which must therefore outlive this object.
 */
#include "shell/ui/MainFormConfigServices.h"

#include "shell/ui/MainForm.h"
#include "views/PrintLayout.h"
#include "views/ui/CommonDialogs.h"

void MainFormConfigServices::printText(QWidget* owner, const QString& text)
{
    CommonDialogs::PrintText(owner, text, 0);
}

void MainFormConfigServices::saveText(QWidget* owner, const QString& text, const QString& defaultName,
                                      const QString& title)
{
    // An empty folder: the saved-files folder.
    CommonDialogs::SaveToFile(owner, text, defaultName, title, QString());
}

void MainFormConfigServices::printerSetupSent()
{
    // Only raised here, so repeated calls change nothing.
    Module1::gPrinterSetupSent = true;
}

void MainFormConfigServices::resetHotList()
{
    m_form.hotList().Reset();
}
