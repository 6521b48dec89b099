/*
 * Pins the program's numbered texts and the way a global base shifts the number that is looked up.
 * Table rows compare single ids with their exact wording, and further tests probe ids without text
 * and the lookup functions under a changed base. The base is shared by the whole process, so a
 * test that changes it must use the fixture that sets it back.
 */
#include "core/ResourceStrings.h"
#include "core/UsefullRoutines.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Leaves the base at 0 for the next test, as start-up sets it.
class ResourceStringsTest : public ::testing::Test {
protected:
    void TearDown() override { UsefullRoutines::SetResourceBase(0); }
};

struct TextCase {
    const char* name;
    int id;
    const char* text;
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResourceTextTest : public ::testing::TestWithParam<TextCase> {};

} // namespace

TEST_P(ResourceTextTest, HoldsTheExactText)
{
    EXPECT_EQ(ResourceStrings::text(GetParam().id), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResourceTextTest,
    ::testing::Values(
        TextCase{"YesButton", 1, "&Yes"},
        TextCase{"InfoCaption", 12, "Info"},
        TextCase{"AutomaticTestModeBanner", 105,
                 "Automatic test mode: Normal communication disabled. Do not press any distress button unless you "
                 "are in distress."},
        TextCase{"PriorityColumn", 300, "Priority"},
        TextCase{"ErrorDecoding", 405, "<Error decoding>"},
        TextCase{"DistressEditorQuestion", 504, "Continue to Distress Message Editor ?"},
        TextCase{"SendQueued", 1000, "Your request is being processed..."},
        TextCase{"AddressBookEntryMissing", 1022,
                 "The entry could not be found in the address book. The message could not be sent."},
        TextCase{"FunctionKeyF5", 1406, "F5"},
        TextCase{"ComSettingsCaptionKeepsItsSpelling", 1737, "COM setttings..."},
        TextCase{"ContactsCaption", 1900, "Contacts"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ResourceStringsTest, IdsOutsideTheTableHaveNoText)
{
    // Takes in both ends and gaps between: 0 lies below the first button text, and 106 directly
    // follows the banner at 105.
    for (int id : {0, 3, 50, 66, 106, 501, 1004, 1150, 1901}) {
        EXPECT_FALSE(ResourceStrings::contains(id)) << id;
        EXPECT_EQ(ResourceStrings::text(id), QString()) << id;
    }
}

TEST_F(ResourceStringsTest, BaseShiftsCallersButNotHotListCaptions)
{
    EXPECT_EQ(UsefullRoutines::LoadResStringOffset(700), QStringLiteral("Login [581] East Atlantic"));
    UsefullRoutines::SetResourceBase(1);
    EXPECT_EQ(Module1::gResStringBase, 1);
    // With base 1, text(299) reads entry 300 and text(300) reads entry 301, while
    // LoadResString(300) and the caption lookup for 700 ignore the base.
    EXPECT_EQ(ResourceStrings::text(299), QStringLiteral("Priority"));
    EXPECT_EQ(ResourceStrings::text(300), QStringLiteral("To"));
    EXPECT_EQ(ResourceStrings::LoadResString(300), QStringLiteral("Priority"));
    EXPECT_EQ(UsefullRoutines::LoadResStringOffset(700), QStringLiteral("Login [581] East Atlantic"));
    EXPECT_EQ(UsefullRoutines::LoadResStringOffset(150), QString()) << "no caption 1150";
}
