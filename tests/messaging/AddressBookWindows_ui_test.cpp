/*
 * Drives the address and provider windows through their own widgets and checks what comes out: the
 * bytes of address.dat and isp.dat, the ini entries, the recorded composer rows and the message
 * boxes shown. AddressWindowsTest prepares an address book folder, and ProviderWindowsTest adds a
 * table of two providers on top of it. Tests put their file contents and composer rows in place
 * before they open a window, because the windows read them on opening. Answers to questions are
 * queued in advance and used up in order. Cases that differ only in data run from tables of small
 * structs, with a fixture class joining each table to the shared set-up.
 */
#include "messaging/AddressBook.h"
#include "messaging/DefaultIsp.h"
#include "messaging/IspTable.h"
#include "messaging/ui/AddressBookForm.h"
#include "messaging/ui/AddressBookWindows.h"
#include "messaging/ui/AddressCard.h"
#include "messaging/ui/AddressListForm.h"
#include "messaging/ui/DefaultISPForm.h"
#include "messaging/ui/EMailServicesForm.h"
#include "messaging/ui/RecipientResolver.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "support/SeamFakes.h"
#include "support/Widgets.h"

#include "MessagingStoreFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::child;

// Relative to the test's data directory. It names the file inside the folder that SetUp stores
// under [addressbook], so the tests and the address book work on the same bytes.
const QString kBookFile = QStringLiteral("Addressbook/address.dat");

class AddressWindowsTest : public testing_support::MessagingStoreTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the folder and the ini entry below build on its
        // data directory and settings. TearDown goes the other way round: windows first, base
        // last.
        MessagingStoreTest::SetUp();
        QDir().mkpath(data.file(QStringLiteral("Addressbook")));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
    }
    void TearDown() override
    {
        // Windows are reached through static functions and outlive the test body, so each one in
        // the module's list is unloaded here. Otherwise a card or picker left open would still be
        // there for the next test.
        for (const auto& [name, unload] : AddressBookWindows::unloaders())
            unload();
        // Widgets waiting for deletion are destroyed now, while the base fixture is still in place
        // for whatever their destructors use.
        testsupport::runDeferredDeletes();
        MessagingStoreTest::TearDown();
    }
    void writeBook(const QByteArray& bytes)
    {
        // The file is written before it is read, so the entries in memory match the bytes on disk.
        // Call this before opening a picker that should list them.
        data.write(kBookFile, bytes);
        AddressBook::ReadAddressBookFile();
    }
    static QStringList items(QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Selects as the program does, without a mouse. The ASSERT leaves only this helper, not the
    // calling test, so after a missing entry the test goes on with the old selection.
    static void select(QListWidget* list, const QString& text)
    {
        // An exact match on the whole text: "Agent" does not find "Agent Oslo".
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }

    // Takes the place of the composer. Tests fill rows.rows before opening a picker and read back
    // what OK wrote, while rows.events lists the calls made on the composer in order.
    testing_support::RecordingComposerAddressRows rows;
};

// ---- the address card -----------------------------------------------------------

struct LayoutCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and must differ within one table.
    const char* name;
    // The index in the name of the radio button, "DestinationOption(n)".
    int type;
    const char* label;
    // What the number field holds right after the type is chosen: "58" for type 3, otherwise
    // empty.
    const char* number;
    // Whether "FormatOption(2)" is offered; Telex is the one type without it.
    bool eightBit;
    // Covers the check box and the two-digit field together, which appear and vanish as a pair.
    bool prefix;
    // Covers the member number and its label, which only type 6 shows.
    bool member;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class CardLayouts : public AddressWindowsTest, public testing::WithParamInterface<LayoutCase> {};

// Clicks one destination type on a fresh card and compares the whole layout. A child of a hidden
// window never counts as visible, so the expectations of true also need ShowNew to have shown the
// card.
TEST_P(CardLayouts, TypeSetsLabelNumberAndFields)
{
    const LayoutCase& c = GetParam();
    AddressCard* card = AddressCard::ShowNew();
    // Type 3 gives "DestinationOption(3)". The temporary string behind qPrintable lives to the end
    // of the full statement, long enough for the lookup.
    child<QRadioButton>(card, qPrintable(QStringLiteral("DestinationOption(%1)").arg(c.type)))->click();
    EXPECT_EQ(child<QLabel>(card, "DestinationLabel")->text(), QString::fromLatin1(c.label));
    EXPECT_EQ(child<QLineEdit>(card, "NumberTextField")->text(), QString::fromLatin1(c.number));
    EXPECT_EQ(child<QRadioButton>(card, "FormatOption(2)")->isVisible(), c.eightBit);
    EXPECT_EQ(child<QCheckBox>(card, "PrefixCheck")->isVisible(), c.prefix);
    EXPECT_EQ(child<QLineEdit>(card, "TwoDigitPrefix")->isVisible(), c.prefix);
    EXPECT_EQ(child<QLineEdit>(card, "MemberNo")->isVisible(), c.member);
    EXPECT_EQ(child<QLabel>(card, "MemLabel")->isVisible(), c.member);
}

