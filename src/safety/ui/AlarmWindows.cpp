#include "safety/ui/AlarmWindows.h"

#include "core/ui/ModalWindows.h"
#include "core/ui/Screensaver.h"
#include "core/ui/WindowRegistry.h"
#include "platform/Files.h"
#include "platform/Sound.h"
#include "platform/ui/WindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

const QString kUrgent = QStringLiteral("URGENCY PRIORITY MESSAGE");
const QString kDistress = QStringLiteral("DISTRESS PRIORITY MESSAGE");

QLabel* redLabel(QWidget* parent, const QString& name, const QString& text, int pointSize)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

QTimer* namedTimer(QObject* parent, const QString& name, int intervalMs)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(intervalMs);
    t->setSingleShot(true);
    return t;
}

// The main window's view button, pressed as the operator would.
void clickMainWindowButton(QWidget* owner, const QString& button)
{
    if (!owner)
        return;
    if (auto* b = owner->findChild<QAbstractButton*>(button))
        b->click();
}

// What the window manager's frame adds round a window's own area.
QMargins frameMargins(const QWidget* w)
{
    const QRect inner = w->geometry();
    const QRect outer = w->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QPointer<QWidget>& messageOwner()
{
    static QPointer<QWidget> w;
    return w;
}
QPointer<QWidget>& egcOwner()
{
    static QPointer<QWidget> w;
    return w;
}
QPointer<DistressMessageForm>& messageSlot()
{
    static QPointer<DistressMessageForm> w;
    return w;
}
QPointer<EGC_DistressMsgForm>& egcSlot()
{
    static QPointer<EGC_DistressMsgForm> w;
    return w;
}
// Whether the window manager has been asked to stop showing the desktop
// since it last showed it.
bool& askedToStopShowingDesktop()
{
    static bool asked = false;
    return asked;
}

} // namespace

