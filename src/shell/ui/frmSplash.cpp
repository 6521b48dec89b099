/*
 * Keeps one start-up window and removes it by two routes. A click or key ends in unloadSelf(),
 * which defers the delete because the window is still handling that event; unload() deletes at
 * once and is meant for code outside the window. Both leave g_form empty, so a later form() builds
 * a new window.
 */
#include "shell/ui/frmSplash.h"

#include "core/Definitions.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {
QPointer<frmSplash> g_form;

// 6960 x 4200 twips at 15 twips a pixel.
constexpr int kWidth = 464;
constexpr int kHeight = 280;
} // namespace

frmSplash* frmSplash::form()
{
    if (!g_form)
        g_form = new frmSplash;
    return g_form;
}

bool frmSplash::isLoaded()
{
    return !g_form.isNull();
}

void frmSplash::unload()
{
    // Deleting a null pointer does nothing, so this may be called with no window loaded.
    delete g_form.data();
}

frmSplash::frmSplash(QWidget* parent)
    // A splash-screen window has no border buttons and stays out of the task bar.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    // The full-size splash picture: the product's name and version.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter);
    QFont big = m_picture->font();
    big.setPointSize(20);
    big.setBold(true);
    m_picture->setFont(big);
    m_picture->setText(QStringLiteral("Dravelund ") + Definitions::gProductName + QLatin1Char('\n')
                       + QStringLiteral("Version ") + Definitions::gVersionText.trimmed());
    m_picture->setGeometry(0, 0, kWidth, kHeight);
    // Clicks on the labels are clicks on the window.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pleaseWait = new QLabel(QStringLiteral("Please Wait...."), this);
    m_pleaseWait->setObjectName(QStringLiteral("Label3"));
    QFont arial(QStringLiteral("Arial"), 12);
    arial.setItalic(true);
    m_pleaseWait->setFont(arial);
    m_pleaseWait->setAlignment(Qt::AlignCenter);
    // The top is 280 - 48 = 232, and with a height of 32 the text ends 16 pixels above the bottom
    // edge.
    m_pleaseWait->setGeometry(0, kHeight - 48, kWidth, 32);
    m_pleaseWait->setAttribute(Qt::WA_TransparentForMouseEvents);

    setFixedSize(kWidth, kHeight);
}

frmSplash::~frmSplash()
{
    // The constructor is public, so another instance may exist; its end must not clear the pointer
    // to the shared one.
    if (g_form == this)
        g_form = nullptr;
}

void frmSplash::showSplash()
{
    // Subtracting the window's own centre gives its top left corner: in a 1920 x 1040 area at 0,0
    // that is (959 - 231, 519 - 139) = (728, 380).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
}

void frmSplash::Form_Click()
{
    unloadSelf();
}

void frmSplash::Form_KeyPress(int /*keyAscii*/)
{
    unloadSelf();
}

void frmSplash::unloadSelf()
{
    hide();
    // Cleared now, since until the deferred delete runs form() would otherwise return a window
    // about to vanish.
    if (g_form == this)
        g_form = nullptr;
    deleteLater();
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Form_Click();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const QString text = event->text();
    // Keys without text, such as the arrows, pass 0 and dismiss the window too.
    Form_KeyPress(text.isEmpty() ? 0 : text.at(0).unicode());
}
