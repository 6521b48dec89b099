#include "core/UsefullRoutines.h"
#include "core/ShellView.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace UR = UsefullRoutines;
using testing_support::FakeClock;

namespace {

const QString CR = QStringLiteral("\r");
const QString LF = QStringLiteral("\n");
const QString CRLF = QStringLiteral("\r\n");

// GoogleTest wants a std::string from the name generator, and the names may hold only letters,
// digits and underscores.
std::string caseName(const char* name)
{
    return name;
}

} // namespace

// ---- GetField ----

struct FieldCase {
    const char* name;
    const char* text;
    // Counted from 1; zero, negative numbers and numbers past the last field give an empty text.
    int n;
    const char* separator;
    const char* want;
};

// GoogleTest finds this overload by argument type and shows the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class GetFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldTest, CutsTheField)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(UR::GetField(QString::fromLatin1(c.text), c.n, QString::fromLatin1(c.separator)),
              QString::fromLatin1(c.want));
}

// An empty result can mean an empty field or no such field; callers cannot tell them apart. A
// separator that is not exactly one character never matches, so field 1 of "a;;b" with ";;" is the
// whole text.
INSTANTIATE_TEST_SUITE_P(
    Table, GetFieldTest,
    ::testing::Values(FieldCase{"FirstField", "a|b|c", 1, "|", "a"},
                      FieldCase{"MiddleField", "a|b|c", 2, "|", "b"},
                      FieldCase{"LastFieldRunsToTheEnd", "a|b|c", 3, "|", "c"},
                      FieldCase{"BeyondTheLastFieldIsEmpty", "a|b|c", 4, "|", ""},
                      FieldCase{"FieldZeroIsEmpty", "a|b|c", 0, "|", ""},
                      FieldCase{"NegativeFieldIsEmpty", "a|b|c", -1, "|", ""},
                      FieldCase{"TwoSeparatorsMakeAnEmptyField", "a||c", 2, "|", ""},
                      FieldCase{"FieldAfterTheEmptyOne", "a||c", 3, "|", "c"},
                      FieldCase{"TrailingSeparatorGivesEmptyLastField", "a:b:", 3, ":", ""},
                      FieldCase{"TwoCharacterSeparatorNeverMatches", "a;;b", 1, ";;", "a;;b"},
                      FieldCase{"EmptySeparatorNeverMatches", "a;b", 1, "", "a;b"},
                      FieldCase{"SeparatorIsCaseSensitive", "axbXc", 2, "X", "c"}),
    [](const auto& row) { return caseName(row.param.name); });

// ---- Line-break routines ----

struct LineBreakCase {
    const char* name;
    // Lets one table drive several routines of the same signature.
    std::function<QString(const QString&)> routine;
    QString text;
    QString want;
};

