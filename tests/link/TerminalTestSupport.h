#pragma once
// The terminal window plugged in as the main window plugs it: known to the
// link by its name, installed as the link's terminal view, and the poll timer
// stopped and started as terminal mode asks.
#include "core/Windows.h"
#include "link/LinkView.h"
#include "link/ui/TerminalModeForm.h"

#include <QSet>
#include <QTimer>

#include <memory>

namespace terminal_testing {

inline const QString kTerminalForm = QStringLiteral("TerminalModeForm");

// The real terminal window by its name; every other window is a name in
// `others`, visible while it is there.
class TerminalWindows : public Windows {
public:
    explicit TerminalWindows(QSet<QString>* others)
        : m_others(others)
    {
    }
    bool isVisible(const QString& form) const override
    {
        if (form != kTerminalForm)
            return m_others->contains(form);
        TerminalModeForm* w = TerminalModeForm::window(false);
        return w && w->isVisible();
    }
    void show(const QString& form) override
    {
        if (form == kTerminalForm)
            TerminalModeForm::window(true)->show();
        else
            m_others->insert(form);
    }
    void hide(const QString& form) override
    {
        if (form != kTerminalForm)
            m_others->remove(form);
        else if (TerminalModeForm* w = TerminalModeForm::window(false))
            w->hide();
    }

private:
    QSet<QString>* m_others;
};

// The main window as far as terminal mode reaches it: its 10 s poll timer.
class PollTimerView : public LinkView {
public:
    explicit PollTimerView(QTimer* timer)
        : m_timer(timer)
    {
    }
    void setPollTimerRunning(bool running) override
    {
        if (running)
            m_timer->start();
        else
            m_timer->stop();
    }

private:
    QTimer* m_timer;
};

struct PluggedTerminalWindow {
    PluggedTerminalWindow(QTimer* pollTimer, QSet<QString>* others)
        : windows(others)
        , view(pollTimer)
    {
    }
    TerminalWindows windows;
    PollTimerView view;
    Seam<Windows>::Installation windowsInstalled {windows};
    Seam<LinkView>::Installation viewInstalled {view};
};

inline std::unique_ptr<PluggedTerminalWindow>& plugged()
{
    static std::unique_ptr<PluggedTerminalWindow> p;
    return p;
}

// `others` stands for the program's other windows (the busy box, ...).
inline void plugTerminalWindow(QWidget* owner, QTimer* pollTimer, QSet<QString>* others)
{
    plugged() = std::make_unique<PluggedTerminalWindow>(pollTimer, others);
    TerminalModeForm::installView(owner);
}

inline void unplugTerminalWindow()
{
    delete TerminalModeForm::window(false);
    TerminalModeForm::removeView();
    plugged().reset();
}

} // namespace terminal_testing
