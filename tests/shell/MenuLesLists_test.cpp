/*
 * Checks how station lists and names are built from two sources: the configured available ids and
 * the per-region les_*.dat files of "id|name" lines. Each test writes such files into a temporary
 * data folder, sets the ids where needed, then compares the text rows returned by MenuLesLists.
 * The region index ties the sources together: 0 reads les_aorw.dat, 1 les_aore.dat, 2 les_por.dat
 * and 3 les_ior.dat. The configuration is a program-wide global, so it is reset before and after
 * each test.
 */
#include "core/CConfiguration.h"
#include "shell/MenuLesLists.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

class MenuLesListsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // The path is set after the reset, so that it lands in the configuration the test goes on
        // to use.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
};

// ---- rows of the LES lists dialogs -------------------------------------------

struct AvailableCase {
    const char* name;
    const char* available; // CConfiguration::AvailableLESs of East Atlantic
    const char* file;      // les_aore.dat, nullptr for none
    QStringList rows;

    // GoogleTest finds this overload by argument-dependent lookup and prints the case name on
    // failure instead of the struct's raw bytes.
    friend void PrintTo(const AvailableCase& c, std::ostream* os) { *os << c.name; }
};

class AvailableRows : public MenuLesListsTest, public testing::WithParamInterface<AvailableCase> {};

TEST_P(AvailableRows, ListsTheValidAvailableIdsWithTheirNames)
{
    const AvailableCase& c = GetParam();
    // A nullptr leaves the file uncreated, which differs from "", which would create an empty one.
    if (c.file)
        data.write(QStringLiteral("les_aore.dat"), c.file);
    // Index 1 must stay paired with les_aore.dat above, or the names would be looked up in another
    // region's file.
    Module1::gConfiguration->SetavailableLESs(1, QString::fromLatin1(c.available));
    EXPECT_EQ(MenuLesLists::availableLesRows(1), c.rows);
}

// An invalid id loses its row, while a valid id unknown to the file keeps one with a blank name:
// "100,165,101,abc,400,-01" leaves only 101, but 117 gives "117, ". In the last case the hex
// escape ends after c5 because "l" is no hex digit; a name going on with a to f would be swallowed
// into it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvailableRows,
    testing::Values(
        AvailableCase {"NamesFromTheFile", "101,102", "101|Eik\r\n102|Burum\r\n",
                       {QStringLiteral("101, Eik"), QStringLiteral("102, Burum")}},
        AvailableCase {"OrderOfTheAvailableListKept", "102,101", "101|Eik\r\n102|Burum\r\n",
                       {QStringLiteral("102, Burum"), QStringLiteral("101, Eik")}},
        AvailableCase {"IdMissingFromTheFileHasAnEmptyName", "101,117", "101|Eik\r\n",
                       {QStringLiteral("101, Eik"), QStringLiteral("117, ")}},
        AvailableCase {"InvalidIdsLeftOut", "100,165,101,abc,400,-01", "101|Eik\r\n",
                       {QStringLiteral("101, Eik")}},
        AvailableCase {"NoAvailableIdsNoRows", "", "101|Eik\r\n", {}},
        AvailableCase {"MissingFileGivesEmptyNames", "101", nullptr, {QStringLiteral("101, ")}},
        AvailableCase {"FirstLineOfAnIdWins", "101", "101|Eik\r\n101|Other\r\n", {QStringLiteral("101, Eik")}},
        AvailableCase {"IdTextKeptAsListed", " 101", " 101|Spaced\r\n", {QStringLiteral(" 101, Spaced")}},
        AvailableCase {"FileTextIsWindows1252", "101", "101|\xc5lesund\r\n", {QStringLiteral("101, \u00c5lesund")}}),
    [](const testing::TestParamInfo<AvailableCase>& row) { return std::string(row.param.name); });