void PrintTo(const LineBreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineBreakTest : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(LineBreakTest, Converts)
{
    EXPECT_EQ(GetParam().routine(GetParam().text), GetParam().want);
}

// NormalizeNewlines takes LF CR as one break, while FlattenText turns the same pair into two
// blanks and only CR LF into one. RemoveBareLineFeeds drops a line feed unless a CR stands
// directly before it, so "a", LF, LF, "b" becomes "ab".
INSTANTIATE_TEST_SUITE_P(
    Table, LineBreakTest,
    ::testing::Values(
        LineBreakCase{"NormalizeEmptyStaysEmpty", UR::NormalizeNewlines, QString(), QString()},
        LineBreakCase{"NormalizeCrAlone", UR::NormalizeNewlines, "a" + CR + "b", "a" + CRLF + "b"},
        LineBreakCase{"NormalizeLfAlone", UR::NormalizeNewlines, "a" + LF + "b", "a" + CRLF + "b"},
        LineBreakCase{"NormalizeLfCrIsOneBreak", UR::NormalizeNewlines, "a" + LF + CR + "b", "a" + CRLF + "b"},
        LineBreakCase{"NormalizeCrLfStays", UR::NormalizeNewlines, "a" + CRLF + "b", "a" + CRLF + "b"},
        LineBreakCase{"NormalizeLfCrLfIsTwoBreaks", UR::NormalizeNewlines, "a" + LF + CRLF + "b",
                      "a" + CRLF + CRLF + "b"},
        LineBreakCase{"NormalizeCrCrLfIsTwoBreaks", UR::NormalizeNewlines, "a" + CR + CRLF + "b",
                      "a" + CRLF + CRLF + "b"},
        LineBreakCase{"NormalizeBreaksAtBothEnds", UR::NormalizeNewlines, LF + "a" + CR, CRLF + "a" + CRLF},
        LineBreakCase{"BareLineFeedsKeepCrLf", UR::RemoveBareLineFeeds, "a" + CRLF + "b", "a" + CRLF + "b"},
        LineBreakCase{"BareLineFeedsDropLeadingLf", UR::RemoveBareLineFeeds, LF + "a", "a"},
        LineBreakCase{"BareLineFeedsDropLfAfterText", UR::RemoveBareLineFeeds, "a" + LF + LF + "b", "ab"},
        LineBreakCase{"FlattenCrLfIsOneBlank", UR::FlattenText, "a" + CRLF + "b", "a b"},
        LineBreakCase{"FlattenLfCrIsTwoBlanks", UR::FlattenText, "a" + LF + CR + "b", "a  b"},
        LineBreakCase{"FlattenDropsStxEtx", UR::FlattenText, QStringLiteral("\x02" "a\x03"), "a"},
        LineBreakCase{"RemoveLastCharOfEmptyIsEmpty", UR::RemoveLastChar, QString(), QString()},
        LineBreakCase{"RemoveSpacesKeepsTabs", UR::RemoveSpaces, QStringLiteral(" a\tb "), QStringLiteral("a\tb")}),
    [](const auto& row) { return caseName(row.param.name); });

TEST(GetLineTest, KeepsTheEndingCrAndDropsLineFeeds)
{
    const QString text = "A" + CRLF + "B" + CRLF + "C";
    // The CR stays on the line, so a caller that compares or shows the line has to remove it
    // first.
    EXPECT_EQ(UR::GetLine(text, 1), "A" + CR);
    EXPECT_EQ(UR::GetLine(text, 2), "B" + CR);
    EXPECT_EQ(UR::GetLine(text, 3), QStringLiteral("C"));
    EXPECT_EQ(UR::GetLine(text, 4), QString());
    EXPECT_EQ(UR::GetLine(text, 0), QString());
    EXPECT_EQ(UR::CountLines(text), 3);
    // The count is the number of breaks plus one, hence 1 for an empty text, not 0.
    EXPECT_EQ(UR::CountLines(QString()), 1);
}

// ---- WordWrap ----

struct WrapCase {
    const char* name;
    QString text;
    // The limit is not strict: "aaaa bbbbb" has 10 characters and still fits on the last line at
    // width 9, while 11 characters are wrapped.
    int width;
    QString want;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrapTest, Wraps)
{
    EXPECT_EQ(UR::WordWrap(GetParam().text, GetParam().width), GetParam().want);
}

// Each result closes with a line end, even for an empty text. Long words are cut into pieces of
// width plus one: at width 4 "cdefghijklmn" gives "cdefg" and "hijkl". The second piece runs
// straight on into "mn op", so the line "hijklmn op" is longer than the width. The last word is
// moved down whole, however long it is.
INSTANTIATE_TEST_SUITE_P(
    Table, WordWrapTest,
    ::testing::Values(
        // The blank that ends a line stays on it.
        WrapCase{"BreaksAtBlanksKeepingTheBlank", "aaa bbb ccc ddd", 9, "aaa bbb " + CRLF + "ccc ddd" + CRLF},
        WrapCase{"FittingTextIsTrimmedWithLineEnd", "  short text  ", 71, "short text" + CRLF},
        WrapCase{"EmptyTextIsOneLineEnd", QString(), 10, CRLF},
        WrapCase{"LastLineMayHoldWidthPlusOne", "aaaa bbbbb", 9, "aaaa bbbbb" + CRLF},
        WrapCase{"LastWordMovesDownWhenTooLong", "aaaa bbbbbb", 9, "aaaa " + CRLF + "bbbbbb" + CRLF},
        // A word longer than the limit is cut after the current line is ended.
        // A cut piece of a long word is not followed by a line end of its own.
        WrapCase{"LongWordAfterWordsIsCutInOrder", "ab cdefghijklmn op", 4,
                 "ab " + CRLF + "cdefg" + CRLF + "hijklmn op" + CRLF},
        WrapCase{"LongWordAtStartBeginsWithEmptyLine", "abcdefgh ij", 3, CRLF + "abcd" + CRLF + "efgh ij" + CRLF},
        WrapCase{"LastWordIsNeverBroken", "ab abcdefghij", 3, "ab " + CRLF + "abcdefghij" + CRLF},
        WrapCase{"OwnLineBreakEndsTheLine", "aa" + CRLF + "bb cc", 9, "aa" + CR + LF + "bb cc" + CRLF},
        WrapCase{"ZeroWidthStillEnds", "ab cd", 0, CRLF + "a" + CRLF + "b " + CRLF + "cd" + CRLF}),
    [](const auto& row) { return caseName(row.param.name); });

// ---- UrlDecode ----

struct DecodeCase {
    const char* name;
    QString text;
    QString want;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class UrlDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(UrlDecodeTest, Decodes)
{
    EXPECT_EQ(UR::UrlDecode(GetParam().text), GetParam().want);
}

// A percent sign with fewer than two characters after it is copied as it stands. With two
// characters that are not both hex digits the whole result is empty, not just that escape, so
// "ok%zzok" loses its good parts too. Byte 80 becomes the euro sign, U+20AC, which a Latin-1
// reading would not give. The limit is 32767 characters; that row uses plus signs so that a
// decoded text differs from its input.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlDecodeTest,
    ::testing::Values(DecodeCase{"PlusAndHexEscape", "a+b%41", "a bA"},
                      DecodeCase{"LowerCaseHex", "%4a%4A", "JJ"},
                      DecodeCase{"EscapedPlusStaysPlus", "1%2B1", "1+1"},
                      DecodeCase{"AtSign", "user%40example.org", "user@example.org"},
                      DecodeCase{"PercentLastStays", "50%", "50%"},
                      DecodeCase{"PercentSecondToLastStays", "a%4", "a%4"},
                      DecodeCase{"NonHexEscapeEmptiesAll", "ok%zzok", ""},
                      DecodeCase{"HalfHexEscapeEmptiesAll", "%4g", ""},
                      DecodeCase{"HighByteIsWindows1252", "%80%E9", QString(QChar(0x20AC)) + QChar(0xE9)},
                      DecodeCase{"EmptyIsEmpty", "", ""},
                      DecodeCase{"OverLongTextIsRefused", QString(32768, QChar(u'a')), ""},
                      DecodeCase{"LongestTextIsDecoded", QString(32767, QChar(u'+')), QString(32767, QChar(u' '))}),
    [](const auto& row) { return caseName(row.param.name); });

// ---- Months ----

struct MonthCase {
    const char* name;
    const char* text;
    int month;
};

void PrintTo(const MonthCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonthFromNameTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthFromNameTest, FindsTheNumber)
{
    EXPECT_EQ(UR::MonthFromName(QString::fromLatin1(GetParam().text)), GetParam().month);
}

// The whole name has to match, in any letter case; neither blanks nor abbreviations are accepted.
// 0 stands for no match, so it must be tested before the result is used as a month.
INSTANTIATE_TEST_SUITE_P(Table, MonthFromNameTest,
                         ::testing::Values(MonthCase{"January", "January", 1},
                                           MonthCase{"LowerCaseMarch", "march", 3},
                                           MonthCase{"UpperCaseDecember", "DECEMBER", 12},
                                           MonthCase{"AbbreviationIsNoMonth", "Mar", 0},
                                           MonthCase{"PaddedNameIsNoMonth", " May", 0},
                                           MonthCase{"EmptyIsNoMonth", "", 0}),
                         [](const auto& row) { return caseName(row.param.name); });

TEST(MonthNameTest, RoundTripsEveryMonthAndRejectsOthers)
{
    const QStringList names = {"January", "February", "March", "April", "May", "June",
                               "July", "August", "September", "October", "November", "December"};
    // Going there and back shows that both routines share the same spelling and numbering; the
    // list starts at index 0, hence m - 1.
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(UR::MonthName(m), names[m - 1]);
        EXPECT_EQ(UR::MonthFromName(UR::MonthName(m)), m);
    }
    EXPECT_EQ(UR::MonthName(0), QString());
    EXPECT_EQ(UR::MonthName(13), QString());
}

