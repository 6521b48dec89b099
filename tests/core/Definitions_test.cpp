/*
 * Pins the built-in vocabularies and LES station tables. The vocabularies are shared arrays that
 * initVocabularies() has to fill before use, while the station tables are returned by functions as
 * independent lists. The expected values are written out here, so a changed vocabulary, or a
 * changed count, first or last station of a table, needs the same change in the rows.
 */
#include "core/Definitions.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct VocabularyCase {
    const char* name;
    // A pointer, because the rows may be built before SetUp() fills the array. The contents are
    // read only when the test runs.
    const QStringList* array;
    QStringList expected;

    friend void PrintTo(const VocabularyCase& c, std::ostream* os) { *os << c.name; }
};

class Vocabulary : public testing::TestWithParam<VocabularyCase> {
protected:
    void SetUp() override { Definitions::initVocabularies(); }
};

TEST_P(Vocabulary, HoldsItsTextsInIndexOrder)
{
    EXPECT_EQ(*GetParam().array, GetParam().expected);
}

// Order matters as much as spelling, since entries are found by index: "Pacific Ocean" and
// "les_por.dat" both stand at 2. "No Ocean" at 4 has no list file.
INSTANTIATE_TEST_SUITE_P(
    Definitions, Vocabulary,
    testing::Values(
        VocabularyCase {"LesFileNames", &Definitions::gLesFileNames,
                        {"les_aorw.dat", "les_aore.dat", "les_por.dat", "les_ior.dat"}},
        VocabularyCase {"OceanNames", &Definitions::gOceanNames,
                        {"West Atlantic", "East Atlantic", "Pacific Ocean", "Indian Ocean", "No Ocean"}},
        VocabularyCase {"OceanShortNames", &Definitions::gOceanShortNames,
                        {"West Atlantic", "East Atlantic", "Pacific", "Indian", "None"}},
        VocabularyCase {"DestinationTypeNames", &Definitions::gDestinationTypeNames,
                        {"E-Mail", "Telex", "Fax", "InmC", "PSTN", "SAC", "DNID", "X.25"}},
        VocabularyCase {"MobileTypeNames", &Definitions::gMobileTypeNames,
                        {"<Unknown>", "Landmobile", "Maritime", "Fishery", "Aero",
                         "Maritime for Ship Security Alert System"}},
        // Every model name keeps its trailing blank.
        VocabularyCase {"ProductModelNamesKeepTrailingBlank", &Definitions::gProductModelNames,
                        {"<Unknown>", "Q720A/B ", "Q720C ", "Q722C ", "Q722D ", "Q722E ", "Q724A ",
                         "Q726L ", "Q726M ", "Q726S ", "Q726D ", "Q726C "}}),
    [](const testing::TestParamInfo<VocabularyCase>& row) { return std::string(row.param.name); });

// A second call must replace the texts. If it appended them, the sizes would be 10 and 24.
TEST(Definitions, FillingTwiceDoesNotGrowTheArrays)
{
    Definitions::initVocabularies();
    Definitions::initVocabularies();
    EXPECT_EQ(Definitions::gOceanNames.size(), 5);
    EXPECT_EQ(Definitions::gProductModelNames.size(), 12);
}

struct LesTableCase {
    const char* name;
    qint16 ocean;
    int count;
    LesEntry first;
    LesEntry last;

    friend void PrintTo(const LesTableCase& c, std::ostream* os) { *os << c.name; }
};

class BuiltInLesTable : public testing::TestWithParam<LesTableCase> {};

TEST_P(BuiltInLesTable, HasItsStationsInOrder)
{
    const LesTableCase& c = GetParam();
    const QList<LesEntry> table = Definitions::GetDefaultLesTable(c.ocean);
    ASSERT_EQ(table.size(), c.count);
    // An empty list has no first or last entry to read, so these rows end here.
    if (c.count == 0)
        return;
    EXPECT_EQ(table.first(), c.first);
    EXPECT_EQ(table.last(), c.last);
    for (const LesEntry& entry : table) {
        // Every id is three digits in its own region's hundreds.
        ASSERT_EQ(entry.Id.size(), 3) << entry.Id.toStdString();
        // "127" gives 127 / 100 = 1 for region 1, and "022" gives 22 / 100 = 0 for region 0.
        EXPECT_EQ(entry.Id.toInt() / 100, c.ocean) << entry.Id.toStdString();
        EXPECT_FALSE(entry.Name.isEmpty());
    }
}

// Ids may have gaps, so the count does not follow from them: region 0 runs from "001" to "022"
// with 7 stations. Numbers outside 0 to 3, negative ones included, give an empty table and no
// error.
INSTANTIATE_TEST_SUITE_P(
    Definitions, BuiltInLesTable,
    testing::Values(
        LesTableCase {"AorW", 0, 7, {"001", "Southbury"}, {"022", "Perth"}},
        LesTableCase {"AorE", 1, 16, {"101", "Southbury"}, {"127", "Station Seven Eleven"}},
        LesTableCase {"Por", 2, 9, {"201", "Santa Paula"}, {"222", "Perth"}},
        LesTableCase {"Ior", 3, 21, {"301", "Southbury"}, {"335", "Fucino"}},
        LesTableCase {"NoOceanIsEmpty", 4, 0, {}, {}},
        LesTableCase {"BeyondNoOceanIsEmpty", 5, 0, {}, {}},
        LesTableCase {"NegativeIsEmpty", -1, 0, {}, {}}),
    [](const testing::TestParamInfo<LesTableCase>& row) { return std::string(row.param.name); });

TEST(Definitions, LesTablesAreFreshCopies)
{
    QList<LesEntry> table = Definitions::DefaultLesPor();
    // Changes only the caller's list; the next call must still return the built-in name.
    table[0].Name = "Changed";
    EXPECT_EQ(Definitions::DefaultLesPor().at(0).Name, QString("Santa Paula"));
    EXPECT_EQ(Definitions::DefaultLesIor().at(5), (LesEntry {"306", "Arvi"}));
}

} // namespace
