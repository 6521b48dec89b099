#include "core/ui/ModalWindows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ModalWindows {
namespace {

bool isWaitingWindow(const QWidget* w)
{
    return w->isWindow() && w->windowModality() != Qt::NonModal && w->windowType() != Qt::Popup
           && w->windowType() != Qt::ToolTip;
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

// Sees each window shown and hidden. It lives as long as the application.
class Watcher : public QObject {
public:
    explicit Watcher(QObject* app)
        : QObject(app)
    {
        app->installEventFilter(this);
    }

    void addAlarm(QWidget* alarm)
    {
        if (m_alarms.contains(alarm))
            return;
        m_alarms.append(alarm);
        connect(alarm, &QObject::destroyed, this, [this] { alarmsChanged(nullptr); });
    }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow())
            return false;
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

    QList<QPointer<QWidget>> m_alarms;
    QList<QPointer<QWidget>> m_raised;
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

} // namespace

void alarmShown(QWidget* alarm)
{
    if (!alarm)
        return;
    if (Watcher* w = watcher())
        w->addAlarm(alarm);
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
