/*
 * Builds the EGC Setup and ENID List dialogs and wires up the safety windows as a group. EGC Setup
 * moves its data both ways through one EgcSetup::Values: refresh() spreads it over the controls
 * and currentValues() collects it again for applyOk(), so the two must stay mirror images. ENID
 * List makes its rows once, from the records loaded when it is constructed, and its OK turns the
 * ticks into queued commands. SafetyWindows::wire() is the entry point: it registers the handlers
 * and both dialogs, then calls the wiring of the distress, alarm and EGC windows.
 */
#include "safety/ui/SafetyForms.h"
#include "core/Windows.h"

#include "safety/ui/AlarmWindows.h"
#include "safety/ui/EgcWindows.h"
#include "core/ui/DialogButtons.h"

#include "core/CConfiguration.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/MessageBoxes.h"
#include "safety/SafetyHandlers.h"
#include "safety/ui/DistressSetupForms.h"
#include "safety/cENID.h"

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
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr auto kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Ties a check box to the letter that stands for it in Values::messageTypes. The name is the
// object name of the box.
struct TypeBox {
    char letter;
    const char* caption;
    const char* name;
};

const TypeBox kTypes[] = {
    {'A', "Navigational Warnings", "NavWarningCheck"},
    {'B', "Meteological Warnings", "MetWarningCheck"},
    {'C', "Ice Reports", "IceReportsCheck"},
    {'D', "Search And Rescue", "SARCheck"},
    {'E', "Meteological Forecasts", "MetForecastCheck"},
    {'F', "Pilot Service", "PilotServiceCheck"},
    {'H', "LORAN", "LORANCheck"},
    {'J', "SATNAV", "SATNAVCheck"},
    {'K', "Other Navaid", "OtherNavaidCheck"},
    {'L', "Additional Navigational Warnings", "AddNavWarningCheck"},
};

// The blank entry comes first, so index 0 means that no hemisphere is chosen; selectText() falls
// back to it.
QComboBox* hemisphereList(const QString& name, const QString& first, const QString& second, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems({QString(), first, second});
    return c;
}

// Limits the entry to three digits but checks no range: 999 can be typed, and it is for
// EgcSetup::applyOk() to judge it. The box is one digit wider than its limit.
QLineEdit* degreesField(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(3);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return e;
}

// A text that is not in the list selects the first entry, so a hemisphere list shows blank and
// does not keep its earlier choice.
void selectText(QComboBox* list, const QString& text)
{
    const int i = list->findText(text);
    list->setCurrentIndex(i < 0 ? 0 : i);
}

} // namespace

// ---- EGC Setup ------------------------------------------------------------------

