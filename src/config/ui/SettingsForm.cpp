/*
 * Builds the four-tab settings dialog, fills it from the stored program settings and writes them
 * back when OK is clicked. The constructor creates the widgets first and loads their values near
 * its end, because loading fires some of the same handlers as a user's edits. The session's
 * product type decides what is offered: type 4 gets the automatic-print boxes, other types get the
 * printer on the mobile. PrintOption_Click keeps the two printer buttons and the layout fields in
 * step, while ShowHelpText fills the help panel on focus, label clicks and edits. OK also queues
 * the page layout for the transceiver if its printer is chosen and the session is connected.
 */
#include "config/ui/SettingsForm.h"

#include "config/ConfigServices.h"
#include "config/ProgramSettings.h"
#include "core/ui/DialogButtons.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using namespace ProgramSettings;

// Text form of a check box for store(). The printer choice does not use it: OKButton_Click writes
// that one as True or False.
QString flag(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Asks the session afresh on each call, so gSession must be set before the dialog is built.
bool productType4()
{
    return Module1::gSession->ProductType() == 4;
}

// A combo box that only shows the stored text and gives it back unchanged.
QComboBox* lockedList(QWidget* parent, const char* name, const QStringList& items, const QString& stored)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Has to come before the calls below: lineEdit() returns null for a combo box that is not
    // editable, and only an editable one can show a stored text that is not among the items.
    combo->setEditable(true);
    // Adding to an empty combo box selects its first item, so the stored text must be set
    // afterwards. With "7-bit" stored, the format box first holds "5-bit", then "7-bit", and
    // currentText() later hands "7-bit" to OKButton_Click.
    combo->addItems(items);
    combo->setEditText(stored);
    combo->lineEdit()->setReadOnly(true);
    combo->setEnabled(false);
    combo->setMinimumWidth(120);
    return combo;
}

} // namespace

