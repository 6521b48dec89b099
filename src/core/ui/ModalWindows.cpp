#include "core/ui/ModalWindows.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ModalWindows {
namespace {

bool isWaitingWindow(const QWidget* w)
{
    return w->isWindow() && w->windowModality() != Qt::NonModal && w->windowType() != Qt::Popup
           && w->windowType() != Qt::ToolTip;
}

// The window `w` stands over: its parent's window, which the window system
// knows as the window it is transient for.
QWidget* ownerOf(const QWidget* w)
{
    QWidget* parent = w->parentWidget();
    return parent ? parent->window() : nullptr;
}

// The window an alarm belongs to (the main window), which the window system
// does not know as its owner; nullptr for any other window.
QWidget* alarmOwnerOf(const QWidget* w);

// The window whose waiting windows keep input from `w`: its owner, or the
// window an alarm belongs to.
QWidget* inputOwnerOf(const QWidget* w)
{
    QWidget* owner = ownerOf(w);
    return owner ? owner : alarmOwnerOf(w);
}

// Whether the waiting window `waiting` keeps input from `window`, as Qt
// decides it: a window it opened itself (a box over it, a popup) is never
// blocked; an application-modal window blocks every other; a window-modal
// one blocks the windows it stands over and every window standing over one
// of them. An alarm counts as standing over the window it belongs to: keys
// typed after a click on it go on to the window that waits.
bool blocks(const QWidget* waiting, const QWidget* window)
{
    for (const QWidget* w = window; w; w = ownerOf(w)) {
        if (w == waiting)
            return false;
    }
    if (waiting->windowModality() == Qt::ApplicationModal)
        return true;
    for (const QWidget* w = window; w; w = inputOwnerOf(w)) {
        for (const QWidget* m = ownerOf(waiting); m; m = ownerOf(m)) {
            if (m == w)
                return true;
        }
    }
    return false;
}

// The on-top hint is changed on the native window in place: setting the
// widget's flags the ordinary way hides the window first, and a hidden
// dialog counts as answered (its event loop ends, a waiting caller goes on).
void setKeptAbove(QWidget* w, bool above)
{
    const Qt::WindowFlags flags = w->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == above)
        return;
    const Qt::WindowFlags changed = above ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint;
    w->overrideWindowFlags(changed);
    if (QWindow* handle = w->windowHandle())
        handle->setFlags(changed);
}

