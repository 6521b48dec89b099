// The info-log grid's model makes its rows from the log's bytes only when
// they are shown, and sorts by keys read from the bytes: every row and every
// order must be the ones of reading the whole log into entries, making each
// row and sorting the rows.
#include "core/CConfiguration.h"
#include "link/cInfoLog.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"
#include "support/TempDataFolder.h"
#include "views/InfoLogRows.h"
#include "views/ui/MailboxGridModels.h"

#include <gtest/gtest.h>

#include <ctime>

using testing_support::DataFolderTest;

namespace {

using testing_support::ScopedTimeZone;

QByteArray line(const QByteArray& stamp, const QByteArray& kind, const QByteArray& number, const QByteArray& text)
{
    return stamp + '\x02' + kind + '\x02' + number + '\x02' + text + "\r\n";
}

// A log with what a long-kept file holds: every kind, alerts, the distress
// words in any case, Windows-1252 letters, texts that share their first
// sixteen characters, equal keys, damaged lines, stamps of another shape and
// stamps around a change of the clock's offset.
QByteArray mixedLog()
{
    QByteArray b;
    b += line("2026-03-29 03:30:00", "1", "82", "Message to LES 102 delivered, reference 7");
    b += line("2026-03-29 02:30:00", "2", "21", "Message to LES 102 delivered, reference 10");
    b += line("2026-03-29 01:59:59", "4", "10000", "search&Rescue alert");
    b += line("2026-03-28 12:00:00", "3", "-5", "\xc9t\xe9 \x8a\x9a \xff");
    b += line("2026-03-28 12:00:00", "9", "160", "\xe9T\xc9 \x8a\x8a \x9f");
    b += line("2026-3-28 11:00:00", "1", "1", "one digit month");
    b += line("2026-03-28 10:00:00", " 1", "+7", "blank kind, signed number");
    b += line("2026-03-28 09:00:00", "1", "99999", "number too large");
    b += line("2026-03-28 08:00:00", "1", "2", "five\x02" "fields");
    b += line("2026-02-30 08:00:00", "1", "3", "no such day");
    b += "2026-03-28 07:00:00\x02" "1\x02" "4\r\n";
    b += "\r\n";
    b += line("2026-10-25 02:30:00", "2", "553", "doubled hour");
    b += line("2026-10-25 02:30:00", "1", "4", "");
    b += line("2025-12-31 23:59:59", "4", "0", "Message to LES 102 delivered, reference 7");
    b += line("2025-12-31 23:59:59", "4", "0", "message to les 102 DELIVERED, reference 7 and more");
    b += line("0999-01-01 00:00:00", "1", "-32768", "early");
    b += line("2026-01-01 00:00:00", "255", "32767", "last");
    b += "2026-01-01 00:00:01\x02" "1\x02" "5\x02" "no line end";
    return b;
}

QList<InfoLogRows::Row> rowsReadWhole(cInfoLog& log)
{
    QList<InfoLogRows::Row> rows;
    for (const InfoLogEntry& e : log.ReadInfoLog())
        rows.append(InfoLogRows::fromEntry(e));
    return rows;
}

class InfoLogModelTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        data.write(QStringLiteral("InfoLog.txt"), mixedLog());
    }
    void TearDown() override { Module1::ResetProgramState(); }

    void fill()
    {
        QByteArray bytes;
        std::vector<InfoLogLine> lines = log.ReadInfoLogLines(&bytes);
        model.setLines(std::move(bytes), std::move(lines));
    }

    ScopedTimeZone zone {"Europe/Berlin"};
    cInfoLog log;
    InfoLogModel model;
};

TEST_F(InfoLogModelTest, RowsMadeWhenShownAreTheRowsOfTheWholeRead)
{
    const QList<InfoLogRows::Row> expected = rowsReadWhole(log);
    ASSERT_GE(expected.size(), 12);
    fill();
    EXPECT_EQ(log.LineCount(), expected.size());
    ASSERT_EQ(model.rowCount(), expected.size());
    EXPECT_EQ(model.rows(), expected);
    for (int r = 0; r < model.rowCount(); ++r) {
        EXPECT_EQ(model.index(r, InfoLogRows::TextColumn).data().toString(), expected[r].text);
        EXPECT_EQ(model.index(r, InfoLogRows::DateColumn).data(Qt::FontRole).value<QFont>().bold(),
                  expected[r].highlighted);
    }
}

struct SortCase {
    const char* name;
    int column;
    bool ascending;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class InfoLogModelSort : public InfoLogModelTest, public ::testing::WithParamInterface<SortCase> {};

// Sorted by the text first, so the sort starts from another order, and
// then again by the same column, which finds the rows in order; rows
// added while the view is open (texts beyond Windows-1252 among them) sort
// with the others.
TEST_P(InfoLogModelSort, GivesTheOrderOfSortingTheWholeRows)
{
    QList<InfoLogRows::Row> expected = rowsReadWhole(log);
    fill();
    const QList<InfoLogRows::Row> live {
        {"2026-03-29 04:00:00", "Kestrova Info", "10000", "Message to LES 102 delivered, reference 7", false},
        {"2026-03-28 12:00:00", "Info", " 21", QStringLiteral("\u0101\u0100 \u20ac"), true},
        {"", "Unknown", "x", "", false}};
    for (const InfoLogRows::Row& r : live) {
        expected.prepend(r);
        model.insertFirst(r);
    }
    for (int column : {int(InfoLogRows::TextColumn), GetParam().column, GetParam().column}) {
        InfoLogRows::sortRows(expected, column, GetParam().ascending);
        model.sortBy(column, GetParam().ascending);
        ASSERT_EQ(model.rows(), expected) << "by column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, InfoLogModelSort,
    ::testing::Values(SortCase {"DateAscending", InfoLogRows::DateColumn, true},
                      SortCase {"DateDescending", InfoLogRows::DateColumn, false},
                      SortCase {"TypeAscending", InfoLogRows::TypeColumn, true},
                      SortCase {"TypeDescending", InfoLogRows::TypeColumn, false},
                      SortCase {"NumberAscending", InfoLogRows::NumberColumn, true},
                      SortCase {"NumberDescending", InfoLogRows::NumberColumn, false},
                      SortCase {"TextAscending", InfoLogRows::TextColumn, true},
                      SortCase {"TextDescending", InfoLogRows::TextColumn, false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
