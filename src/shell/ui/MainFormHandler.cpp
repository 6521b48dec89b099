#include "shell/ui/MainFormHandler.h"

#include "platform/SystemInfo.h"

#include <QEvent>
#include <QWidget>

MainFormHandler::MainFormHandler(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_previousMinimum(window->minimumSize())
    , m_previousMaximum(window->maximumSize())
{
    setObjectName(QStringLiteral("MainFormHandler"));
    applyTrackingSizes();
    window->installEventFilter(this);
}

MainFormHandler::~MainFormHandler()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->setMinimumSize(m_previousMinimum);
        m_window->setMaximumSize(m_previousMaximum);
    }
}

QSize MainFormHandler::maximumTrackingSize()
{
    const platform::SystemInfo& info = platform::systemInfo();
    return {info.screenWidthPx(), info.screenHeightPx()};
}

void MainFormHandler::applyTrackingSizes()
{
    if (!m_window)
        return;
    // The limits hold for the outer size, frame included, as the operator
    // sees the window; Qt sets them for the inside.
    const QSize frame = m_window->frameGeometry().size() - m_window->geometry().size();
    m_window->setMinimumSize(QSize(kMinWidthPx, kMinHeightPx) - frame);
    m_window->setMaximumSize(maximumTrackingSize() - frame);
}

bool MainFormHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::KeyRelease:
            return true;
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
            // The frame is known once the window is shown; the screen may change.
            applyTrackingSizes();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
