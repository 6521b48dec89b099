#pragma once
// A wait that keeps the program alive, and a repeating timer made of such
// waits. The GUI thread never blocks and never runs a nested event loop here:
// Wait() starts the wait and returns; the event loop goes on as usual, and
// the end of the wait (its deadline on platform::clock(), or Cancel()) raises
// WaitComplete() and then runs what the caller asked to run after the wait.
// Nothing can therefore re-enter the link pump or any other handler that is
// on the stack when the wait begins.
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <stdexcept>

// A failure reported with the numbered error of a component: the number, the
// component that raised it and its description.
class ComponentError : public std::runtime_error {
public:
    ComponentError(quint32 number, const QString& source, const QString& description);
    quint32 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    quint32 m_number;
    QString m_source;
    QString m_description;
};

class CWaitNDispatch : public QObject {
    Q_OBJECT
public:
    // Wait() on an object whose wait is still running.
    static constexpr quint32 kErrNotReentrant = 0x800403E9u;
    static inline const QString kSource = QStringLiteral("CWaitNDispatch");
    static inline const QString kNotReentrantText =
        QStringLiteral("This function is not reentrant. If you want to wait for a second period use a new object");

    explicit CWaitNDispatch(QObject* parent = nullptr);
    // Released during a wait: the wait ends without WaitComplete() and
    // without running its continuation.
    ~CWaitNDispatch() override;

    // True from Wait() until the wait has ended (WaitComplete() is raised
    // while it still reads true).
    bool IsWaiting() const { return m_waiting; }

    // Starts a wait of `milliseconds` and returns at once. When it ends (by
    // time or by Cancel()) WaitComplete() is raised, the object becomes idle
    // and then `then` runs. A wait of 0 or less raises nothing: `then` runs at
    // once. Throws ComponentError kErrNotReentrant, leaving the running wait
    // alone, while a wait is in progress: one object serves one wait at a time.
    void Wait(qint32 milliseconds, std::function<void()> then = {});
    // Ends a wait in progress now (WaitComplete() is still raised); nothing
    // while idle.
    void Cancel();

    // Ends the wait when its deadline has come. The object's own timer calls
    // it; a test that moves a fake clock calls it after moving it.
    void CheckDeadline();
    // The deadline of the wait in progress (platform::clock().monotonicMs()).
    qint64 deadline() const { return m_deadline; }

signals:
    void WaitComplete();

private:
    void armTimer();
    void finish();

    bool m_waiting = false;
    bool m_finishing = false;
    qint64 m_deadline = 0;
    std::function<void()> m_then;
    QTimer m_timer;
};
