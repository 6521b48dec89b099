#pragma once
// What the address book's windows ask of the composer in the main window:
// its To, Cc and Bcc rows, the switch to the composer, and laying the window
// out again once the default provider changed which rows it shows. The main
// window implements it and installs it for its lifetime; uninstalled, the
// rows are empty and nothing is switched.
#include "core/Seam.h"

#include <QString>

class ComposerAddressRows {
public:
    enum Row : int { To = 0, Cc = 1, Bcc = 2 };

    virtual ~ComposerAddressRows() = default;
    virtual QString rowText(Row row) const
    {
        Q_UNUSED(row);
        return QString();
    }
    virtual void setRowText(Row row, const QString& text)
    {
        Q_UNUSED(row);
        Q_UNUSED(text);
    }
    // Shows the composer in its current priority (the distress editor while
    // the message is of distress priority).
    virtual void changeToEditor() {}
    // Lays the main window out again for its current view.
    virtual void layOut() {}
};

inline ComposerAddressRows& composerAddressRows()
{
    return Seam<ComposerAddressRows>::get();
}
