#include "core/ui/WaitForm.h"

#include "core/ui/BusyBoxes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<WaitForm> g_form;
}

WaitForm* WaitForm::form()
{
    if (!g_form)
        g_form = new WaitForm;
    return g_form;
}

bool WaitForm::isLoaded()
{
    return !g_form.isNull();
}

void WaitForm::unload()
{
    delete g_form.data();
}

WaitForm::WaitForm(QWidget* parent)
    // A tool window stays out of the taskbar; without a frame it has no title
    // bar, so it cannot be moved or closed with the mouse.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitForm"));
    setWindowTitle(QStringLiteral("Please wait"));
    setFocusPolicy(Qt::StrongFocus);

    m_label = new QLabel(QStringLiteral("  Communicating with transceiver, please wait...  "), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label->setAlignment(Qt::AlignCenter);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setRange(1, 10);
    m_progressBar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);

    // 3555 x 300 twips at 15 twips a pixel, or wider when the text needs it.
    resize(std::max(237, m_label->sizeHint().width()), std::max(20, m_label->sizeHint().height()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    m_progTimer = new QTimer(this);
    m_progTimer->setObjectName(QStringLiteral("ProgTimer"));
    m_progTimer->setInterval(100);
    connect(m_progTimer, &QTimer::timeout, this, &WaitForm::ProgTimer_Timer);
}

WaitForm::~WaitForm()
{
    if (g_form == this)
        g_form = nullptr;
}

void WaitForm::setProgress(int step)
{
    m_progressBar->setValue(step);
}

void WaitForm::ProgTimer_Timer()
{
    if (!isVisible()) {
        m_progTimer->stop();
        return;
    }
    if (BusyBoxes::isMesConnected())
        raise();
    else
        hide();
}

void WaitForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_progTimer->start();
    BusyBoxes::noteShown();
}

void WaitForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising sends a hide event too; the box is still shown then.
    if (!event->spontaneous())
        m_progTimer->stop();
}

void WaitForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Unloaded at once: the next request loads a fresh box even before
        // this one is deleted.
        hide();
        g_form = nullptr;
        deleteLater();
        return;
    }
    QWidget::keyPressEvent(event);
}
