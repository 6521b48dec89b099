#include "core/ui/PleaseWait.h"

#include "core/ShellView.h"

#include "core/ui/BusyBoxes.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<PleaseWait> g_form;
}


PleaseWait* PleaseWait::form()
{
    if (!g_form)
        g_form = new PleaseWait;
    return g_form;
}

bool PleaseWait::isLoaded()
{
    return !g_form.isNull();
}

void PleaseWait::unload()
{
    delete g_form.data();
}

PleaseWait::PleaseWait(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PleaseWait"));
    setWindowTitle(QStringLiteral("Working...."));

    m_label = new QLabel(QStringLiteral("Working, please wait....."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setRange(1, 10);
    m_progressBar->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_progressBar);

    // 4095 x 900 twips at 15 twips a pixel.
    setFixedSize(273, 60);
    const QWidget* owner = parentWidget();
    const QRect around = owner ? owner->window()->geometry()
                               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                   : QRect());
    if (around.isValid()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(around.center());
        move(frame.topLeft());
    }

    m_checkTimer = new QTimer(this);
    m_checkTimer->setObjectName(QStringLiteral("Check_MES_Timer"));
    m_checkTimer->setInterval(2000);
    connect(m_checkTimer, &QTimer::timeout, this, &PleaseWait::Check_MES_Timer_Timer);
    m_checkTimer->start();
}

PleaseWait::~PleaseWait()
{
    if (g_form == this)
        g_form = nullptr;
}

void PleaseWait::setProgress(int step)
{
    m_progressBar->setValue(step);
}

void PleaseWait::Check_MES_Timer_Timer()
{
    if (isVisible() && !BusyBoxes::isMesConnected())
        hide();
}

void PleaseWait::showEvent(QShowEvent* event)
{
    // The design size, widened about its centre where this platform's fonts
    // need more room for the text of the moment ("Closing Kestrova..." and
    // what the shutdown adds): the text is never cut.
    const QSize fit = QSize(273, 60).expandedTo(minimumSizeHint());
    if (fit != size()) {
        const QSize grown = fit - size();
        const QPoint place = pos() - QPoint(grown.width() / 2, grown.height() / 2);
        setFixedSize(fit);
        move(place);
    }
    QWidget::showEvent(event);
    BusyBoxes::noteShown();
}

void PleaseWait::closeEvent(QCloseEvent* event)
{
    // Closing the box while the program waits for transfers before it exits
    // cancels the exit (ShellView knows the flag; it lives above core).
    Seam<ShellView>::get().workingBoxClosedByHand();
    QWidget::closeEvent(event);
    // Closing unloads the box, so the next use starts from its own caption and
    // text rather than the shutdown's "Closing Kestrova...".
    if (event->isAccepted()) {
        if (g_form == this)
            g_form = nullptr;
        deleteLater();
    }
}
