/*
 * Builds the set-up dialog, filters typing in two of its boxes and turns the entries into one
 * command text for the transceiver. The constructor gives each input an object name, and by that
 * name a refusal from MessageReporting::buildBatch finds its box again. OK copies the inputs into
 * an Entry and lets buildBatch judge it: a refusal is shown and the dialog stays open, otherwise
 * the text is queued and the dialog accepts. Cancel ends in reject(), as does OK with a blank
 * destination or no connection.
 */
#include "reporting/ui/MessageReportingForm.h"

#include "core/ui/DialogButtons.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Windows.h"
#include "core/ui/ShowPleaseWait.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/MessageBoxes.h"
#include "reporting/MessageReporting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hint names the same characters that eventFilter accepts for the minute box, so the two have
// to change together.
const QString kScheduleTip = QStringLiteral("Use '0' to '9'  ','  '-' and '*'");

// Compares with the ASCII range on purpose: QChar::isDigit would also accept the digits of other
// scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

MessageReportingForm* MessageReportingForm::window(bool load)
{
    return form(load);
}

MessageReportingForm::MessageReportingForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(MessageReporting::kFormName);
    setWindowTitle(QStringLiteral("Message Reporting Setup"));

    // The object name is what code outside the class can find the box by, so renaming one breaks
    // that lookup although everything still compiles.
    const auto check = [this](const char* name, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_enable = check("rsFunctionCheck", QStringLiteral("Enable"));
    m_printUponSend = check("NoPrintCopyCheck", QStringLiteral("Print upon send"));
    m_confirmation = check("ConfirmationCheck", QStringLiteral("Confirmation Request"));

    const auto edit = [this](const char* name, const QString& tip) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(tip);
        return box;
    };
    m_minute = edit("MinuteOfDayText", QStringLiteral("Minutes to transmit position report, ") + kScheduleTip);
    m_minute->setMaxLength(29);
    // eventFilter singles out m_minute and m_pin by pointer. Another box needs both this call and
    // a case there before its keys are checked.
    m_minute->installEventFilter(this);
    m_hour = edit("HourOfDayText", QStringLiteral("Hours to transmit position report, ") + kScheduleTip);
    m_dayOfWeek = edit("DayOfWeekText",
                       QStringLiteral("Days to transmit position report, ") + kScheduleTip + QStringLiteral(". (0=Sunday)"));
    m_dayOfMonth = edit("DayOfMonthText", QStringLiteral("Days of month to transmit position report, ") + kScheduleTip);
    m_month = edit("MonthText", QStringLiteral("Months to transmit position report, ") + kScheduleTip);
    m_pin = edit("PINCodeText",
                 QStringLiteral("Use '0' to '9' and 'A' to 'Z'. Password must start with a digit. Password to remote "
                                "poll for position. Poll message must contain following text: Position request "
                                "<Password>"));
    m_pin->setMaxLength(12);
    // The echo mode changes only what is drawn; text() still returns the real characters when OK
    // reads them.
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->installEventFilter(this);

    m_destination = new QComboBox(this);
    m_destination->setObjectName(QStringLiteral("rsDestinationAddressText"));
    m_destination->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to the list of
    // addresses.
    m_destination->setInsertPolicy(QComboBox::NoInsert);
    m_destination->setToolTip(QStringLiteral("Delivery address for message position report"));
    m_destination->setMinimumWidth(220);

    auto* schedule = new QGroupBox(QStringLiteral("Repeat the reports at UTC time:"), this);
    auto* times = new QFormLayout(schedule);
    times->addRow(QStringLiteral("Minute"), m_minute);
    times->addRow(QStringLiteral("Hour"), m_hour);
    times->addRow(QStringLiteral("Day of Week"), m_dayOfWeek);
    times->addRow(QStringLiteral("Day of Month"), m_dayOfMonth);
    times->addRow(QStringLiteral("Month"), m_month);

    auto* rest = new QFormLayout;
    rest->addRow(QStringLiteral("Address"), m_destination);
    rest->addRow(QStringLiteral("Password:"), m_pin);

    auto* options = new QHBoxLayout;
    options->addWidget(m_enable);
    options->addWidget(m_printUponSend);
    options->addWidget(m_confirmation);
    options->addStretch();

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &MessageReportingForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &MessageReportingForm::CancelButton_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(schedule);
    layout->addLayout(rest);
    layout->addLayout(buttons.row);
    // Ties the window to the size its layout asks for, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Sees key presses before the minute and password boxes do. Returning true swallows the key;
// everything else goes on to QDialog and then to the box.
bool MessageReportingForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_minute || watched == m_pin)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape in the minute box is handled here and swallowed, so the key does not travel on to
        // a dialog that is already closing. In the password box Escape has no printable text and
        // takes the normal route.
        if (watched == m_minute && key->key() == Qt::Key_Escape) {
            CancelButton_Click();
            return true;
        }
        // Only printable text is judged. Arrow keys carry no text and backspace carries a control
        // character, so both still edit the box.
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            const QChar c = text.at(0);
            // The minute box takes digits and the signs of a schedule, the password box takes
            // ASCII letters and digits. So "7" passes in both, "," only in the minute box and "a"
            // only in the password box.
            const bool allowed = watched == m_minute
                ? isDigit(c) || c == u'*' || c == u'-' || c == u','
                : isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            if (!allowed)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MessageReportingForm::OKButton_Click()
{
    // The box is editable, so this is either a chosen entry or typed text. Trimming serves the
    // emptiness test alone: "  " counts as empty, while a real address goes into the entry as it
    // stands.
    const QString destination = m_destination->currentText();
    if (destination.trimmed().isEmpty() || !Module1::gSession->MesConnected()) {
        reject();
        return;
    }
    MessageReporting::Entry entry;
    entry.setup.month = m_month->text();
    entry.setup.dayOfMonth = m_dayOfMonth->text();
    entry.setup.dayOfWeek = m_dayOfWeek->text();
    entry.setup.hour = m_hour->text();
    entry.setup.minute = m_minute->text();
    entry.setup.pin = m_pin->text();
    entry.setup.printUponSend = m_printUponSend->isChecked();
    entry.setup.confirmation = m_confirmation->isChecked();
    entry.setup.enabled = m_enable->isChecked();
    entry.destination = destination;
    // The result carries either a refusal text with the name of the box at fault, or the finished
    // command text. The refusal has to be tested before the text is used.
    const MessageReporting::Batch batch = MessageReporting::buildBatch(entry, Module1::gAddressBookDir,
                                                                       MessageReporting::defaultLesForBatch());
    if (!batch.refusal.isEmpty()) {
        // Nothing is queued; the window stays open on the box to correct.
        platform::msgBox(batch.refusal, platform::MbOkOnly | platform::MbExclamation,
                         QStringLiteral("Message Reporting Setup"));
        // If no child has that name, only the message appears. A line edit also gets its text
        // selected, ready to be overtyped; a box of another kind, such as the destination list,
        // just gets the focus.
        if (auto* box = findChild<QWidget*>(batch.box)) {
            box->setFocus();
            if (auto* line = qobject_cast<QLineEdit*>(box))
                line->selectAll();
        }
        return;
    }
    // The wait window goes up before the command is queued and comes down when QueueCommand
    // returns, so these two calls have to stay on either side of it.
    Module1::ShowPleaseWait(QStringLiteral("Saving Message Reporting Setup in Modem."));
    // One text: the link sends its lines one after the other.
    Module1::QueueCommand(batch.text, true, false);
    windows().hideIfVisible(QStringLiteral("PleaseWait"));
    accept();
}

void MessageReportingForm::CancelButton_Click()
{
    reject();
}
