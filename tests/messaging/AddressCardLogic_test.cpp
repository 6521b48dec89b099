/*
 * Checks the rules behind the address card without opening a dialog: the validators, what a field
 * accepts while it is edited, and how a finished card is saved. Most cases are table rows that
 * call one function and compare its verdict and message. The saving tests run on the global list
 * AddressBook::gAddressBook, where ValidateAddrCard and cardNameClash judge a card and
 * SaveCardEntry stores it. Message boxes are scripted, so their answers must be queued before the
 * call that asks.
 */
#include "messaging/AddressCardLogic.h"
#include "messaging/AddressValidators.h"

#include "MessagingStoreFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using AddressBook::CardField;

// --- the validators, with and without messages ------------------------------

struct ValidatorCase {
    const char* name;
    // The common shape of the validators: the text, whether to show the message, and where to put
    // it. The last may be null, as in the shown call below.
    bool (*validator)(const QString&, bool, QString*);
    const char* text;
    bool accepted;
    const char* message; // what the quiet call reports
};
void PrintTo(const ValidatorCase& c, std::ostream* os) { *os << c.name; }

class Validators : public testing_support::MessagingStoreTest, public testing::WithParamInterface<ValidatorCase> {};

TEST_P(Validators, QuietCallReportsTheReasonShownCallQueuesIt)
{
    const ValidatorCase& c = GetParam();
    QString message;
    // The quiet call hands the reason back through the pointer and must leave the screen alone.
    EXPECT_EQ(c.validator(QString::fromLatin1(c.text), false, &message), c.accepted);
    EXPECT_EQ(message, QString::fromLatin1(c.message));
    EXPECT_TRUE(boxes.shown.isEmpty()) << "nothing shown without the show flag";

    // Has to be queued before the shown call. Just one row asks a question, the e-mail address
    // without '@'; No makes its result false, as the row expects.
    boxes.answer(platform::MbResultNo); // the e-mail question: not kept
    EXPECT_EQ(c.validator(QString::fromLatin1(c.text), true, nullptr), c.accepted);
    const QStringList queued = queuedTexts();
    // Tests the first character, so an empty text means that no message is expected.
    if (*c.message)
        EXPECT_EQ(queued, QStringList {QString::fromLatin1(c.message)});
    else
        EXPECT_TRUE(queued.isEmpty());
}

