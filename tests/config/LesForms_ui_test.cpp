/*
 * Drives the windows for land earth station names, default stations and station services, and
 * checks what reaches the data folder, the command queue and the configuration. Rows such as "102,
 * Burum" sit in one list per ocean region; editing one, or loading the built-in names, writes that
 * region's list to its file as "102|Burum". Default stations go to the settings file instead. The
 * fixtures share the Module1 globals and a temporary data folder, so the reset and the data path
 * must be in place before a window is loaded.
 */
#include "config/LesLists.h"
#include "config/ui/LesForms.h"
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

using testsupport::child;

// Reads the rows in the order shown, so comparing the result checks the sorting as well as the
// texts.
QStringList rowsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Saves the window's picture when KESTROVA_SCREENSHOT_DIR names a folder.
void grabInto(QWidget* w, const char* file)
{
    // The window takes its preferred size before it is drawn. The drawing is checked on every
    // call; the environment variable decides only whether a file is written.
    w->adjustSize();
    const QPixmap picture = w->grab();
    EXPECT_FALSE(picture.isNull());
    const QString dir = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        picture.save(QDir(dir).filePath(QLatin1String(file)));
}

class LesFormsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // The reset goes first so that it cannot undo the data path set on the next line.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        // An empty list that is present, not a missing one: the refusal tests look into it and
        // expect to find no entries.
        FileHandling::gIniEntries = QList<IniEntry>();
        // The rows are out of order on purpose. The windows write their lists sorted, so a file
        // that starts with 101 proves that a write took place, even when no name was changed.
        data.write(QStringLiteral("les_aore.dat"), "104|East Four\r\n101|Eik, North Sea\r\n102|Burum\r\n");
    }
    void TearDown() override
    {
        // The windows go first and their pending deletions run before the reset, so no window
        // outlives the state it was opened on.
        LESConfigForm::unload();
        DefaultLESForm::unload();
        LesServicesForm::unload();
        testsupport::runDeferredDeletes();
        Module1::ResetProgramState();
    }
    // Loads the window with the same three stations as the file, again unsorted. The list sorts
    // them, so row 0 is 101, row 1 is 102 and row 2 is 104; the tests below count on these
    // positions.
    LESConfigForm* filledLesConfig()
    {
        LESConfigForm* form = LESConfigForm::form(true);
        form->LesList(1)->addItems({QStringLiteral("104, East Four"), QStringLiteral("101, Eik, North Sea"),
                                    QStringLiteral("102, Burum")});
        form->show();
        return form;
    }
    // Selects the row, runs Edit and answers the edit window.
    void edit(LESConfigForm* form, int row, const QString& name, const char* button)
    {
        // Edit works on the selected row, so the selection must come before it.
        form->LesList(1)->setCurrentRow(row);
        // Returns with the edit window still open, which is what lets the helper fill in the name
        // and press a button afterwards.
        form->EditButton_Click(1);
        LesEditForm* editing = LesEditForm::form(false);
        // A failed ASSERT leaves just this helper, not the test that called it; the caller goes on
        // to its own checks.
        ASSERT_NE(editing, nullptr);
        ASSERT_TRUE(editing->isVisible());
        editing->findChild<QLineEdit*>(QStringLiteral("LESName"))->setText(name);
        child<QPushButton>(editing, button)->click();
    }

    testing_support::ScriptedMessageBoxes boxes;
};

TEST_F(LesFormsTest, ListsAreSortedAndEditIsOfferedOnceARowIsChosen)
{
    LESConfigForm* form = filledLesConfig();
    EXPECT_EQ(rowsOf(form->LesList(1)), (QStringList {QStringLiteral("101, Eik, North Sea"),
                                                      QStringLiteral("102, Burum"), QStringLiteral("104, East Four")}));
    QPushButton* editButton = child<QPushButton>(form, "EditButton(1)");
    // Filling the list selects nothing, so there is no row for Edit to work on yet.
    EXPECT_FALSE(editButton->isEnabled());
    form->LesList(1)->setCurrentRow(0);
    EXPECT_TRUE(editButton->isEnabled());
    grabInto(form, "LESConfigForm.png");
}

// One answer to the edit window: what is typed, which button ends it, and the complete file that
// must result.
struct EditCase {
    const char* name;
    const char* typed;
    const char* button;
    const char* file; // les_aore.dat afterwards: every row, in list order
};

class EditWriteBack : public LesFormsTest, public testing::WithParamInterface<EditCase> {};

TEST_P(EditWriteBack, WritesEveryRowOfTheList)
{
    const EditCase& c = GetParam();
    LESConfigForm* form = filledLesConfig();
    // Row 1 is "102, Burum" once the list has sorted itself.
    edit(form, 1, QString::fromLatin1(c.typed), c.button);
    EXPECT_EQ(data.read(QStringLiteral("les_aore.dat")), QByteArray(c.file));
    // No deferred deletes have been run at this point: the lookup forgets the window as soon as
    // the button has been handled.
    EXPECT_EQ(LesEditForm::form(false), nullptr) << "the edit window is unloaded";
}