// An alarm brought back from minimised comes back without the keyboard: a
// window manager gives a window it maps again the keyboard when the window
// takes it. The alarm takes it again once it is up (its next flash), for an
// operator who switches to it. Changed in place, as above.
void refuseKeyboard(QWidget* w)
{
    const Qt::WindowFlags flags = w->windowFlags();
    if (flags.testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    w->overrideWindowFlags(flags | Qt::WindowDoesNotAcceptFocus);
    if (QWindow* handle = w->windowHandle())
        handle->setFlags(flags | Qt::WindowDoesNotAcceptFocus);
}

// Sees each window shown and hidden. It lives as long as the application.
class Watcher : public QObject {
public:
    explicit Watcher(QObject* app)
        : QObject(app)
    {
        app->installEventFilter(this);
    }

    void addAlarm(QWidget* alarm, QWidget* owner)
    {
        if (owner)
            m_alarmOwners.insert(alarm, owner);
        if (m_alarms.contains(alarm))
            return;
        m_alarms.append(alarm);
        connect(alarm, &QObject::destroyed, this, [this, alarm] {
            m_alarmOwners.remove(alarm);
            alarmsChanged(nullptr);
        });
    }

    QWidget* alarmOwner(const QWidget* alarm) const { return m_alarmOwners.value(alarm); }

    bool alarmUp(const QWidget* leaving = nullptr) const
    {
        for (const QPointer<QWidget>& a : m_alarms) {
            if (a && a != leaving && a->isVisible())
                return true;
        }
        return false;
    }

    bool isAlarm(const QWidget* w) const
    {
        for (const QPointer<QWidget>& a : m_alarms) {
            if (a == w)
                return true;
        }
        return false;
    }

    // Above the alarms, until they are all gone or the window is hidden.
    void keepAbove(QWidget* w)
    {
        setKeptAbove(w, true);
        if (!m_raised.contains(w))
            m_raised.append(w);
    }

    bool kept(const QWidget* w) const
    {
        for (const QPointer<QWidget>& k : m_raised) {
            if (k == w)
                return true;
        }
        return false;
    }

    // The visible alarms that are `window` or stand over it.
    QList<QWidget*> alarmsOver(const QWidget* window) const
    {
        QList<QWidget*> found;
        for (const QPointer<QWidget>& a : m_alarms) {
            if (!a || !a->isVisible())
                continue;
            for (const QWidget* w = a; w; w = ownerOf(w)) {
                if (w == window) {
                    found.append(a);
                    break;
                }
            }
        }
        return found;
    }

    // A waiting window or an alarm the window manager minimised (openbox
    // gives a box a minimise button whatever the box asks for, and minimises
    // the main window with it and with the alarms over it) would leave the
    // program waiting with nothing to answer on screen, or an alarm nobody
    // sees, and no panel may be there to bring it back. It comes back at
    // once, with the windows it stands over that went with it. A waiting
    // window takes the keyboard; an alarm never does, and stays below the
    // windows that wait.
    void restoreSoon(QWidget* window)
    {
        QPointer<QWidget> w(window);
        QTimer::singleShot(0, this, [this, w] {
            if (!w || !w->isVisible())
                return;
            const bool alarm = isAlarm(w);
            if (!alarm && !isWaitingWindow(w))
                return;
            QList<QWidget*> chain;
            for (QWidget* o = w; o; o = ownerOf(o))
                chain.prepend(o);
            bool minimised = false;
            for (QWidget* o : chain) {
                if (o->isVisible() && o->isMinimized()) {
                    minimised = true;
                    if (alarm)
                        refuseKeyboard(o);
                    o->setWindowState(o->windowState() & ~Qt::WindowMinimized);
                }
            }
            if (!minimised)
                return;
            if (!alarm) {
                w->raise();
                w->activateWindow();
            } else if (!ModalWindows::bringWaitingForward()) {
                w->raise();
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!watched->isWidgetType())
            return false;
        if (type == QEvent::WindowActivate) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                activated(w);
            return false;
        }
        if (type == QEvent::WindowStateChange) {
            auto* w = static_cast<QWidget*>(watched);
            if (!w->isWindow() || !w->isMinimized() || !w->isVisible())
                return false;
            if (isWaitingWindow(w)) {
                restoreSoon(w);
            } else {
                // An alarm minimised, or a window an alarm stands over
                // (the window manager minimises the alarm with it, or
                // unmaps it): the alarm comes back with what it stands over.
                for (QWidget* alarm : alarmsOver(w))
                    restoreSoon(alarm);
            }
            return false;
        }
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow())
            return false;
        if (isWaitingWindow(w))
            m_keyboardTries = 0;
        if (isAlarm(w)) {
            if (type == QEvent::Hide)
                alarmsChanged(w);
        } else if (type == QEvent::Show) {
            // Shown while an alarm is up: on top before it is mapped, so it
            // comes up above the alarms.
            if (isWaitingWindow(w) && alarmUp())
                keepAbove(w);
        } else if (kept(w)) {
            // A window shown again later waits above other programs only
            // if an alarm is up then.
            release(w);
        }
        return false;
    }

private:
    // The window system made `window` the active one. When a waiting window
    // blocks it, no key reaches it, and the waiting window, though it looks
    // active and holds the focus, gets no key either: with a window-modal
    // dialog (the file dialogs, "Change LES Name") a click on an alarm sends
    // the keyboard to the main window, the dialog's owner, and leaves it
    // there. So the keyboard goes back to the waiting window, once the events
    // of this change are through. A window manager that keeps refusing that
    // is asked a few times only, until a waiting window opens, closes or
    // is active.
    void activated(QWidget* window)
    {
        if (isWaitingWindow(window) && !blockingWindow(window)) {
            m_keyboardTries = 0;
            return;
        }
        if (m_handBackDue || !blockingWindow(window) || m_keyboardTries >= kKeyboardTries)
            return;
        m_handBackDue = true;
        QTimer::singleShot(0, this, [this] { handKeyboardBack(); });
    }

    void handKeyboardBack()
    {
        m_handBackDue = false;
        QWidget* active = QApplication::activeWindow();
        QWidget* waiting = active ? blockingWindow(active) : nullptr;
        if (!waiting)
            return;
        ++m_keyboardTries;
        waiting->activateWindow();
    }

    // The waiting window that keeps input from `window`, the innermost one
    // where several do; none when `window` takes input.
    static QWidget* blockingWindow(const QWidget* window)
    {
        const QList<QWidget*> windows = ModalWindows::waiting();
        for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
            if (*it != window && blocks(*it, window))
                return *it;
        }
        return nullptr;
    }


    void alarmsChanged(const QWidget* leaving)
    {
        if (alarmUp(leaving))
            return;
        const QList<QPointer<QWidget>> raised = m_raised;
        for (const QPointer<QWidget>& w : raised) {
            if (w)
                release(w);
        }
        m_raised.clear();
    }

    void release(QWidget* w)
    {
        m_raised.removeAll(w);
        setKeptAbove(w, false);
    }

    static constexpr int kKeyboardTries = 3;

    QList<QPointer<QWidget>> m_alarms;
    QHash<const QWidget*, QPointer<QWidget>> m_alarmOwners;
    QList<QPointer<QWidget>> m_raised;
    bool m_handBackDue = false;
    int m_keyboardTries = 0;
};

QPointer<Watcher>& watcherSlot()
{
    static QPointer<Watcher> w;
    return w;
}

Watcher* watcher()
{
    if (!watcherSlot() && qApp)
        watcherSlot() = new Watcher(qApp);
    return watcherSlot();
}

QWidget* alarmOwnerOf(const QWidget* w)
{
    return watcherSlot() ? watcherSlot()->alarmOwner(w) : nullptr;
}

} // namespace

void watch()
{
    watcher();
}

void alarmShown(QWidget* alarm, QWidget* owner)
{
    if (!alarm)
        return;
    if (Watcher* w = watcher()) {
        w->addAlarm(alarm, owner);
        // Raised while the window it stands over is minimised, the alarm
        // would be minimised with it, or never mapped.
        w->restoreSoon(alarm);
    }
}

bool alarmUp()
{
    return watcherSlot() && watcherSlot()->alarmUp();
}

QList<QWidget*> waiting()
{
    QList<QWidget*> found;
    QWidget* innermost = QApplication::activeModalWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != innermost && w->isVisible() && isWaitingWindow(w) && !(watcherSlot() && watcherSlot()->isAlarm(w)))
            found.append(w);
    }
    if (innermost && innermost->isVisible() && !(watcherSlot() && watcherSlot()->isAlarm(innermost)))
        found.append(innermost);
    return found;
}

bool bringWaitingForward()
{
    const QList<QWidget*> windows = waiting();
    const bool above = alarmUp();
    for (QWidget* w : windows) {
        if (above)
            watcher()->keepAbove(w);
        w->raise();
    }
    return !windows.isEmpty();
}

bool keptAbove(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && window->windowHandle()
           && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace ModalWindows
