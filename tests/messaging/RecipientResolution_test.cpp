/*
 * Steps typed recipient lists through a resolution against the global address book, with dialogs
 * replaced by flags and scripted answers. run() settles items in order and returns true once the
 * whole list is done, or false when an item has several matches and needs a choice. choose() or
 * keepAsTyped() then settles that item, carries on with the rest and returns the same kind of
 * answer. Results keep one slot per item, so a removed item becomes an empty string and the later
 * ones do not shift.
 */
#include "messaging/RecipientResolution.h"

#include "messaging/AddressBook.h"

#include "MessagingStoreFixture.h"

#include <gtest/gtest.h>

namespace {

using AddressBook::RecipientResolution;

// A resolution whose card and dialog are stand-ins: the test says whether
// they are open and records each card opened.
class TestResolution : public RecipientResolution {
public:
    using RecipientResolution::RecipientResolution;
    bool card = false;
    bool chooser = false;
    bool cardTakesName = true;
    QStringList cardsOpened;

protected:
    bool cardOpen() const override { return card; }
    bool chooserOpen() const override { return chooser; }
    // Reached from within run() after a Yes answer. Because card stays true, cardOpen() reports an
    // open card for the remaining items, and unknown ones among them are kept without a question.
    bool addNewEntryDialog(const QString& name) override
    {
        cardsOpened << name;
        card = true; // the card stays open beside the resolution
        return cardTakesName;
    }
};

class ResolutionTest : public testing_support::MessagingStoreTest {
protected:
    void SetUp() override
    {
        MessagingStoreTest::SetUp();
        // The entries overlap on purpose: "Agent" is a full name and also part of two others, and
        // "55" occurs in both fax numbers but not in the telex number. Their order matters, since
        // pending matches are expected in book order.
        AddressBook::gAddressBook = {
            TAddressEntry {QStringLiteral("Office"), DestEmail, Format7Bit, QStringLiteral("office@example.org"), {}},
            TAddressEntry {QStringLiteral("Agent Oslo"), DestFax, Format7Bit, QStringLiteral("4722334455"), {}},
            TAddressEntry {QStringLiteral("Agent Bergen"), DestFax, Format7Bit, QStringLiteral("4755667788"), {}},
            TAddressEntry {QStringLiteral("Agent"), DestTelex, Format5Bit, QStringLiteral("12345"), {}},
        };
    }
};

struct ItemCase {
    const char* name;
    const char* text;
    QList<int> answers; // scripted question answers
    QStringList items;
    bool allFound;
    int questions;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name for a
// parameter instead of its raw bytes.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ResolveItems : public ResolutionTest, public testing::WithParamInterface<ItemCase> {};

TEST_P(ResolveItems, EachItemIsSettled)
{
    const ItemCase& c = GetParam();
    // Answers have to be queued before run(), which asks its questions while it works through the
    // list.
    for (int a : c.answers)
        boxes.answer(a);
    TestResolution r(QString::fromLatin1(c.text), QStringLiteral(";"), true);
    ASSERT_TRUE(r.run());
    EXPECT_EQ(r.result().items, c.items);
    EXPECT_EQ(r.result().allFound, c.allFound);
    EXPECT_EQ(boxes.shown.size(), c.questions);
}

// An item is trimmed and compared without regard to case, first with whole names and then as part
// of a name or number, so "3344" finds 4722334455. In "Ship;Boat;Office" the Yes for Ship opens
// the card, Boat is then kept unasked and Office is still looked up: one question, and allFound is
// false because two names are unknown. An empty item between separators does not clear allFound,
// but a blank list does.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveItems,
    testing::Values(
        ItemCase {"Blanks", "   ", {}, {}, false, 0},
        ItemCase {"OtherCapitalsGiveTheStoredName", " office ;", {}, {QStringLiteral("Office")}, true, 0},
        ItemCase {"ExactNameWinsOverPartialMatches", "agent", {}, {QStringLiteral("Agent")}, true, 0},
        ItemCase {"OneMatchByNumber", "3344", {}, {QStringLiteral("Agent Oslo")}, true, 0},
        ItemCase {"EmptyItemBetweenSeparatorsStays", "Office;;Agent;", {},
                  {QStringLiteral("Office"), QString(), QStringLiteral("Agent")}, true, 0},
        ItemCase {"NotFoundNoRemoves", "Ship", {platform::MbResultNo}, {QString()}, false, 1},
        ItemCase {"NotFoundCancelRemoves", "Ship", {platform::MbResultCancel}, {QString()}, false, 1},
        ItemCase {"NotFoundYesKeepsAndLaterItemsAreNotAsked", "Ship;Boat;Office", {platform::MbResultYes},
                  {QStringLiteral("Ship"), QStringLiteral("Boat"), QStringLiteral("Office")}, false, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ResolutionTest, YesOpensTheCardWithTheName)
{
    boxes.answer(platform::MbResultYes);
    TestResolution r(QStringLiteral("Ship"), QStringLiteral(";"), true);
    r.run();
    EXPECT_EQ(r.cardsOpened, QStringList {QStringLiteral("Ship")});
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Do you want to add Ship to the address book ?"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Info"));
    // The mask keeps the low bits that select the buttons, so other style flags do not affect the
    // comparison.
    EXPECT_EQ(boxes.shown[0].style & 7, platform::MbYesNoCancel);
}

TEST_F(ResolutionTest, WithTheCardOpenNothingIsAsked)
{
    TestResolution r(QStringLiteral("Ship"), QStringLiteral(";"), true);
    // Set before run(), so even the first unknown item meets an open card and stays as typed.
    r.card = true;
    r.run();
    EXPECT_EQ(r.result().items, QStringList {QStringLiteral("Ship")});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ResolutionTest, SeveralMatchesWaitForTheChoiceThenGoOn)
{
    TestResolution r(QStringLiteral("oslo x;agent ;Ber"), QStringLiteral(";"), true);
    boxes.answer(platform::MbResultNo);
    ASSERT_TRUE(r.run()) << "'oslo x' is not found and removed; 'agent' is exact";
    EXPECT_EQ(r.result().items, (QStringList {QString(), QStringLiteral("Agent"), QStringLiteral("Agent Bergen")}));

    // "age" is part of three names and equal to none, so the resolution stops at the first item
    // with Office and "55" still untouched.
    TestResolution wait(QStringLiteral("age;Office;55"), QStringLiteral(";"), true);
    EXPECT_FALSE(wait.run());
    EXPECT_TRUE(wait.waiting());
    EXPECT_EQ(wait.pendingItem(), QStringLiteral("age"));
    EXPECT_EQ(wait.pendingMatches(),
              (QStringList {QStringLiteral("Agent Oslo"), QStringLiteral("Agent Bergen"), QStringLiteral("Agent")}));
    // The choice fills the first slot and the run goes on: Office is exact, then "55" is found in
    // both fax numbers and stops it again, hence false.
    EXPECT_FALSE(wait.choose(QStringLiteral("Agent Bergen"))) << "'55' matches two numbers";
    EXPECT_EQ(wait.pendingItem(), QStringLiteral("55"));
    EXPECT_TRUE(wait.keepAsTyped());
    EXPECT_EQ(wait.result().items,
              (QStringList {QStringLiteral("Agent Bergen"), QStringLiteral("Office"), QStringLiteral("55")}));
}

TEST_F(ResolutionTest, ChoosingNothingRemovesTheItem)
{
    TestResolution r(QStringLiteral("agent o;agent b"), QStringLiteral(";"), true);
    EXPECT_TRUE(r.run()) << "each contained once";
    TestResolution wait(QStringLiteral("AGENT ;gen"), QStringLiteral(";"), true);
    EXPECT_FALSE(wait.run());
    // An empty choice empties the slot of "gen" and ends the wait. "AGENT " needed no choice, as
    // it equals a stored name once trimmed.
    EXPECT_TRUE(wait.choose(QString()));
    EXPECT_EQ(wait.result().items, (QStringList {QStringLiteral("Agent"), QString()}));
}

TEST_F(ResolutionTest, WhileAnotherChoiceIsOpenTheItemStaysAsTyped)
{
    TestResolution r(QStringLiteral("gen"), QStringLiteral(";"), true);
    // "gen" has several matches, but with a chooser already open the resolution finishes at once
    // instead of waiting.
    r.chooser = true;
    EXPECT_TRUE(r.run());
    EXPECT_EQ(r.result().items, QStringList {QStringLiteral("gen")});
}

TEST(SplitList, PartsAreNotTrimmedAndEmptyPartsStay)
{
    // Blanks at the outer ends of the list go, while those beside inner separators stay with their
    // part. The closing separator yields an empty last part here, unlike the resolution of
    // "Office;;Agent;", which gives three items.
    EXPECT_EQ(AddressBook::SplitList(QStringLiteral(" a ; b;;c; "), QStringLiteral(";")),
              (QStringList {QStringLiteral("a "), QStringLiteral(" b"), QString(), QStringLiteral("c"), QString()}));
    EXPECT_TRUE(AddressBook::SplitList(QStringLiteral("   "), QStringLiteral(";")).isEmpty());
}

} // namespace