// In 581412345678 the first three digits are the ocean region and the fourth must be 4. 585...
// fails on the region, 5813... on the fourth digit, and eleven digits on the length, which has its
// own message. An empty DNID passes, since only more than five digits are too many. The refused
// e-mail address has no message because the shown call asks a question instead of stating a
// reason.
INSTANTIATE_TEST_SUITE_P(
    Table, Validators,
    testing::Values(
        ValidatorCase {"NameAnyText", &UsefullRoutines::ValidateName, "SEARCH & RESCUE", true, ""},
        ValidatorCase {"NameEmpty", &UsefullRoutines::ValidateName, "", false, "The name field can not be empty."},
        ValidatorCase {"InmCTwelveDigitsRegion1", &UsefullRoutines::ValidateInmCAddress, "581412345678", true, ""},
        ValidatorCase {"InmCAnyOcean", &UsefullRoutines::ValidateInmCAddress, "580412345678", true, ""},
        ValidatorCase {"InmCEleven", &UsefullRoutines::ValidateInmCAddress, "58141234567", false,
                       "Inm-C addresses needs to be a 12 digits No., 3 digit for Ocean Region & 9 digit for the "
                       "Mobile No."},
        ValidatorCase {"InmCRegion5", &UsefullRoutines::ValidateInmCAddress, "585412345678", false,
                       "Inm-C addresses must start with the ocean region (581,582,583,584 or 580 for any ocean) "
                       "and a '4' in Mobile Number."},
        ValidatorCase {"InmCMobileNot4", &UsefullRoutines::ValidateInmCAddress, "581312345678", false,
                       "Inm-C addresses must start with the ocean region (581,582,583,584 or 580 for any ocean) "
                       "and a '4' in Mobile Number."},
        ValidatorCase {"DnidFive", &UsefullRoutines::ValidateDnidAddress, "12345", true, ""},
        ValidatorCase {"DnidEmpty", &UsefullRoutines::ValidateDnidAddress, "", true, ""},
        ValidatorCase {"DnidSix", &UsefullRoutines::ValidateDnidAddress, "123456", false,
                       "DNID Numbers can max. be a 5 digit No."},
        ValidatorCase {"AnyAddress", &UsefullRoutines::ValidateAnyAddress, "", true, ""},
        ValidatorCase {"EmailWithAtAndDot", &UsefullRoutines::ValidateEmailAddress, "a@b.c", true, ""},
        ValidatorCase {"EmailQuietRefusalHasNoMessage", &UsefullRoutines::ValidateEmailAddress, "ab.c", false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

class CardLogicTest : public testing_support::MessagingStoreTest {
protected:
    void SetUp() override
    {
        MessagingStoreTest::SetUp();
        QDir().mkpath(data.file(QStringLiteral("Addressbook")));
        // Saving a card ends in the address file, so these tests need the same folder setting as
        // the address book tests.
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
    }
};

TEST_F(CardLogicTest, EmailQuestionYesKeepsTheAddressNoRefusesIt)
{
    // Answers are used up in order: Yes for the first call, No for the second, with the same
    // address both times.
    boxes.answer(platform::MbResultYes);
    boxes.answer(platform::MbResultNo);
    EXPECT_TRUE(UsefullRoutines::ValidateEmailAddress(QStringLiteral("office"), true));
    EXPECT_FALSE(UsefullRoutines::ValidateEmailAddress(QStringLiteral("office"), true));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("E-mail addresses must have an '@' character. Continue anyway?"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Address failure"));
}

// --- the input rules of the card's fields, typed or pasted -------------------

struct InputCase {
    const char* name;
    CardField field;
    // Position in the type list: 0 e-mail, 1 telex, 2 fax, 3 Inm-C, 4 PSTN, 6 DNID, 7 X.25.
    int type;
    // The field's whole text before and after the edit, not the key pressed. Typing, pasting and
    // deleting thus all go through the same check.
    const char* before;
    const char* after;
    bool accepted;
    // Empty for an accepted text, but also for a refusal that happens without a word.
    const char* message;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// Needs neither data folder nor message boxes, because checkCardInput takes all it judges as
// arguments and returns its message in the verdict.
class CardInput : public testing::TestWithParam<InputCase> {};

TEST_P(CardInput, WholeTextObeysTheRulesOfTyping)
{
    const InputCase& c = GetParam();
    const AddressBook::CardInputVerdict v = AddressBook::checkCardInput(
        c.field, c.type, QString::fromLatin1(c.before), QString::fromLatin1(c.after));
    EXPECT_EQ(v.accepted, c.accepted);
    EXPECT_EQ(v.message, QString::fromLatin1(c.message));
}

// Inm-C depends on both texts. From "581" the fourth digit may only be 4, and going back to "58"
// is allowed, but "5814" to "514" damages the code in front and is refused. A full number of
// twelve digits takes no thirteenth and no backspace either, both with the message, yet the whole
// number may be pasted over "58". A member number stops at 255, so "25" takes a 5 but not a 6.
// Colons are refused in names and e-mail addresses because they separate the fields in the file.
INSTANTIATE_TEST_SUITE_P(
    Table, CardInput,
    testing::Values(
        InputCase {"NameTyped", CardField::Name, 0, "Off", "Offi", true, ""},
        InputCase {"NameSemicolon", CardField::Name, 0, "Off", "Off;", false, ""},
        InputCase {"NameSlashPasted", CardField::Name, 0, "", "a/b", false, ""},
        InputCase {"NameColonWouldSplitTheFile", CardField::Name, 0, "", "a:b", false, ""},
        InputCase {"NameLineBreakPasted", CardField::Name, 0, "", "a\nb", false, ""},
        InputCase {"EmailAnything", CardField::Number, 0, "", "a b@c.d", true, ""},
        InputCase {"EmailColonRefused", CardField::Number, 0, "", "a:b@c.d", false, ""},
        InputCase {"TelexAnything", CardField::Number, 1, "", "+47 x", true, ""},
        InputCase {"FaxPlusAtStart", CardField::Number, 2, "", "+", true, ""},
        InputCase {"FaxPlusElsewhere", CardField::Number, 2, "47", "47+", false, ""},
        InputCase {"FaxLetterPasted", CardField::Number, 2, "", "+47a", false, ""},
        InputCase {"PstnDigits", CardField::Number, 4, "00", "004", true, ""},
        InputCase {"InmCOceanDigit", CardField::Number, 3, "58", "581", true, ""},
        InputCase {"InmCOceanDigit5", CardField::Number, 3, "58", "585", false, ""},
        InputCase {"InmCFourthMustBe4", CardField::Number, 3, "581", "5813", false, ""},
        InputCase {"InmCFourth4", CardField::Number, 3, "581", "5814", true, ""},
        InputCase {"InmCKeyBeforeTheSatCode", CardField::Number, 3, "58", "158", false, ""},
        InputCase {"InmCDeleteInTheSatCode", CardField::Number, 3, "5814", "514", false, ""},
        InputCase {"InmCBackspaceOfTheOceanDigit", CardField::Number, 3, "581", "58", true, ""},
        InputCase {"InmCTwelveTakeNoMore", CardField::Number, 3, "581412345678", "5814123456789", false,
                   "Inmarsat-C mobile numbers consist of a 3 digit sat. code + 9 digits."},
        InputCase {"InmCTwelveNoBackspace", CardField::Number, 3, "581412345678", "58141234567", false,
                   "Inmarsat-C mobile numbers consist of a 3 digit sat. code + 9 digits."},
        InputCase {"InmCPastedWhole", CardField::Number, 3, "58", "581412345678", true, ""},
        InputCase {"InmCPastedTooLong", CardField::Number, 3, "58", "5814123456789", false,
                   "Inmarsat-C mobile numbers consist of a 3 digit sat. code + 9 digits."},
        InputCase {"DnidFive", CardField::Number, 6, "1234", "12345", true, ""},
        InputCase {"DnidSixth", CardField::Number, 6, "12345", "123456", false,
                   "DNID numbers can be max. 5 digits long!"},
        InputCase {"DnidLetter", CardField::Number, 6, "1", "1a", false, ""},
        InputCase {"X25Digits", CardField::Number, 7, "", "12", true, ""},
        InputCase {"X25Plus", CardField::Number, 7, "", "+1", false, ""},
        InputCase {"Member255", CardField::Member, 6, "25", "255", true, ""},
        InputCase {"Member256", CardField::Member, 6, "25", "256", false, "Member No. has to be within [1..255]!"},
        InputCase {"MemberLetter", CardField::Member, 6, "", "a", false, "Member No. has to be within [1..255]!"},
        InputCase {"PrefixTwoDigits", CardField::Prefix, 2, "1", "12", true, ""},
        InputCase {"PrefixThird", CardField::Prefix, 2, "12", "123", false, ""},
        InputCase {"PrefixLetter", CardField::Prefix, 2, "", "a", false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// --- validation, saving, renaming ----------------------------------------------

TEST_F(CardLogicTest, PrefixOfOneDigitIsRefusedTickedEmptyPrefixSavesWithout)
{
    // After the number come the prefix tick, the prefix and the member number. Here the prefix is
    // ticked but has just one digit.
    AddressBook::CardValues card {QStringLiteral("Agent"), DestFax, Format7Bit, QStringLiteral("4722"), true,
                                  QStringLiteral("1"), {}};
    EXPECT_FALSE(AddressBook::ValidateAddrCard(card));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, AddressBook::kPrefixText);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Kestrova"));

    // The tick stays on. An empty prefix is then valid and simply adds nothing to the entry.
    card.prefix.clear();
    EXPECT_TRUE(AddressBook::ValidateAddrCard(card));
    EXPECT_EQ(AddressBook::cardExtra(card), QString());
}

TEST_F(CardLogicTest, FirstEntryTakesThePlaceholderTheNextIsAppended)
{
    AddressBook::CardValues card {QStringLiteral("Agent"), DestTelex, Format5Bit, QStringLiteral("123"), true,
                                  QStringLiteral("12"), {}};
    // True marks a new entry, so the old name is empty. The result is the index used: 0 for the
    // placeholder, then 1 for the appended one.
    EXPECT_EQ(AddressBook::SaveCardEntry(true, QString(), card), 0);
    card.name = QStringLiteral("Office");
    EXPECT_EQ(AddressBook::SaveCardEntry(true, QString(), card), 1);
    ASSERT_EQ(AddressBook::gAddressBook.size(), 2);
    // For a telex entry the prefix is what ends up in Extra; a DNID entry keeps its member number
    // there.
    EXPECT_EQ(AddressBook::gAddressBook[0].Extra, QStringLiteral("12"));
}

TEST_F(CardLogicTest, EntryChangedToEmailLosesItsExtra)
{
    AddressBook::gAddressBook = {TAddressEntry {QStringLiteral("Fleet"), DestDnid, Format8Bit,
                                                QStringLiteral("12345"), QStringLiteral("7")}};
    // The member number 7 is still in the card although the type is now e-mail. Saving must go by
    // the new type and leave it out.
    const AddressBook::CardValues card {QStringLiteral("Fleet"), DestEmail, Format7Bit,
                                        QStringLiteral("fleet@example.org"), false, {}, QStringLiteral("7")};
    AddressBook::SaveCardEntry(false, QStringLiteral("Fleet"), card);
    ASSERT_TRUE(AddressBook::WriteAddressBookFile());
    // No fifth field: with the old extra kept, the line would end in ":7".
    EXPECT_EQ(data.read(QStringLiteral("Addressbook/address.dat")), "Fleet:Email:7:fleet@example.org\r\n");
}

struct ClashCase {
    const char* name;
    bool newEntry;
    // The name the card was opened with, empty for a new entry. It tells a rename which entry is
    // its own.
    const char* oldName;
    const char* newName;
    bool refused;
};
void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class NameClash : public CardLogicTest, public testing::WithParamInterface<ClashCase> {};

TEST_P(NameClash, ANameAnotherEntryHoldsIsRefused)
{
    // Two entries, so that a rename can meet both its own entry and a foreign one.
    AddressBook::gAddressBook = {TAddressEntry {QStringLiteral("Office"), DestEmail, Format7Bit, {}, {}},
                                 TAddressEntry {QStringLiteral("Agent"), DestTelex, Format5Bit, {}, {}}};
    const ClashCase& c = GetParam();
    const QString clash = AddressBook::cardNameClash(c.newEntry, QString::fromLatin1(c.oldName),
                                                     QString::fromLatin1(c.newName));
    // The function returns the message itself, and an empty text means that the name is free.
    EXPECT_EQ(clash.isEmpty(), !c.refused);
    if (c.refused) {
        // The message quotes the name as typed, "OFFICE", not as the book holds it, "Office".
        EXPECT_EQ(clash, QStringLiteral("Name '%1' already exists. Try a different name.").arg(c.newName));
    }
}

// Names clash regardless of case, but not with the entry being renamed: "Agent" may become
// "AGENT", while "office" meets the other entry.
INSTANTIATE_TEST_SUITE_P(
    Table, NameClash,
    testing::Values(ClashCase {"NewOtherCase", true, "", "OFFICE", true},
                    ClashCase {"NewUnknown", true, "", "Ship", false},
                    ClashCase {"RenameOntoOtherEntryOtherCase", false, "Agent", "office", true},
                    ClashCase {"RenameToOwnNameOtherCase", false, "Agent", "AGENT", false},
                    ClashCase {"RenameToNewName", false, "Agent", "Ship agent", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CardLayout, EachTypeHasItsLabelAndFields)
{
    // The number field starts out with 58, the digits that the ocean codes 580 to 584 have in
    // common.
    EXPECT_EQ(AddressBook::cardLayoutFor(DestInmC).number, QStringLiteral("58"));
    // Telex offers no 8 bit format, and a fresh telex entry below starts at 5 bit where fax starts
    // at 7.
    EXPECT_FALSE(AddressBook::cardLayoutFor(DestTelex).eightBit);
    EXPECT_TRUE(AddressBook::cardLayoutFor(DestDnid).member);
    EXPECT_FALSE(AddressBook::cardLayoutFor(DestSac).prefix);
    EXPECT_EQ(AddressBook::cardLayoutFor(DestX25).numberLabel, QStringLiteral("X.25 No.:"));
    EXPECT_EQ(AddressBook::freshCardEntry(DestTelex).Bits, Format5Bit);
    EXPECT_EQ(AddressBook::freshCardEntry(DestFax).Bits, Format7Bit);
}

} // namespace
