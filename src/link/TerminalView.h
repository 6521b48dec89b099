#pragma once
// What terminal mode asks of its window (TerminalModeForm implements it while
// it is loaded). Uninstalled, replies and requests go nowhere.
#include "core/Seam.h"

#include <QString>

class TerminalView {
public:
    virtual ~TerminalView() = default;
    // Loads the window without showing it, its text box holding the prompt
    // with the caret at the end.
    virtual void load() {}
    // Shows a reply: echo line left out, STX/ETX and bare line feeds removed.
    // The window cuts its own text and handles its "CheckGPS" tag.
    virtual void appendReply(const QString& text) { Q_UNUSED(text); }
    // Gives the text box the focus.
    virtual void focus() {}
};

inline TerminalView& terminalView()
{
    return Seam<TerminalView>::get();
}
