/*
 * Builds the two land-mobile distress dialogs, whose editable lists are filled from outside
 * through their object names. OK in either one passes the shown texts to LandMobileDistress, which
 * returns an Outcome. If that carries a refusal, its text is shown and the dialog stays open;
 * otherwise the outcome is queued and the dialog closes. The land station list also keeps its
 * shown text while its entries are being replaced.
 */
#include "safety/ui/LandMobileForms.h"
#include "core/ui/DialogButtons.h"

#include "link/CSession.h"
#include "platform/MessageBoxes.h"
#include "safety/DistressGenerator.h"
#include "safety/LandMobileDistress.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

constexpr auto kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// NoInsert keeps typed text out of the entries when Enter is pressed. The width follows the fixed
// minimum of 30 characters, so filling the list later does not resize the dialog.
QComboBox* editableList(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(30);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// The text a list shows survives the replacement of its entries (the LES
// list reply refills the land stations behind the text the generator gave).
void keepTextWhileRefilled(QComboBox* list)
{
    // Shared by both handlers. No value means that no refill is going on, which differs from a
    // kept text that happens to be empty.
    auto kept = std::make_shared<std::optional<QString>>();
    auto save = [list, kept] {
        if (!*kept) {
            *kept = list->currentText();
            // Until the refill is over: the event loop's next turn.
            QTimer::singleShot(0, list, [kept] { kept->reset(); });
        }
    };
    // An editable combo box changes its text when its current row goes or when the first row
    // enters an empty list. If XYZ is shown, clearing and refilling the list would leave the first
    // new entry there; this puts XYZ back after each step.
    auto restore = [list, kept] {
        if (*kept && list->currentText() != **kept)
            list->setEditText(**kept);
    };
    // The combo box connected its own handlers to the model earlier, and Qt calls them in order of
    // connection, so restore runs after the box has changed its text. A model set later would not
    // be watched.
    QAbstractItemModel* model = list->model();
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, list, save);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, list, save);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, list, save);
    QObject::connect(model, &QAbstractItemModel::modelReset, list, restore);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, list, restore);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, list, restore);
}

void refuse(const QString& text)
{
    platform::msgBox(text, platform::MbOkOnly, QStringLiteral("Info"));
}

} // namespace

// ---- Land Mobile Distress Generator Settings ---------------------------------------

DistressGeneratorLMForm::DistressGeneratorLMForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(Distress::kLandMobileForm);
    setWindowTitle(QStringLiteral("Land Mobile Distress Generator Settings"));

    auto* frame = new QGroupBox(QStringLiteral("Landmobile Distress Generator"), this);
    auto* grid = new QGridLayout(frame);
    m_station = editableList("Combo1", frame);
    keepTextWhileRefilled(m_station);
    m_nature = editableList("DistressNatureCombo", frame);
    grid->addWidget(new QLabel(QStringLiteral("Land Station:"), frame), 0, 0);
    grid->addWidget(m_station, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Distress nature:"), frame), 1, 0);
    grid->addWidget(m_nature, 1, 1);

    // Filled from the generator reply; never shown and never sent.
    for (const char* name : {"LatDegText", "LatMinText", "LatHundText", "NordSydText", "LonDegText", "LonMinText",
                             "LonHundText", "OestVestText", "CourseText", "SpeedText"}) {
        // In no layout, and hidden explicitly so that showing the dialog does not show them. The
        // object name is the way to reach each one.
        auto* hidden = new QLineEdit(frame);
        hidden->setObjectName(QLatin1String(name));
        hidden->hide();
    }
    auto* updated = new QLabel(frame);
    updated->setObjectName(QStringLiteral("UpdatedLabel"));
    updated->hide();

    auto* ok = DialogButtons::named(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    ok->setDefault(true);
    auto* cancel = DialogButtons::named(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(ok, &QPushButton::clicked, this, &DistressGeneratorLMForm::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void DistressGeneratorLMForm::OKButton_Click()
{
    // Without a connected transceiver OK only closes the window: the texts are neither checked nor
    // queued.
    if (!Module1::gSession->MesConnected()) {
        accept();
        return;
    }
    const LandMobileDistress::Outcome out =
        LandMobileDistress::generatorOk(m_station->currentText(), m_nature->currentText());
    // A refusal leaves the dialog open with both texts as they were, so that they can be
    // corrected.
    if (!out.refusal.isEmpty()) {
        refuse(out.refusal);
        return;
    }
    LandMobileDistress::queue(out);
    accept();
}

// ---- Landmobile Alert Settings -------------------------------------------------------

Option112Form::Option112Form(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(Distress::kOption112Form);
    setWindowTitle(QStringLiteral("Landmobile Alert Settings"));

    auto* grid = new QGridLayout;
    m_nature = editableList("DistressNatureCombo", this);
    grid->addWidget(new QLabel(QStringLiteral("Distress nature :"), this), 0, 0);
    grid->addWidget(m_nature, 0, 1);
    // The order of the names is the order of m_regions, and OK passes the texts on by position.
    // Names and captions must therefore be moved together.
    const char* const names[] = {"AORWCombo", "AORECombo", "PORCombo", "IORCombo"};
    const char* const captions[] = {"Atlantic Ocean Region West LES", "Atlantic Ocean Region East LES",
                                    "Pacific Ocean Region LES", "Indian Ocean Region LES"};
    for (int i = 0; i < 4; ++i) {
        m_regions[size_t(i)] = editableList(names[i], this);
        // Row 0 holds the nature, so region i goes to row i + 1.
        grid->addWidget(new QLabel(QLatin1String(captions[i]), this), i + 1, 0);
        grid->addWidget(m_regions[size_t(i)], i + 1, 1);
    }

    auto* ok = DialogButtons::named(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    ok->setDefault(true);
    auto* cancel = DialogButtons::named(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    connect(ok, &QPushButton::clicked, this, &Option112Form::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void Option112Form::OKButton_Click()
{
    QStringList regions;
    // Gives four texts, an empty one for a list left blank, so that a text's place still tells its
    // region.
    for (const QComboBox* list : m_regions)
        regions << list->currentText();
    const LandMobileDistress::Outcome out = LandMobileDistress::alertSettingsOk(regions, m_nature->currentText());
    if (!out.refusal.isEmpty()) {
        refuse(out.refusal);
        return;
    }
    // Reached only without a refusal, so one refused entry keeps the whole set from being queued.
    LandMobileDistress::queue(out);
    accept();
}
