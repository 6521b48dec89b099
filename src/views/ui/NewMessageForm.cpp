/*
 * Announces new messages with a small dialog and a tray icon, and puts a button in the main
 * window's status bar when there is no tray to show the icon. showIcon adds the tray icon first
 * and then the button if it is needed; removeIcon takes both away. A click on the button runs the
 * tray icon's own handler, so both act alike. setMainWindow has to be called before showIcon,
 * since the button needs that window's status bar.
 */
#include "views/ui/NewMessageForm.h"

#include "core/TrayIconState.h"
#include "core/ui/TrayIcon.h"
#include "platform/ui/TrayIconService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> w;
    return w;
}

QPointer<QToolButton>& standIn()
{
    // Goes back to null by itself if the status bar is destroyed and takes the button with it.
    static QPointer<QToolButton> b;
    return b;
}

void removeStandIn()
{
    if (QToolButton* b = standIn()) {
        // Cleared before the deferred deletion, so addStandIn can make a new button at once. The
        // deletion waits because this may run inside the button's own click handler.
        standIn() = nullptr;
        b->hide();
        b->deleteLater();
    }
}

// What a click on the tray icon does (the main window shows the inbox and
// takes the icon away); the stand-in goes with the icon.
void standInClicked()
{
    if (platform::TrayIcon* icon = platform::trayIcon(); icon && icon->onActivated)
        icon->onActivated();
    // The button goes only if the handler really took the icon away; while the flag is still set
    // it stays and can be clicked again.
    if (!Module1::gTrayIconShown)
        removeStandIn();
}

void addStandIn(const QIcon& picture)
{
    // One button at most, however often showIcon is called.
    if (standIn() || !mainWindow())
        return;
    auto* bar = mainWindow()->findChild<QStatusBar*>();
    if (!bar)
        return;
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("NewMessageIcon"));
    button->setIcon(picture);
    button->setToolTip(QStringLiteral("New messages in Kestrova inbox"));
    // Only a picture: the name is what a screen reader says of it.
    button->setAccessibleName(QStringLiteral("New messages"));
    button->setAccessibleDescription(QStringLiteral("Opens the inbox"));
    button->setAutoRaise(true);
    // The right button acts as the left one does, as on the tray icon.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(button, &QToolButton::clicked, button, [] { standInClicked(); });
    QObject::connect(button, &QToolButton::customContextMenuRequested, button, [] { standInClicked(); });
    bar->addPermanentWidget(button);
    button->show();
    standIn() = button;
}

// A closed envelope: white paper, dark edges, the flap's fold.
QIcon envelope()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // One sixteenth of the size, the unit for margin and pen. At 32 it is 2, so the paper is
        // 28 wide and its outline 2 thick.
        const qreal m = size / 16.0;
        const QRectF paper(m, size * 0.22, size - 2 * m, size * 0.56);
        p.setPen(QPen(QColor(32, 48, 96), qMax(1.0, m)));
        p.setBrush(QColor(255, 252, 235));
        p.drawRect(paper);
        QPainterPath flap;
        flap.moveTo(paper.topLeft());
        flap.lineTo(paper.center().x(), paper.top() + paper.height() * 0.6);
        flap.lineTo(paper.topRight());
        p.setBrush(Qt::NoBrush);
        p.drawPath(flap);
        // Painting has to end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

NewMessageForm::NewMessageForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Message Notification!"));
    setWindowIcon(picture());
    auto* pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("Picture"));
    pictureLabel->setPixmap(picture().pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("New Message Received!"), this);
    text->setObjectName(QStringLiteral("Label1"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });

    auto* row = new QHBoxLayout;
    row->addWidget(pictureLabel);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Keeps the dialog at the size its contents need, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void NewMessageForm::OKButton_Click()
{
    // Hides and unloads, as Esc does.
    accept();
}

// Drawn on the first call and shared afterwards. That call needs a running QApplication, because
// pixmaps depend on it.
QIcon NewMessageForm::picture()
{
    static const QIcon icon = envelope();
    return icon;
}

void NewMessageForm::showIcon()
{
    // Loads the dialog if necessary, because the icon is taken from its window.
    const QIcon icon = form(true)->windowIcon();
    UsefullRoutines::AddTrayIcon(icon);
    platform::TrayIcon* tray = platform::trayIcon();
    // Without a tray object nothing is added; the button is only for a tray object that reports no
    // tray available.
    if (tray && !tray->trayAvailable())
        addStandIn(icon);
}

// Harmless to the button when none exists. MessageForm::LoadText calls this for each message it
// opens, whatever its type.
void NewMessageForm::removeIcon()
{
    UsefullRoutines::RemoveTrayIcon();
    removeStandIn();
}

void NewMessageForm::setMainWindow(QWidget* window)
{
    // Kept here for the status bar lookup, apart from the owner that is set for the dialog.
    mainWindow() = window;
    setOwner(window);
}
