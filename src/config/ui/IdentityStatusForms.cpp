/*
 * Builds the identity, status and link test dialogs in code and handles their buttons. The system
 * information and mobile number windows take their values from the shared session, which must
 * exist before either is constructed. The two status windows share one builder fed by a design
 * record and pass their text to the configuration services for printing and saving. Commands to
 * the transceiver are queued or sent through helpers, and the dialogs do not wait for the reply.
 */
#include "config/ui/IdentityStatusForms.h"

#include "config/IdentityStatus.h"
#include "config/ConfigServices.h"
#include "core/MessageQueue.h"
#include "core/ui/DialogButtons.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/MessageBoxes.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A read-only status text with Print, Save, OK and Cancel. The two status
// windows differ only in their names, captions and the file they propose.
struct StatusTextDesign {
    // Becomes the dialog's object name.
    const char* name;
    const char* caption;
    // Object name of the text box. Qt compares these names by letter case, and the two designs
    // differ in it: "StatusOutput" and "statusoutput".
    const char* textName;
    const char* printCaption;
    const char* saveCaption;
    const char* okCaption;
    const char* cancelCaption;
    // The file name handed to the save service, not a full path.
    const char* saveName;
    const char* saveTitle;
};

// The hint asks Windows for a thin, non-sizing frame; the size itself is held by the SetFixedSize
// constraint of the layouts.
constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QFont fixedFont(qreal points)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The F variant is needed for sizes such as 8.25, as setPointSize takes whole points only.
    f.setPointSizeF(points);
    return f;
}

// The text box and button row of a status window; the buttons are wired by
// the caller.
struct StatusParts {
    // These are plain pointers for wiring; the widgets belong to the dialog and are deleted with
    // it.
    QPlainTextEdit* output;
    QPushButton* print;
    QPushButton* save;
    QPushButton* ok;
    QPushButton* cancel;
};

StatusParts buildStatusWindow(QDialog* d, const StatusTextDesign& design)
{
    d->setObjectName(QString::fromLatin1(design.name));
    d->setWindowTitle(QString::fromLatin1(design.caption));
    StatusParts p {};
    p.output = new QPlainTextEdit(d);
    p.output->setObjectName(QString::fromLatin1(design.textName));
    p.output->setReadOnly(true);
    p.output->setFont(fixedFont(8.25));
    p.output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines scroll sideways instead of breaking, which together with the fixed font keeps
    // columns aligned.
    p.output->setLineWrapMode(QPlainTextEdit::NoWrap);
    p.output->setMinimumSize(560, 360);
    p.print = DialogButtons::named(QString::fromLatin1(design.printCaption), QStringLiteral("PrintButton"), d);
    p.save = DialogButtons::named(QString::fromLatin1(design.saveCaption), QStringLiteral("SaveButton"), d);
    p.ok = DialogButtons::named(QString::fromLatin1(design.okCaption), QStringLiteral("OKButton"), d);
    // Enter presses this button.
    p.ok->setDefault(true);
    p.cancel = DialogButtons::named(QString::fromLatin1(design.cancelCaption), QStringLiteral("CancelButton"), d);
    auto* row = new QHBoxLayout;
    row->addWidget(p.print);
    row->addWidget(p.save);
    row->addStretch();
    row->addWidget(p.ok);
    row->addWidget(p.cancel);
    auto* layout = new QVBoxLayout(d);
    layout->addWidget(p.output);
    layout->addLayout(row);
    // OK and Cancel are connected here and both just close the window, with a different result
    // code. Print and Save remain for the caller, whose handlers differ.
    QObject::connect(p.ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(p.cancel, &QPushButton::clicked, d, &QDialog::reject);
    return p;
}

const StatusTextDesign kTransceiverStatus {"TransceiverStatusForm", "Transceiver Status", "StatusOutput",
                                           "&Print...", "&Save...", "&Ok", "&Cancel", "Status.txt",
                                           "Save Transceiver status"};
const StatusTextDesign kGpsStatus {"GPSStatusForm", "GPS Status", "statusoutput", "Print...", "Save...", "OK",
                                   "Cancel", "GPSStatus.txt", "Save GPS status"};

} // namespace

// ---- System information --------------------------------------------------------