// Outer blanks are trimmed and a comma inside the name is kept. A name of blanks alone leaves the
// old one in place. Cancel changes no name either, yet the file is still written, as its sorted
// order shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditWriteBack,
    testing::Values(EditCase {"Renamed", " Burum, Netherlands ", "OKButton",
                              "101|Eik, North Sea\r\n102|Burum, Netherlands\r\n104|East Four\r\n"},
                    EditCase {"ClearedNameKeepsTheRow", "  ", "OKButton",
                              "101|Eik, North Sea\r\n102|Burum\r\n104|East Four\r\n"},
                    EditCase {"CancelKeepsTheRow", "Other", "CancelButton",
                              "101|Eik, North Sea\r\n102|Burum\r\n104|East Four\r\n"}),
    [](const testing::TestParamInfo<EditCase>& row) { return std::string(row.param.name); });

// The bar separates id and name in the file, so a name containing one could not be read back. It
// is stopped twice: by the validator of the box and again by OK.
TEST_F(LesFormsTest, TheEditWindowRefusesABarInTheName)
{
    LESConfigForm* form = filledLesConfig();
    form->LesList(1)->setCurrentRow(1);
    form->EditButton_Click(1);
    LesEditForm* editing = LesEditForm::form(false);
    ASSERT_NE(editing, nullptr);
    auto* name = child<QLineEdit>(editing, "LESName");
    // validate() takes both arguments by reference and may change them, so they have to be
    // variables.
    QString typed = QStringLiteral("A|B");
    int caret = 0;
    EXPECT_EQ(name->validator()->validate(typed, caret), QValidator::Invalid) << "typed or pasted";
    name->setText(QStringLiteral("A|B")); // set from code, past the key filter
    child<QPushButton>(editing, "OKButton")->click();
    EXPECT_TRUE(editing->isVisible()) << "OK refused";
    EXPECT_EQ(boxes.texts(), QStringList {LesLists::kBadNameText});
    // The refused text is dropped with the window, and the file holds the old name of 102.
    child<QPushButton>(editing, "CancelButton")->click();
    EXPECT_EQ(data.read(QStringLiteral("les_aore.dat")), QByteArray("101|Eik, North Sea\r\n102|Burum\r\n104|East Four\r\n"));
}

// The added row sorts behind 104 and so becomes row 3. Its station part, 65, is too high, so Edit
// reports it, removes the row and opens no edit window. The three good rows are still written.
TEST_F(LesFormsTest, EditOfARowThatIsNoLesDropsItAndWritesTheRest)
{
    LESConfigForm* form = filledLesConfig();
    form->LesList(1)->addItem(QStringLiteral("165, Not a station"));
    form->LesList(1)->setCurrentRow(3);
    form->EditButton_Click(1);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Invalid LES ID")});
    EXPECT_EQ(LesEditForm::form(false), nullptr);
    EXPECT_EQ(data.read(QStringLiteral("les_aore.dat")), QByteArray("101|Eik, North Sea\r\n102|Burum\r\n104|East Four\r\n"));
}

TEST_F(LesFormsTest, InfoIsOfferedOnlyForTheRegionTheTransceiverIsIn)
{
    // The button depends on the connection and on the region. Station 101 belongs to region 1 by
    // its first digit, which is why the current ocean is set to 1.
    Module1::gSession->setMesConnected(true);
    Module1::gSession->setCurrentOcean(1);
    LESConfigForm* form = filledLesConfig();
    form->LesList(1)->setCurrentRow(0);
    form->EditButton_Click(1);
    LesEditForm* editing = LesEditForm::form(false);
    ASSERT_NE(editing, nullptr);
    EXPECT_TRUE(child<QPushButton>(editing, "InfoButton")->isEnabled());
    grabInto(editing, "LesEditForm.png");
    child<QPushButton>(editing, "InfoButton")->click();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("status -n\r\n"));
    child<QPushButton>(editing, "CancelButton")->click();
    // The same row is opened again with the transceiver now in region 2. The region is looked at
    // when the edit window opens, so the earlier one had to be closed first.
    Module1::gSession->setCurrentOcean(2);
    form->EditButton_Click(1);
    EXPECT_FALSE(child<QPushButton>(LesEditForm::form(false), "InfoButton")->isEnabled());
}

