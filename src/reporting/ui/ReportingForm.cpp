/*
 * Draws the reporting programs of one flavour and passes button clicks on to ReportingActions. The
 * constructor builds four frames and refresh() then fills them from Reporting::panel(), so the
 * form keeps no program data of its own, only pointers to its widgets. One window per flavour is
 * held in g_pu or g_ads and reached through slotOf. Programs count from 1 in object names and in
 * calls to ReportingActions, but from 0 in m_frames and in the model's arrays.
 */
#include "reporting/ui/ReportingForm.h"

#include "core/ui/WindowRegistry.h"
#include "reporting/ReportingActions.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both pointers turn null by themselves if their window is destroyed by another route than
// closeWindow.
QPointer<ReportingForm> g_pu;
QPointer<ReportingForm> g_ads;

// Returns a reference, because window() and closeWindow() assign through it. Whatever is not PU is
// treated as ADS.
QPointer<ReportingForm>& slotOf(Reporting::Flavour flavour)
{
    return flavour == Reporting::Flavour::PU ? g_pu : g_ads;
}

// Forms the numbered control names, for example "LES" and 7 give "LES7".
QString numbered(const char* name, int n)
{
    return QString::fromLatin1(name) + QString::number(n);
}

} // namespace

// Without `load` the result is null when the flavour has no window, so such callers have to test
// it.
ReportingForm* ReportingForm::window(Reporting::Flavour flavour, bool load)
{
    QPointer<ReportingForm>& slot = slotOf(flavour);
    if (!slot && load)
        slot = new ReportingForm(flavour);
    return slot;
}

ReportingForm::ReportingForm(Reporting::Flavour flavour, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_flavour(flavour)
{
    const bool pu = flavour == Reporting::Flavour::PU;
    setObjectName(Reporting::formName(flavour));
    setWindowTitle(pu ? QStringLiteral("PU Reporting Setup") : QStringLiteral("ADS Reporting Setup"));

    auto* grid = new QGridLayout;
    // Fills the grid row by row: k = 2 builds program 3 and puts it in row 1, column 0.
    for (int k = 0; k < 4; ++k)
        grid->addWidget(buildFrame(k + 1), k / 2, k % 2);

    // The caption and object name differ by flavour, but either button does the same thing: it
    // closes the window.
    auto* close = new QPushButton(pu ? QStringLiteral("Ok") : QStringLiteral("Cancel"), this);
    close->setObjectName(pu ? QStringLiteral("OKButton") : QStringLiteral("CancelButton"));
    close->setDefault(true);
    close->setMinimumWidth(90);
    connect(close, &QPushButton::clicked, this, &ReportingForm::closeWindow);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Needs all four frames built, since refresh() writes through each label and button pointer
    // without testing it.
    refresh();
}

ReportingForm::~ReportingForm() = default;

// Builds the frame for a program from 1 to 4 and stores its changing widgets in m_frames[program -
// 1], where refresh() finds them. Other numbers would index outside the array.
QWidget* ReportingForm::buildFrame(int program)
{
    using Reporting::Flavour;
    const bool pu = m_flavour == Flavour::PU;
    auto* box = new QGroupBox(QStringLiteral("Program %1").arg(program), this);
    box->setObjectName(numbered("Frame", program));
    // Only the frame title is meant to be bold. Children inherit the font of the group box, so the
    // labels and buttons below are given the form's plain font explicitly.
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    QFont plain = font();

    Frame& f = m_frames[program - 1];
    auto label = [&](const QString& name, const QString& text) {
        auto* l = new QLabel(text, box);
        l->setObjectName(name);
        l->setFont(plain);
        return l;
    };
    auto* layout = new QGridLayout(box);
    f.type = label(numbered("Type", program), QStringLiteral("Type:"));
    f.status = label(numbered("Status", program), QStringLiteral("Status:"));
    f.type->setMinimumWidth(130);
    f.status->setMinimumWidth(110);
    layout->addWidget(f.type, 0, 0, 1, 2);
    layout->addWidget(f.status, 0, 2, 1, 2);
    // The heading "Ocean  LES  DNID  Mem.No.", one word over each column.
    QFont headingFont = plain;
    headingFont.setBold(true);
    headingFont.setUnderline(true);
    const char* headings[] = {"Ocean", "LES", "DNID", "Mem.No."};
    for (int c = 0; c < 4; ++c) {
        QLabel* heading = label(QString(), QString::fromLatin1(headings[c]));
        heading->setFont(headingFont);
        layout->addWidget(heading, 1, c);
    }
    // The order has to match the entries of the model, because refresh() writes entries[r] into
    // row r beside the name set here.
    const char* oceans[] = {"West:", "East:", "Pacific:", "Indian:"};
    for (int r = 0; r < 4; ++r) {
        // Numbers the ocean rows through all frames, from 1 to 16. Program 3 with r = 1 gives 4 *
        // 2 + 1 + 1 = 10, so its East row holds "LES10", "DNID10" and "Mem10".
        const int slot = 4 * (program - 1) + r + 1;
        layout->addWidget(label(QString(), QString::fromLatin1(oceans[r])), r + 2, 0);
        f.les[r] = label(numbered("LES", slot), QString());
        f.dnid[r] = label(numbered("DNID", slot), QString());
        f.mem[r] = label(numbered("Mem", slot), QString());
        f.les[r]->setMinimumWidth(36);
        f.dnid[r]->setMinimumWidth(52);
        f.mem[r]->setMinimumWidth(36);
        layout->addWidget(f.les[r], r + 2, 1);
        layout->addWidget(f.dnid[r], r + 2, 2);
        layout->addWidget(f.mem[r], r + 2, 3);
    }
    auto button = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, box);
        b->setObjectName(name);
        b->setFont(plain);
        // Push buttons in a dialog can otherwise take over as default when focused; this leaves
        // Enter to the closing button.
        b->setAutoDefault(false);
        b->setMinimumWidth(76);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return b;
    };
    auto* statusButton = button(QStringLiteral("Status%1Button").arg(program),
                                pu ? QStringLiteral("Status") : QStringLiteral("STATUS"));
    f.start = button(numbered("StartButton", program), QStringLiteral("Start"));
    f.stop = button(numbered("StopButton", program), QStringLiteral("Stop"));
    f.neu = button(numbered("NewButton", program), QStringLiteral("New"));
    f.del = button(numbered("DeleteButton", program), QStringLiteral("Delete"));
    // Start and Stop share one place, as do New and Delete.
    auto* buttons = new QGridLayout;
    // Two widgets in one cell lie on top of each other. The model therefore has to show at most
    // one of Start and Stop, and one of New and Delete.
    buttons->addWidget(statusButton, 0, 0);
    buttons->addWidget(f.start, 0, 1);
    buttons->addWidget(f.stop, 0, 1);
    buttons->addWidget(f.neu, 0, 2);
    buttons->addWidget(f.del, 0, 2);
    buttons->setColumnStretch(3, 1);
    layout->addLayout(buttons, 6, 0, 1, 4);

    // The flavour and number are captured by value, since the clicks come long after this function
    // has returned. Passing `this` as context ends the connections together with the form. New
    // takes no program number, unlike the other four actions.
    const Flavour fl = m_flavour;
    connect(statusButton, &QPushButton::clicked, this, [fl, program] { ReportingActions::programStatus(fl, program); });
    connect(f.start, &QPushButton::clicked, this, [fl, program] { ReportingActions::startProgram(fl, program); });
    connect(f.stop, &QPushButton::clicked, this, [fl, program] { ReportingActions::stopProgram(fl, program); });
    connect(f.neu, &QPushButton::clicked, this, [fl] { ReportingActions::newProgram(fl); });
    connect(f.del, &QPushButton::clicked, this, [fl, program] { ReportingActions::deleteProgram(fl, program); });
    return box;
}