EGCForm::EGCForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(EgcSetup::kEgcForm);
    setWindowTitle(QStringLiteral("EGC Setup"));

    m_egcOnly = check("EGCOnlyCheck", QStringLiteral("EGC Receiver Only"));
    // Greyed only while the transceiver left the state unknown: a click
    // makes it a plain two-state box again.
    connect(m_egcOnly, &QCheckBox::clicked, this, [this] { m_egcOnly->setTristate(false); });
    m_systemMessages = check("SystemMessageCheck", QStringLiteral("System Messages"));
    m_safetyNet = check("SafetyNETCheck", QStringLiteral("SafetyNET"));
    m_addNavarea = check("AddNavareaCheck", QStringLiteral("Additional NAVAREA(s) / METAREA(s)"));
    // clicked comes from the user only, not from setChecked(). That is why refresh() calls
    // UpdateEGCForm() itself.
    connect(m_addNavarea, &QCheckBox::clicked, this, &EGCForm::UpdateEGCForm);

    // None takes index 0, so each number sits at its own index: area 16 is entry 16.
    // Values::navareas can therefore hold plain indexes, and another entry in front would shift
    // them all.
    QStringList areas {QStringLiteral("None")};
    for (int n = 1; n <= 99; ++n)
        areas << QString::number(n);
    auto* areaRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* list = new QComboBox(this);
        list->setObjectName(controlName("AdditionalNAVAREACombo", i));
        list->addItems(areas);
        // An area is chosen with the mouse; typed keys would jump through it.
        list->installEventFilter(this);
        m_navareas[size_t(i)] = list;
        areaRow->addWidget(list);
    }
    areaRow->addStretch();

    auto* options = new QVBoxLayout;
    options->addWidget(m_egcOnly);
    options->addWidget(m_systemMessages);
    options->addWidget(m_safetyNet);
    options->addWidget(m_addNavarea);
    options->addLayout(areaRow);

    // Coastal warning areas: letters only, shown as capitals.
    auto* coastalFrame = new QGroupBox(QStringLiteral("[Coastal Warning Areas settings]"), this);
    m_coastal = new QLineEdit(coastalFrame);
    m_coastal->setObjectName(QStringLiteral("CoastalWarningAreasText"));
    m_coastal->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]*")), m_coastal));
    // textEdited is not emitted by setText(), so the handler does not call itself. setText() moves
    // the caret to the end; putting it back lets a letter be typed in the middle: with b inserted
    // into AC after the A, the text becomes ABC and the caret stays behind the B.
    connect(m_coastal, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int caret = m_coastal->cursorPosition();
            m_coastal->setText(text.toUpper());
            m_coastal->setCursorPosition(caret);
        }
    });
    const CSession* session = Module1::gSession.get();
    // Needs a session, as the pointer is used without a null test. The longer limit takes both
    // conditions: product type 4 with version 214 still gets 11 letters.
    m_coastal->setMaxLength(session->ProductType() == 4 && session->SwVerInt() >= 215 ? 26 : 11);
    auto* coastalLayout = new QHBoxLayout(coastalFrame);
    coastalLayout->addWidget(new QLabel(QStringLiteral("Coastal Warning Areas [A..Z]:"), coastalFrame));
    coastalLayout->addWidget(m_coastal, 1);

    auto* typesLayout = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        m_types[size_t(i)] = check(kTypes[i].name, QLatin1String(kTypes[i].caption));
        // Five to a column: index 4, letter E, ends the first column, and index 5, letter F,
        // starts the second.
        typesLayout->addWidget(m_types[size_t(i)], i % 5, i / 5);
    }

    auto* fixedFrame = new QGroupBox(QStringLiteral("[Fixed  Positions]"), this);
    auto* fixedGrid = new QGridLayout(fixedFrame);
    fixedGrid->addWidget(new QLabel(QStringLiteral("Latitude:"), fixedFrame), 0, 1, 1, 2);
    fixedGrid->addWidget(new QLabel(QStringLiteral("Longitude:"), fixedFrame), 0, 3, 1, 2);
    fixedGrid->addWidget(new QLabel(QStringLiteral("Deg.   North/South          Deg.   East/West"), fixedFrame), 1,
                         1, 1, 4);
    // Rows 0 and 1 of the grid are headings, so position 1 goes to row 2. The object names count
    // from 0 while the captions count from 1.
    for (int row = 0; row < 5; ++row) {
        fixedGrid->addWidget(new QLabel(QStringLiteral("Fixed Pos. %1:").arg(row + 1), fixedFrame), row + 2, 0);
        m_latDeg[size_t(row)] = degreesField(controlName("FixLatDegText", row), fixedFrame);
        m_latHem[size_t(row)] = hemisphereList(controlName("FixLatCombo", row), QStringLiteral("N"), QStringLiteral("S"),
                                               fixedFrame);
        m_lonDeg[size_t(row)] = degreesField(controlName("FixLonDegText", row), fixedFrame);
        m_lonHem[size_t(row)] = hemisphereList(controlName("FixLonCombo", row), QStringLiteral("E"), QStringLiteral("W"),
                                               fixedFrame);
        fixedGrid->addWidget(m_latDeg[size_t(row)], row + 2, 1);
        fixedGrid->addWidget(m_latHem[size_t(row)], row + 2, 2);
        fixedGrid->addWidget(m_lonDeg[size_t(row)], row + 2, 3);
        fixedGrid->addWidget(m_lonHem[size_t(row)], row + 2, 4);
    }
    fixedGrid->setColumnStretch(5, 1);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &EGCForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(coastalFrame);
    layout->addLayout(typesLayout);
    layout->addWidget(fixedFrame);
    layout->addLayout(buttons.row);

    m_egcOnly->setVisible(session->ProductType() != 4);
    // Comes last because it writes to every control made above.
    refresh();
}

