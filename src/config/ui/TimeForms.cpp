/*
 * Runs two dialogs about time: a question whether to set the PC clock to GPS local time, and a
 * form that sets the offset from UTC and the startup choice for the PC clock. Both record that
 * choice under the same setting key and in gSetPcTimeMode, and queue "ti l" when the answer is
 * yes. The offset form is opened by ParseTimeZoneReply, which turns the transceiver's reply into
 * an offset and hands it to showOffset. From then on each change of the offset passes through
 * apply, which keeps m_offset, the scroll bars, the number boxes and the sample times in
 * agreement.
 */
#include "config/ui/TimeForms.h"

#include "core/FileHandling.h"
#include "core/ResourceStrings.h"
#include "core/Windows.h"
#include "core/ui/DialogButtons.h"
#include "link/CSession.h"
#include "link/LinkState.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Writes "Yes", "No" or "Ask" under the key that the SetLocalTimeForm constructor reads back, so
// an answer kept here shows up as the chosen radio button there.
void storeSetting(const char* value)
{
    FileHandling::SetIniValue(PcTime::kSettingKey, QString::fromLatin1(value), true);
}

} // namespace

// ---- Adjust PC time ? ------------------------------------------------------------

SetTimeForm::SetTimeForm(QWidget* owner)
    : SingleDialog(owner, kFixedDialog)
{
    setObjectName(QStringLiteral("SetTimeForm"));
    setWindowTitle(QStringLiteral("Adjust PC time ?"));
    auto* question = new QLabel(QStringLiteral("Do you want to adjust the time of the PC to GPS local time ?"), this);
    question->setObjectName(QStringLiteral("Label2"));
    auto* yes = new QPushButton(ResourceStrings::text(1), this);
    yes->setObjectName(QStringLiteral("CommandYes"));
    // Enter therefore means Yes, which is why a key still held from an earlier box must not get
    // through the event filter.
    yes->setDefault(true);
    auto* no = new QPushButton(ResourceStrings::text(2), this);
    no->setObjectName(QStringLiteral("CommandNo"));
    no->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    cancel->setAutoDefault(false);
    // The check box's own caption stays empty; the label beside it toggles it.
    m_dontShowAgain = new QCheckBox(this);
    m_dontShowAgain->setObjectName(QStringLiteral("CheckDontShowAgain"));
    auto* dontShow = new QLabel(QStringLiteral("Save setttings and don't show this message again."), this);
    dontShow->setObjectName(QStringLiteral("Label1"));
    dontShow->setBuddy(m_dontShowAgain);
    dontShow->installEventFilter(this);
    connect(yes, &QPushButton::clicked, this, &SetTimeForm::CommandYes_Click);
    connect(no, &QPushButton::clicked, this, &SetTimeForm::CommandNo_Click);
    connect(cancel, &QPushButton::clicked, this, &SetTimeForm::CommandCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addWidget(cancel);
    auto* check = new QHBoxLayout;
    check->addWidget(m_dontShowAgain);
    check->addWidget(dontShow);
    check->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(buttons);
    layout->addLayout(check);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The question may come up while the operator is still on a key meant
    // for the box before it (Enter held on a notice repeats): every key
    // reaches it through this filter.
    installEventFilter(this);
    // Has to follow the creation of all widgets, since findChildren() lists only those that exist
    // now. The label gets this filter a second time, but Qt keeps one entry per filter object, so
    // a click on it still toggles the box once.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

SetTimeForm::~SetTimeForm() = default;

bool SetTimeForm::eventFilter(QObject* watched, QEvent* event)
{
    // A label does not pass a mouse click to its buddy, so the toggle is done here, and returning
    // true ends the event.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("Label1")) {
        m_dontShowAgain->toggle();
        return true;
    }
    // Only a key pressed while the question is shown answers it: a repeat
    // of a key held since before, or the release of a key pressed
    // elsewhere, is dropped.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter held since an earlier notice arrives as auto-repeat, is not in the set and is
        // dropped, as is its release. Once Enter is let go and pressed again, that fresh press
        // enters the set, and its repeats and release pass. Keys are not removed here on release.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            m_keysPressedHere.insert(key->key());
        else if (!m_keysPressedHere.contains(key->key()))
            return true;
    }
    return SingleDialog::eventFilter(watched, event);
}

void SetTimeForm::CommandYes_Click()
{
    // The mode is set before the command is queued, so it already reads 2 whenever the command is
    // carried out. The answer counts for this run in any case; the check box decides only whether
    // it is stored.
    Module1::gSetPcTimeMode = 2;
    Module1::QueueCommand(QStringLiteral("ti l"), true, false);
    if (m_dontShowAgain->isChecked())
        storeSetting("Yes");
    accept();
}