SettingsForm::SettingsForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(kSettingsForm);
    setWindowTitle(QStringLiteral("Kestrova settings"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));

    // Printer
    auto* printerTab = new QWidget;
    printerTab->setObjectName(QStringLiteral("TabFrame(1)"));
    m_printOption[0] = new QRadioButton(QStringLiteral("Use printer connected to mobile"), printerTab);
    m_printOption[0]->setObjectName(QStringLiteral("PrintOption(0)"));
    m_printOption[1] = new QRadioButton(QStringLiteral("Use printer connected to PC"), printerTab);
    m_printOption[1]->setObjectName(QStringLiteral("PrintOption(1)"));
    // Both buttons share a parent, so Qt would treat them as an exclusive pair and refuse to
    // uncheck the checked one from code. PrintOption_Click keeps the pair exclusive instead. It
    // also repairs a click on the button already chosen, which Qt now turns off before clicked is
    // emitted.
    m_printOption[0]->setAutoExclusive(false);
    m_printOption[1]->setAutoExclusive(false);
    // Makes one row of the printer layout: label, digit box and their links. The row number is
    // also the label's index in m_layoutLabels, which has room for rows 0 to 2.
    const auto layoutBox = [&](int row, const char* name, const char* labelName, const char* caption, int maxLength,
                               QGridLayout* grid) {
        auto* box = new QLineEdit(printerTab);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(maxLength);
        // Digits only, also when pasted: the text goes into a transceiver
        // command as it stands.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->setFixedWidth(48);
        box->installEventFilter(this);
        auto* label = new QLabel(QString::fromLatin1(caption), printerTab);
        label->setObjectName(QString::fromLatin1(labelName));
        // The event filter follows this link from a clicked label to the box whose help it should
        // show.
        label->setBuddy(box);
        label->installEventFilter(this);
        m_layoutLabels[row] = label;
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        // The help is worked out from the current text, so it is rebuilt on each change. This also
        // fires for setText() in code, which means m_help must exist before a box gets its first
        // value.
        connect(box, &QLineEdit::textChanged, this, [this, box] { ShowHelpText(box); });
        return box;
    };
    auto* layoutGrid = new QGridLayout;
    m_pageLines = layoutBox(0, "PageLines", "PageLinesLabel", "Lines on page:", 2, layoutGrid);
    m_lineWidth = layoutBox(1, "LineWidth", "LineWidthLabel", "Line width (chars):", 2, layoutGrid);
    m_wrapMargin = layoutBox(2, "WrapMargin", "WrapMarginLabel", "Line wrap margin:", 1, layoutGrid);
    layoutGrid->setColumnStretch(2, 1);
    auto* helpFrame = new QGroupBox(QStringLiteral("Help"), printerTab);
    m_help = new QLabel(helpFrame);
    m_help->setObjectName(QStringLiteral("HelpLabel"));
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The dialog takes its size from its layout and the help starts out empty, so this reserves
    // the room for the text.
    m_help->setMinimumSize(380, 64);
    (new QVBoxLayout(helpFrame))->addWidget(m_help);
    auto* defaults = new QPushButton(QStringLiteral("Set to default"), printerTab);
    defaults->setObjectName(QStringLiteral("DefaultButton"));
    // Keeps Enter, pressed elsewhere in the dialog, from choosing this button.
    defaults->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, &SettingsForm::DefaultButton_Click);
    for (int i = 0; i < 2; ++i) {
        // Uses clicked, not toggled: the handler calls setChecked() on both buttons, and that does
        // not emit clicked, so it cannot call itself again.
        connect(m_printOption[i], &QRadioButton::clicked, this, [this, i] { PrintOption_Click(i); });
        m_printOption[i]->installEventFilter(this);
    }
    auto* printerLayout = new QVBoxLayout(printerTab);
    printerLayout->addWidget(m_printOption[0]);
    printerLayout->addLayout(layoutGrid);
    printerLayout->addWidget(m_printOption[1]);
    printerLayout->addWidget(helpFrame);
    auto* defaultsRow = new QHBoxLayout;
    defaultsRow->addStretch();
    defaultsRow->addWidget(defaults);
    printerLayout->addLayout(defaultsRow);
    m_tabs->addTab(printerTab, QStringLiteral("Printer"));
    // The index is the tab's position in order of addTab(), counted from 0, while the frame names
    // count from 1: TabFrame(1) is tab 0. A tab inserted earlier would shift the indexes used
    // below.
    m_tabs->setTabToolTip(0, QStringLiteral("Printer settings"));

    // Messages
    auto* messagesTab = new QWidget;
    messagesTab->setObjectName(QStringLiteral("TabFrame(2)"));
    const auto check = [](QWidget* parent, const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_newMessage = check(messagesTab, "CheckNewMessageInfoBox", "Show info box when new message is received");
    m_remoteConfig = check(messagesTab, "CheckAllowRemoteConfig", "Allow Kestrova Remote Configuration");
    auto* autoPrint = new QGroupBox(QStringLiteral("Print the following message types automatically:"), messagesTab);
    m_printIncoming = check(autoPrint, "CheckPrintIncomingMsg", "Print incoming messages");
    m_printEgcs = check(autoPrint, "CheckPrintEgcs", "Print EGC messages");
    m_printConf = check(autoPrint, "CheckPrintMsgConf", "Print confirmation on sent messages");
    auto* autoPrintLayout = new QVBoxLayout(autoPrint);
    autoPrintLayout->addWidget(m_printIncoming);
    autoPrintLayout->addWidget(m_printEgcs);
    autoPrintLayout->addWidget(m_printConf);
    auto* messagesLayout = new QVBoxLayout(messagesTab);
    messagesLayout->addWidget(m_newMessage);
    messagesLayout->addWidget(m_remoteConfig);
    messagesLayout->addWidget(autoPrint);
    messagesLayout->addStretch();
    m_tabs->addTab(messagesTab, QStringLiteral("Messages"));
    m_tabs->setTabToolTip(1, QStringLiteral("Message settings"));

    // Electronic forms
    auto* formsTab = new QWidget;
    formsTab->setObjectName(QStringLiteral("TabFrame(3)"));
    auto* transmission = new QGroupBox(QStringLiteral("Default transmission settings:"), formsTab);
    m_address = new QLineEdit(read(kDefaultMsgAddress), transmission);
    m_address->setObjectName(QStringLiteral("MsgAddress"));
    m_address->setMaxLength(15);
    m_type = lockedList(transmission, "MsgTypeCombo", {QStringLiteral("e-mail")}, read(kDefaultMsgType));
    m_format = lockedList(transmission, "MsgFormatCombo",
                          {QStringLiteral("5-bit"), QStringLiteral("7-bit"), QStringLiteral("8-bit")},
                          read(kDefaultMsgFormat));
    auto* transmissionGrid = new QGridLayout(transmission);
    transmissionGrid->addWidget(new QLabel(QStringLiteral("Address:"), transmission), 0, 0);
    transmissionGrid->addWidget(m_address, 0, 1);
    transmissionGrid->addWidget(new QLabel(QStringLiteral("Msg type:"), transmission), 1, 0);
    transmissionGrid->addWidget(m_type, 1, 1);
    transmissionGrid->addWidget(new QLabel(QStringLiteral("Format:"), transmission), 2, 0);
    transmissionGrid->addWidget(m_format, 2, 1);
    transmissionGrid->setColumnStretch(2, 1);
    auto* formsLayout = new QVBoxLayout(formsTab);
    formsLayout->addWidget(transmission);
    formsLayout->addStretch();
    m_tabs->addTab(formsTab, QStringLiteral("Electronic forms"));
    m_tabs->setTabToolTip(2, QStringLiteral("Electronic form settings"));

    // Misc
    auto* miscTab = new QWidget;
    miscTab->setObjectName(QStringLiteral("TabFrame(4)"));
    auto* reset = new QPushButton(QStringLiteral("Reset"), miscTab);
    reset->setObjectName(QStringLiteral("ResetHotlistButton"));
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &SettingsForm::ResetHotlistButton_Click);
    auto* miscRow = new QHBoxLayout;
    miscRow->addWidget(new QLabel(QStringLiteral("Reset HotList:"), miscTab));
    miscRow->addWidget(reset);
    miscRow->addStretch();
    auto* miscLayout = new QVBoxLayout(miscTab);
    miscLayout->addLayout(miscRow);
    miscLayout->addStretch();
    m_tabs->addTab(miscTab, QStringLiteral("Misc"));
    m_tabs->setTabToolTip(3, QStringLiteral("Misc settings"));

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &SettingsForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &SettingsForm::CancelButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Form_Load
    const bool useMesPrinter = readBool(kUseMesPrinter);
    // Each text that differs from the empty box fires textChanged and so writes to the help panel;
    // the clear() at the end of the constructor removes that.
    m_pageLines->setText(read(kPageLines));
    m_lineWidth->setText(read(kLineWidth));
    m_wrapMargin->setText(read(kWrapMargin));
    m_newMessage->setChecked(readFlag(kNewMessageNotify));
    m_remoteConfig->setChecked(readFlag(kAllowRemoteConfig));
    // Automatic printing is offered for product type 4 only. For other types the boxes are cleared
    // and locked, and since OK stores what the boxes show, it then writes "0" for all three.
    if (productType4()) {
        m_printIncoming->setChecked(readFlag(kPrintIncomingMsg));
        m_printEgcs->setChecked(readFlag(kPrintEgcs));
        m_printConf->setChecked(readFlag(kPrintMsgConf));
    } else {
        for (QCheckBox* box : {m_printIncoming, m_printEgcs, m_printConf}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
    m_tabs->setCurrentIndex(0);
    // Must run before the test below, which reads the enabled state of the mobile printer button
    // to learn whether the model allows that choice.
    UpdateMobilePrinterOption();
    if (useMesPrinter && m_printOption[0]->isEnabled()) {
        m_printOption[0]->setChecked(true);
        PrintOption_Click(0);
    } else {
        // A model without a printer of its own prints on the PC from now on.
        if (useMesPrinter)
            store(kUseMesPrinter, QStringLiteral("0"));
        m_printOption[1]->setChecked(true);
        PrintOption_Click(1);
    }
    // Drops the help written while the boxes were being filled, so the panel stays empty until a
    // control gets the focus or is edited.
    m_help->clear();
}

SettingsForm::~SettingsForm() = default;

void SettingsForm::UpdateMobilePrinterOption()
{
    // Product type 4 cannot choose the printer on the mobile; this is the reverse of the
    // automatic-print boxes.
    m_printOption[0]->setEnabled(!productType4());
}

void SettingsForm::EnablePrinterFields(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(m_pageLines), static_cast<QWidget*>(m_lineWidth),
                       static_cast<QWidget*>(m_wrapMargin)})
        w->setEnabled(enabled);
    for (QLabel* label : m_layoutLabels)
        label->setEnabled(enabled);
}