EGCForm::~EGCForm() = default;

QCheckBox* EGCForm::check(const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The tick decides whether the lists can be used, the configuration how many are shown. The first
// is shown in either case. Hidden or greyed lists keep their index, and currentValues() still
// reads them.
void EGCForm::UpdateEGCForm()
{
    const bool four = Module1::gConfiguration->Support4ExtraNavAreas();
    const bool on = m_addNavarea->isChecked();
    for (int i = 0; i < 4; ++i) {
        m_navareas[size_t(i)]->setVisible(i == 0 || four);
        m_navareas[size_t(i)]->setEnabled(on);
    }
}

// Overwrites whatever the controls show with the stored values, including entries not yet
// confirmed by OK.
void EGCForm::refresh()
{
    const EgcSetup::Values& v = EgcSetup::values();
    // The third state is allowed only while the value is unknown. Otherwise the user could click
    // through to it.
    m_egcOnly->setTristate(v.egcOnly == EgcSetup::Check::Greyed);
    m_egcOnly->setCheckState(v.egcOnly == EgcSetup::Check::Checked   ? Qt::Checked
                             : v.egcOnly == EgcSetup::Check::Greyed ? Qt::PartiallyChecked
                                                                    : Qt::Unchecked);
    m_systemMessages->setChecked(v.systemMessages);
    m_safetyNet->setChecked(v.safetyNet);
    m_addNavarea->setChecked(v.addNavarea);
    for (int i = 0; i < 4; ++i)
        m_navareas[size_t(i)]->setCurrentIndex(v.navareas[size_t(i)]);
    m_coastal->setText(v.coastal);
    // With messageTypes ADH, the boxes for A, D and H are ticked and the other seven are cleared.
    for (int i = 0; i < 10; ++i)
        m_types[size_t(i)]->setChecked(v.messageTypes.contains(QLatin1Char(kTypes[i].letter)));
    for (int row = 0; row < 5; ++row) {
        const EgcSetup::FixedRow& r = v.fixed[size_t(row)];
        m_latDeg[size_t(row)]->setText(r.latDeg);
        selectText(m_latHem[size_t(row)], r.latHem);
        m_lonDeg[size_t(row)]->setText(r.lonDeg);
        selectText(m_lonHem[size_t(row)], r.lonHem);
        for (QWidget* w : std::initializer_list<QWidget*> {m_latDeg[size_t(row)], m_latHem[size_t(row)],
                                                           m_lonDeg[size_t(row)], m_lonHem[size_t(row)]})
            w->setEnabled(v.fixedEnabled);
    }
    // The tick and the lists were set without a click, so what is shown and enabled must be
    // brought into line here.
    UpdateEGCForm();
}

// Reads the controls without changing them or the stored values. Nothing is checked here; that is
// left to applyOk().
EgcSetup::Values EGCForm::currentValues() const
{
    EgcSetup::Values v;
    v.egcOnly = m_egcOnly->checkState() == Qt::Checked          ? EgcSetup::Check::Checked
                : m_egcOnly->checkState() == Qt::PartiallyChecked ? EgcSetup::Check::Greyed
                                                                  : EgcSetup::Check::Cleared;
    v.systemMessages = m_systemMessages->isChecked();
    v.safetyNet = m_safetyNet->isChecked();
    v.addNavarea = m_addNavarea->isChecked();
    // A list without a selection reports -1, which becomes 0, the entry None.
    for (int i = 0; i < 4; ++i)
        v.navareas[size_t(i)] = qMax(0, m_navareas[size_t(i)]->currentIndex());
    v.coastal = m_coastal->text();
    // Letters are added in table order, not in the order of clicking: ticking H and then A gives
    // AH.
    for (int i = 0; i < 10; ++i) {
        if (m_types[size_t(i)]->isChecked())
            v.messageTypes += QLatin1Char(kTypes[i].letter);
    }
    for (int row = 0; row < 5; ++row) {
        EgcSetup::FixedRow& r = v.fixed[size_t(row)];
        r.latDeg = m_latDeg[size_t(row)]->text();
        r.latHem = m_latHem[size_t(row)]->currentText();
        r.lonDeg = m_lonDeg[size_t(row)]->text();
        r.lonHem = m_lonHem[size_t(row)]->currentText();
    }
    // One box can speak for all, since refresh() enables or greys the five rows together.
    v.fixedEnabled = m_latDeg[0]->isEnabled();
    return v;
}

void EGCForm::OKButton_Click()
{
    // applyOk() gets a complete copy of the entries. If it refuses, the dialog stays open with
    // everything as typed, whatever the answer to the message.
    if (const std::optional<EgcSetup::Refusal> refused = EgcSetup::applyOk(currentValues())) {
        const int answer = platform::msgBox(refused->text, platform::MbOkCancel, EgcSetup::kValidationCaption);
        // OK takes the user to the refused field with its text selected, ready to be typed over.
        // Only line edits are looked up, so a name belonging to a list moves nothing.
        if (answer == platform::MbResultOk) {
            if (auto* field = findChild<QLineEdit*>(refused->control)) {
                field->setFocus();
                field->selectAll();
            }
        }
        return;
    }
    accept();
}

// Swallows key presses and releases for the four area lists. Tab, Backtab, Escape, Return and
// Enter pass, so that the keyboard can still leave a list or close the dialog.
bool EGCForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool leavesTheList = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape
                                   || key == Qt::Key_Return || key == Qt::Key_Enter;
        for (QComboBox* list : m_navareas) {
            if (watched == list && !leavesTheList)
                return true;
        }
    }
    return SingleDialog::eventFilter(watched, event);
}