// ---- SortTableByColumn ----

namespace {

// Builds a [column][row] table from rows.
UR::ValueTable fromRows(const QList<QVariantList>& rows)
{
    UR::ValueTable table;
    if (rows.isEmpty())
        return table;
    // The first row fixes the number of columns, so no later row may be longer. The rows {3, "c"}
    // and {1, "a"} become the columns {3, 1} and {"c", "a"}.
    table.resize(rows[0].size());
    for (const QVariantList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c)
            table[c].append(row[c]);
    }
    return table;
}

QVariantList column(const UR::ValueTable& table, int c)
{
    return table[c];
}

} // namespace

TEST(SortTableTest, OrdersRowsAndMovesEveryColumn)
{
    // Letter and number belong together (1 and "a", 10 and "j"), so a sort that moved only the key
    // column would show at once.
    UR::ValueTable t = fromRows({{3, "c"}, {1, "a"}, {10, "j"}, {2, "b"}, {7, "g"}});
    UR::SortTableByColumn(t, 0, true);
    EXPECT_EQ(column(t, 0), (QVariantList{1, 2, 3, 7, 10}));
    EXPECT_EQ(column(t, 1), (QVariantList{"a", "b", "c", "g", "j"}));

    // Sorts the already sorted table by its other column, this time downwards.
    UR::SortTableByColumn(t, 1, false);
    EXPECT_EQ(column(t, 1), (QVariantList{"j", "g", "c", "b", "a"}));
    EXPECT_EQ(column(t, 0), (QVariantList{10, 7, 3, 2, 1}));
}