void SetTimeForm::CommandNo_Click()
{
    // No command is queued, so this answer just sets the mode for the run.
    Module1::gSetPcTimeMode = 1;
    if (m_dontShowAgain->isChecked())
        storeSetting("No");
    accept();
}

void SetTimeForm::CommandCancel_Click()
{
    // Nothing stored: the question comes again at the next start.
    Module1::gSetPcTimeMode = 1;
    // Calls the base class directly, past any override of reject(). A ticked check box has no
    // effect on this path.
    QDialog::reject();
}

// ---- Set Local Time ------------------------------------------------------------------

SetLocalTimeForm::SetLocalTimeForm(QWidget* owner)
    : SingleDialog(owner, kFixedDialog)
{
    setObjectName(QStringLiteral("SetLocalTimeForm"));
    setWindowTitle(QStringLiteral("Set Local Time"));
    auto* intro = new QLabel(QStringLiteral("Please set Local Time difference compared to UTC time:"), this);
    intro->setObjectName(QStringLiteral("Label1"));

    // The boxes only display: the offset changes through the scroll bars, so no typed text needs
    // checking. The hour box allows three characters to fit a value such as -12.
    const auto numberBox = [this](const char* name, int maxLength) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setMaxLength(maxLength);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(48);
        return box;
    };
    // Vertical bars whose up arrow raises the value; the outer ends of the
    // minutes' bar only serve the wrap-around.
    const auto scroll = [this](const char* name, int lowest, int highest) {
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setRange(lowest, highest);
        bar->setInvertedAppearance(true);
        bar->setInvertedControls(true);
        // A click on the bar beside the slider moves by one as well, instead of Qt's default page
        // of ten.
        bar->setPageStep(1);
        bar->setFixedHeight(40);
        return bar;
    };
    m_hour = numberBox("Hour", 3);
    m_min = numberBox("Min", 2);
    m_hourScroll = scroll("HourScroll", -12, 12);
    // One step beyond 0 to 59 at each end. At 59 the up arrow still gives 60 and a valueChanged
    // signal; with 59 as the top the bar would stop there silently and MinScroll_Change would not
    // be called.
    m_minScroll = scroll("MinScroll", -1, 60);
    connect(m_hourScroll, &QScrollBar::valueChanged, this, &SetLocalTimeForm::HourScroll_Change);
    connect(m_minScroll, &QScrollBar::valueChanged, this, &SetLocalTimeForm::MinScroll_Change);

    auto* offsetGrid = new QGridLayout;
    offsetGrid->addWidget(new QLabel(QStringLiteral("Hours"), this), 0, 0, 1, 2);
    offsetGrid->addWidget(new QLabel(QStringLiteral("Minutes"), this), 0, 2, 1, 2);
    offsetGrid->addWidget(m_hour, 1, 0);
    offsetGrid->addWidget(m_hourScroll, 1, 1);
    offsetGrid->addWidget(m_min, 1, 2);
    offsetGrid->addWidget(m_minScroll, 1, 3);
    offsetGrid->setColumnMinimumWidth(1, 24);
    offsetGrid->setHorizontalSpacing(8);

    m_utc = new QLabel(QStringLiteral("12:00"), this);
    m_utc->setObjectName(QStringLiteral("UtcTimeEx"));
    m_local = new QLabel(QStringLiteral("12:00"), this);
    m_local->setObjectName(QStringLiteral("LocalTimeEx"));
    auto* timeGrid = new QGridLayout;
    timeGrid->addWidget(new QLabel(QStringLiteral("UTC time:"), this), 0, 0);
    timeGrid->addWidget(m_utc, 0, 1);
    timeGrid->addWidget(new QLabel(QStringLiteral("Local time:"), this), 1, 0);
    timeGrid->addWidget(m_local, 1, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(offsetGrid);
    top->addSpacing(24);
    top->addLayout(timeGrid);
    top->addStretch();

    auto* pcTime = new QGroupBox(QStringLiteral("Set PC time to GPS local time on startup:"), this);
    pcTime->setObjectName(QStringLiteral("Frame1"));
    m_always = new QRadioButton(QStringLiteral("Yes (Clicking 'OK' will update time now)"), pcTime);
    m_always->setObjectName(QStringLiteral("SetPcTimeAlways"));
    m_never = new QRadioButton(QStringLiteral("No"), pcTime);
    m_never->setObjectName(QStringLiteral("SetPcTimeNever"));
    m_ask = new QRadioButton(QStringLiteral("Ask"), pcTime);
    m_ask->setObjectName(QStringLiteral("SetPcTimeAsk"));
    // The starting choice, which stays for a missing or unknown setting, as only "Yes" and "No"
    // are tested below. These buttons are exclusive by their shared parent, so checking another
    // one clears this one.
    m_ask->setChecked(true);
    auto* pcTimeLayout = new QVBoxLayout(pcTime);
    pcTimeLayout->addWidget(m_always);
    pcTimeLayout->addWidget(m_never);
    pcTimeLayout->addWidget(m_ask);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &SetLocalTimeForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &SetLocalTimeForm::CancelButton_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(top);
    layout->addWidget(pcTime);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only set up here; showOffset starts it and CancelButton_Click stops it.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("UpdateUTCAndLocalDateTimer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SetLocalTimeForm::UpdateUTCAndLocalDateTimer_Timer);

    // Form_Load
    apply(PcTime::Offset {});
    const QString setting = FileHandling::GetIniValue(PcTime::kSettingKey);
    if (setting == QLatin1String("Yes"))
        m_always->setChecked(true);
    else if (setting == QLatin1String("No"))
        m_never->setChecked(true);
}

SetLocalTimeForm::~SetLocalTimeForm() = default;

void SetLocalTimeForm::apply(const PcTime::Offset& offset)
{
    // Stored first, because UpdateTimeDisplay at the end works out the local time from m_offset,
    // not from the boxes.
    m_offset = offset;
    {
        // Without the blockers, setValue() would emit valueChanged and come back into apply
        // through the scroll handlers, the first time while the minutes' bar still held its old
        // value. The bars still redraw, as only their signals are held back, and the inner scope
        // lifts the block straight after.
        const QSignalBlocker hourBlock(m_hourScroll);
        const QSignalBlocker minBlock(m_minScroll);
        m_hourScroll->setValue(offset.hours);
        m_minScroll->setValue(offset.minutes);
    }
    m_hour->setText(PcTime::hourText(offset.hours));
    m_min->setText(PcTime::minuteText(offset.minutes));
    UpdateTimeDisplay();
}

void SetLocalTimeForm::showOffset(const PcTime::Offset& offset)
{
    // The offset is in place before the window appears, so no earlier one is seen. show() does not
    // wait for an answer, and raise() brings a form that is already open to the front.
    apply(offset);
    m_timer->start();
    show();
    raise();
}

void SetLocalTimeForm::HourScroll_Change(int value)
{
    // The new hour is combined with the stored offset and the result is a whole offset, so apply
    // refreshes both bars and both boxes, whichever bar was moved.
    apply(PcTime::withHours(m_offset, value));
}

void SetLocalTimeForm::MinScroll_Change(int value)
{
    apply(PcTime::withMinutes(m_offset, value));
}

void SetLocalTimeForm::UpdateTimeDisplay()
{
    // Read once for both labels, so the UTC and local times belong to the same moment.
    const QString gps = Module1::gSession->strGPSTime();
    m_utc->setText(PcTime::utcTimeText(gps));
    m_local->setText(PcTime::localTimeText(gps, m_offset));
}

void SetLocalTimeForm::OKButton_Click()
{
    // Queued before the "ti l" below, so the new time zone is handed over ahead of the request for
    // local time.
    Module1::QueueCommand(PcTime::timeZoneCommand(m_offset), true, false);
    if (m_always->isChecked()) {
        storeSetting("Yes");
        Module1::gSetPcTimeMode = 2;
        Module1::QueueCommand(QStringLiteral("ti l"), true, false);
    } else if (m_never->isChecked()) {
        storeSetting("No");
        Module1::gSetPcTimeMode = 1;
    } else {
        // The running program keeps its mode; the question comes at the next start.
        storeSetting("Ask");
    }
    CancelButton_Click();
}

void SetLocalTimeForm::CancelButton_Click()
{
    // Closing a dialog only hides it, so the timer would go on firing; showOffset starts it again.
    // OK ends here as well, after its commands are queued, so the dialog's result is Rejected
    // either way.
    m_timer->stop();
    QDialog::reject();
}

void Module1::ParseTimeZoneReply(const QString& reply)
{
    // A reply that cannot be parsed gives a default offset, so the form opens all the same and the
    // operator can set the value. The wait window is hidden first.
    const PcTime::Offset offset = PcTime::parseTimeZoneReply(reply).value_or(PcTime::Offset {});
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    SetLocalTimeForm::form(true)->showOffset(offset);
}