// Takes 0 for the printer on the mobile or 1 for the one on the PC; no other value is allowed,
// since it indexes the button array. The other button is 1 - index, so index 0 clears button 1.
// The layout fields are usable only with index 0.
void SettingsForm::PrintOption_Click(int index)
{
    m_printOption[index]->setChecked(true);
    m_printOption[1 - index]->setChecked(false);
    EnablePrinterFields(index == 0);
    UpdateMobilePrinterOption();
}

// Picks the help by comparing pointers; a control that is not listed leaves the present text
// alone. The line width help needs the wrap margin as well, so both texts are passed to it.
void SettingsForm::ShowHelpText(QWidget* control)
{
    if (control == m_printOption[0])
        m_help->setText(mobilePrinterHelp());
    else if (control == m_printOption[1])
        m_help->setText(pcPrinterHelp());
    else if (control == m_pageLines)
        m_help->setText(pageLinesHelp(m_pageLines->text()));
    else if (control == m_lineWidth)
        m_help->setText(lineWidthHelp(m_lineWidth->text(), m_wrapMargin->text()));
    else if (control == m_wrapMargin)
        m_help->setText(wrapMarginHelp(m_wrapMargin->text()));
}

bool SettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The test for a null box matters during construction: labels already send events here while
    // some of the three members are still null, and a null box would otherwise equal them.
    const bool layoutBox = box && (box == m_pageLines || box == m_lineWidth || box == m_wrapMargin);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (layoutBox) {
            // Only digits: the layout goes to the transceiver as it stands.
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            // Drops a single printable character that is not a digit: "a" is swallowed, "7" goes
            // on. Backspace and other control characters are not printable and pass through, so
            // editing keys still work.
            if (typed.size() == 1 && typed.at(0).isPrint() && !(typed.at(0) >= u'0' && typed.at(0) <= u'9'))
                return true;
        }
        break;
    case QEvent::FocusIn:
        if (layoutBox || watched == m_printOption[0] || watched == m_printOption[1])
            ShowHelpText(static_cast<QWidget*>(watched));
        break;
    case QEvent::FocusOut:
        // Leaving an emptied box puts "0" in it, which fires textChanged and refreshes the help as
        // well.
        if (layoutBox && box->text().isEmpty())
            box->setText(QStringLiteral("0"));
        break;
    case QEvent::MouseButtonRelease:
        // A label takes no focus when clicked, so a click on it shows the help of its box through
        // the buddy link.
        for (int i = 0; i < 3; ++i) {
            if (watched == m_layoutLabels[i])
                ShowHelpText(m_layoutLabels[i]->buddy());
        }
        break;
    default:
        break;
    }
    return SingleDialog::eventFilter(watched, event);
}