TEST(SortTableTest, NumbersCompareNumericallyAndTextsByCode)
{
    // Compared as texts these would come out as 10, 100, 9.
    UR::ValueTable numbers = fromRows({{10}, {9}, {100}});
    UR::SortTableByColumn(numbers, 0, true);
    EXPECT_EQ(column(numbers, 0), (QVariantList{9, 10, 100}));

    // Texts by character code: digits as text, upper case before lower case.
    UR::ValueTable texts = fromRows({{"b"}, {"10"}, {"B"}, {"9"}, {"a"}});
    UR::SortTableByColumn(texts, 0, true);
    EXPECT_EQ(column(texts, 0), (QVariantList{"10", "9", "B", "a", "b"}));
}

TEST(SortTableTest, EqualKeysAreNotSwappedWithEachOther)
{
    // The second column marks which of the two equal rows is which. Sorting downwards must not
    // turn them round either, so a descending sort is not simply the ascending one reversed.
    UR::ValueTable t = fromRows({{5, "first"}, {5, "second"}});
    UR::SortTableByColumn(t, 0, true);
    EXPECT_EQ(column(t, 1), (QVariantList{"first", "second"}));
    UR::SortTableByColumn(t, 0, false);
    EXPECT_EQ(column(t, 1), (QVariantList{"first", "second"}));
}

TEST(SortTableTest, EmptyTableAndBadColumnAreLeftAlone)
{
    UR::ValueTable empty;
    UR::SortTableByColumn(empty, 0, true);
    EXPECT_TRUE(empty.isEmpty());

    UR::ValueTable t = fromRows({{2}, {1}});
    // The table has one column, so index 3 is out of range; the call must leave the rows as they
    // are instead of reading past the end.
    UR::SortTableByColumn(t, 3, true);
    EXPECT_EQ(column(t, 0), (QVariantList{2, 1}));
}

// ---- Small helpers ----

TEST(FilterKeyAsciiTest, PassesAllowedKeysAndBackspace)
{
    const QString digits = QStringLiteral("0123456789");
    int key = '5';
    EXPECT_EQ(UR::FilterKeyAscii(key, digits), '5');
    // 8 is the ASCII code of backspace, which passes although the allowed text does not contain
    // it.
    key = 8;
    EXPECT_EQ(UR::FilterKeyAscii(key, digits), 8);
    // The key is passed by reference: a refused key is set to 0 in the caller's variable as well
    // as returned as 0.
    key = 'a';
    EXPECT_EQ(UR::FilterKeyAscii(key, digits), 0);
    EXPECT_EQ(key, 0) << "the caller's key is cleared";
}

TEST(AddBackslashTest, AppendsOneSeparator)
{
    // An empty path turns into the root folder, so a caller with an optional path has to check for
    // empty beforehand.
    EXPECT_EQ(UR::AddBackslash(QString()), QStringLiteral("/"));
    EXPECT_EQ(UR::AddBackslash(QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(UR::AddBackslash(QStringLiteral("/data/")), QStringLiteral("/data/"));
    // A backslash at the end counts as a separator too, so no slash is added behind it.
    EXPECT_EQ(UR::AddBackslash(QStringLiteral("C:\\data\\")), QStringLiteral("C:\\data\\"));
}

TEST(ShowStatusTest, StampsAndFlattensTheText)
{
    // Month, day, minute and second have one digit, so the wanted stamp also proves the padding
    // with zeros.
    FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(17, 4, 9)));
    // The whole text as the status bar gets it, stamp included.
    QString shown;
    // Keeps what it is given through a reference, so the text that it points to must be declared
    // before it.
    struct StatusBar : ShellView {
        QString& text;
        explicit StatusBar(QString& into) : text(into) {}
        void setStatusBarText(const QString& t) override { text = t; }
    } bar {shown};
    // ShowStatus gets no view as an argument and reaches this one through the seam. Declared after
    // bar, the installation is undone before bar is destroyed.
    Seam<ShellView>::Installation installed {bar};
    // The line break has to arrive as a single blank, since a status bar shows one line.
    UR::ShowStatus(QStringLiteral("Connected\r\nAOR-E"));
    EXPECT_EQ(shown, QStringLiteral("2026-03-05 17:04:09: Connected AOR-E"));
}
