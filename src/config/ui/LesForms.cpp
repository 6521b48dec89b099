/*
 * Builds the four LES windows and moves station rows between their widgets and LesLists, which
 * judges ids and names and stores the lists. An edit starts in LESConfigForm, which fills
 * LesEditForm and opens it on top; the result comes back through the finished signal to
 * editClosed, which renames the row, unloads the edit window and writes the region's list. The
 * ocean number 0 to 3 ties everything together: it picks the list widget, the captions and the
 * OceanRegion value. LesWindows::wire sets the owners and registers the windows by name, so it has
 * to run before they are asked for by name.
 */
#include "config/ui/LesForms.h"
#include "core/Windows.h"
#include "core/ui/DialogButtons.h"

#include "config/LesHandlers.h"
#include "config/LesLists.h"
#include "core/FileHandling.h"
#include "core/UsefullRoutines_Les.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/ReplyText.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Naming one title-bar hint switches off Qt's default set, so the title, the system menu and the
// close box each have to be listed.
constexpr auto kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The index into these three tables is the ocean number, so their order must match the OceanRegion
// values and the object names of the lists.
const char* const kFrameTitles[] = {"West Atlantic Ocean - LESs", "East Atlantic Ocean - LESs",
                                    "Pacific Ocean - LESs", "Indian Ocean - LESs"};
const char* const kRegionNames[] = {"West Atlantic", "East Atlantic", "Pacific Ocean", "Indian Ocean"};
const char* const kDefaultLabels[] = {"[584] West Atlantic", "[581] East Atlantic", "[582] Pacific Ocean",
                                      "[583] Indian Ocean"};

} // namespace

// ---- Land Earth Stations Configuration ---------------------------------------

LESConfigForm::LESConfigForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(LesLists::kLesConfigForm);
    setWindowTitle(QStringLiteral("Land Earth Stations Configuration"));
    auto* grid = new QGridLayout;
    for (int ocean = 0; ocean < 4; ++ocean) {
        auto* frame = new QGroupBox(QLatin1String(kFrameTitles[ocean]), this);
        frame->setObjectName(controlName("Frame", ocean));
        auto* list = new QListWidget(frame);
        list->setObjectName(controlName("LesList", ocean));
        // Rows are kept in text order as they are added or renamed, and writeList saves them in
        // that order.
        list->setSortingEnabled(true);
        list->setToolTip(QStringLiteral("DoubleClick to Edit Lesnames"));
        list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("000, Station name of Length")));
        auto* defaultButton = DialogButtons::named(QStringLiteral("Default"), controlName("DefaultButton", ocean), frame);
        auto* editButton = DialogButtons::named(QStringLiteral("Edit"), controlName("EditButton", ocean), frame);
        // Edit stays off until a row is chosen; LesList_Click turns it on.
        editButton->setEnabled(false);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(defaultButton);
        buttons->addWidget(editButton);
        auto* box = new QVBoxLayout(frame);
        box->addWidget(list);
        box->addLayout(buttons);
        // Two frames to a row: ocean 2 gives row 1, column 0, so the Pacific stands below the West
        // Atlantic.
        grid->addWidget(frame, ocean / 2, ocean % 2);
        m_lists[size_t(ocean)] = list;
        m_editButtons[size_t(ocean)] = editButton;
        connect(list, &QListWidget::itemClicked, this, [this, ocean] { LesList_Click(ocean); });
        // Moving with the arrow keys raises no itemClicked, so the row change is watched as well.
        // Clearing the list reports row -1, which must not enable Edit.
        connect(list, &QListWidget::currentRowChanged, this, [this, ocean](int row) {
            if (row >= 0)
                LesList_Click(ocean);
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, ocean] { EditButton_Click(ocean); });
        connect(defaultButton, &QPushButton::clicked, this, [this, ocean] { DefaultButton_Click(ocean); });
        connect(editButton, &QPushButton::clicked, this, [this, ocean] { EditButton_Click(ocean); });
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(okRow);
}

LESConfigForm::~LESConfigForm() = default;