// ---- ENID List --------------------------------------------------------------------

ENIDForm::ENIDForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(Enids::kEnidForm);
    setWindowTitle(QStringLiteral("ENID List"));

    auto* heading = new QLabel(
        QStringLiteral("Enable  Provider                                           ENID   Status"), this);
    heading->setObjectName(QStringLiteral("HeadingLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setTextFormat(Qt::PlainText);

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("Rows"));
    auto* grid = new QGridLayout(rows);
    grid->setColumnStretch(2, 1);
    const cENID* list = Module1::gENID.get();
    // A list that is not loaded is treated like an empty one, whatever records it may hold.
    const QList<EnidRecord> records = list->m_IsLoaded ? list->GetEnids() : QList<EnidRecord>();
    // At least one row is made, as the message for an empty list uses the number label of row 0.
    const int count = records.isEmpty() ? 1 : int(records.size());
    for (int i = 0; i < count; ++i) {
        auto* number = new QLabel(QStringLiteral("%1.").arg(i + 1), rows);
        number->setObjectName(controlName("NumberLabel", i));
        auto* box = new QCheckBox(rows);
        box->setObjectName(controlName("EnableCheck", i));
        // A provider's name is shown as written: no "&" is taken as a key.
        auto* name = new QLabel(rows);
        name->setObjectName(controlName("NameLabel", i));
        name->setTextFormat(Qt::PlainText);
        // A label has no click signal, so eventFilter() watches it and lets a click on the name
        // work the check box.
        name->installEventFilter(this);
        auto* enid = new QLabel(rows);
        enid->setObjectName(controlName("EnidLabel", i));
        enid->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* status = new QLabel(rows);
        status->setObjectName(controlName("StatusLabel", i));
        grid->addWidget(number, i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(name, i, 2);
        grid->addWidget(enid, i, 3);
        grid->addWidget(status, i, 4);
        if (records.isEmpty()) {
            number->setText(QStringLiteral("No ENID's in mobile."));
            box->hide();
            name->hide();
            enid->hide();
            status->hide();
            // Adding the label a second time moves it from its single cell to one spanning all
            // five columns, which gives the message room. m_checks stays empty here, so OK passes
            // on an empty list.
            grid->addWidget(number, i, 0, 1, 5);
            break;
        }
        const EnidRecord& r = records.at(i);
        // Only the value 1 counts as enabled. The status text uses the same test, but it is set
        // once and does not follow later clicks.
        box->setChecked(r.Enabled == 1);
        name->setText(r.Name);
        enid->setText(QString::number(r.ENID));
        status->setText(r.Enabled == 1 ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        // Both lists grow together, so the same index means the same row. The order is that of
        // GetEnids(), and OK passes the ticks on by position alone.
        m_checks << box;
        m_names << name;
    }
    // The empty row below the last one takes the spare height, so a short list stays together at
    // the top.
    grid->setRowStretch(count, 1);

    m_rowCount = count;
    m_rows = rows;
    m_heading = heading;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("RowsArea"));
    // rows was made without a parent; the scroll area takes ownership of it here.
    m_scroll->setWidget(rows);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar, columns that did not fit would be cut off, so showEvent() has to
    // make the area wide enough.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    connect(buttons.ok, &QPushButton::clicked, this, &ENIDForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons.row);
}

ENIDForm::~ENIDForm() = default;

void ENIDForm::showEvent(QShowEvent* event)
{
    // Sized once the rows are polished: up to twelve rows without scrolling,
    // and room for the scroll bar beside the status column.
    const int rowsHeight = m_rows->sizeHint().height();
    // The average height of a row, spacing included. qMax keeps the divisor above zero.
    const int perRow = rowsHeight / qMax(1, m_rowCount);
    // With rows of 24 pixels, five rows need 120 and get just that. Twenty rows need 480 but get
    // 12 * 24 + 12 = 300, and the half row at the edge shows that the list goes on.
    m_scroll->setMinimumHeight(qMin(rowsHeight, perRow * 12 + perRow / 2));
    m_scroll->setMinimumWidth(qMax(m_rows->sizeHint().width(), m_heading->sizeHint().width())
                              + m_scroll->verticalScrollBar()->sizeHint().width());
    // Fits the dialog to the new minimum sizes before the base class handles the event.
    adjustSize();
    SingleDialog::showEvent(event);
}

void ENIDForm::OKButton_Click()
{
    QList<bool> checked;
    for (const QCheckBox* box : m_checks)
        checked << box->isChecked();
    // The ticks go over as one list in row order, and each line that comes back is queued
    // separately, in the order returned. No lines means that nothing is queued, and the dialog
    // closes all the same.
    for (const QString& line : Module1::gENID->changeCommands(checked))
        Module1::QueueCommand(line, true, false);
    accept();
}

bool ENIDForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast serves only to look the pointer up in m_names; nothing of a label is used, so
        // another watched object is simply not found. The index found is also that of the check
        // box.
        const qsizetype i = m_names.indexOf(static_cast<QLabel*>(watched));
        if (i >= 0) {
            m_checks.at(i)->toggle();
            // Ends the handling of this release; other events go on to the base class.
            return true;
        }
    }
    return SingleDialog::eventFilter(watched, event);
}

// ---- wiring ----------------------------------------------------------------------------

namespace SafetyWindows {

// Both owners are set before the names are registered, so a form created through the registry has
// its owner. The same owner is handed on to the three other groups, and for the EGC one its
// lifetime is also that of the installations.
void wire(QWidget* ownerWindow)
{
    SafetyHandlers::registerHandlers();
    EGCForm::setOwner(ownerWindow);
    ENIDForm::setOwner(ownerWindow);
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add(EgcSetup::kEgcForm, [](bool load) -> QWidget* { return EGCForm::form(load); });
    registry.add(Enids::kEnidForm, [](bool load) -> QWidget* { return ENIDForm::form(load); });
    DistressWindows::wire(ownerWindow);
    AlarmWindows::wire(ownerWindow);
    EgcWindows::wire(ownerWindow);
}

} // namespace SafetyWindows