INSTANTIATE_TEST_SUITE_P(
    Types, CardLayouts,
    testing::Values(LayoutCase {"Email", 0, "E-Mail Address:", "", true, false, false},
                    LayoutCase {"Telex", 1, "Telex No.:", "", false, true, false},
                    LayoutCase {"Fax", 2, "Telefax No.:", "", true, true, false},
                    LayoutCase {"InmC", 3, "Inmarsat-C Mobile No.:", "58", true, true, false},
                    LayoutCase {"Pstn", 4, "Telephone No.:", "", true, true, false},
                    LayoutCase {"Sac", 5, "Special Access Code Service:", "", true, false, false},
                    LayoutCase {"Dnid", 6, "DNID No.:", "", true, false, true},
                    LayoutCase {"X25", 7, "X.25 No.:", "", true, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The card remembers the number of a type that is left and brings it back on return. Telex starts
// with an empty field of its own rather than taking over the fax number.
TEST_F(AddressWindowsTest, FaxNumberComesBackAfterTelex)
{
    AddressCard* card = AddressCard::ShowNew();
    child<QRadioButton>(card, "DestinationOption(2)")->click();
    auto* number = child<QLineEdit>(card, "NumberTextField");
    // Sent as single key presses, so the field judges each character by itself: six keys leave the
    // five characters "+4722".
    QTest::keyClicks(number, QStringLiteral("+47a22"));
    EXPECT_EQ(number->text(), QStringLiteral("+4722")) << "the letter is dropped";
    child<QRadioButton>(card, "DestinationOption(1)")->click();
    EXPECT_EQ(number->text(), QString());
    child<QRadioButton>(card, "DestinationOption(2)")->click();
    EXPECT_EQ(number->text(), QStringLiteral("+4722"));
}

// An insert is judged as a whole and refused as a whole, unlike typing, where only the offending
// key is lost.
TEST_F(AddressWindowsTest, PastedTextObeysTheRulesOfTyping)
{
    AddressCard* card = AddressCard::ShowNew();
    child<QRadioButton>(card, "DestinationOption(3)")->click();
    auto* number = child<QLineEdit>(card, "NumberTextField");
    // Places the cursor behind the preset "58", so that the inserted digits continue the number.
    // The first insert would make the third digit 5 and is refused; the second gives the full 12
    // digits, after which even a single further digit is refused.
    number->setCursorPosition(2);
    number->insert(QStringLiteral("5412345678")); // ocean digit 5
    EXPECT_EQ(number->text(), QStringLiteral("58"));
    number->insert(QStringLiteral("1412345678"));
    EXPECT_EQ(number->text(), QStringLiteral("581412345678"));
    number->insert(QStringLiteral("9"));
    EXPECT_EQ(number->text(), QStringLiteral("581412345678"));
    // Pending events are run before counting, so a box that is put off to the event loop is
    // counted too. The two refused inserts are expected to lead to one box.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, AddressBook::kInmCKeyText);

    auto* name = child<QLineEdit>(card, "NameTextField");
    name->insert(QStringLiteral("Buoy:1"));
    EXPECT_EQ(name->text(), QString()) << "':' would split the line of address.dat";
}

// The picker is opened before the card, so the new name can only reach List1 if saving the card
// updates an open picker.
TEST_F(AddressWindowsTest, NewEntryIsWrittenAndListedInTheOpenPicker)
{
    AddressBookForm* picker = AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
    AddressCard* card = AddressCard::ShowNew();
    child<QLineEdit>(card, "NameTextField")->setText(QStringLiteral("  Buoy "));
    child<QRadioButton>(card, "DestinationOption(6)")->click();
    QTest::keyClicks(child<QLineEdit>(card, "NumberTextField"), QStringLiteral("12345"));
    QTest::keyClicks(child<QLineEdit>(card, "MemberNo"), QStringLiteral("256"));
    // The member number takes two digits, so the third key of "256" is lost. It ends up as the
    // fifth field of the line, the place where a Telex entry has its two-digit prefix.
    EXPECT_EQ(child<QLineEdit>(card, "MemberNo")->text(), QStringLiteral("25"));
    child<QPushButton>(card, "OKButton")->click();
    EXPECT_EQ(data.read(kBookFile), "Buoy:DNID:7:12345:25\r\n");
    EXPECT_EQ(items(child<QListWidget>(picker, "List1")), QStringList {QStringLiteral("Buoy")});
    // Asked through the static function, because the card pointer may no longer be valid once OK
    // has closed the window.
    EXPECT_FALSE(AddressCard::isOpen());
}

// Names are compared without regard to case, so "OFFICE" collides with "Office". A refusal leaves
// the card open for another try and the file untouched.
TEST_F(AddressWindowsTest, NewEntryWithAnExistingNameInOtherCaseIsRefused)
{
    writeBook("Office:Email:7:office@example.org\r\n");
    AddressCard* card = AddressCard::ShowNew();
    child<QLineEdit>(card, "NameTextField")->setText(QStringLiteral("OFFICE"));
    child<QLineEdit>(card, "NumberTextField")->setText(QStringLiteral("x@y.z"));
    child<QPushButton>(card, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Name already exists"));
    EXPECT_TRUE(AddressCard::isOpen());
    EXPECT_EQ(data.read(kBookFile), "Office:Email:7:office@example.org\r\n");
}

// Renaming keeps the entry's place in the file and in the recipient lists, while List1 shows the
// new order: "Office" now comes before "Ship agent". The lists are matched by name, so a recipient
// left under the old name would no longer lead to the entry.
TEST_F(AddressWindowsTest, RenameReachesAllFourPickerListsAndTheFile)
{
    writeBook("Agent:Telex:5:12345:12\r\nOffice:Email:7:office@example.org\r\n");
    rows.rows[ComposerAddressRows::To] = QStringLiteral("Agent;Office;");
    rows.rows[ComposerAddressRows::Bcc] = QStringLiteral("Agent;");
    AddressBookForm* picker = AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
    auto* list1 = child<QListWidget>(picker, "List1");
    select(list1, QStringLiteral("Agent"));
    // A disabled button ignores click(), so it is enabled by hand and the test does not depend on
    // how the picker enables it.
    child<QPushButton>(picker, "PropertiesButton")->setEnabled(true);
    child<QPushButton>(picker, "PropertiesButton")->click();
    // With false, form() gives the card that is already open and makes none, so null here would
    // mean that Properties opened nothing.
    AddressCard* card = AddressCard::form(false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(child<QLineEdit>(card, "TwoDigitPrefix")->text(), QStringLiteral("12"));
    // The picker's selection moves on; the card still edits its own entry.
    select(list1, QStringLiteral("Office"));
    child<QLineEdit>(card, "NameTextField")->setText(QStringLiteral("Ship agent"));
    child<QPushButton>(card, "OKButton")->click();
    EXPECT_EQ(items(list1), (QStringList {QStringLiteral("Office"), QStringLiteral("Ship agent")}));
    EXPECT_EQ(items(child<QListWidget>(picker, "List2")),
              (QStringList {QStringLiteral("Ship agent"), QStringLiteral("Office")}));
    EXPECT_EQ(items(child<QListWidget>(picker, "List4")), QStringList {QStringLiteral("Ship agent")});
    EXPECT_EQ(data.read(kBookFile), "Ship agent:Telex:5:12345:12\r\nOffice:Email:7:office@example.org\r\n");
}

// The collision with "Office" is found although the case differs, and the message quotes the name
// as typed. An entry may keep its own name but not take another's.
TEST_F(AddressWindowsTest, RenameOntoAnotherEntrysNameIsRefused)
{
    writeBook("Agent:Telex:5:12345\r\nOffice:Email:7:office@example.org\r\n");
    ASSERT_TRUE(AddressCard::ShowProperties(QStringLiteral("Agent")));
    AddressCard* card = AddressCard::form(false);
    child<QLineEdit>(card, "NameTextField")->setText(QStringLiteral("office"));
    child<QPushButton>(card, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Name 'office' already exists. Try a different name."));
    EXPECT_TRUE(AddressCard::isOpen());
}

// A recipient typed straight into a row need not be in the book. ShowProperties then reports it in
// a box and returns false.
TEST_F(AddressWindowsTest, PropertiesOfATypedRecipientNotInTheBook)
{
    EXPECT_FALSE(AddressCard::ShowProperties(QStringLiteral("someone@example.org")));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Entry was not found in Address Book"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error"));
}

// ---- the picker -------------------------------------------------------------------

TEST_F(AddressWindowsTest, PickerReadsTheRowsAndOkWritesThem)
{
    // Three entries for one trip from rows to lists and back. On reading, names are trimmed and
    // empty parts dropped, so " a ; b ;; c;" gives three items and a row of blanks gives none. On
    // writing, each name is followed by a semicolon.
    writeBook("a:Email:7:a@x.y\r\nb:Email:7:b@x.y\r\nc:Email:7:c@x.y\r\n");
    rows.rows[ComposerAddressRows::To] = QStringLiteral(" a ; b ;; c;");
    rows.rows[ComposerAddressRows::Bcc] = QStringLiteral("   ");
    AddressBookForm* picker = AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
    EXPECT_EQ(picker->windowTitle(), QStringLiteral(" Address Book"));
    EXPECT_EQ(items(child<QListWidget>(picker, "List2")),
              (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(items(child<QListWidget>(picker, "List3")).isEmpty());
    EXPECT_FALSE(child<QPushButton>(picker, "DeleteButton")->isEnabled());

    auto* list2 = child<QListWidget>(picker, "List2");
    // Row 2 is "c", the last one. Deleting it leaves rows 0 and 1, and the selection moves to row
    // 1 rather than being lost.
    list2->setCurrentRow(2);
    QTest::keyClick(list2, Qt::Key_Delete);
    EXPECT_EQ(list2->currentRow(), 1) << "the new last item is selected";
    select(child<QListWidget>(picker, "List1"), QStringLiteral("a"));
    child<QPushButton>(picker, "BccButton")->click();
    // The second click adds "a" again: the picker does not filter duplicates, and the row is
    // written as "a;a;".
    child<QPushButton>(picker, "BccButton")->click();
    child<QPushButton>(picker, "OKButton")->click();
    EXPECT_EQ(rows.rows[ComposerAddressRows::To], QStringLiteral("a;b;"));
    EXPECT_EQ(rows.rows[ComposerAddressRows::Cc], QString());
    EXPECT_EQ(rows.rows[ComposerAddressRows::Bcc], QStringLiteral("a;a;"));
    EXPECT_EQ(rows.events, (QStringList {QStringLiteral("changeToEditor"), QStringLiteral("changeToEditor")}));
}

// Each call names its row, but a To recipient is not added to the open picker: List2 stays empty
// while List3 and List4 each gain their name.
TEST_F(AddressWindowsTest, RowsSettledByTheComposerJoinTheOpenPickersCcAndBccLists)
{
    AddressBookForm* picker = AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
    AddressBookForm::appendRecipient(ComposerAddressRows::To, QStringLiteral("a"));
    AddressBookForm::appendRecipient(ComposerAddressRows::Cc, QStringLiteral("b"));
    AddressBookForm::appendRecipient(ComposerAddressRows::Bcc, QStringLiteral("c"));
    EXPECT_TRUE(items(child<QListWidget>(picker, "List2")).isEmpty());
    EXPECT_EQ(items(child<QListWidget>(picker, "List3")), QStringList {QStringLiteral("b")});
    EXPECT_EQ(items(child<QListWidget>(picker, "List4")), QStringList {QStringLiteral("c")});
}

// The book is empty, so "Ship" raises the question, and Yes opens a card for it. The resolution
// does not wait for that card to be filled in: both names come back as typed.
TEST_F(AddressWindowsTest, NotFoundAnsweredYesOpensTheCardWithTheNameLocked)
{
    boxes.answer(platform::MbResultYes);
    // Stays empty until the callback has run, which tells a finished resolution from one that is
    // still waiting for the user.
    std::optional<AddressBook::RecipientResolution::Result> result;
    AddressBook::ResolveRecipients(QStringLiteral("Ship;Boat"), QStringLiteral(";"), true,
                                   [&](const auto& r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->items, (QStringList {QStringLiteral("Ship"), QStringLiteral("Boat")}));
    EXPECT_EQ(boxes.shown.size(), 1) << "the card is open: Boat is kept without a question";
    ASSERT_TRUE(AddressCard::isOpen());
    auto* name = child<QLineEdit>(AddressCard::form(false), "NameTextField");
    EXPECT_EQ(name->text(), QStringLiteral("Ship"));
    EXPECT_TRUE(name->isReadOnly());
}

struct DoubleClickCase {
    const char* name;
    // Passed to ShowAddressPicker and decides which list a double click fills.
    const char* tag;
    const char* list;
};
void PrintTo(const DoubleClickCase& c, std::ostream* os) { *os << c.name; }

class PickerDoubleClick : public AddressWindowsTest, public testing::WithParamInterface<DoubleClickCase> {};

TEST_P(PickerDoubleClick, EntryGoesToTheRowThePickerWasOpenedFor)
{
    writeBook("a:Email:7:a@x.y\r\n");
    AddressBookForm* picker = AddressBookForm::ShowAddressPicker(QString::fromLatin1(GetParam().tag));
    select(child<QListWidget>(picker, "List1"), QStringLiteral("a"));
    // The handler is called directly, with the selection standing in for the entry under the
    // mouse.
    picker->List1_DblClick();
    EXPECT_EQ(items(child<QListWidget>(picker, GetParam().list)), QStringList {QStringLiteral("a")});
}

INSTANTIATE_TEST_SUITE_P(Tags, PickerDoubleClick,
                         testing::Values(DoubleClickCase {"To", "TO", "List2"}, DoubleClickCase {"Cc", "CC", "List3"},
                                         DoubleClickCase {"Bcc", "BCC", "List4"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both answers are queued first, so the first click meets No and changes nothing, and the second
// meets Yes. Deleting removes "a" from List1 and the file, yet the recipient already chosen in
// List2 stays.
TEST_F(AddressWindowsTest, DeletingAnEntryAskedNoThenYes)
{
    writeBook("a:Email:7:a@x.y\r\nb:Email:7:b@x.y\r\n");
    rows.rows[ComposerAddressRows::To] = QStringLiteral("a;");
    AddressBookForm* picker = AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
    auto* list1 = child<QListWidget>(picker, "List1");
    select(list1, QStringLiteral("a"));
    boxes.answer(platform::MbResultNo);
    boxes.answer(platform::MbResultYes);
    picker->DeleteButton_Click();
    EXPECT_EQ(items(list1).size(), 2);
    picker->DeleteButton_Click();
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("Do you want to delete the address: a?"));
    EXPECT_EQ(items(list1), QStringList {QStringLiteral("b")});
    EXPECT_EQ(data.read(kBookFile), "b:Email:7:b@x.y\r\n");
    EXPECT_EQ(items(child<QListWidget>(picker, "List2")), QStringList {QStringLiteral("a")});
}

// An empty prefix means that the provider cannot carry that kind of recipient, so its button and
// list are disabled. The provider table and the ini entry must both be set before the picker
// opens.
TEST_F(AddressWindowsTest, PickerCcAndBccFollowTheDefaultProvider)
{
    IspRecord provider;
    provider.Name = QStringLiteral("Bcc only");
    provider.BccPrefix = QStringLiteral("BCC:");
    FileHandling::gIspList = {provider};
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), provider.Name, false);
    AddressBookForm* picker = AddressBookForm::ShowAddressPicker(QStringLiteral("TO"));
    EXPECT_FALSE(child<QPushButton>(picker, "CcButton")->isEnabled());
    EXPECT_FALSE(child<QListWidget>(picker, "List3")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(picker, "BccButton")->isEnabled());
    EXPECT_TRUE(child<QListWidget>(picker, "List4")->isEnabled());

    // A provider changed while the picker is open reaches it too.
    provider.CcPrefix = QStringLiteral("CC:");
    provider.BccPrefix.clear();
    // The table holds its own copy of the record, so changing the local one has no effect until it
    // is assigned again.
    FileHandling::gIspList = {provider};
    // The refresh below finds the open picker through the window registry, so the windows are
    // registered and the registry installed before the call. The installation is a local object
    // and lasts to the end of the test.
    AddressBookWindows::registerWindows();
    Seam<Windows>::Installation windowsByName {WindowRegistry::instance()};
    Module1::ApplyDefaultIspAddressFields();
    EXPECT_TRUE(child<QPushButton>(picker, "CcButton")->isEnabled());
    EXPECT_FALSE(child<QListWidget>(picker, "List4")->isEnabled());
}

// ---- "Matching addresses" ----------------------------------------------------------

struct ChoiceCase {
    const char* name;
    // 0 OK after a selection, 1 Cancel after a selection, 2 Enter as the
    // dialog opens, 3 double click, 4 close box, 5 Enter with the selection
    // cleared, then Cancel.
    int how;
    // The first item of the result; the second one is "Office" in each case.
    const char* item;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class MatchingAddresses : public AddressWindowsTest, public testing::WithParamInterface<ChoiceCase> {};

// "agent" fits two entries and opens the dialog, while "office" fits one and is replaced by its
// stored spelling without a question. Only a real choice replaces "agent"; cancelling or closing
// keeps the typed text and still lets the resolution go on to the next item.
TEST_P(MatchingAddresses, TheWayItClosesSettlesTheItem)
{
    writeBook("Agent Oslo:Fax:7:4722\r\nAgent Bergen:Fax:7:4755\r\nOffice:Email:7:o@x.y\r\n");
    std::optional<AddressBook::RecipientResolution::Result> result;
    AddressBook::ResolveRecipients(QStringLiteral("agent;office"), QStringLiteral(";"), true,
                                   [&](const auto& r) { result = r; });
    ASSERT_FALSE(result) << "waits for the choice";
    AddressListForm* dialog = AddressListForm::current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(child<QLabel>(dialog, "AddressText")->text(),
              QStringLiteral("Choose one of the matching addresses for 'agent'"));
    auto* list = child<QListWidget>(dialog, "AddressList");
    // The first match stands selected, so OK (and Enter) can take it at once.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_TRUE(child<QPushButton>(dialog, "OKButton")->isEnabled());
    switch (GetParam().how) {
    case 0:
        // The list keeps the order of the file, so row 1 is "Agent Bergen". Moving off row 0 shows
        // that the selected entry is taken, not simply the first.
        list->setCurrentRow(1);
        child<QPushButton>(dialog, "OKButton")->click();
        break;
    case 1:
        list->setCurrentRow(1);
        child<QPushButton>(dialog, "CancelButton")->click();
        break;
    case 2:
        QTest::keyClick(list, Qt::Key_Return);
        break;
    case 3:
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
        break;
    case 5:
        // Clearing the selection leaves the current row where it was, so this catches a dialog
        // that goes by the current row when Enter is pressed.
        list->clearSelection();
        EXPECT_FALSE(child<QPushButton>(dialog, "OKButton")->isEnabled());
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(result) << "Enter takes nothing while nothing is selected";
        EXPECT_EQ(AddressListForm::current(), dialog);
        child<QPushButton>(dialog, "CancelButton")->click();
        break;
    default:
        dialog->close();
        break;
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->items, (QStringList {QString::fromLatin1(GetParam().item), QStringLiteral("Office")}));
}

INSTANTIATE_TEST_SUITE_P(Ways, MatchingAddresses,
                         testing::Values(ChoiceCase {"OkTakesTheSelection", 0, "Agent Bergen"},
                                         ChoiceCase {"CancelKeepsTheItemAsTyped", 1, "agent"},
                                         ChoiceCase {"EnterTakesTheFirstMatchNotAnEmptyRow", 2, "Agent Oslo"},
                                         ChoiceCase {"EnterWithTheSelectionClearedTakesNothing", 5, "agent"},
                                         ChoiceCase {"DoubleClickTakesTheEntry", 3, "Agent Bergen"},
                                         ChoiceCase {"CloseBoxKeepsTheItemAsTyped", 4, "agent"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both items are ambiguous, so a resolution that carried on after the unload would open a second
// dialog for the other "agent". Instead it ends there, and the callback is not called.
TEST_F(AddressWindowsTest, UnloadingTheDialogEndsTheResolutionWithoutAnotherDialog)
{
    writeBook("Agent Oslo:Fax:7:4722\r\nAgent Bergen:Fax:7:4755\r\n");
    bool done = false;
    AddressBook::ResolveRecipients(QStringLiteral("agent;agent"), QStringLiteral(";"), true,
                                   [&](const auto&) { done = true; });
    ASSERT_NE(AddressListForm::current(), nullptr);
    AddressListForm::unload();
    EXPECT_EQ(AddressListForm::current(), nullptr);
    EXPECT_FALSE(done);
}

// ---- the provider editor and the default provider -------------------------------------

class ProviderWindowsTest : public AddressWindowsTest {
protected:
    void SetUp() override
    {
        // The provider file is added after the shared set-up and before an editor opens. Nudol
        // carries 117 and 317 as station numbers, and Stratos has none. Nudol comes second in the
        // file but first in the editor's sorted list.
        AddressWindowsTest::SetUp();
        data.write(QStringLiteral("isp.dat"), "VERSION 109\r\nStratos||||||CC:||||SAC|28|\r\n"
                                              "Nudol||117||317|TO:|||||SAC|29|\r\n");
    }
    QByteArray ispFile() { return data.read(QStringLiteral("isp.dat")); }
};

struct AddCase {
    const char* name;
    const char* typed;
    bool added;
    // True when the refusal is reported in a box. A blank name is neither added nor reported, so
    // both flags are false there.
    bool exists;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class ProviderAdd : public ProviderWindowsTest, public testing::WithParamInterface<AddCase> {};

// Provider names are trimmed and then compared with case, unlike contact names: " Stratos " is a
// duplicate, but "stratos" is a new provider. The added provider becomes the current one.
TEST_P(ProviderAdd, NameIsCheckedExactly)
{
    const AddCase& c = GetParam();
    EMailServicesForm* editor = EMailServicesForm::form(true);
    auto* list = child<QListWidget>(editor, "ISPListBox");
    ASSERT_EQ(list->count(), 2);
    editor->findChild<QAction*>(QStringLiteral("addprovider"))->trigger();
    auto* name = child<QLineEdit>(editor, "ProvName");
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_TRUE(child<QPushButton>(editor, "NameAddButton")->isEnabled());
    name->setText(QString::fromLatin1(c.typed));
    child<QPushButton>(editor, "NameAddButton")->click();
    EXPECT_EQ(list->count(), c.added ? 3 : 2);
    EXPECT_EQ(boxes.shown.size(), c.exists ? 1 : 0);
    // The first box may only be read when one was shown; in the other cases the list is empty.
    if (c.exists) {
        EXPECT_EQ(boxes.shown[0].text, EMailServicesForm::kExistsText);
    }
    if (c.added) {
        EXPECT_EQ(list->currentItem()->text(), QString::fromLatin1(c.typed).trimmed());
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ProviderAdd,
                         testing::Values(AddCase {"Existing", "Nudol", false, true},
                                         AddCase {"ExistingFirst", " Stratos ", false, true},
                                         AddCase {"OtherCaseIsAnotherProvider", "stratos", true, false},
                                         AddCase {"Blank", "   ", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A bar separates the fields of isp.dat, so one inside a value would shift the fields after it.
// From "1a234" the letter is dropped and the fourth digit refused, leaving 123.
TEST_F(ProviderWindowsTest, BarIsRefusedAndLesTakesThreeDigits)
{
    EMailServicesForm* editor = EMailServicesForm::form(true);
    auto* to = child<QLineEdit>(editor, "ToText");
    to->clear();
    QTest::keyClicks(to, QStringLiteral("T|O:"));
    EXPECT_EQ(to->text(), QStringLiteral("TO:"));
    auto* west = child<QLineEdit>(editor, "WestNo");
    west->clear();
    QTest::keyClicks(west, QStringLiteral("1a234"));
    EXPECT_EQ(west->text(), QStringLiteral("123"));
}

// The field shows a line break as the visible mark <CRLF>, while the table holds the real two
// characters. Moving to row 1 stores Nudol's edit, and returning to row 0 turns the characters
// back into the mark.
TEST_F(ProviderWindowsTest, MessagePrefixWithCrLfRoundTrips)
{
    EMailServicesForm* editor = EMailServicesForm::form(true);
    auto* list = child<QListWidget>(editor, "ISPListBox");
    auto* stx = child<QLineEdit>(editor, "StxText");
    ASSERT_EQ(child<QLineEdit>(editor, "ProvName")->text(), QStringLiteral("Nudol"));
    stx->setText(QStringLiteral("Hello<CRLF>"));
    list->setCurrentRow(1);
    // Called by hand, since setting the row in code is not a mouse click.
    editor->ISPListBox_Click();
    EXPECT_EQ(FileHandling::GetISPElement(QStringLiteral("Nudol"), IspMessagePrefix), QStringLiteral("Hello\r\n"));
    list->setCurrentRow(0);
    editor->ISPListBox_Click();
    EXPECT_EQ(stx->text(), QStringLiteral("Hello<CRLF>"));
}

// With the list empty there is no current item, and OK must still work. It writes the version line
// alone and has the composer lay out its rows once.
TEST_F(ProviderWindowsTest, DeletingTheOnlyProviderThenOkWritesTheFirstLineOnly)
{
    data.write(QStringLiteral("isp.dat"), "VERSION 109\r\nNudol||117||317|TO:|||||SAC|29|\r\n");
    EMailServicesForm* editor = EMailServicesForm::form(true);
    auto* list = child<QListWidget>(editor, "ISPListBox");
    boxes.answer(platform::MbResultYes);
    editor->findChild<QAction*>(QStringLiteral("deleteprovider"))->trigger();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->currentItem(), nullptr);
    child<QPushButton>(editor, "OKButton")->click();
    EXPECT_EQ(ispFile(), "VERSION 109\r\n");
    EXPECT_EQ(rows.events, QStringList {QStringLiteral("layOut")});
}

// The 16 default providers exist only in the editor until OK. Cancel reads the two from the file
// back into the table and also has the composer lay out its rows.
TEST_F(ProviderWindowsTest, LoadDefaultThenCancelLeavesFileAndSendingAsTheyWere)
{
    const QByteArray before = ispFile();
    EMailServicesForm* editor = EMailServicesForm::form(true);
    boxes.answer(platform::MbResultYes);
    editor->findChild<QAction*>(QStringLiteral("loaddefault"))->trigger();
    EXPECT_EQ(child<QListWidget>(editor, "ISPListBox")->count(), 16);
    child<QPushButton>(editor, "CancelButton")->click();
    EXPECT_EQ(ispFile(), before);
    ASSERT_EQ(FileHandling::gIspList.size(), 2) << "the table is read again";
    EXPECT_EQ(rows.events, QStringList {QStringLiteral("layOut")});
}

// Adding a provider first stores the one on show, so "CHANGED:" has already left the field when
// the window closes. Getting "TO:" back shows that closing undoes stored edits too.
TEST_F(ProviderWindowsTest, CloseBoxActsAsCancel)
{
    EMailServicesForm* editor = EMailServicesForm::form(true);
    child<QLineEdit>(editor, "ToText")->setText(QStringLiteral("CHANGED:"));
    editor->findChild<QAction*>(QStringLiteral("addprovider"))->trigger(); // stores the shown provider
    editor->close();
    EXPECT_EQ(FileHandling::GetISPElement(QStringLiteral("Nudol"), IspToPrefix), QStringLiteral("TO:"));
}

// Called with no editor open: it opens one itself, lists the providers in sorted order and leaves
// a byte-for-byte copy of the file in newisp.dat.
TEST_F(ProviderWindowsTest, LoadIspListListsTheFileAndCopiesIt)
{
    EMailServicesForm::LoadIspList();
    EMailServicesForm* editor = EMailServicesForm::form(false);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(items(child<QListWidget>(editor, "ISPListBox")),
              (QStringList {QStringLiteral("Nudol"), QStringLiteral("Stratos")}));
    EXPECT_EQ(data.read(QStringLiteral("newisp.dat")), ispFile());
}

TEST_F(ProviderWindowsTest, DefaultDialogOpeningChangesNothingOkStoresAListedName)
{
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Gone"), true);
    // Set before the dialog is made, because the combo box is filled with the providers that have
    // a number for the current ocean.
    Module1::gSession->setCurrentOcean(1); // East: only Nudol has a LES there
    DefaultISPForm* dialog = DefaultISPForm::form(true);
    dialog->show();
    auto* combo = child<QComboBox>(dialog, "ISPComboBox");
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")), QStringLiteral("Gone"));

    // Stratos is in the provider table but has no number for this ocean, so it is not listed and
    // OK refuses it. The dialog stays open for another choice.
    combo->setEditText(QStringLiteral("Stratos"));
    child<QPushButton>(dialog, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, DefaultIsp::notListedText(QStringLiteral("Stratos")));
    EXPECT_TRUE(dialog->isVisible());

    combo->setCurrentIndex(0);
    child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")), QStringLiteral("Nudol"));
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(1), QStringLiteral("117"));
    // OK was pressed twice but only the accepted one laid out the rows; the refused one left the
    // composer alone.
    EXPECT_EQ(rows.events, QStringList {QStringLiteral("layOut")});
}

// ---- every text fits ----------------------------------------------------------------

// Labels and buttons are at least as wide as their texts need, in each
// window as it opens (the card in each layout). With KESTROVA_GRAB_DIR set,
// each window is also saved there as a picture to look at.
TEST_F(ProviderWindowsTest, EveryLabelAndButtonShowsItsWholeText)
{
    writeBook("Agent Oslo:Fax:7:4722\r\nAgent Bergen:Fax:7:4755\r\n");
    const QString grabDir = qEnvironmentVariable("KESTROVA_GRAB_DIR");
    auto check = [&](QWidget* window, const QString& picture) {
        window->show();
        // Lets the window finish its layout, so that the widths measured below are the final ones.
        QCoreApplication::processEvents();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                continue;
            // A wrapping label may be narrower than its size hint and still show its whole text on
            // more lines.
            if (const auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
                continue;
            EXPECT_GE(w->width(), w->sizeHint().width())
                << picture.toStdString() << ": " << w->objectName().toStdString();
        }
        // The directory must already exist, as saving a picture does not create it.
        if (!grabDir.isEmpty())
            window->grab().save(grabDir + u'/' + picture + QStringLiteral(".png"));
    };
    // Types 0 to 7 are the same eight as in the CardLayouts table. Each hides and shows different
    // fields, so each layout is measured separately.
    for (int type = 0; type < 8; ++type) {
        AddressCard* card = AddressCard::ShowNew();
        card->DestinationOption_Click(type);
        check(card, QStringLiteral("address-card-%1").arg(type));
    }
    check(AddressBookForm::ShowAddressPicker(QStringLiteral("TO")), QStringLiteral("address-book"));
    // The two "Agent" entries written above make this name ambiguous, which is what opens the
    // dialog. Its result does not matter, so the callback is empty and the dialog is unloaded
    // unanswered.
    AddressBook::ResolveRecipients(QStringLiteral("agent"), QStringLiteral(";"), true, [](const auto&) {});
    check(AddressListForm::current(), QStringLiteral("matching-addresses"));
    AddressListForm::unload();
    check(EMailServicesForm::form(true), QStringLiteral("email-service-providers"));
    check(DefaultISPForm::form(true), QStringLiteral("default-isp"));
}

} // namespace