// Both accept and reject end here, so the edit window, which EditButton_Click makes a child of
// this one, is unloaded before the base class closes this window.
void LESConfigForm::done(int result)
{
    LesEditForm::unload();
    SingleDialog::done(result);
}

// Nothing turns the button off again, not even DefaultButton_Click emptying the list, which is why
// EditButton_Click checks for a current row itself.
void LESConfigForm::LesList_Click(int ocean)
{
    m_editButtons[size_t(ocean)]->setEnabled(true);
}

// Nothing is touched until the user answers Yes. The list is then emptied first, because addItems
// appends and the old names would otherwise stay beside the restored ones.
void LESConfigForm::DefaultButton_Click(int ocean)
{
    const int answer = platform::msgBox(QStringLiteral("Do you want to load Default LES Names for ")
                                            + QLatin1String(kRegionNames[ocean]) + QStringLiteral("?\r\n\r\n")
                                            + QStringLiteral("(This will overwrite the user defined LES names)"),
                                        platform::MbYesNo | platform::MbQuestion,
                                        QStringLiteral("Load Default LES names"));
    if (answer != platform::MbResultYes)
        return;
    QListWidget* list = LesList(ocean);
    list->clear();
    list->addItems(LesLists::restoreBuiltInNames(OceanRegion(ocean)));
}

void LESConfigForm::EditButton_Click(int ocean)
{
    // Only one edit runs at a time. A second request while the window is showing would reload its
    // fields and connect editClosed once more.
    LesEditForm* editing = LesEditForm::form(false);
    if (editing && editing->isVisible())
        return;
    QListWidgetItem* item = LesList(ocean)->currentItem();
    // With no row selected there is nothing to edit, but the list is still written as it stands.
    if (!item) {
        writeList(ocean);
        return;
    }
    const LesLists::Row row = LesLists::splitRow(item->text());
    // A row that fails the check is dropped from the list instead of being edited. Deleting a
    // QListWidgetItem also takes it out of its widget, so the writeList that follows saves the
    // region without it.
    if (!LesLists::isValidLesText(item->text())) {
        platform::msgBox(LesLists::kInvalidLesIdText, platform::MbOkOnly, QStringLiteral("Error"));
        delete item;
        writeList(ocean);
        return;
    }
    LesEditForm* edit = LesEditForm::form(true);
    // The edit window must be a child of this one for its window modality to block this list,
    // which keeps the selected row the same until editClosed runs. The flags are passed again
    // because setParent without them would turn the dialog into an embedded widget.
    if (edit->parentWidget() != this) {
        edit->setParent(this, edit->windowFlags());
    }
    // InfoButton_Click uses this number to find the list whose row it may have to delete.
    edit->Ocean = ocean;
    edit->LoadLes(row.id, row.name);
    edit->setWindowModality(Qt::WindowModal);
    // No nested event loop: the rest runs once the edit window has closed.
    connect(edit, &QDialog::finished, this, [this, ocean](int result) { editClosed(ocean, result); },
            Qt::SingleShotConnection);
    // open() returns at once, so anything that depends on the new name belongs in editClosed, not
    // below this line.
    edit->open();
}

// Runs after every closing of the edit window, accepted or not. The list is written in both cases,
// because InfoButton_Click may have deleted the row before cancelling. The row keeps its id and
// only the name is replaced: for id 101 and a typed "  Station A ", the row is joined again from
// 101 and "Station A". A name that is blank after trimming leaves the row as it was.
void LESConfigForm::editClosed(int ocean, int result)
{
    LesEditForm* edit = LesEditForm::form(false);
    QListWidgetItem* item = LesList(ocean)->currentItem();
    if (edit && item && result == QDialog::Accepted) {
        const QString name = edit->lesName().trimmed();
        if (!name.isEmpty())
            item->setText(LesLists::joinRow(LesLists::splitRow(item->text()).id, name));
    }
    // Unloaded only after the name has been read, since the name lives in that window's text box.
    LesEditForm::unload();
    writeList(ocean);
}

// Passes on the whole list as shown, not just the changed row, so a row deleted on screen is also
// gone from what is stored.
void LESConfigForm::writeList(int ocean)
{
    QStringList rows;
    const QListWidget* list = LesList(ocean);
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    LesLists::writeRows(OceanRegion(ocean), rows);
}