namespace AlarmWindows {

void playAlarmSound(std::function<void()> finished)
{
    const QString path = platform::dataFile(QCoreApplication::applicationDirPath(), QStringLiteral("alarm.wav"));
    platform::SoundPlayer* player = platform::soundPlayer();
    if (!player || !QFileInfo(path).isFile()) {
        finished();
        return;
    }
    player->play(path, std::move(finished));
}

namespace {

// Apart by a little more than a border, so that both frames show whole.
constexpr int kGap = 8;

// `p` moved the least that puts a frame of `size` inside `area` (its top-left
// corner where it is larger).
QPoint insideArea(const QRect& area, const QSize& size, QPoint p)
{
    const int x = std::clamp(p.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

QPoint centredIn(const QRect& area, const QSize& size)
{
    return insideArea(area, size, area.center() + QPoint(1, 1) - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace

std::optional<QPoint> alarmPosition(const QRect& area, const QSize& frame, const QList<QRect>& others)
{
    const auto clear = [&](QPoint p) {
        const QRect r(p, frame);
        return area.contains(r)
               && std::none_of(others.cbegin(), others.cend(), [&](const QRect& o) { return o.intersects(r); });
    };
    const QPoint centred = centredIn(area, frame);
    if (clear(centred) || (others.isEmpty() && !area.contains(QRect(centred, frame))))
        return centred;
    for (const QRect& o : others) {
        const int middleY = o.center().y() - frame.height() / 2;
        const int middleX = o.center().x() - frame.width() / 2;
        for (const QPoint p : {QPoint(o.right() + 1 + kGap, middleY), QPoint(o.left() - kGap - frame.width(), middleY),
                               QPoint(middleX, o.bottom() + 1 + kGap), QPoint(middleX, o.top() - kGap - frame.height())}) {
            if (clear(insideArea(area, frame, p)))
                return insideArea(area, frame, p);
        }
    }
    return std::nullopt;
}

QPair<QPoint, QPoint> pairPositions(const QRect& area, const QSize& first, const QSize& second)
{
    const QSize sideBySide(first.width() + kGap + second.width(), std::max(first.height(), second.height()));
    if (sideBySide.width() <= area.width()) {
        const QPoint at = centredIn(area, sideBySide);
        return {QPoint(at.x(), at.y() + (sideBySide.height() - first.height()) / 2),
                QPoint(at.x() + first.width() + kGap, at.y() + (sideBySide.height() - second.height()) / 2)};
    }
    const QSize stacked(std::max(first.width(), second.width()), first.height() + kGap + second.height());
    if (stacked.height() <= area.height()) {
        const QPoint at = centredIn(area, stacked);
        return {QPoint(at.x() + (stacked.width() - first.width()) / 2, at.y()),
                QPoint(at.x() + (stacked.width() - second.width()) / 2, at.y() + first.height() + kGap)};
    }
    // No room for both whole: the second stepped down and right from the
    // first, so that the caption and the edge of each show.
    constexpr int kStep = 48;
    const QPoint at = insideArea(area, first, area.topLeft());
    return {at, insideArea(area, second, at + QPoint(kStep, kStep))};
}

void bringBackFromShownDesktop()
{
    bool& asked = askedToStopShowingDesktop();
    platform::WindowManager* manager = platform::windowManager();
    if (!manager)
        return;
    if (!manager->showingDesktop()) {
        asked = false;
        return;
    }
    if (asked)
        return;
    // A window manager that leaves the alarms up while it shows the desktop
    // (icewm, for windows kept on top) is left showing it.
    const QList<AlarmWindow*> alarms {messageSlot(), egcSlot()};
    const bool hidden = std::any_of(alarms.cbegin(), alarms.cend(), [manager](AlarmWindow* a) {
        return a && a->isVisible() && manager->keepsHidden(a->windowHandle());
    });
    if (!hidden)
        return;
    asked = true;
    // A window manager may give the keyboard to one of the windows it shows
    // again: not to an alarm, which the operator has not chosen.
    for (AlarmWindow* alarm : alarms) {
        if (alarm && alarm->isVisible())
            alarm->refuseKeyboardUntilUp();
    }
    manager->stopShowingDesktop();
}

} // namespace AlarmWindows

// ---- AlarmWindow -------------------------------------------------------------

AlarmWindow::AlarmWindow(QWidget* owner, const QString& caption, const QString& focusHolder,
                         const QString& focusHolderText)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , m_owner(owner)
{
    setWindowTitle(caption);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_heading = redLabel(this, QStringLiteral("Label1"), QString(), 28);
    layout->addWidget(m_heading);
    layout->addWidget(redLabel(this, QStringLiteral("Label2"), QStringLiteral("RECEIVED"), 0));
    layout->addWidget(redLabel(this, QStringLiteral("Label3"),
                               QStringLiteral("Reset alarm using Reset/Test button on remote Alarm/Distress box or "
                                              "Distress --> Reset Alarm menu."),
                               0));
    // OK is never the window's default button, and the keyboard reaches it
    // only by Tab: a Return or Space meant for another window must not
    // acknowledge an alarm the operator may not even have seen.
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setMinimumHeight(48);
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    m_ok->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_ok);
    // Holds the focus so that a key pressed by chance does not acknowledge.
    m_holder = new QRadioButton(focusHolderText, this);
    m_holder->setObjectName(focusHolder);
    m_holder->setGeometry(-200, -200, 10, 10);
    connect(m_ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    // Shown and raised at every flash, the alarm never takes the keyboard
    // from the window the operator is typing in, this program's or another's.
    // Some window managers give a new window the keyboard whatever it asks
    // for; so it comes up refusing the keyboard, and accepts it again once
    // it is up (the next flash), for an operator who switches to it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    m_beep = namedTimer(this, QStringLiteral("BeepTimer"), 1000);
    m_flash = namedTimer(this, QStringLiteral("FlashTimer"), 333);
    connect(m_beep, &QTimer::timeout, this, [this] { BeepTimer_Timer(); });
    connect(m_flash, &QTimer::timeout, this, [this] { FlashTimer_Timer(); });
    m_flash->start();
    m_holder->setFocus();
}

void AlarmWindow::startAlarm()
{
    m_beep->start();
    if (!m_flash->isActive())
        m_flash->start();
}

bool AlarmWindow::alarmRunning() const
{
    return m_flash->isActive() || m_beep->isActive() || m_playing;
}

void AlarmWindow::FlashTimer_Timer()
{
    m_flash->stop();
    if (!isVisible()) {
        comeUp();
    } else {
        acceptKeyboardOnceUp();
        keepInSight();
    }
    Screensaver::CloseScreenSaver();
    bringForward();
    m_heading->setVisible(!m_heading->isVisible());
    if (!m_closed)
        m_flash->start();
}

void AlarmWindow::comeUp()
{
    adjustSize();
    QScreen* screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // The window manager's frame is not known before the window is up:
        // the one it drew round the other alarm, or round the main window,
        // stands in for it.
        QMargins frame;
        QList<QRect> others;
        if (QWidget* other = otherAlarm(); other && other->isVisible()) {
            others.append(other->frameGeometry());
            frame = frameMargins(other);
        } else if (m_owner && m_owner->isVisible()) {
            frame = frameMargins(m_owner);
        }
        const QSize outer = size().grownBy(frame);
        const QRect area = screen->availableGeometry();
        if (const std::optional<QPoint> at = AlarmWindows::alarmPosition(area, outer, others)) {
            move(*at);
        } else {
            // No room beside the other alarm where it stands: the two are
            // laid out anew, side by side or one above the other.
            QWidget* other = otherAlarm();
            const QPair<QPoint, QPoint> pair = AlarmWindows::pairPositions(area, other->frameGeometry().size(), outer);
            other->move(pair.first);
            move(pair.second);
        }
    }
    m_askedOnceUp = false;
    if (platform::WindowManager* manager = platform::windowManager()) {
        create();
        manager->showOnEveryDesktop(windowHandle());
    }
    show();
}

void AlarmWindow::keepInSight()
{
    AlarmWindows::bringBackFromShownDesktop();
    QWindow* handle = windowHandle();
    if (!handle || !handle->isExposed())
        return;
    // Asked before the window manager had taken the window on, the
    // attention would be lost, and Qt asks it only once.
    QApplication::alert(this);
    if (m_askedOnceUp)
        return;
    m_askedOnceUp = true;
    if (platform::WindowManager* manager = platform::windowManager())
        manager->showOnEveryDesktop(handle);
}

void AlarmWindow::refuseKeyboardUntilUp()
{
    const Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    const Qt::WindowFlags changed = flags | Qt::WindowDoesNotAcceptFocus;
    overrideWindowFlags(changed);
    if (QWindow* handle = windowHandle())
        handle->setFlags(changed);
}

void AlarmWindow::acceptKeyboardOnceUp()
{
    const Qt::WindowFlags flags = windowFlags();
    QWindow* handle = windowHandle();
    if (!flags.testFlag(Qt::WindowDoesNotAcceptFocus) || !handle || !handle->isExposed())
        return;
    // Changed on the native window in place: setting the widget's flags the
    // ordinary way would hide the window and map it anew, as a new window.
    const Qt::WindowFlags changed = flags & ~Qt::WindowDoesNotAcceptFocus;
    overrideWindowFlags(changed);
    handle->setFlags(changed);
}

void AlarmWindow::bringForward()
{
    ModalWindows::alarmShown(this, m_owner);
    // A window waiting for an answer stays in front of the alarm: it may
    // block the alarm's OK, and hidden under the alarm it would leave the
    // operator an alarm that does not acknowledge and nothing to answer.
    // Once it is answered the alarm is in front and acknowledges. A window
    // manager raises a modal dialog only together with its owner, within the
    // owner's layer, never over the alarms' on-top layer: so the alarm goes
    // to the bottom of that layer instead, still above every other program's
    // window, and the waiting window, on top as well, stays above it.
    if (ModalWindows::waiting().isEmpty()) {
        raise();
    } else {
        lower();
        ModalWindows::bringWaitingForward();
    }
    // The keyboard stays on the holder unless the operator moved it to OK.
    if (isActiveWindow() && !m_holder->hasFocus() && !m_ok->hasFocus())
        m_holder->setFocus();
}

bool AlarmWindow::focusNextPrevChild(bool next)
{
    Q_UNUSED(next);
    if (m_ok->hasFocus()) {
        m_ok->setFocusPolicy(Qt::NoFocus);
        m_holder->setFocus(Qt::TabFocusReason);
    } else if (m_ok->isVisible()) {
        m_ok->setFocusPolicy(Qt::TabFocus);
        m_ok->setFocus(Qt::TabFocusReason);
    }
    return true;
}

void AlarmWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_ok->hasFocus())
            m_ok->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void AlarmWindow::BeepTimer_Timer()
{
    m_beep->stop();
    if (m_closed || m_playing)
        return;
    m_playing = true;
    QPointer<AlarmWindow> self(this);
    AlarmWindows::playAlarmSound([self] {
        if (self)
            self->soundEnded();
    });
}

void AlarmWindow::soundEnded()
{
    m_playing = false;
    // The next sound starts 1000 ms after this one ended.
    if (!m_closed)
        m_beep->start();
}

void AlarmWindow::stopAlarm()
{
    m_closed = true;
    m_beep->stop();
    m_flash->stop();
}

void AlarmWindow::OKButton_Click()
{
    close();
}

void AlarmWindow::closeEvent(QCloseEvent* event)
{
    stopAlarm();
    event->accept();
    hide();
    deleteLater();
    afterAlarm();
}

void AlarmWindow::unloadQuietly()
{
    m_quiet = true;
    close();
}

void AlarmWindow::showOwnersView(const QString& viewButton)
{
    if (m_quiet || !m_owner)
        return;
    clickMainWindowButton(m_owner, viewButton);
    if (m_owner->isMinimized())
        m_owner->setWindowState(m_owner->windowState() & ~Qt::WindowMinimized);
}

// ---- DistressMessageForm -------------------------------------------------------

DistressMessageForm::DistressMessageForm(QWidget* owner)
    : AlarmWindow(owner, QStringLiteral("Message with distress priority received"),
                  QStringLiteral("OptionDummy"), QStringLiteral("DummyButton"))
{
    setObjectName(kName);
}

void DistressMessageForm::start(int priority)
{
    const bool existed = messageSlot() != nullptr;
    DistressMessageForm* w = form(true);
    // An unacknowledged distress alarm is never downgraded by a later
    // urgent message.
    if (priority == 3)
        w->m_heading->setText(kDistress);
    else if (!(existed && w->m_heading->text() == kDistress))
        w->m_heading->setText(kUrgent);
    w->startAlarm();
}

DistressMessageForm* DistressMessageForm::form(bool load)
{
    if (!messageSlot() && load)
        messageSlot() = new DistressMessageForm(messageOwner());
    return messageSlot();
}

void DistressMessageForm::unload()
{
    if (messageSlot())
        messageSlot()->unloadQuietly();
}

void DistressMessageForm::setOwner(QWidget* owner)
{
    messageOwner() = owner;
}

void DistressMessageForm::afterAlarm()
{
    if (messageSlot() == this)
        messageSlot() = nullptr;
    showOwnersView(QStringLiteral("InboxButton"));
}

QWidget* DistressMessageForm::otherAlarm() const
{
    return egcSlot();
}

// ---- EGC_DistressMsgForm ---------------------------------------------------------

EGC_DistressMsgForm::EGC_DistressMsgForm(QWidget* owner)
    : AlarmWindow(owner, QStringLiteral("EGC Distress/Urgent Message received!"),
                  QStringLiteral("DummyOption"), QStringLiteral("FocusDummy"))
{
    setObjectName(kName);
    m_heading->setText(QStringLiteral("DISTRESS / URGENT EGC MESSAGE"));
}

void EGC_DistressMsgForm::start(int priority)
{
    Q_UNUSED(priority);
    form(true)->startAlarm();
}

EGC_DistressMsgForm* EGC_DistressMsgForm::form(bool load)
{
    if (!egcSlot() && load)
        egcSlot() = new EGC_DistressMsgForm(egcOwner());
    return egcSlot();
}

void EGC_DistressMsgForm::unload()
{
    if (egcSlot())
        egcSlot()->unloadQuietly();
}

void EGC_DistressMsgForm::setOwner(QWidget* owner)
{
    egcOwner() = owner;
}

void EGC_DistressMsgForm::afterAlarm()
{
    if (egcSlot() == this)
        egcSlot() = nullptr;
    showOwnersView(QStringLiteral("EGCButton"));
}

QWidget* EGC_DistressMsgForm::otherAlarm() const
{
    return messageSlot();
}

// ---- TestSoundForm ---------------------------------------------------------------

TestSoundForm::TestSoundForm(QWidget* owner)
    : SingleDialog<TestSoundForm>(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Test sound"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Test the Kestrova alarm sound. "), this));
    m_status = new QLabel(QStringLiteral("Sound stopped"), this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setStyleSheet(QStringLiteral("color: darkblue;"));
    layout->addWidget(m_status);
    m_start = new QPushButton(QStringLiteral("Start sound"), this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_stop = new QPushButton(QStringLiteral("Stop sound"), this);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    m_stop->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    layout->addWidget(m_start);
    layout->addWidget(m_stop);
    layout->addWidget(cancel);
    m_timer = namedTimer(this, QStringLiteral("Timer1"), 1000);
    connect(m_start, &QPushButton::clicked, this, [this] { StartButton_Click(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { StopButton_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void TestSoundForm::StartButton_Click()
{
    m_timer->start();
    m_status->setText(QStringLiteral("Sound playing..."));
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
}

void TestSoundForm::StopButton_Click()
{
    m_timer->stop();
    m_status->setText(QStringLiteral("Sound stopped"));
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
}

void TestSoundForm::Timer1_Timer()
{
    m_timer->stop();
    if (m_playing)
        return;
    m_playing = true;
    QPointer<TestSoundForm> self(this);
    AlarmWindows::playAlarmSound([self] {
        if (self)
            self->soundEnded();
    });
}

void TestSoundForm::soundEnded()
{
    m_playing = false;
    // "Stop sound" pressed during the sound leaves the timer off.
    if (!m_start->isEnabled())
        m_timer->start();
}

namespace AlarmWindows {

void wire(QWidget* owner)
{
    askedToStopShowingDesktop() = false;
    DistressMessageForm::setOwner(owner);
    EGC_DistressMsgForm::setOwner(owner);
    TestSoundForm::setOwner(owner);
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add(DistressMessageForm::kName, [](bool load) -> QWidget* { return DistressMessageForm::form(load); });
    registry.add(EGC_DistressMsgForm::kName, [](bool load) -> QWidget* { return EGC_DistressMsgForm::form(load); });
    registry.add(TestSoundForm::kName, [](bool load) -> QWidget* { return TestSoundForm::form(load); });
}

QList<QPair<QString, std::function<void()>>> unloaders()
{
    return {
        {DistressMessageForm::kName, [] { DistressMessageForm::unload(); }},
        {EGC_DistressMsgForm::kName, [] { EGC_DistressMsgForm::unload(); }},
        {TestSoundForm::kName, [] { TestSoundForm::unload(); }},
    };
}

} // namespace AlarmWindows