// Copies the model into the widgets in one direction only. A change to the model becomes visible
// at the next call, so whoever changes it has to ask for a refresh.
void ReportingForm::refresh()
{
    const Reporting::Panel& model = Reporting::panel(m_flavour);
    for (int k = 0; k < 4; ++k) {
        const Reporting::Program& p = model.programs[k];
        Frame& f = m_frames[k];
        f.type->setText(p.type);
        f.status->setText(p.status);
        for (int r = 0; r < 4; ++r) {
            f.les[r]->setText(p.entries[r].les);
            f.dnid[r]->setText(p.entries[r].dnid);
            f.mem[r]->setText(p.entries[r].mem);
        }
        // The four flags are applied as they come; no rule about which buttons go together is
        // enforced here.
        f.start->setVisible(p.startShown);
        f.stop->setVisible(p.stopShown);
        f.del->setVisible(p.deleteShown);
        f.neu->setVisible(p.newShown);
    }
}

// ReportingActions::close runs first, while the form is still in its slot. The slot is then
// emptied only if it holds this form, so a window() call before the actual deletion creates a new
// one.
void ReportingForm::closeWindow()
{
    ReportingActions::close(m_flavour);
    hide();
    QPointer<ReportingForm>& slot = slotOf(m_flavour);
    if (slot == this)
        slot = nullptr;
    // The call can come from the form's own button, which must outlive its clicked signal, so
    // deletion is left to the event loop.
    deleteLater();
}

// The base class handles the event first; the notice is raised afterwards so that it ends up above
// this window.
void ReportingForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The "not supported" notice that opens with the PU window stays in front.
    if (m_flavour == Reporting::Flavour::PU) {
        QWidget* notice = WindowRegistry::instance().window(QStringLiteral("MsgAdsNotSupportedForm"), false);
        // There may be no notice at all, and one that is hidden or disabled is left alone so that
        // it does not take the focus.
        if (notice && notice->isVisible() && notice->isEnabled()) {
            notice->raise();
            notice->activateWindow();
        }
    }
}
