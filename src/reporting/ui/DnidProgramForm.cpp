/*
 * Lets the operator set up a reporting program, with one dialog class serving both the PU and the
 * ADS flavour. window() keeps one dialog per flavour in a file-level slot, and unloadWindow()
 * empties that slot when the dialog goes. On OK with a connection, choice() copies the controls,
 * ProgramSetup::evaluate() judges the copy, and either a refusal is shown or queueOutcome()
 * receives it. The flavour given to the constructor decides the texts, the default interval and
 * whether OK reads the PU settings again.
 */
#include "reporting/ui/DnidProgramForm.h"
#include "core/ui/DialogButtons.h"

#include "core/Definitions.h"
#include "core/Windows.h"
#include "core/ui/ShowPleaseWait.h"
#include "link/CSession.h"
#include "platform/MessageBoxes.h"
#include "reporting/ReportingRequests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QPointer turns null by itself when its dialog is deleted, so window() cannot return a dangling
// pointer.
QPointer<DnidProgramForm> g_pu;
QPointer<DnidProgramForm> g_ads;

// Returned by reference because window() and unloadWindow() assign to the slot itself.
QPointer<DnidProgramForm>& slotOf(Reporting::Flavour flavour)
{
    return flavour == Reporting::Flavour::PU ? g_pu : g_ads;
}

QStringList twoDigits(int count)
{
    QStringList values;
    // Counts from zero: 24 gives "00" to "23", 60 gives "00" to "59".
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return values;
}

} // namespace

DnidProgramForm* DnidProgramForm::window(Reporting::Flavour flavour, bool load)
{
    QPointer<DnidProgramForm>& slot = slotOf(flavour);
    if (!slot && load)
        slot = new DnidProgramForm(flavour);
    // Null when no dialog of this flavour exists and `load` is false, so callers that only look
    // must test the result.
    return slot;
}