TEST_F(MenuLesListsTest, AllRegionsInRegionOrder)
{
    data.write(QStringLiteral("les_aorw.dat"), "001|West\r\n");
    // Written in capitals on purpose: on a case-sensitive file system an exact lookup of
    // les_ior.dat would miss it.
    data.write(QStringLiteral("LES_IOR.DAT"), "305|Indian\r\n");
    Module1::gConfiguration->SetavailableLESs(0, QStringLiteral("001"));
    Module1::gConfiguration->SetavailableLESs(3, QStringLiteral("305"));
    const QList<QStringList> all = MenuLesLists::availableLesRowsOfAllRegions();
    // Stops the test here on a wrong size, since the indexing below would run past the end.
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0], QStringList {QStringLiteral("001, West")});
    EXPECT_TRUE(all[1].isEmpty());
    EXPECT_TRUE(all[2].isEmpty());
    EXPECT_EQ(all[3], QStringList {QStringLiteral("305, Indian")}) << "file name case does not matter";
}

// ---- rows of the land-mobile alert dialog ----------------------------------

TEST_F(MenuLesListsTest, AlertRowsStartWithNoneThenEveryFileLine)
{
    data.write(QStringLiteral("les_por.dat"), "201|Pac One\r\n212|Pac Two|extra\r\n");
    // The third field, "extra", is dropped from the row. The outer parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ(MenuLesLists::alertLesRows(2),
              (QStringList {QStringLiteral("000, None"), QStringLiteral("201, Pac One"), QStringLiteral("212, Pac Two")}));
}

TEST_F(MenuLesListsTest, AlertRowsOfAMissingOrEmptyFileAreOnlyNone)
{
    // Only region 1 gets a file, an empty one, so the loop covers the empty file and three missing
    // ones together.
    data.write(QStringLiteral("les_aore.dat"), "");
    const QList<QStringList> all = MenuLesLists::alertLesRowsOfAllRegions();
    ASSERT_EQ(all.size(), 4);
    for (const QStringList& rows : all)
        EXPECT_EQ(rows, QStringList {QStringLiteral("000, None")});
}

// ---- shown default LES ---------------------------------------------------------

struct DisplayCase {
    const char* name;
    const char* stored;
    const char* shown;

    friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }
};

class DisplayName : public MenuLesListsTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayName, ShowsIdAndNameOnlyForAListedStation)
{
    data.write(QStringLiteral("les_aorw.dat"), "002|West Two\r\n");
    data.write(QStringLiteral("les_ior.dat"), "305|Indian Five\r\n");
    EXPECT_EQ(MenuLesLists::lesDisplayName(QString::fromLatin1(GetParam().stored)), QString::fromLatin1(GetParam().shown));
}

// The hundreds of the id pick the region: "2" becomes 002 and is found in region 0, 306 reaches
// region 3 but has no line there, and 405 would need a region 4. When the lookup fails, the stored
// text comes back unchanged, without padding.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayName,
    testing::Values(DisplayCase {"Listed", "305", "305, Indian Five"},
                    DisplayCase {"ShortIdPaddedToThreeDigits", "2", "002, West Two"},
                    DisplayCase {"NoneStaysAsStored", "000", "000"},
                    DisplayCase {"EmptyStaysEmpty", "", ""},
                    DisplayCase {"NotListedStaysAsStored", "306", "306"},
                    DisplayCase {"RegionWithoutFileStaysAsStored", "101", "101"},
                    DisplayCase {"BeyondTheRegionsStaysAsStored", "405", "405"},
                    DisplayCase {"NegativeStaysAsStored", "-5", "-5"},
                    DisplayCase {"TextStaysAsStored", "abc", "abc"}),
    [](const testing::TestParamInfo<DisplayCase>& row) { return std::string(row.param.name); });

TEST_F(MenuLesListsTest, NamesOfNoIdsAreNone)
{
    EXPECT_TRUE(MenuLesLists::lesNames({}, 0).isEmpty());
    // Region 4 is one past the last, yet the result still holds one entry per id, here an empty
    // name.
    EXPECT_EQ(MenuLesLists::lesNames({QStringLiteral("001")}, 4), QStringList {QString()});
}

} // namespace
