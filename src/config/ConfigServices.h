#pragma once
// What the configuration dialogs ask of the layers above them: the print and
// save dialogs of the mailbox views, the transceiver printer's setup flag
// that printing keeps, and the main window's hot list. The main window
// installs it; uninstalled, nothing is printed, saved or reset.
#include "core/Seam.h"

#include <QString>

class QWidget;

class ConfigServices {
public:
    virtual ~ConfigServices() = default;
    // The transceiver's printer or the PC printer, as the printer settings say.
    virtual void printText(QWidget* owner, const QString& text)
    {
        Q_UNUSED(owner);
        Q_UNUSED(text);
    }
    // The save dialog in the saved-files folder, proposing `defaultName`.
    virtual void saveText(QWidget* owner, const QString& text, const QString& defaultName, const QString& title)
    {
        Q_UNUSED(owner);
        Q_UNUSED(text);
        Q_UNUSED(defaultName);
        Q_UNUSED(title);
    }
    // The printer layout has just been queued for the transceiver: printing
    // need not send it again until the transceiver is lost.
    virtual void printerSetupSent() {}
    // Empties the hot list of most-used commands.
    virtual void resetHotList() {}
};

inline ConfigServices& configServices()
{
    return Seam<ConfigServices>::get();
}