DnidProgramForm::DnidProgramForm(Reporting::Flavour flavour, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_flavour(flavour)
{
    const bool pu = flavour == Reporting::Flavour::PU;
    setObjectName(ProgramSetup::formName(flavour));
    setWindowTitle(pu ? QStringLiteral("DNID PU Programming") : QStringLiteral("DNID ADS Programming"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto* grid = new QGridLayout;
    auto* heading = new QLabel(QStringLiteral("Provider                  , LES,  DNID, Mem."), this);
    heading->setFont(fixed);
    // In line with the text inside the lists below.
    heading->setContentsMargins(4, 0, 0, 0);
    grid->addWidget(heading, 0, 1);
    const char* captions[] = {"WEST:", "EAST:", "PACIFIC:", "INDIAN:"};
    const int rowWidth = QFontMetrics(fixed).horizontalAdvance(QString(39, QLatin1Char('M')));
    for (int o = 0; o < 4; ++o) {
        grid->addWidget(new QLabel(QString::fromLatin1(captions[o]), this), o + 1, 0);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(ProgramSetup::kOceanCombos[o]));
        // Editable, so that SetData() can show a prompt that is not one of the items; a read-only
        // combo box ignores a text it does not list.
        combo->setEditable(true);
        combo->setFont(fixed);
        combo->setMinimumWidth(rowWidth + 40);
        grid->addWidget(combo, o + 1, 1);
        m_oceans[o] = combo;
    }

    const auto timeCombo = [&](const char* name, int count, const QString& value) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setEditable(true);
        combo->addItems(twoDigits(count));
        combo->setCurrentText(value);
        combo->setMinimumWidth(64);
        return combo;
    };
    m_startHour = timeCombo("StartHour", 24, QStringLiteral("00"));
    m_startMinute = timeCombo("StartMinute", 60, QStringLiteral("00"));
    // The interval starts at 01:00 for PU and at 00:03 for ADS.
    m_intervalHour = timeCombo("IntervalHour", 24, pu ? QStringLiteral("01") : QStringLiteral("00"));
    m_intervalMinute = timeCombo("IntervalMinute", 60, pu ? QStringLiteral("00") : QStringLiteral("03"));
    m_startCheck = new QCheckBox(QStringLiteral("Immediately"), this);
    m_startCheck->setObjectName(QStringLiteral("StartCheck"));
    // Ticked from code or by hand, the start time follows.
    connect(m_startCheck, &QCheckBox::toggled, this, [this] { StartCheck_Click(); });

    auto* times = new QGridLayout;
    times->addWidget(new QLabel(QStringLiteral("Hour:"), this), 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Minute:"), this), 0, 2);
    times->addWidget(new QLabel(QStringLiteral("START:"), this), 1, 0);
    times->addWidget(m_startHour, 1, 1);
    times->addWidget(m_startMinute, 1, 2);
    times->addWidget(m_startCheck, 1, 3);
    times->addWidget(new QLabel(QStringLiteral("INTERVAL:"), this), 2, 0);
    times->addWidget(m_intervalHour, 2, 1);
    times->addWidget(m_intervalMinute, 2, 2);
    times->setColumnStretch(4, 1);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(times);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The ocean lists have no items yet, so this first call shows kNoDnidText in all four.
    SetData();
}

void DnidProgramForm::SetData()
{
    // The prompt depends on the item count at this moment, so a list filled later keeps its old
    // text until SetData() runs again. Calling it also replaces a choice already made.
    for (QComboBox* combo : m_oceans)
        combo->setCurrentText(combo->count() > 0 ? ProgramSetup::kChooseText : ProgramSetup::kNoDnidText);
}

ProgramSetup::Choice DnidProgramForm::choice() const
{
    ProgramSetup::Choice c;
    c.caption = windowTitle();
    // The texts are taken as they stand, including anything typed by hand, in the order west,
    // east, Pacific, Indian.
    for (int o = 0; o < 4; ++o)
        c.oceans[o] = m_oceans[o]->currentText();
    c.startHour = m_startHour->currentText();
    c.startMinute = m_startMinute->currentText();
    c.immediately = m_startCheck->isChecked();
    c.intervalHour = m_intervalHour->currentText();
    c.intervalMinute = m_intervalMinute->currentText();
    return c;
}

void DnidProgramForm::StartCheck_Click()
{
    // Disabling leaves the texts in place: choice() still carries the start hour and minute, with
    // `immediately` set beside them.
    const bool byTime = !m_startCheck->isChecked();
    m_startHour->setEnabled(byTime);
    m_startMinute->setEnabled(byTime);
}

void DnidProgramForm::OKButton_Click()
{
    const bool pu = m_flavour == Reporting::Flavour::PU;
    if (Module1::gSession->MesConnected()) {
        // Copied once, so that the values queued below are the very ones evaluated.
        const ProgramSetup::Choice chosen = choice();
        const ProgramSetup::Outcome outcome = ProgramSetup::evaluate(m_flavour, chosen);
        if (!outcome.refusal.isEmpty()) {
            platform::msgBox(outcome.refusal, platform::MbOkOnly | platform::MbExclamation, Definitions::gProductName);
            // With keepOpen the operator returns to the dialog with the entries intact. Any other
            // refusal falls through: nothing is queued, but the dialog still closes and PU is
            // still read again, just as without a connection.
            if (outcome.keepOpen)
                return;
        } else {
            Module1::ShowPleaseWait(pu ? QStringLiteral("Saving PU Settings in Modem.")
                                       : QStringLiteral("Saving ADS Settings in Modem."));
            ProgramSetup::queueOutcome(m_flavour, chosen, outcome);
            windows().hideIfVisible(QStringLiteral("PleaseWait"));
        }
    }
    // The PU window is read again, also when nothing was sent.
    if (pu)
        Module1::RequestPUSettings();
    unloadWindow();
}

void DnidProgramForm::CancelButton_Click()
{
    unloadWindow();
}

void DnidProgramForm::unloadWindow()
{
    hide();
    QPointer<DnidProgramForm>& slot = slotOf(m_flavour);
    // Emptied now because deleteLater() deletes only once control is back in the event loop; until
    // then window() would hand out this dying dialog. The test keeps a dialog that is not in the
    // slot from clearing another one's entry.
    if (slot == this)
        slot = nullptr;
    // Not a plain delete: this runs inside the click handler of a button that the dialog owns.
    deleteLater();
}
