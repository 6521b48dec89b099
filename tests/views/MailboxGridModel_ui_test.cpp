// A mailbox grid filled from an index's bytes finds the rows of a file name
// (a delete takes them all out) by keys the fill worked out, passing the
// other lines over unread: it must find exactly the rows whose shown file
// name is that name without regard to case, duplicates included, as reading
// every row would.
#include "platform/TextCodec.h"
#include "support/QtPrinters.h"
#include "views/MailboxRows.h"
#include "views/ui/MailboxGridModels.h"

#include <gtest/gtest.h>

namespace {

using MailboxRows::Grid;

struct RowsOfCase {
    const char* name;
    Grid grid;
    QByteArray index;   // Windows-1252, CR LF
    QByteArray sought;  // Windows-1252
    int expectedCount;  // rows of that name
};

void PrintTo(const RowsOfCase& c, std::ostream* os)
{
    *os << c.name;
}

class MailboxGridModelRowsOf : public ::testing::TestWithParam<RowsOfCase> {};

TEST_P(MailboxGridModelRowsOf, FindsEveryRowOfTheNameAsReadingEachRowWould)
{
    const RowsOfCase& c = GetParam();
    MailboxGridModel model(c.grid);
    model.setLines(c.index, MailboxRows::shownLines(c.grid, c.index, false));
    const QString sought = platform::fromWindows1252(c.sought);

    QList<int> expected;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.row(r).cells.value(0).compare(sought, Qt::CaseInsensitive) == 0)
            expected << r;
    ASSERT_EQ(expected.size(), c.expectedCount) << "the case's own count";
    EXPECT_EQ(model.rowsOf(sought), expected);
}

QByteArray inboxLine(const QByteArray& file, const QByteArray& time)
{
    return "IN.001:102:0:0:26-12-14 " + time + ":120:1234567:ROUTE01:No:" + file + "\r\n";
}

QByteArray sentLine(const QByteArray& file, const QByteArray& time)
{
    return file + ";someone@example.com;102;E-Mail 7 Bit;26-03-05;" + time
        + "; 1234;40000;Delivered;0;0;0;0;05;03;14;30;Someone;;;Subject\r\n";
}

QByteArray egcLine(const QByteArray& file, const QByteArray& time)
{
    return "EGC.012:112:31:1:0:24-01-31 " + time + ":1520:345:+M:No:" + file + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Names, MailboxGridModelRowsOf,
    ::testing::Values(
        RowsOfCase {"InboxDuplicatesInAnyCase", Grid::Inbox,
                    inboxLine("26121401.in", "09:05") + inboxLine("26121402.in", "09:06")
                        + inboxLine("26121401.IN", "09:07") + inboxLine("26121401.in", "09:08"),
                    "26121401.In", 3},
        RowsOfCase {"InboxWindows1252LettersOfOtherCase", Grid::Inbox,
                    inboxLine("\xe4\x9a\xff.in", "09:05") + inboxLine("abc.in", "09:06")
                        + inboxLine("\xc4\x8a\x9f.IN", "09:07"),
                    "\xc4\x8a\x9f.in", 2},
        RowsOfCase {"InboxNameInsideAnotherIsNotIt", Grid::Inbox,
                    inboxLine("11.in", "09:05") + inboxLine("1.in", "09:06") + inboxLine("1.in.old", "09:07"),
                    "1.IN", 1},
        RowsOfCase {"InboxAbsentName", Grid::Inbox, inboxLine("26121401.in", "09:05"), "26121409.in", 0},
        RowsOfCase {"SentItemsNameShownWithoutColons", Grid::SentItems,
                    sentLine("2612:1401.out", "14:30") + sentLine("26121401.OUT", "14:31")
                        + sentLine("26121402.out", "14:32"),
                    "26121401.out", 2},
        RowsOfCase {"EgcNameShownWithoutBlanks", Grid::Egc,
                    egcLine("2401 3102.egc", "14:05") + egcLine("24013102.EGC", "14:06")
                        + egcLine("24013103.egc", "14:07"),
                    "24013102.egc", 2}),
    [](const ::testing::TestParamInfo<RowsOfCase>& row) { return std::string(row.param.name); });

} // namespace
