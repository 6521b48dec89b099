#include "core/ui/cShowModal.h"

#include <QEvent>

cShowModal::cShowModal(QObject* parent)
    : QObject(parent)
{
}

cShowModal::~cShowModal()
{
    detach();
}

bool cShowModal::ShowModal(QWidget* window, QWidget* owner, std::function<void()> finished)
{
    if (m_waiting || !window)
        return false;
    m_waiting = true;
    m_window = window;
    m_owner = owner;
    m_finished = std::move(finished);

    // Window modality blocks the owner (and its parents) the way a disabled
    // owner would, and lets the window itself, every timer and every other
    // window work on.
    if (owner && window->parentWidget() != owner)
        window->setParent(owner, window->windowFlags() | Qt::Window);
    m_oldModality = window->windowModality();
    window->setWindowModality(Qt::WindowModal);

    window->installEventFilter(this);
    m_destroyed = connect(window, &QObject::destroyed, this, [this] { end(); });
    window->show();
    return true;
}

bool cShowModal::eventFilter(QObject* watched, QEvent* event)
{
    // Hidden by its own code or closed by the operator; a hide the window
    // system makes (minimising) is not an answer.
    if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous())
        end();
    return false;
}

void cShowModal::end()
{
    if (!m_waiting)
        return;
    detach();
    if (m_owner) {
        m_owner->raise();
        m_owner->activateWindow();
    }
    std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished();
}

void cShowModal::detach()
{
    m_waiting = false;
    disconnect(m_destroyed);
    if (m_window) {
        m_window->removeEventFilter(this);
        // A window shown again later by other means is not modal unless it was.
        m_window->setWindowModality(m_oldModality);
    }
    m_window = nullptr;
}
