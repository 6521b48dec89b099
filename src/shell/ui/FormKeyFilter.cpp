#include "shell/ui/FormKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

FormKeyFilter::FormKeyFilter(QWidget* window, FormKeys::Actions actions)
    : QObject(window)
    , m_window(window)
    , m_actions(std::move(actions))
{
    qApp->installEventFilter(this);
}

FormKeyFilter::~FormKeyFilter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

int FormKeyFilter::keyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // same codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    default:
        return 0;
    }
}

int FormKeyFilter::shiftState(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m.testFlag(Qt::ShiftModifier) ? FormKeys::kShift : 0)
           | (m.testFlag(Qt::ControlModifier) ? FormKeys::kCtrl : 0)
           | (m.testFlag(Qt::AltModifier) ? FormKeys::kAlt : 0);
}

bool FormKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    // A key the focused control ignores travels on to its parents, passing
    // this filter again; only its first receiver counts.
    QWidget* first = m_window->focusWidget() ? m_window->focusWidget() : m_window.data();
    if (widget != first)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = keyCode(*key);
    if (code != 0)
        FormKeys::Form_KeyDown(code, shiftState(*key), m_actions);
    return false;
}