void LESConfigForm::DeleteMarkedLES(int ocean)
{
    // An ocean number from outside is checked here because LesList uses at(), which throws for
    // anything but 0 to 3.
    if (ocean < 0 || ocean > 3)
        return;
    // Deleting null does nothing, so a list without a current row is left alone. The stored list
    // is not touched here; that follows in editClosed.
    delete LesList(ocean)->currentItem();
}

// ---- Change LES Name ------------------------------------------------------------

LesEditForm::LesEditForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(LesLists::kLesEditForm);
    setWindowTitle(QStringLiteral("Change LES Name"));
    m_lesNo = new QLabel(this);
    m_lesNo->setObjectName(QStringLiteral("LesNo"));
    m_lesName = new QLineEdit(this);
    m_lesName->setObjectName(QStringLiteral("LESName"));
    // "|" and line breaks would break the LES list file's lines.
    m_lesName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|\\r\\n]*")), m_lesName));
    // Makes room for about 32 characters but does not limit the length; OKButton_Click has the
    // name checked.
    m_lesName->setMinimumWidth(m_lesName->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 32);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("LES Number:"), this), 0, 0);
    fields->addWidget(m_lesNo, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("LES Name:"), this), 1, 0);
    fields->addWidget(m_lesName, 1, 1);
    m_infoButton = DialogButtons::named(QStringLiteral("Info"), QStringLiteral("InfoButton"), this);
    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(m_infoButton, &QPushButton::clicked, this, &LesEditForm::InfoButton_Click);
    connect(buttons.ok, &QPushButton::clicked, this, &LesEditForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &LesEditForm::CancelButton_Click);
    // Position 0 puts Info to the left of whatever the shared row already holds.
    buttons.row->insertWidget(0, m_infoButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons.row);
}

LesEditForm::~LesEditForm() = default;

void LesEditForm::LoadLes(const QString& lesNo, const QString& lesName)
{
    m_lesNo->setText(lesNo);
    m_lesName->setText(lesName);
    // Kept so that Cancel and the close box can put the row's own name back.
    m_loadedName = lesName;
    CSession* session = Module1::gSession.get();
    const qint64 value = LinkText::leadingNumber(lesNo);
    // Info needs a connected transceiver that is in the region this LES belongs to. The range test
    // comes before the cast to qint16 and the region lookup: 212 goes on to the comparison, while
    // 400 turns the button off without a lookup.
    m_infoButton->setEnabled(session->MesConnected() && value >= 0 && value < 400
                             && session->CurrentOcean() == UsefullRoutines::OceanFromLesId(qint16(value)));
}

QString LesEditForm::lesName() const
{
    return m_lesName->text();
}

// Any outcome but an invalid id leaves the window open. For an invalid id the row is deleted first
// and the edit cancelled second, so that editClosed writes the list without the row. Since the
// result is then a rejection, the neighbouring row that becomes current is not renamed.
void LesEditForm::InfoButton_Click()
{
    if (LesLists::requestServices(m_lesNo->text()) != LesLists::ServicesRequest::InvalidId)
        return;
    platform::msgBox(QStringLiteral("Error, invalid LES ID"), platform::MbOkOnly, QStringLiteral("Error"));
    if (LESConfigForm* list = LESConfigForm::form(false))
        list->DeleteMarkedLES(Ocean);
    CancelButton_Click();
}

void LesEditForm::OKButton_Click()
{
    // A refused name keeps the window open with the typed text, so that it can be corrected.
    if (!LesLists::isStorableLesName(m_lesName->text())) {
        platform::msgBox(LesLists::kBadNameText, platform::MbOkOnly, QStringLiteral("Error"));
        return;
    }
    accept();
}

void LesEditForm::CancelButton_Click()
{
    // The name is restored before reject() sends finished, so lesName() already returns the old
    // name when editClosed runs.
    m_lesName->setText(m_loadedName);
    reject();
}

void LesEditForm::closeEvent(QCloseEvent* event)
{
    // The close box keeps the row's name.
    m_lesName->setText(m_loadedName);
    SingleDialog::closeEvent(event);
}

