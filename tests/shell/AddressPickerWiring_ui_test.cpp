#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "link/CSession.h"
#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "messaging/ui/AddressBookForm.h"
#include "messaging/ui/DefaultISPForm.h"
#include "shell/MenuCommands.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::child;

// The main window's way into the address picker: the To, Cc and Bcc buttons,
// double clicks on the rows and the Contacts button; the picker's OK fills
// the rows of this window.
class AddressPickerWiring : public testing_support::DataFolderTest {
protected:
    // The order matters: the reset comes first so it cannot undo the paths, and the address book
    // folder exists before a file is written into it.
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::gIniEntries = QList<IniEntry>();
        QDir().mkpath(data.file(QStringLiteral("Addressbook")));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        // The one entry in the book; its first field, Office, is what reaches the row.
        data.write(QStringLiteral("Addressbook/address.dat"), "Office:Email:7:office@example.org\r\n");
        // A plain widget takes the browser's place. The factory has to be set before the main
        // window is constructed.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->show();
    }
    // The picker writes into rows of the main window, so it is gone, deferred deletes included,
    // before that window is destroyed.
    void TearDown() override
    {
        AddressBookForm::unload();
        testsupport::runDeferredDeletes();
        form.reset();
        Module1::ResetProgramState();
    }
    // Passing false asks for the picker without creating one, so nullptr means that none is open.
    AddressBookForm* picker() const { return AddressBookForm::form(false); }

    // Declared before the form, so these fakes are in place earlier and outlast it.
    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    std::unique_ptr<MainForm> form;
};

TEST_F(AddressPickerWiring, ToButtonOpensThePickerAndOkFillsTheRow)
{
    child<QPushButton>(form.get(), "ToButton")->click();
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->isVisible());
    EXPECT_EQ(picker()->tag(), QStringLiteral("TO"));
    auto* entries = child<QListWidget>(picker(), "List1");
    entries->setCurrentRow(0);
    // Called directly, so the row to take must be made current first.
    picker()->List1_DblClick();
    child<QPushButton>(picker(), "OKButton")->click();
    // The picked name arrives with a closing semicolon.
    EXPECT_EQ(child<QLineEdit>(form.get(), "ToFieldText")->text(), QStringLiteral("Office;"));
}

TEST_F(AddressPickerWiring, DoubleClickOnARowOpensThePickerForItButNotInDistress)
{
    auto* bcc = child<QLineEdit>(form.get(), "BccFieldText");
    QTest::mouseDClick(bcc, Qt::LeftButton);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->tag(), QStringLiteral("BCC"));
    // Without this the picker for Bcc would still be loaded and the nullptr check below could not
    // hold.
    AddressBookForm::unload();

    // Priority 1 is the distress state here, in which a double click must open nothing.
    Module1::gSession->setMessagePriority(1);
    QTest::mouseDClick(child<QLineEdit>(form.get(), "CCFieldText"), Qt::LeftButton);
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(AddressPickerWiring, ContactsOpensThePickerForToAndCountsInTheHotList)
{
    auto* contacts = child<QPushButton>(form.get(), "AddrbookButton");
    EXPECT_EQ(contacts->text(), QStringLiteral("Contacts"));
    EXPECT_EQ(contacts->toolTip(), QStringLiteral("Open Address Book"));
    contacts->click();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->tag(), QStringLiteral("TO"));
    // Looks through the whole list, so the item's position does not matter.
    bool counted = false;
    for (const HotListItem& item : form->hotList().GetItems())
        counted = counted || item.MenuId == MenuCommand::kContacts;
    EXPECT_TRUE(counted);
}

TEST_F(AddressPickerWiring, ComposerRowsFollowTheProviderChosenInSetDefaultIsp)
{
    IspRecord ccOnly;
    ccOnly.Name = QStringLiteral("Cc only");
    ccOnly.LesEast = QStringLiteral("102");
    ccOnly.CcPrefix = QStringLiteral("CC:");
    // Copied from the first provider, so the two differ only in name and Bcc prefix.
    IspRecord both = ccOnly;
    both.Name = QStringLiteral("Both");
    both.BccPrefix = QStringLiteral("BCC:");
    FileHandling::gIspList = {ccOnly, both};
    ASSERT_TRUE(FileHandling::WriteIspFile());
    form->EditorButton_Click();
    EXPECT_TRUE(child<QLineEdit>(form.get(), "CCFieldText")->isHidden()) << "no default provider yet";

    // The order is deliberate: the first pass shows the Bcc row and the second must hide it again.
    for (const IspRecord& provider : {both, ccOnly}) {
        DefaultISPForm* dialog = DefaultISPForm::form(true);
        dialog->show();
        auto* combo = child<QComboBox>(dialog, "ISPComboBox");
        // The provider is found by its text, so the order of the combo box does not matter.
        combo->setCurrentIndex(combo->findText(provider.Name));
        child<QPushButton>(dialog, "OKButton")->click();
        testsupport::runDeferredDeletes();
        // isHidden() tells whether the row itself was hidden, whatever the state of its parents.
        EXPECT_FALSE(child<QLineEdit>(form.get(), "CCFieldText")->isHidden()) << provider.Name.toStdString();
        EXPECT_EQ(child<QLineEdit>(form.get(), "BccFieldText")->isHidden(), provider.BccPrefix.isEmpty())
            << provider.Name.toStdString();
    }
}

} // namespace