void SettingsForm::DefaultButton_Click()
{
    // Changes the form only; nothing is stored until OK. The defaults go into the layout boxes
    // even though the PC printer, chosen next, disables them.
    m_pageLines->setText(QString::fromLatin1(kPageLines.defaultValue));
    m_lineWidth->setText(QString::fromLatin1(kLineWidth.defaultValue));
    m_wrapMargin->setText(QString::fromLatin1(kWrapMargin.defaultValue));
    PrintOption_Click(1);
    // The button is not visible while another tab is in front or the dialog is not shown. Moving
    // the focus also brings up the PC printer help through the event filter, in place of the
    // layout help left by the new texts.
    if (m_printOption[1]->isVisible())
        m_printOption[1]->setFocus();
}

void SettingsForm::OKButton_Click()
{
    // Read once, because the choice both is stored and decides below whether the transceiver gets
    // the layout.
    const bool mobilePrinter = m_printOption[0]->isChecked();
    store(kUseMesPrinter, mobilePrinter ? QStringLiteral("True") : QStringLiteral("False"));
    store(kPageLines, m_pageLines->text());
    store(kLineWidth, m_lineWidth->text());
    store(kWrapMargin, m_wrapMargin->text());
    store(kNewMessageNotify, flag(m_newMessage));
    store(kAllowRemoteConfig, flag(m_remoteConfig));
    store(kPrintIncomingMsg, flag(m_printIncoming));
    store(kPrintEgcs, flag(m_printEgcs));
    store(kPrintMsgConf, flag(m_printConf));
    store(kDefaultMsgAddress, m_address->text());
    store(kDefaultMsgType, m_type->currentText());
    store(kDefaultMsgFormat, m_format->currentText());
    // The layout matters to the transceiver only when its own printer is used, and it can be sent
    // only over a live connection. Otherwise the values are just stored.
    if (mobilePrinter && Module1::gSession->MesConnected()) {
        Module1::QueueCommand(printerLayoutBlock(m_pageLines->text(), m_lineWidth->text(), m_wrapMargin->text()),
                              false, true);
        configServices().printerSetupSent();
    }
    // Everything is stored by now, so the cancel path merely closes the dialog. Its result is
    // therefore Rejected after OK too.
    CancelButton_Click();
}

void SettingsForm::CancelButton_Click()
{
    // The class name is needed: this form's own reject() calls CancelButton_Click, so an
    // unqualified call would recurse without end.
    QDialog::reject();
}

void SettingsForm::ResetHotlistButton_Click()
{
    // Acts at once on Yes and does not wait for OK, so Cancel does not bring the hot list back.
    const int answer = platform::msgBox(kResetHotListQuestion, platform::MbYesNo, kResetHotListCaption);
    if (answer == platform::MbResultYes)
        configServices().resetHotList();
}