// ---- LES Services -----------------------------------------------------------------

LesServicesForm::LesServicesForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(LesLists::kLesServicesForm);
    setWindowTitle(QStringLiteral("LES Services"));
    m_servicesText = new QLabel(this);
    m_servicesText->setObjectName(QStringLiteral("ServicesText"));
    // Otherwise QLabel guesses the format, and a reply that looks like markup would be rendered
    // instead of shown as received.
    m_servicesText->setTextFormat(Qt::PlainText);
    // The transceiver lays its listing out in columns.
    m_servicesText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(ok);
    okRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_servicesText);
    layout->addLayout(okRow);
    // The window follows its contents, so it resizes when the label gets a longer listing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

LesServicesForm::~LesServicesForm() = default;

// ---- Default LES Selection ----------------------------------------------------------

DefaultLESForm::DefaultLESForm(QWidget* ownerWindow)
    : SingleDialog(ownerWindow, kDialogFlags)
{
    setObjectName(LesLists::kDefaultLesForm);
    setWindowTitle(QStringLiteral("Default LES Selection"));
    auto* grid = new QGridLayout;
    for (int ocean = 0; ocean < 4; ++ocean) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(controlName("LesList", ocean));
        combo->setEditable(true);
        // A typed entry stays in the edit field and is not added to the rows when Enter is
        // pressed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(28);
        // The rows stand in id order, however they were added.
        QAbstractItemModel* model = combo->model();
        // Sorting reports a layout change and not inserted rows, so this handler does not trigger
        // itself.
        connect(model, &QAbstractItemModel::rowsInserted, combo, [model] { model->sort(0); });
        auto* label = new QLabel(QLatin1String(kDefaultLabels[ocean]), this);
        label->setBuddy(combo);
        grid->addWidget(label, ocean, 0);
        grid->addWidget(combo, ocean, 1);
        m_lists[size_t(ocean)] = combo;
    }
    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, &DefaultLESForm::OKButton_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
}

DefaultLESForm::~DefaultLESForm() = default;

void DefaultLESForm::OKButton_Click()
{
    QStringList ids;
    const QStringList& keys = LesLists::defaultLesKeys();
    for (int ocean = 0; ocean < 4; ++ocean) {
        QComboBox* combo = LesList(ocean);
        // The choice is judged with both the text in the box and the value now stored for that
        // region.
        const std::optional<QString> id =
            LesLists::defaultLesChoice(OceanRegion(ocean), combo->currentText(), FileHandling::GetIniValue(keys.at(ocean)));
        // All four boxes are checked before anything is stored. If box 2 is refused, the ids
        // gathered from boxes 0 and 1 are dropped and the focus goes to box 2.
        if (!id) {
            platform::msgBox(LesLists::kInvalidLesIdText, platform::MbOkOnly, QStringLiteral("Error"));
            combo->setFocus();
            return;
        }
        ids << *id;
    }
    LesLists::storeDefaultLes(ids);
    accept();
}

// ---- wiring ---------------------------------------------------------------------------

namespace LesWindows {

void wire(QWidget* ownerWindow)
{
    // The owners are set before the windows are registered, so a window loaded by name already has
    // its owner.
    LESConfigForm::setOwner(ownerWindow);
    LesEditForm::setOwner(ownerWindow);
    LesServicesForm::setOwner(ownerWindow);
    DefaultLESForm::setOwner(ownerWindow);
    LesHandlers::registerHandlers(ownerWindow);
    WindowRegistry& registry = WindowRegistry::instance();
    // Registering loads nothing; the function runs when the window is asked for, and `load`
    // decides whether it may be created.
    registry.add(LesLists::kLesConfigForm, [](bool load) -> QWidget* { return LESConfigForm::form(load); });
    registry.add(LesLists::kLesEditForm, [](bool load) -> QWidget* { return LesEditForm::form(load); });
    registry.add(LesLists::kLesServicesForm, [](bool load) -> QWidget* { return LesServicesForm::form(load); });
    registry.add(LesLists::kDefaultLesForm, [](bool load) -> QWidget* { return DefaultLESForm::form(load); });
}

} // namespace LesWindows
