#pragma once
// The terminal window plugged in as the main window plugs it: known to the
// reply dispatch by name, its link hooks installed, and the poll timer
// stopped and started through TerminalMode's hook.
#include "link/LinkPump.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalMode.h"
#include "link/ui/TerminalModeForm.h"

#include <QSet>
#include <QTimer>

namespace terminal_testing {

inline const QString kTerminalForm = QStringLiteral("TerminalModeForm");

// `others` stands for the program's other windows (the busy box, ...).
inline void plugTerminalWindow(QWidget* owner, QTimer* pollTimer, QSet<QString>* others)
{
    ReplyDispatch::Hooks& d = ReplyDispatch::hooks();
    d.isVisible = [others](const QString& form) {
        if (form != kTerminalForm)
            return others->contains(form);
        TerminalModeForm* w = TerminalModeForm::window(false);
        return w && w->isVisible();
    };
    d.show = [others](const QString& form) {
        if (form == kTerminalForm)
            TerminalModeForm::window(true)->show();
        else
            others->insert(form);
    };
    d.hide = [others](const QString& form) {
        if (form != kTerminalForm)
            others->remove(form);
        else if (TerminalModeForm* w = TerminalModeForm::window(false))
            w->hide();
    };
    TerminalModeForm::installHooks(owner);
    TerminalMode::hooks().setPollTimerRunning = [pollTimer](bool running) {
        if (running)
            pollTimer->start();
        else
            pollTimer->stop();
    };
}

inline void unplugTerminalWindow()
{
    delete TerminalModeForm::window(false);
    TerminalModeForm::removeHooks();
    TerminalMode::resetHooks();
    ReplyDispatch::resetHooks();
}

} // namespace terminal_testing
