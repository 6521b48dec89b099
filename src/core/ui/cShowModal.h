#pragma once
// Shows a window that must be answered before its caller goes on, without a
// nested event loop: the window is modal to its owner, ShowModal returns at
// once, and the caller's continuation runs when the window has been hidden or
// destroyed. Timers and the link pump keep running meanwhile.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class cShowModal : public QObject {
    Q_OBJECT
public:
    explicit cShowModal(QObject* parent = nullptr);
    // Released while waiting: the window stays as it is and `finished` never runs.
    ~cShowModal() override;

    // Shows `window` over `owner` (its parent from now on), which takes no
    // input until the window is hidden or destroyed. Then the owner is brought
    // to the front and `finished` runs once; the caller reads the window's
    // result there (the window is gone when it was destroyed). One call at a
    // time: false, and nothing shown, while a window is still waited for or
    // when `window` is null.
    bool ShowModal(QWidget* window, QWidget* owner, std::function<void()> finished);

    bool waiting() const { return m_waiting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end();
    void detach();

    bool m_waiting = false;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
    Qt::WindowModality m_oldModality = Qt::NonModal;
    QMetaObject::Connection m_destroyed;
    std::function<void()> m_finished;
};