SystemInfoForm::SystemInfoForm(QWidget* owner)
    : SingleDialog(owner, kFixedDialog)
{
    setObjectName(IdentityStatus::kSystemInfoForm);
    setWindowTitle(QStringLiteral("System Information"));
    auto* frame = new QGroupBox(QStringLiteral("Info"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    QFont valueFont(QStringLiteral("Arial"));
    valueFont.setPointSizeF(11.25);
    // The name given to the value label is the key by which Update() finds it again, so both
    // places must use the same spelling. "Unknown" stands until Update() replaces it.
    const auto row = [&](int r, const char* caption, const char* name) {
        auto* label = new QLabel(QString::fromLatin1(caption), frame);
        label->setFont(valueFont);
        auto* value = new QLabel(QStringLiteral("Unknown"), frame);
        value->setObjectName(QString::fromLatin1(name));
        value->setFont(valueFont);
        // Lets the operator mark a value, such as the serial number, and copy it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, r, 0);
        grid->addWidget(value, r, 1);
    };
    row(0, "Kestrova version        :", "SwVersion");
    row(1, "Mobile type                 :", "MobileType");
    row(2, "Product                      :", "Product");
    row(3, "SOLAS type               :", "Solas");
    row(4, "Transceiver firmware :", "TransceiverSw");
    row(5, "Transceiver S/N         :", "SerieNr");
    row(6, "Mobile number           :", "MobileNumber");
    grid->setColumnMinimumWidth(1, 320);

    auto* ok = DialogButtons::named(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SystemInfoForm::OKButton_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The window follows its layout's size hint, so it grows when a value needs more room and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Must come last: Update() looks the labels up by name, and they have to exist by then.
    Update();
}

SystemInfoForm::~SystemInfoForm() = default;

// Takes one snapshot of the session and writes it into the labels. It does not refresh itself; a
// later change in the session shows after another call.
void SystemInfoForm::Update()
{
    const IdentityStatus::SystemInfo info = IdentityStatus::systemInfo(*Module1::gSession);
    const auto set = [this](const char* name, const QString& text) {
        // findChild also searches inside the group box. A name without a label is skipped
        // silently, so a misspelt one leaves its row unchanged.
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(text);
    };
    set("SwVersion", info.swVersion);
    set("MobileType", info.mobileType);
    set("Product", info.product);
    set("Solas", info.solas);
    set("TransceiverSw", info.transceiverSw);
    set("SerieNr", info.serialNo);
    set("MobileNumber", info.mobileNumber);
}

void SystemInfoForm::OKButton_Click()
{
    accept();
}

// ---- Mobile number ----------------------------------------------------------------

MobileNoChangeForm::MobileNoChangeForm(QWidget* owner)
    : SingleDialog(owner, kFixedDialog)
{
    setObjectName(IdentityStatus::kMobileNoChangeForm);
    setWindowTitle(QStringLiteral("Mobile Number"));
    m_label = new QLabel(QStringLiteral("Mobile Number: Unknown"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    auto* prompt = new QLabel(QStringLiteral("Type in new Mobile Number:"), this);
    prompt->setObjectName(QStringLiteral("Label2"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    // Holds for pasted text too, which does not pass the key check in eventFilter.
    m_text->setMaxLength(9);
    QFont bold = m_text->font();
    bold.setBold(true);
    bold.setPointSize(12);
    m_text->setFont(bold);
    // Makes eventFilter see key presses before the edit field does.
    m_text->installEventFilter(this);
    prompt->setBuddy(m_text);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &MobileNoChangeForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &MobileNoChangeForm::CancelButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(prompt);
    layout->addWidget(m_text);
    layout->addLayout(buttons.row);
    setMinimumWidth(300);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Follows the session while the window is loaded: the status poll after
    // a change brings the transceiver's own number.
    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    // In milliseconds: the caption is renewed about ten times a second.
    m_updateTimer->setInterval(100);
    connect(m_updateTimer, &QTimer::timeout, this, &MobileNoChangeForm::UpdateTimer_Timer);
    m_updateTimer->start();
    // Called once directly so that the caption is right at once and not only after the first tick.
    UpdateTimer_Timer();
}

MobileNoChangeForm::~MobileNoChangeForm() = default;

void MobileNoChangeForm::UpdateTimer_Timer()
{
    m_label->setText(IdentityStatus::mobileNumberCaption(Module1::gSession->MobileNumber()));
}

// The outcome decides what becomes of the window. When not connected, it stays open with the typed
// number kept; when invalid, a message is shown and the field emptied for a new try; when sent,
// the window closes.
void MobileNoChangeForm::OKButton_Click()
{
    switch (IdentityStatus::sendMobileNumber(m_text->text())) {
    case IdentityStatus::MobileNumberOutcome::NotConnected:
        return;
    case IdentityStatus::MobileNumberOutcome::Invalid:
        platform::msgBox(IdentityStatus::kInvalidMobileNumber, platform::MbOkOnly,
                         IdentityStatus::kInvalidMobileNumberCaption);
        m_text->clear();
        return;
    case IdentityStatus::MobileNumberOutcome::Sent:
        // Borrows the Cancel path for closing, as it also stops the timer. The number has already
        // been sent, so nothing is undone.
        CancelButton_Click();
        return;
    }
}

void MobileNoChangeForm::CancelButton_Click()
{
    m_updateTimer->stop();
    reject();
}

// Swallows a typed character that may not follow the text already in the field. Returning true
// ends the event there, so the field never receives it.
bool MobileNoChangeForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        // The cast is valid because the event type was tested just before. Ctrl+V gives a control
        // character, which is not printable and so passes.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Keys without a character (arrows, Enter handled by the dialog) pass.
        if (typed.size() == 1 && typed.at(0).isPrint()
            && !IdentityStatus::mobileNumberKeyPasses(m_text->text(), typed.at(0)))
            return true;
    }
    // Whatever is not swallowed goes on to the base class, so its own filtering still works.
    return SingleDialog::eventFilter(watched, event);
}

// ---- Transceiver and GPS status -----------------------------------------------------

TransceiverStatusForm::TransceiverStatusForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    const StatusParts p = buildStatusWindow(this, kTransceiverStatus);
    // Kept because Print and Save read the text from this box at the moment they are clicked.
    m_output = p.output;
    connect(p.print, &QPushButton::clicked, this, &TransceiverStatusForm::PrintButton_Click);
    connect(p.save, &QPushButton::clicked, this, &TransceiverStatusForm::SaveButton_Click);
}

TransceiverStatusForm::~TransceiverStatusForm() = default;

void TransceiverStatusForm::PrintButton_Click()
{
    configServices().printText(this, m_output->toPlainText());
}

void TransceiverStatusForm::SaveButton_Click()
{
    // Proposes "Status.txt"; the name and title come from the same design record that built the
    // window.
    configServices().saveText(this, m_output->toPlainText(), QString::fromLatin1(kTransceiverStatus.saveName),
                          QString::fromLatin1(kTransceiverStatus.saveTitle));
}

GPSStatusForm::GPSStatusForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Same builder as the transceiver status window; the design record supplies the other names,
    // captions and file name.
    const StatusParts p = buildStatusWindow(this, kGpsStatus);
    m_output = p.output;
    connect(p.print, &QPushButton::clicked, this, &GPSStatusForm::PrintButton_Click);
    connect(p.save, &QPushButton::clicked, this, &GPSStatusForm::SaveButton_Click);
}

GPSStatusForm::~GPSStatusForm() = default;

void GPSStatusForm::PrintButton_Click()
{
    configServices().printText(this, m_output->toPlainText());
}

void GPSStatusForm::SaveButton_Click()
{
    // Proposes "GPSStatus.txt", so the two status texts do not suggest the same file.
    configServices().saveText(this, m_output->toPlainText(), QString::fromLatin1(kGpsStatus.saveName),
                          QString::fromLatin1(kGpsStatus.saveTitle));
}

// ---- Link test ----------------------------------------------------------------------

LinkTestForm::LinkTestForm(QWidget* owner)
    : SingleDialog(owner, kFixedDialog)
{
    setObjectName(IdentityStatus::kLinkTestForm);
    setWindowTitle(QStringLiteral("Linktest"));
    // Stands until a result replaces it, and is what Print sends if no result has arrived.
    m_result = new QLabel(QStringLiteral("No test results"), this);
    m_result->setObjectName(QStringLiteral("LinkTestResult"));
    m_result->setFont(fixedFont(9.75));
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A lower limit only: with the fixed-size layout below, the window grows with a longer result.
    m_result->setMinimumSize(460, 200);
    m_result->setFrameShape(QFrame::StyledPanel);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* execute = DialogButtons::named(QStringLiteral("Execute"), QStringLiteral("ExecuteButton"), this);
    auto* print = DialogButtons::named(QStringLiteral("Print..."), QStringLiteral("PrintButton"), this);
    auto* cancel = DialogButtons::named(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    // Enter closes the window instead of starting a test.
    cancel->setDefault(true);
    connect(execute, &QPushButton::clicked, this, &LinkTestForm::ExecuteButton_Click);
    connect(print, &QPushButton::clicked, this, &LinkTestForm::PrintButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(execute);
    row->addWidget(print);
    row->addStretch();
    row->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_result);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

LinkTestForm::~LinkTestForm() = default;

// Asks for confirmation before anything is queued. Any answer but OK returns with the window still
// open and no command sent.
void LinkTestForm::ExecuteButton_Click()
{
    const int answer = platform::msgBox(IdentityStatus::linkTestWarning(),
                                        platform::MbOkCancel | platform::MbExclamation,
                                        IdentityStatus::kLinkTestWarningCaption);
    if (answer != platform::MbResultOk)
        return;
    Module1::QueueCommand(QStringLiteral("test"), true, false);
    // The notice is queued behind the command instead of being shown directly, so this handler
    // goes on without waiting for it.
    Module1::QueueMessageBox(IdentityStatus::kLinkTestSent, IdentityStatus::kLinkTestSentCaption);
    // Closes the window although the test was requested; the reject result does not withdraw the
    // queued command.
    reject();
}

// Prints the label's present text, whether that is a result or the initial placeholder.
void LinkTestForm::PrintButton_Click()
{
    configServices().printText(this, m_result->text());
}
