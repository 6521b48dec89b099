// Index lines to grid rows, the column-width settings, the delivery
// confirmation command and the info log's rows and sort marks.
#include "views/InfoLogRows.h"
#include "views/MailboxRows.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

using MailboxRows::Grid;
using MailboxRows::Row;

// Feeds index lines, width settings, message references and log lines to MailboxRows and
// InfoLogRows and compares what comes back with values written out in the cases. The two sorting
// tests work out their expected order by a plainer route instead: one decodes the whole index and
// sorts finished rows, the other runs a stable sort that compares the texts themselves. No file is
// touched and no state passes from one test to the next. The cells helper splits a case's expected
// row at each bar and keeps empty pieces, so "a||b" means three cells with an empty one in the
// middle.
QStringList cells(const char* joined)
{
    return QString::fromUtf8(joined).split(QLatin1Char('|'));
}

// Shared by the inbox and the sent-items tests. The bar separates the expected cells, so no cell
// text in a case may contain one.
struct RowCase {
    const char* name;
    const char* line;
    const char* cells; // joined by '|'
    bool bold;
    bool red;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

class InboxLine : public ::testing::TestWithParam<RowCase> {};

// An inbox line is split at colons, which also cuts the time in two: "26-12-14 09" and "05" are
// put together again as one cell. The file name, last in the line, becomes the first cell, and
// blanks around fields such as " 102 " are dropped.
TEST_P(InboxLine, GivesItsRow)
{
    const RowCase& c = GetParam();
    const Row r = MailboxRows::inboxRow(QString::fromUtf8(c.line));
    EXPECT_EQ(r.cells, cells(c.cells));
    EXPECT_EQ(r.bold, c.bold);
    EXPECT_EQ(r.red, c.red);
}

// Bold follows the read mark without regard to case: no and NO are bold, yes and an empty mark are
// not. Red needs the priority field to be exactly 2 or 3, so " 2" is shown as Urgent but stays
// black. An empty priority is Unknown, not the Routine of 0. A line cut short still gives a row,
// whose date cell is the bare colon that joins the two missing halves of the time.
INSTANTIATE_TEST_SUITE_P(
    Rows, InboxLine,
    ::testing::Values(
        RowCase {"RoutineUnread", "IN.001: 102 :0:0:26-12-14 09:05:120  :1234567:ROUTE01:No:26121401.in",
                 "26121401.in|IN.001|102|Routine|7 Bit IA5|26-12-14 09:05|120|1234567|ROUTE01", true, false},
        RowCase {"UrgentIsRed", "IN.002:102:2:6:26-12-14 09:06:5:77:R:Yes:26121402.in",
                 "26121402.in|IN.002|102|Urgent|5 Bit TELEX|26-12-14 09:06|5|77|R", false, true},
        RowCase {"DistressIsRed", "IN.003:102:3:7:26-12-14 09:07:5:77:R:yes:26121403.in",
                 "26121403.in|IN.003|102|Distress|8 Bit Data|26-12-14 09:07|5|77|R", false, true},
        RowCase {"BlankBeforeTwoIsUrgentButBlack", "IN.004:102: 2:0:26-12-14 09:08:5:77:R:NO:26121404.in",
                 "26121404.in|IN.004|102|Urgent|7 Bit IA5|26-12-14 09:08|5|77|R", true, false},
        RowCase {"UnreadInSmallLetters", "IN.005:102:1:0:26-12-14 09:09:5:77:R:no:26121405.in",
                 "26121405.in|IN.005|102|Safety|7 Bit IA5|26-12-14 09:09|5|77|R", true, false},
        RowCase {"UnknownCodes", "IN.006:102:5:9:26-12-14 09:10:5:77:R::26121406.in",
                 "26121406.in|IN.006|102|Unknown|Unknown|26-12-14 09:10|5|77|R", false, false},
        RowCase {"FieldsThatAreNoNumbers", "IN.007:102:x2:abc:26-12-14 09:11:5:77:R:No:26121407.in",
                 "26121407.in|IN.007|102|Unknown|Unknown|26-12-14 09:11|5|77|R", true, false},
        RowCase {"EmptyPriority", "IN.008:102::0:26-12-14 09:12:5:77:R:No:26121408.in",
                 "26121408.in|IN.008|102|Unknown|7 Bit IA5|26-12-14 09:12|5|77|R", true, false},
        RowCase {"CodesBeyondSixteenBits", "IN.010:102:65539:65536:26-12-14 09:13:5:77:R:No:26121410.in",
                 "26121410.in|IN.010|102|Unknown|Unknown|26-12-14 09:13|5|77|R", true, false},
        RowCase {"MissingFieldsAtTheEnd", "IN.009:102:0", "|IN.009|102|Routine|Unknown|:|||", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

class SentItemLine : public ::testing::TestWithParam<RowCase> {};

// A sent-items line is split at semicolons, so the time arrives whole. It is shown twice, once
// behind the date and once in a cell of its own.
TEST_P(SentItemLine, GivesItsRow)
{
    const RowCase& c = GetParam();
    const Row r = MailboxRows::sentItemRow(QString::fromUtf8(c.line));
    EXPECT_EQ(r.cells, cells(c.cells));
    // Sent items are expected plain whatever the line holds; the bold value of the case is not
    // looked at.
    EXPECT_FALSE(r.bold);
    EXPECT_EQ(r.red, c.red);
}

// Counted from zero, fields 17 and 18 are joined by a comma into the second cell. When 17 is empty
// the other stands alone, with no comma in front. Colons are taken out of texts such as the file
// name and the address, 2612:1404.out becoming 26121404.out, but the time keeps its own. With only
// a file name in the line, the date cell is the single blank between date and time.
INSTANTIATE_TEST_SUITE_P(
    Rows, SentItemLine,
    ::testing::Values(
        RowCase {"ToAndCcJoined",
                 "26121401.out;office@x.org;112;E-Mail 7 Bit;26-12-14;09:05;  123;4567;Delivered;0;a;b;c;d;e;f;g;"
                 "Office:;Agent;;x",
                 "26121401.out|Office,Agent|office@x.org|112|E-Mail 7 Bit|26-12-14 09:05|09:05|123|4567|Delivered",
                 false, false},
        RowCase {"CcWithoutTo", "26121402.out;a@x.org; 102 ;Telex;26-12-14;09:06;5;<None>;Initiated;0;;;;;;;;;Agent;",
                 "26121402.out|Agent|a@x.org|102|Telex|26-12-14 09:06|09:06|5|<None>|Initiated", false, false},
        RowCase {"DistressAlertIsRed", "26121403.out;00000;102;Telex;26-12-14;09:07;14;-;Sending;0;;;;;;;;SEARCH & RESCUE",
                 "26121403.out|SEARCH & RESCUE|00000|102|Telex|26-12-14 09:07|09:07|14|-|Sending", false, true},
        RowCase {"ColonsRemoved", "2612:1404.out;a:b;102;Telex;26-12-14;09:08;5;R;Failed",
                 "26121404.out||ab|102|Telex|26-12-14 09:08|09:08|5|R|Failed", false, false},
        RowCase {"MissingFields", "26121405.out", "26121405.out||||| ||||", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

struct EgcCase {
    const char* name;
    const char* line;
    const char* cells; // "" when the line gives no row
    bool bold;
    bool red;
};

void PrintTo(const EgcCase& c, std::ostream* os)
{
    *os << c.name;
}

class EgcLine : public ::testing::TestWithParam<EgcCase> {};

// An EGC line needs twelve fields between colons, the time counting as two; with fewer there is no
// row at all, where a short inbox line still gives one.
TEST_P(EgcLine, GivesItsRowOrNone)
{
    const EgcCase& c = GetParam();
    const std::optional<Row> r = MailboxRows::egcRow(QString::fromUtf8(c.line));
    // Has to be asked before cells is called: splitting an empty string gives a list of one empty
    // cell, not an empty list.
    if (*c.cells == '\0') {
        EXPECT_FALSE(r.has_value());
        return;
    }
    // Stops the test here, as reading through an empty optional is undefined.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->cells, cells(c.cells));
    EXPECT_EQ(r->bold, c.bold);
    EXPECT_EQ(r->red, c.red);
}

// The service text abc gives General Call and not Unknown, and 3x gives Distress, while the inbox
// shows a field like x2 as Unknown. Red still wants the exact field, so 3x stays black. An Unknown
// date with an empty minute is shown without a trailing colon, and a blank before the file name is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Rows, EgcLine,
    ::testing::Values(
        EgcCase {"Stored", "EGC.012:112:31:1:0:24-01-31 14:05:1520:345:+M:No:24013102.egc",
                 "24013102.egc|EGC.012|112|MET/NAV Warning/Forecast|Safety|7 Bit IA5|24-01-31 14:05|1520|345|+M", true,
                 false},
        EgcCase {"UnknownDate", "EGC.013:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:Yes:24013103.egc",
                 "24013103.egc|EGC.013|Unk|Unknown|Unknown|Unknown|Unknown|-1|-1|Unknown", false, false},
        EgcCase {"UrgentIsRed", "EGC.014:112:34:2:6:24-01-31 14:06:5:1:M:no:24013104.egc",
                 "24013104.egc|EGC.014|112|SAR Coordination|Urgent|5 Bit TELEX|24-01-31 14:06|5|1|M", true, true},
        EgcCase {"BlankBeforeTwoIsNotRed", "EGC.015:112:44: 2:7:24-01-31 14:07:5:1:M:YES:24013105.egc",
                 "24013105.egc|EGC.015|112|SAR Coordination|Urgent|8 Bit Data|24-01-31 14:07|5|1|M", false, false},
        EgcCase {"ChartCorrections", "EGC.016:112:72:0:0:24-01-31 14:08:5:1:M:No: 24013106.egc",
                 "24013106.egc|EGC.016|112|Chart Correction|Routine|7 Bit IA5|24-01-31 14:08|5|1|M", true, false},
        EgcCase {"NumbersReadLeniently", "EGC.017:112:abc:3x:73:24-01-31 14:09:5:1:M:No:24013107.egc",
                 "24013107.egc|EGC.017|112|General Call|Distress|Unknown|24-01-31 14:09|5|1|M", true, false},
        EgcCase {"ServiceFiveAndNumbersBeyondRange", "EGC.018:112:5:99999999999:0:24-01-31 14:10:5:1:M:No:x.egc",
                 "x.egc|EGC.018|112|Unknown|Unknown|7 Bit IA5|24-01-31 14:10|5|1|M", true, false},
        // 65539 and 65536 would read as 3 and 0 if cut to 16 bits.
        EgcCase {"NumbersBeyondSixteenBits", "EGC.020:112:65536:65539:65542:24-01-31 14:11:5:1:M:No:y.egc",
                 "y.egc|EGC.020|112|Unknown|Unknown|Unknown|24-01-31 14:11|5|1|M", true, false},
        EgcCase {"ElevenFieldsGiveNoRow", "EGC.019:112:31:1:0:24-01-31 14:05:1520:345:+M:No", "", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// A line without a row is left out and leaves no blank row in its place, so a row's position is
// not the line's number in the index: b.egc is the third line but row 1.
TEST(MailboxRows, ShortEgcLinesAndEmptyLinesGiveNoRows)
{
    const QString index = QStringLiteral("EGC.001:112:31:1:0:24-01-31 14:05:1:2:+M:No:a.egc\r\n"
                                         "\r\n"
                                         "EGC.002:112:31:1:0:24-01-31 14:06:1:2:+M:No:b.egc\r\n"
                                         "EGC.003:112:31\r\n"
                                         "EGC.004\r\n");
    const QList<Row> rows = MailboxRows::rowsOf(Grid::Egc, index);
    // Must hold before rows[1] is read.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].cells[0], QStringLiteral("b.egc"));
}

// A and a are equal as keys, so they have to keep the order they were added in. Sorting upwards
// and then reversing the list would turn them round and give a1 before A1.
TEST(MailboxRows, DescendingSortIgnoresCaseAndKeepsEqualRowsInOrder)
{
    QList<Row> rows;
    // The second cell repeats the name with a 1 behind it and takes no part in the sort; it shows
    // afterwards which row went where.
    for (const char* name : {"b", "A", "c", "a"})
        rows.append(Row {{QString::fromLatin1(name), QString::fromLatin1(name) + QStringLiteral("1")}});
    MailboxRows::sortDescending(rows, 0);
    QStringList order;
    for (const Row& r : rows)
        order << r.cells[1];
    // The inner parentheses keep the commas between the braces from being taken as further
    // arguments of the macro.
    EXPECT_EQ(order, (QStringList {"c1", "b1", "A1", "a1"}));
}

// The grids keep an index's bytes and make a row only when it is shown; the
// rows, their order and the file-name matches must be those of decoding the
// whole text, making every row and sorting the rows, column after column.
struct LinesCase {
    const char* name;
    Grid grid;
    // The order matters: each sort starts from what the one before left, so after {0, 5} rows with
    // equal dates stand in the order of their file names.
    QList<int> columns; // sorted by each in turn
    QByteArray index;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class IndexLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(IndexLines, GiveTheRowsAndOrderOfTheDecodedText)
{
    const LinesCase& c = GetParam();
    // The plain way, used as the measure: decode everything, make every row, then sort rows.
    QList<Row> expected = MailboxRows::rowsOf(c.grid, platform::fromWindows1252(c.index));
    // A span is an offset and a length into c.index and holds no text, so the bytes must stay
    // alive and unchanged for as long as the spans are used.
    QList<MailboxRows::LineSpan> lines = MailboxRows::lineSpans(c.grid, c.index);
    for (int column : c.columns) {
        MailboxRows::sortDescending(expected, column);
        // Moves only the spans, with keys read from the bytes. It runs after every sort of the
        // expected rows, so both sides pass through the same intermediate orders and ties fall
        // alike.
        MailboxRows::sortDescending(c.grid, c.index, lines, column);
    }
    QList<Row> rows;
    for (const MailboxRows::LineSpan& l : lines)
        rows.append(MailboxRows::rowOfLine(c.grid, QByteArrayView(c.index.constData() + l.offset, l.length)));
    // The loops below use one index for both lists, so a difference in length has to end the test.
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].cells, expected[i].cells) << "row " << i;
    // Every row's file name found as the rows' own texts compare it.
    for (const Row& named : expected) {
        const QString name = named.cells.value(0);
        // Every name is asked of every line, so wrong matches show up as well as missed ones.
        // Capitals can change more than the case: in SentItemsRefilled the sharp s of one name
        // becomes SS, which is the name of another row and must find that row instead.
        for (const QString& asked : {name, name.toUpper(), name.toLower()}) {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QByteArrayView line(c.index.constData() + lines[i].offset, lines[i].length);
                // fileNameIs takes the sought name already case-folded, so that a caller can fold
                // it once for many lines. The comparison beside it works on the text of the
                // finished row, which has lost blanks or colons that the bytes still hold.
                EXPECT_EQ(MailboxRows::fileNameIs(c.grid, line, asked.toCaseFolded()),
                          rows[i].cells.value(0).compare(asked, Qt::CaseInsensitive) == 0)
                    << "row " << i << " asked " << asked.toStdString();
            }
        }
    }
}

// Puts CR LF behind each line, so "" gives an empty line and "\r" a line holding a lone carriage
// return. A literal turned into a QByteArray ends at its first NUL, which is why the line with a
// NUL inside is passed with its length. A line meant to lack its end has to be added after the
// call.
QByteArray joined(std::initializer_list<QByteArray> lines)
{
    QByteArray b;
    for (const QByteArray& l : lines)
        b += l + "\r\n";
    return b;
}

// Texts that tell a byte order from the order of folded text: accented
// capitals and small letters (0xC9, 0xE9), the euro sign (0x80, U+20AC),
// the ligatures (0x8C, 0x9C), sharp s (0xDF), a NUL byte; keys equal for
// the first sixteen characters and different after; short and odd lines.
INSTANTIATE_TEST_SUITE_P(
    Indexes, IndexLines,
    ::testing::Values(
        LinesCase {"InboxByDateAndTime", Grid::Inbox, {5},
                   joined({"IN.1:102:0:0:26-12-14 09:05:1:1:R:No:a.in", "IN.2:102:0:0:26-12-14 0A:05:1:1:R:No:b.in",
                           "IN.3:102:0:0:26-12-14 0a:05:1:1:R:No:c.in", "IN.4:102:0:0:26-12-14 \xC9:05:1:1:R:No:d.in",
                           "IN.5:102:0:0:26-12-14 \xE9:05:1:1:R:No:e.in", "IN.6:102:0:0:26-12-14 \x80:05:1:1:R:No:f.in",
                           "IN.7:102:0:0:26-12-14 \x8C:1:1:1:R:No:g.in", "IN.8:102:0:0:26-12-14 \x9C:1:1:1:R:No:h.in",
                           "IN.9:102:0:0:26-12-14 \xDF:1:1:1:R:No:i.in", "IN.10:102:0:0:26-12-14 ss:1:1:1:R:No:j.in",
                           "IN.11", "IN.12:1:2:3:26-12-14", "IN.13:1:2:3:26-12-14 09:05:1:1:R:No:k.in",
                           "IN.14:1:2:3:26-12-14 09:05:1:1:R:No:K.IN",
                           "IN.15:1:2:3:26-12-14 09 and a long tail x:05:1:1:R:No:l.in",
                           "IN.16:1:2:3:26-12-14 09 and a long tail y:05:1:1:R:No:m.in",
                           "IN.17:1:2:3:26-12-14 09 and a long tail:05:1:1:R:No:n.in",
                           QByteArray("IN.18:1:2:3:26-12-14 09\0:1:1:1:R:No:o.in", 39),
                           "IN.19:1:2:3:26-12-14 09:1:1:1:R:No:p.in", "", "\r",
                           "IN.20:1:2:3:26-12-14 09:05\r:1:1:R:No:q.in"})
                       + "IN.21:1:2:3:26-12-15 00:00:1:1:R:No:last-line-without-its-end.in"},
        LinesCase {"SentItemsShownAnew", Grid::SentItems, {0, 5},
                   joined({"26121401.out;a;102;T;26-12-14;09:05;1;R;Sent", "26121402.out;a;102;T;26-12-14;09:05;1;R;Sent",
                           "2612:1402.out;a;102;T;26-12-14;09:05;1;R;Sent", "26121403.OUT;a;102;T;26-12-14;09:06;1;R;Sent",
                           "26121403.out;a;102;T;26-12-14;09:06;1;R;Sent", "\xC9t\xE9.out;a;102;T;26-12-13;23:59;1;R;Sent",
                           "\xE9T\xC9.out;a;102;T;26-12-13;23:59;1;R;Sent", "x.out;a;102;T", "y.out", ";;;;;;",
                           "26121404.out;a;102;T;26-12-14 and a long tail x;09:05;1;R;Sent",
                           "26121405.out;a;102;T;26-12-14 and a long tail X;09:05;1;R;Sent"})},
        LinesCase {"SentItemsRefilled", Grid::SentItems, {0},
                   joined({"b.out;a;102;T;26-12-14;09:05", "A.out;a;102;T;26-12-14;09:05", "c.out;a;102;T;26-12-14;09:05",
                           "a.out;a;102;T;26-12-14;09:05", "\x80.out;a", "\xDF.out;a", "ss.out;a"})},
        // Written oldest first: the newest-first order is the lines reversed
        // run by run of equal texts, each run in its own order.
        LinesCase {"SentItemsOldestFirst", Grid::SentItems, {0, 5},
                   joined({"26121401.out;a;102;T;26-12-14;09:05", "26121402.OUT;b;102;T;26-12-14;09:05",
                           "26121402.out;c;102;T;26-12-14;09:06", "26121402.Out;d;102;T;26-12-14;09:06",
                           "26121403.out;e;102;T;26-12-14;09:06", "26121404.out;f;102;T;26-12-14;09:07",
                           "26121404.out;g;102;T;26-12-14;09:07"})},
        // Already newest first, with equal texts: left as it is.
        LinesCase {"EgcNewestFirst", Grid::Egc, {0},
                   joined({"EGC.1:112:31:1:0:24-01-31 14:05:1:2:+M:No:24013103.egc",
                           "EGC.2:112:31:1:0:24-01-31 14:05:1:2:+M:No:24013102.EGC",
                           "EGC.3:112:31:1:0:24-01-31 14:05:1:2:+M:No:24013102.egc",
                           "EGC.4:112:31:1:0:24-01-31 14:05:1:2:+M:No:24013101.egc"})},
        LinesCase {"EgcByFileName", Grid::Egc, {0},
                   joined({"EGC.1:112:31:1:0:24-01-31 14:05:1:2:+M:No:24013101.egc",
                           "EGC.2:112:31:1:0:24-01-31 14:05:1:2:+M:No:2401 3102.egc",
                           "EGC.3:112:31:1:0:24-01-31 14:05:1:2:+M:No:24013102.EGC",
                           "EGC.4:112:31:1:0:Unknown::1:2:+M:No:24013102.egc", "EGC.5:112:31",
                           "EGC.6:112:31:1:0:24-01-31 14:05:1:2:+M:No:\xC9" "24013101.egc",
                           "EGC.7:112:31:1:0:24-01-31 14:05:1:2:+M:No:\xE9" "24013101.egc",
                           "EGC.8:112:31:1:0:24-01-31 14:05:1:2:+M:No:24013101.egc:and more"})}),
    [](const auto& row) { return std::string(row.param.name); });

struct WidthCase {
    const char* name;
    const char* value;
    // The result has this many widths whatever the setting holds: surplus pieces are ignored and
    // missing ones become 0.
    int columns;
    QList<int> widths;
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class WidthSetting : public ::testing::TestWithParam<WidthCase> {};

// The setting is cut at colons and each piece is read by itself, so a bad piece costs only its own
// column.
TEST_P(WidthSetting, IsReadPieceByPiece)
{
    const WidthCase& c = GetParam();
    EXPECT_EQ(MailboxRows::parseWidths(QString::fromLatin1(c.value), c.columns), c.widths);
}

// A piece counts as far as it starts with a number: 7cm gives 7, but x12 gives 0. In " 10: 20:-1:"
// the last colon leaves an empty fourth piece, which three columns never reach. Fractions go to
// the nearest whole number, 10.6 to 11 and 10.4 to 10.
INSTANTIATE_TEST_SUITE_P(
    Widths, WidthSetting,
    ::testing::Values(
        WidthCase {"InboxDefault", " 1155: 1350: 405: 795: 1155: 1305: 705: 705: 1005", 9,
                   {1155, 1350, 405, 795, 1155, 1305, 705, 705, 1005}},
        WidthCase {"AsWrittenWithTrailingColon", " 10: 20:-1:", 3, {10, 20, -1}},
        WidthCase {"FewerPiecesGiveZero", " 10: 20", 4, {10, 20, 0, 0}},
        WidthCase {"NoNumberGivesZero", "abc: x12: 7cm", 3, {0, 0, 7}},
        WidthCase {"FractionsRounded", " 10.6: 10.4", 2, {11, 10}},
        WidthCase {"Empty", "", 2, {0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

// Every width is followed by a colon, the last one too, so what is written ends in an empty piece
// that reading has to put up with.
TEST(MailboxRows, WidthsAreWrittenWithABlankUnlessNegative)
{
    EXPECT_EQ(MailboxRows::formatWidths({1155, -1, 0}), QStringLiteral(" 1155:-1: 0:"));
    const QList<int> widths {1380, 2325, 1350, 630, 1560, 795, 600, 705, 1005, 1005};
    // Written and read again, the widths must come back the same, or columns would change each
    // time the setting is saved.
    EXPECT_EQ(MailboxRows::parseWidths(MailboxRows::formatWidths(widths), 10), widths);
    // The default setting is text in the same form and has to give a number for each of the ten
    // sent-items columns.
    EXPECT_EQ(MailboxRows::parseWidths(MailboxRows::defaultWidths(Grid::SentItems), 10), widths);
}

struct ConfirmationCase {
    const char* name;
    const char* reference;
    const char* les;
    // A refusal is written as an empty text, since no accepted command is empty.
    const char* command; // "" when refused
};

void PrintTo(const ConfirmationCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfirmationRequest : public ::testing::TestWithParam<ConfirmationCase> {};

// An accepted pair gives the reference first and the LES second: "4567" and "102" become "co 4567
// 102".
TEST_P(ConfirmationRequest, OnlyForALesReferenceThatFitsACommandLine)
{
    const ConfirmationCase& c = GetParam();
    const std::optional<QString> command =
        MailboxRows::confirmationCommand(QString::fromUtf8(c.reference), QString::fromUtf8(c.les));
    // A refusal comes back as an empty optional; value_or turns it into a null QString, which
    // compares equal to the empty text of the case.
    EXPECT_EQ(command.value_or(QString()), QString::fromUtf8(c.command));
}

// The reference column also holds texts that are not references, such as <None>, OUT.123 in either
// case, or a lone dash, and none of them may reach a command. A blank would split the reference
// into two arguments, a leading dash could be read as an option, and a carriage return would end
// the line and make a second command of the rest. The LES must be digits only and not empty.
INSTANTIATE_TEST_SUITE_P(
    References, ConfirmationRequest,
    ::testing::Values(ConfirmationCase {"LesReference", "4567", "102", "co 4567 102"},
                      ConfirmationCase {"NotSentYet", "<None>", "102", ""},
                      ConfirmationCase {"OnlyHandedOver", "OUT.123", "102", ""},
                      ConfirmationCase {"HandedOverSmallLetters", "out.123", "102", ""},
                      ConfirmationCase {"TransmissionRefused", "TX-Error", "102", ""},
                      ConfirmationCase {"EgcOnly", "EGC only", "102", ""},
                      ConfirmationCase {"DistressAlert", "-", "102", ""},
                      ConfirmationCase {"NoReference", "", "102", ""},
                      ConfirmationCase {"ReferenceWithBlank", "45 67", "102", ""},
                      ConfirmationCase {"ReferenceLikeAnOption", "-x", "102", ""},
                      ConfirmationCase {"ReferenceWithLineEnd", "4567\rdel *", "102", ""},
                      ConfirmationCase {"LesNotDigits", "4567", "10a", ""},
                      ConfirmationCase {"NoLes", "4567", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Both kinds of slash are refused on every platform, and so are two dots in a row anywhere, which
// rules out a..in although it names no other folder.
TEST(MailboxRows, PlainFileNames)
{
    EXPECT_TRUE(MailboxRows::isPlainFileName(QStringLiteral("26121401.in")));
    // The name is added to the message because the loop would otherwise not tell which one failed.
    for (const char* name : {"", "../26121401.in", "sub/a.in", "sub\\a.in", "..", "a..in"})
        EXPECT_FALSE(MailboxRows::isPlainFileName(QString::fromLatin1(name))) << name;
}

// The cell that decides differs by grid: counted from zero it is 3 for the inbox, 4 for EGC and 1
// for sent items. It is compared whole and with its case, so distress in small letters does not
// count, nor does a recipient cell with a second name joined on.
TEST(MailboxRows, SelectedTextRedByTheKeyCellExactly)
{
    EXPECT_TRUE(MailboxRows::selectedTextRed(Grid::Inbox, cells("a|b|c|Distress")));
    EXPECT_TRUE(MailboxRows::selectedTextRed(Grid::Inbox, cells("a|b|c|Urgent")));
    EXPECT_FALSE(MailboxRows::selectedTextRed(Grid::Inbox, cells("a|b|c|distress")));
    EXPECT_TRUE(MailboxRows::selectedTextRed(Grid::Egc, cells("a|b|c|d|Urgent")));
    // Urgent stands in cell 3, which decides in the inbox but not here; EGC looks at cell 4.
    EXPECT_FALSE(MailboxRows::selectedTextRed(Grid::Egc, cells("a|b|c|Urgent|Routine")));
    EXPECT_TRUE(MailboxRows::selectedTextRed(Grid::SentItems, cells("a|SEARCH & RESCUE")));
    EXPECT_FALSE(MailboxRows::selectedTextRed(Grid::SentItems, cells("a|SEARCH & RESCUE,Agent")));
    // With no cells, as when no row is selected, the answer is no and nothing is read past the
    // end.
    EXPECT_FALSE(MailboxRows::selectedTextRed(Grid::Inbox, {}));
}

// ---- Info log ------------------------------------------------------------

struct HighlightCase {
    // Each case gives number and text together, since either of them alone can highlight the row.
    const char* name;
    qint64 number;
    const char* text;
    bool highlighted;
};

void PrintTo(const HighlightCase& c, std::ostream* os)
{
    *os << c.name;
}

class InfoLogHighlight : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(InfoLogHighlight, ByNumberOrText)
{
    const HighlightCase& c = GetParam();
    EXPECT_EQ(InfoLogRows::highlighted(c.number, QString::fromLatin1(c.text)), c.highlighted);
}

// 21 and 553 highlight whatever the text, even an empty one. For other numbers the text must
// contain search&rescue without blanks, in any case; the spaced form that turns a sent item red
// does nothing here, and neither does the word Distress.
INSTANTIATE_TEST_SUITE_P(Rules, InfoLogHighlight,
                         ::testing::Values(HighlightCase {"Info21", 21, "Distress alert", true},
                                           HighlightCase {"Info553", 553, "", true},
                                           HighlightCase {"Info23", 23, "Distress", false},
                                           HighlightCase {"TextInSmallLetters", 1, "call search&rescue now", true},
                                           HighlightCase {"TextWithBlanks", 1, "SEARCH & RESCUE", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The fill takes the kind as a number and the live entry takes it as text, and for kind 4 they
// differ in one capital letter. Both spellings have to stay as they are; the type column sorts
// without case, so the two still fall together.
TEST(InfoLogRows, KindTextsDifferForTheProgramsOwnEntries)
{
    EXPECT_EQ(InfoLogRows::kindTextOnFill(1), QStringLiteral("Info"));
    EXPECT_EQ(InfoLogRows::kindTextOnFill(2), QStringLiteral("Error"));
    EXPECT_EQ(InfoLogRows::kindTextOnFill(4), QStringLiteral("Kestrova info"));
    EXPECT_EQ(InfoLogRows::kindTextOnFill(3), QStringLiteral("Unknown"));
    EXPECT_EQ(InfoLogRows::kindTextOnFill(0), QStringLiteral("Unknown"));
    EXPECT_EQ(InfoLogRows::kindTextLive(QStringLiteral("1")), QStringLiteral("Info"));
    EXPECT_EQ(InfoLogRows::kindTextLive(QStringLiteral("2")), QStringLiteral("Error"));
    EXPECT_EQ(InfoLogRows::kindTextLive(QStringLiteral("4")), QStringLiteral("Kestrova Info"));
    EXPECT_EQ(InfoLogRows::kindTextLive(QStringLiteral("0")), QStringLiteral("Unknown"));
}

TEST(InfoLogRows, LiveLineHasFourFieldsAndItsTextOnOneLine)
{
    // The line break inside the text becomes one blank, because a log entry must stay on one line.
    // The single-digit time is padded to 09:05:07, and -21 is not highlighted although 21 would
    // be.
    const QString line = InfoLogRows::lineOf(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)), 1, -21,
                                             QStringLiteral("first\r\nsecond"));
    const std::optional<InfoLogRows::Row> row = InfoLogRows::fromLine(line);
    // Ends the test before an empty optional is read.
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(*row, (InfoLogRows::Row {QStringLiteral("2026-12-14 09:05:07"), QStringLiteral("Info"),
                                       QStringLiteral("-21"), QStringLiteral("first second"), false}));
    // Three fields are refused. The literal is written in pieces because a hex escape takes every
    // hex digit that follows it: "\x021" would be a single character, not a separator and a 1.
    EXPECT_FALSE(InfoLogRows::fromLine(QStringLiteral("a\x02" "1\x02" "2")).has_value());
    // A separator at the end opens a fifth field, and though it is empty the line is refused.
    EXPECT_FALSE(InfoLogRows::fromLine(line + QChar(2)).has_value());
}

// click returns true when the sort is to be ascending and turns round that column's next
// direction. The click on the number column in between does not disturb the type column, which
// goes true, false, true.
TEST(InfoLogRows, EachColumnAlternatesOnItsOwnStartingAscending)
{
    InfoLogRows::SortMarks marks;
    EXPECT_TRUE(marks.click(InfoLogRows::TypeColumn));
    EXPECT_TRUE(marks.click(InfoLogRows::NumberColumn));
    EXPECT_FALSE(marks.click(InfoLogRows::TypeColumn));
    EXPECT_TRUE(marks.click(InfoLogRows::TypeColumn));
    // Makes the next click on this column descending, as if it had been sorted ascending already;
    // after that the column alternates as usual.
    marks.setDescendingNext(InfoLogRows::DateColumn);
    EXPECT_FALSE(marks.click(InfoLogRows::DateColumn));
    EXPECT_TRUE(marks.click(InfoLogRows::DateColumn));
}

// The order is read by joining the numbers: 9, 10, 100 give "910100". Sorted as text they would
// stand as 10, 100, 9 and give "101009".
TEST(InfoLogRows, NumbersSortAsNumbersAndTextWithoutCase)
{
    QList<InfoLogRows::Row> rows;
    for (const char* n : {"100", "9", "10"})
        rows.append({QString(), QString(), QString::fromLatin1(n), QString::fromLatin1(n) == QLatin1String("9") ? QStringLiteral("b") : QStringLiteral("B")});
    InfoLogRows::sortRows(rows, InfoLogRows::NumberColumn, true);
    EXPECT_EQ(rows[0].number + rows[1].number + rows[2].number, QStringLiteral("910100"));
    InfoLogRows::sortRows(rows, InfoLogRows::NumberColumn, false);
    EXPECT_EQ(rows[0].number + rows[1].number + rows[2].number, QStringLiteral("100109"));
}

// The info log sorts by keys taken once per row; the order must be the one
// of comparing the row texts without case each time, equal ones in order.
TEST(InfoLogRows, KeyedSortGivesTheOrderOfComparingTextsWithoutCase)
{
    // Chosen to catch keys that are too short or folded wrongly: stamps that agree in their first
    // sixteen characters, pairs that differ only in case inside and outside Latin-1, sharp s
    // beside ss, a NUL alone and behind a letter, and the empty text.
    const QStringList texts {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral(""),
                             QStringLiteral("\u00c9t\u00e9"), QStringLiteral("\u00e9T\u00c9"), QStringLiteral("\u20ac"),
                             QStringLiteral("\u0152uvre"), QStringLiteral("\u0153UVRE"), QStringLiteral("\u00df"),
                             QStringLiteral("ss"), QStringLiteral("SS"), QStringLiteral("2026-12-14 09:01:00"),
                             QStringLiteral("2026-12-14 09:01:59"), QStringLiteral("2026-12-14 09:01"),
                             QStringLiteral("2026-12-14 09:01:59 and more"), QString(QChar(0)),
                             QStringLiteral("a") + QChar(0), QStringLiteral("\u0100\u0101 z"), QStringLiteral("\u0101\u0100 a"),
                             QStringLiteral("\u0101\u0100 b"), QStringLiteral("\u00ff\u0100"), QStringLiteral("\u00ff")};
    for (int column : {int(InfoLogRows::DateColumn), int(InfoLogRows::TypeColumn), int(InfoLogRows::TextColumn)}) {
        for (bool ascending : {true, false}) {
            QList<InfoLogRows::Row> rows;
            for (qsizetype i = 0; i < texts.size(); ++i) {
                // Each column gets the same texts shifted by another amount, so a sort by the
                // wrong column gives another order. The number is the row's starting place and
                // tells rows with equal texts apart when the lists are compared.
                InfoLogRows::Row r {texts[i], texts[(i + 5) % texts.size()], QString::number(i), texts[(i + 11) % texts.size()]};
                rows.append(r);
            }
            QList<InfoLogRows::Row> expected = rows;
            // The return type is spelt out so that the lambda hands back a reference; without it
            // each comparison would copy two strings.
            auto text = [column](const InfoLogRows::Row& r) -> const QString& {
                return column == InfoLogRows::DateColumn ? r.date : column == InfoLogRows::TypeColumn ? r.type : r.text;
            };
            // Equal texts give false in both directions, so the stable sort leaves them in their
            // first order whether ascending or descending. Allowing equality in the descending
            // test would also break the strict ordering that std::stable_sort requires.
            std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
                const int c = text(a).compare(text(b), Qt::CaseInsensitive);
                return ascending ? c < 0 : c > 0;
            });
            InfoLogRows::sortRows(rows, column, ascending);
            EXPECT_EQ(rows, expected) << "column " << column << (ascending ? " ascending" : " descending");
        }
    }
}

// The expected text comes from Qt itself, so stamp has to agree with the library's format for
// every date here and not just for usual ones.
TEST(InfoLogRows, StampTextIsTheLibrarysFormat)
{
    // Years 1 and 999 need zeros in front to fill four digits, and year -5 needs its sign. The
    // time with a fixed offset must show its own clock and not local time, and an invalid
    // date-time gives an empty text.
    for (const QDateTime& t : {QDateTime(QDate(2026, 12, 14), QTime(9, 1, 2)), QDateTime(QDate(1, 1, 1), QTime(0, 0)),
                               QDateTime(QDate(999, 3, 4), QTime(23, 59, 59)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
                               QDateTime(QDate(-5, 1, 1), QTime(1, 2, 3)), QDateTime(QDate(2026, 1, 1), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600),
                               QDateTime()})
        EXPECT_EQ(InfoLogRows::stamp(t), t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) << t.toString().toStdString();
}

} // namespace
