/*
 * Checks how dated file names are chosen and how a line is appended to an index file, by running
 * Module1 functions on real files in a test data folder. Two parameterised suites share one
 * pattern: the case row sets up the folder, the call is made, and the resulting name or the file's
 * exact bytes are compared. Single tests cover what a row can't express: path separators, capitals
 * in an existing file's name, and a missing folder. Name choice depends on today's date, so those
 * tests hold a fake clock while they ask.
 */
#include "messaging/DatedFiles.h"

#include "support/Fakes.h"
#include "support/TempDataFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using testing_support::DataFolderTest;
using testing_support::FakeClock;

namespace {

// The fake clock stands on 14 December 2026.
struct DatedNameCase {
    const char* name;
    QStringList existing;
    const char* extension;
    // Day as yyMMdd, then a counter of at least two digits: counter 1 on 14 December 2026 gives
    // 26121401, counter 100 gives 261214100.
    const char* expected;
};

class NewDatedFileNameTest : public DataFolderTest, public ::testing::WithParamInterface<DatedNameCase> {
protected:
    // A fixture member, so the fixed date is in place before the test body asks for a name.
    FakeClock clock;
};

// Builds a run of taken names, both ends included, padding below ten: 1 to 9 with "in" gives
// 26121401.in up to 26121409.in, which leaves 10 as the first free counter.
QStringList counters(const QString& day, int from, int to, const QString& ext)
{
    QStringList names;
    for (int n = from; n <= to; ++n)
        names << day + (n < 10 ? QStringLiteral("0") : QString()) + QString::number(n) + QLatin1Char('.') + ext;
    return names;
}

TEST_P(NewDatedFileNameTest, GivesTheFirstFreeNameOfToday)
{
    for (const QString& f : GetParam().existing)
        data.write(f, "x");
    EXPECT_EQ(Module1::NewDatedFileName(data.path(), QString::fromLatin1(GetParam().extension)),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewDatedFileNameTest,
    ::testing::Values(
        DatedNameCase{"EmptyFolder", {}, "out", "26121401.out"},
        DatedNameCase{"AfterThreeTaken", counters("261214", 1, 3, "out"), "out", "26121404.out"},
        DatedNameCase{"FirstGapIsTaken", {"26121401.out", "26121403.out"}, "out", "26121402.out"},
        DatedNameCase{"TenthHasTwoDigits", counters("261214", 1, 9, "in"), "in", "26121410.in"},
        DatedNameCase{"HundredthHasThreeDigits", counters("261214", 1, 99, "egc"), "egc", "261214100.egc"},
        DatedNameCase{"OtherDayDoesNotCount", {"26121301.out", "26121501.out"}, "out", "26121401.out"},
        DatedNameCase{"OtherExtensionDoesNotCount", {"26121401.in"}, "out", "26121401.out"},
        // Stored names may differ in capitals from the ones the program makes.
        DatedNameCase{"ExistingNameInCapitalsCounts", {"26121401.OUT"}, "out", "26121402.out"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataFolderTest, DatedNameIsTheSameWithOrWithoutFinalSeparator)
{
    FakeClock clock;
    data.write(QStringLiteral("26121401.out"), "x");
    const QString expected = QStringLiteral("26121402.out");
    EXPECT_EQ(Module1::NewDatedFileName(data.path(), QStringLiteral("out")), expected);
    EXPECT_EQ(Module1::NewDatedFileName(data.path() + QLatin1Char('/'), QStringLiteral("out")), expected);
    // No file is created between the three calls, so each must find the same counter free.
    EXPECT_EQ(Module1::NewDatedFileName(data.path() + QLatin1Char('\\'), QStringLiteral("out")), expected);
    // Asking does not reserve the name.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), 1);
}

struct AppendCase {
    const char* name;
    const char* before; // nullptr: no file
    const char* line;
    const char* after;
};

class AppendLineToFileTest : public DataFolderTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendLineToFileTest, LeavesTheOldContentAndOneMoreLine)
{
    const AppendCase& c = GetParam();
    // Null and "" are different cases: null leaves the file absent, while "" creates an empty one.
    if (c.before)
        data.write(QStringLiteral("OUT.IDX"), c.before);
    EXPECT_TRUE(Module1::AppendLineToFile(data.file(QStringLiteral("OUT.IDX")), QString::fromUtf8(c.line)));
    EXPECT_EQ(data.read(QStringLiteral("OUT.IDX")), QByteArray(c.after));
}

// Expected texts are raw bytes. In the line break case each CR and each LF becomes one space, so
// "a\r\nb" turns into "a", two spaces, "b", and the record stays on one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendLineToFileTest,
    ::testing::Values(
        AppendCase{"MissingFileIsCreated", nullptr, "a;b", "a;b\r\n"},
        AppendCase{"EmptyFileGetsTheLine", "", "a;b", "a;b\r\n"},
        AppendCase{"FollowsOldContentUnchanged", "x;y\r\n\r\nz\r\n", "a;b", "x;y\r\n\r\nz\r\na;b\r\n"},
        AppendCase{"EmptyLineIsALineEndAlone", "x\r\n", "", "x\r\n\r\n"},
        // One byte per character, as the other readers of the index expect.
        AppendCase{"WrittenInWindows1252", nullptr, "M\xc3\xbcller \xe2\x82\xac", "M\xfcller \x80\r\n"},
        AppendCase{"LineBreaksInsideCannotAddRecords", "x\r\n", "a\r\nb\nc\rd", "x\r\na  b c d\r\n"},
        AppendCase{"CutShortLastLineIsEndedFirst", "x;y\r\nhalf", "a", "x;y\r\nhalf\r\na\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataFolderTest, AppendFindsTheIndexInAnyCapitals)
{
    data.write(QStringLiteral("Out.idx"), "x\r\n");
    EXPECT_TRUE(Module1::AppendLineToFile(data.file(QStringLiteral("OUT.IDX")), QStringLiteral("a")));
    EXPECT_EQ(data.read(QStringLiteral("Out.idx")), QByteArray("x\r\na\r\n"));
    // A second file here would mean the append had created OUT.IDX beside Out.idx.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(DataFolderTest, AppendIntoAMissingFolderFailsQuietly)
{
    testing_support::ScriptedMessageBoxes boxes;
    // The folder "gone" is never made, so the append must report failure through its return value
    // alone.
    EXPECT_FALSE(Module1::AppendLineToFile(data.file(QStringLiteral("gone/OUT.IDX")), QStringLiteral("a")));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