TEST_F(LesFormsTest, DefaultRestoresTheBuiltInNamesOnYesOnly)
{
    // The question below names the region as "East Atlantic", so the ocean names must be filled in
    // before it is asked.
    Definitions::InitOceanNames();
    LESConfigForm* form = filledLesConfig();
    // No comes first: the three rows must still be there before the same button is answered with
    // Yes.
    boxes.answer(platform::MbResultNo);
    form->DefaultButton_Click(1);
    EXPECT_EQ(form->LesList(1)->count(), 3);
    boxes.answer(platform::MbResultYes);
    form->DefaultButton_Click(1);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Load Default LES names"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Do you want to load Default LES Names for East Atlantic?\r\n\r\n"
                                                  "(This will overwrite the user defined LES names)"));
    QStringList table;
    QByteArray file;
    // The expected result is built from the built-in table, so a changed station name does not
    // break the test. The file is expected in the table's own order.
    for (const LesEntry& e : Definitions::GetDefaultLesTable(1)) {
        table << e.Id + QStringLiteral(", ") + e.Name;
        file += (e.Id + QLatin1Char('|') + e.Name + QStringLiteral("\r\n")).toLatin1();
    }
    // Just the rows of the list are sorted; the expected file contents were put together above and
    // are not affected.
    table.sort();
    EXPECT_EQ(rowsOf(form->LesList(1)), table);
    EXPECT_EQ(data.read(QStringLiteral("les_aore.dat")), file);
}

// ---- Default LES Selection -----------------------------------------------------------

class DefaultLesFormTest : public LesFormsTest {
protected:
    // Rows are added for region 1 alone. The other regions' boxes stay empty but can still be
    // typed into, which the tests below use.
    DefaultLESForm* filled()
    {
        DefaultLESForm* form = DefaultLESForm::form(true);
        form->LesList(1)->addItems({QStringLiteral("104, East Four"), QStringLiteral("101, Eik, North Sea")});
        form->show();
        return form;
    }
};

// A text entered for one region that OK has to refuse.
struct RefusalCase {
    const char* name;
    int region;
    const char* text;
};

class DefaultLesRefusal : public DefaultLesFormTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(DefaultLesRefusal, NothingIsStored)
{
    DefaultLESForm* form = filled();
    // The box can be edited, so this sets its text even when no row matches, just as typing would.
    form->LesList(GetParam().region)->setCurrentText(QString::fromLatin1(GetParam().text));
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Invalid LES ID")});
    EXPECT_TRUE(form->isVisible());
    // Neither the entries in memory nor the settings file may change: one bad region stops the
    // whole OK, and the window stays open for another try.
    EXPECT_TRUE(FileHandling::gIniEntries->isEmpty());
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini")));
}

// "012" is a proper id but belongs to region 0 and is entered for region 1. "Perth" is no number.
// "265" has the right first digit for region 2, so its station part, 65, is what gets it refused.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultLesRefusal,
                         testing::Values(RefusalCase {"AnotherRegionsLes", 1, "012"},
                                         RefusalCase {"TypedWord", 3, "Perth"},
                                         RefusalCase {"NotAStation", 2, "265"}),
                         [](const testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

TEST_F(DefaultLesFormTest, OkStoresTheThreeDigitIdsOfEveryRegion)
{
    DefaultLESForm* form = filled();
    EXPECT_EQ(form->LesList(1)->itemText(0), QStringLiteral("101, Eik, North Sea")) << "sorted";
    // A short id is typed here and stored with a leading zero, as "012". On the next line index 1
    // means 104: it was added first but sorts behind 101.
    form->LesList(0)->setCurrentText(QStringLiteral("12"));
    form->LesList(1)->setCurrentIndex(1);
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default LES West]")), QStringLiteral("012"));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default LES East]")), QStringLiteral("104"));
    // A region left empty is no error; its entry is simply empty.
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default LES Pacific]")), QString());
    // The configuration in memory is updated along with the settings file, so the choice applies
    // without reading the file again.
    EXPECT_EQ(Module1::gConfiguration->DefaultLes(1), QStringLiteral("104"));
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.ini")));
    testsupport::runDeferredDeletes();
    EXPECT_EQ(DefaultLESForm::form(false), nullptr);
}

TEST_F(DefaultLesFormTest, Picture)
{
    DefaultLESForm* form = filled();
    form->LesList(1)->setCurrentText(QStringLiteral("101, Eik, North Sea"));
    grabInto(form, "DefaultLESForm.png");
}

// ---- LES Services and the registry ------------------------------------------------------

TEST_F(LesFormsTest, ServicesTextShownByItsControlName)
{
    // The fixture does not register this window, so the test adds its factory itself and takes it
    // out again at the end, because the registry outlives the test.
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add(LesLists::kLesServicesForm, [](bool load) -> QWidget* { return LesServicesForm::form(load); });
    // Filled before it is shown, as a parser does when its reply arrives while the window is
    // closed.
    registry.setControlText(LesLists::kLesServicesForm, QStringLiteral("ServicesText"),
                            QStringLiteral("LES id 112 at Frequency 1537.70\r\n  Telex   Fax   X.400"));
    registry.show(LesLists::kLesServicesForm);
    LesServicesForm* form = LesServicesForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    grabInto(form, "LesServicesForm.png");
    child<QPushButton>(form, "OKButton")->click();
    EXPECT_FALSE(registry.isVisible(LesLists::kLesServicesForm));
    registry.add(LesLists::kLesServicesForm, nullptr);
}

} // namespace
