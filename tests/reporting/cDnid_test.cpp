// The DNID list: the block of the "st -d" reply, its 58-character rows, where
// the reply goes, and the lines that switch DNIDs on and off.
#include "core/FileHandling.h"
#include "reporting/ReportingFixture.h"
#include "reporting/ReportingRequests.h"
#include "reporting/cDnid.h"

#include <QFile>

namespace {

using reporting_testing::ReportingTest;

// Checks how the "st -d" reply becomes a list of DNIDs, from single rows through whole blocks to
// dispatched replies. DnidList::rowText builds the rows that parseRow and cDnid::SaveData read
// back, so most inputs here are made by the program's own writer. The reply tests use the shared
// Module1::gDnid, and gDnidListTarget decides whether a reply fills that list or goes to a program
// window.
const QString kCrLf = QStringLiteral("\r\n");
const QString kHeader = QStringLiteral("Name                       En LES  DNID   Mem  Sub   Ch Rd");

// Subaddress 2, channel 3 and random 1 are the same in each row; tests vary just the columns they
// are about.
QString row(const char* provider, int enabled, int les, qint64 dnid, int member = 1)
{
    return DnidList::rowText(QString::fromLatin1(provider), enabled, les, dnid, member, 2, 3, 1);
}

// The closing count is taken from the number of lines passed in, so it also counts rows that are
// garbled or empty.
QString block(const QStringList& rows, const QString& header = kHeader)
{
    return header + kCrLf + rows.join(kCrLf) + kCrLf + QStringLiteral("%1 DNID(s) stored").arg(rows.size());
}

TEST(DnidRowTest, ColumnsOfARow)
{
    // Member 7, subaddress 2 and channel 3 all differ, so columns read in the wrong order would
    // show.
    const DnidRecord r = DnidList::parseRow(row("Fleet & Cargo", 1, 102, 10234, 7));
    EXPECT_EQ(r.Provider, QStringLiteral("Fleet & Cargo"));
    EXPECT_EQ(r.Enabled, 1);
    EXPECT_EQ(r.LES, 102);
    EXPECT_EQ(r.DNID, 10234);
    EXPECT_EQ(r.Member, 7);
    EXPECT_EQ(r.SubAdr, 2);
    EXPECT_EQ(r.Channel, 3);
    EXPECT_EQ(r.Random, 1);
}

struct BlockCase {
    const char* name;
    QString block;
    QList<qint32> dnids; // the DNIDs kept, in order
};

class DnidBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(DnidBlockTest, RowsKept)
{
    // A list of its own, so these cases need neither the fixture nor the global one.
    cDnid list;
    list.SaveData(GetParam().block);
    QList<qint32> dnids;
    for (const DnidRecord& r : list.GetDnids())
        dnids << r.DNID;
    EXPECT_EQ(dnids, GetParam().dnids);
    EXPECT_EQ(list.m_CountDnids, GetParam().dnids.size());
    // The list counts as loaded just when at least one row was kept; a block without usable rows
    // leaves it unloaded.
    EXPECT_EQ(list.m_IsLoaded, !GetParam().dnids.isEmpty());
}

// A row has to be exactly 58 characters: 57 and 59 are both skipped, while good rows around them
// stay in order. Duplicates are not merged. Rows start after the "Rd" that ends the heading, in
// either case, and without it nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Blocks, DnidBlockTest,
    ::testing::Values(
        BlockCase {"TwoRows", block({row("A", 1, 102, 11), row("B", 0, 304, 22)}), {11, 22}},
        BlockCase {"DuplicatesStay", block({row("A", 1, 102, 11), row("A", 1, 102, 11)}), {11, 11}},
        BlockCase {"HeaderEndInLowerCase",
                   block({row("A", 1, 102, 11)}, QStringLiteral("Name  En LES DNID rd")), {11}},
        // A garbled row used to end the list: the rows after it were lost.
        BlockCase {"Row57SkippedRowsAfterItKept",
                   block({row("A", 1, 102, 11), row("B", 1, 102, 22).left(57), row("C", 1, 1, 33)}), {11, 33}},
        BlockCase {"Row59SkippedRowsAfterItKept",
                   block({row("A", 1, 102, 11), row("B", 1, 102, 22) + u' ', row("C", 1, 1, 33)}), {11, 33}},
        BlockCase {"CutRowFirstSkipped", block({QStringLiteral("Fleet & Cargo  01 1"), row("C", 1, 1, 33)}), {33}},
        BlockCase {"EmptyLineSkipped", block({row("A", 1, 102, 11), QString(), row("C", 1, 1, 33)}), {11, 33}},
        BlockCase {"SixDigitDnidKeptWhole", block({row("A", 1, 102, 123456)}), {123456}},
        BlockCase {"NoHeaderEnd", QStringLiteral("Name") + kCrLf + row("A", 1, 102, 11) + kCrLf, {}},
        // The heading's words before "Rd" and the closing line's words are
        // the transceiver's own.
        BlockCase {"OtherHeadingAndClosingWords",
                   QStringLiteral("Name of provider           En LES  DNID   Mem Sa Ch Rd") + kCrLf
                       + row("A", 1, 102, 11) + kCrLf + row("B", 0, 304, 22) + kCrLf
                       + QStringLiteral("Total: 2 DNID(s) stored"),
                   {11, 22}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DnidRowTest, EnabledColumn)
{
    QString r = row("A", 1, 102, 11);
    for (const auto& [column, enabled] : {std::pair {"01", 1}, {"00", 0}, {" 0", 0}, {"  ", 0}, {"1 ", 1}}) {
        // Replaces the two characters of the column in place, so the row keeps its 58. A 1 in
        // either position means enabled; blanks and zeros do not.
        r.replace(27, 2, QString::fromLatin1(column));
        EXPECT_EQ(DnidList::parseRow(r).Enabled, enabled) << column;
    }
}

TEST(DnidRowTest, LargeMemberIsKept)
{
    cDnid list;
    // 40000 is above 32767, the largest signed 16-bit number, so a narrower type would not hold
    // it.
    list.SaveData(block({row("A", 1, 102, 40000, 999), row("B", 1, 102, 12)}));
    ASSERT_EQ(list.m_CountDnids, 2);
    EXPECT_EQ(list.GetDnids()[0].DNID, 40000);
    EXPECT_EQ(list.GetDnids()[0].Member, 999);
}

TEST(DnidToggleTest, OnlyChangedRowsInRowOrder)
{
    cDnid list;
    list.SaveData(block({row("A", 1, 102, 11, 1), row("B", 0, 304, 22, 3), row("C", 0, 1, 33, 4)}));
    // The flags are the wanted state of each row. A goes from on to off and gives a D line, B from
    // off to on gives an E line, and C stays off and gives none.
    EXPECT_EQ(DnidList::toggleCommands(list.GetDnids(), {false, true, false}),
              (QStringList {QStringLiteral("st -d D102,11,1,2"), QStringLiteral("st -d E304,22,3,2")}));
    // These flags equal the stored states, so nothing is to be sent.
    EXPECT_TRUE(DnidList::toggleCommands(list.GetDnids(), {true, false, false}).isEmpty());
}

class DnidReplyTest : public ReportingTest {
protected:
    QString reply(const QStringList& rows) { return QStringLiteral("st -d") + kCrLf + kCrLf + block(rows) + kCrLf + ": "; }
};

TEST_F(DnidReplyTest, ListTargetFillsTheListAndLogsTheBlock)
{
    // No request was made here, so the busy box is raised by hand to see that the reply takes it
    // down.
    windows.show(QStringLiteral("WaitForm"));
    ReplyDispatch::Dispatch(reply({row("A", 1, 102, 11)}));
    EXPECT_EQ(Module1::gDnid->m_CountDnids, 1);
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("DNIDForm")));
    QFile log(data.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log gets the block as received, from the heading to the count line, without the echo or
    // the prompt being asked for here.
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(block({row("A", 1, 102, 11)}) + kCrLf));
}

TEST_F(DnidReplyTest, GarbledRowIsSkippedWithALogLineAndTheRowsAfterItKept)
{
    // Keeps 40 of the 58 characters. The reply is still whole, with its count line and prompt, so
    // just this row is dropped and not the entire reply.
    const QString garbled = row("B", 1, 102, 22).left(40);
    ReplyDispatch::Dispatch(reply({row("A", 1, 102, 11), garbled, row("C", 1, 1, 33)}));
    ASSERT_EQ(Module1::gDnid->m_CountDnids, 2);
    EXPECT_EQ(Module1::gDnid->GetDnids().last().DNID, 33);
    QFile log(data.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Exactly one log line, and it quotes the row as it came.
    EXPECT_EQ(QString::fromLatin1(log.readAll()).count("Line of the DNID list that cannot be read, skipped: " + garbled), 1);
}

TEST_F(DnidReplyTest, ProgramTargetsLeaveTheListAlone)
{
    Module1::gDnidListTarget = 1;
    windows.show(QStringLiteral("WaitForm"));
    ReplyDispatch::Dispatch(reply({row("A", 1, 102, 11)}));
    // The list stays empty although the reply held a row: with target 1 the rows go to the program
    // window.
    EXPECT_EQ(Module1::gDnid->m_CountDnids, 0);
    EXPECT_FALSE(windows.shown.contains(QStringLiteral("DNIDForm")));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("DNIDPUProgramForm")));
    // The target is not reset by the reply; RequestDnids sets it back to 0.
    EXPECT_EQ(Module1::gDnidListTarget, 1);
}

TEST_F(DnidReplyTest, ReplyWithoutBlockEmptiesTheList)
{
    // Starts with a loaded list, so that the emptying can be seen. The reply is complete but has
    // no block, which means there are no DNIDs, unlike a reply that was cut.
    Module1::gDnid->SaveData(block({row("A", 1, 102, 11)}));
    ReplyDispatch::Dispatch(QStringLiteral("st -d\r\nNo DNIDs\r\n: "));
    EXPECT_FALSE(Module1::gDnid->m_IsLoaded);
    EXPECT_TRUE(windows.isVisible(QStringLiteral("DNIDForm")));
}

// The transceiver's bytes of a DNID list cut by a restart inside a row, or by
// a pause inside it: the rows behind the cut are missing and the cut row is a
// guess. The list the operator has stays as it was (a cut reply emptied it),
// and the busy box goes.
struct CutDnidCase {
    const char* name;
    const char* cut; // where the reply stops, behind the first row
};

class CutDnidReplyTest : public DnidReplyTest, public ::testing::WithParamInterface<CutDnidCase> {};

TEST_P(CutDnidReplyTest, LeavesTheListAsItWas)
{
    // The list starts with two rows and the cut reply brings one whole row, so taking over the
    // partial list would change the count.
    Module1::gDnid->SaveData(block({row("A", 1, 102, 11), row("B", 0, 304, 22)}));
    windows.show(QStringLiteral("WaitForm"));
    const QString first = reply({row("A", 1, 102, 11)});
    // Keeps everything up to the end of the first row, 58 characters plus 2 for the line end, and
    // then adds the case's own text where the second row would begin.
    const QString cut = first.left(first.indexOf(row("A", 1, 102, 11)) + 58 + 2) + QLatin1String(GetParam().cut);
    ReplyDispatch::Dispatch(cut);
    ASSERT_EQ(Module1::gDnid->m_CountDnids, 2);
    EXPECT_EQ(Module1::gDnid->GetDnids().last().DNID, 22);
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    // Looks at the record of windows shown, so a window that opened and closed again would also be
    // noticed.
    EXPECT_FALSE(windows.shown.contains(QStringLiteral("DNIDForm")));
}

// The first case ends with a prompt and the second does not, so a prompt alone must not make a
// reply count as whole.
INSTANTIATE_TEST_SUITE_P(Cuts, CutDnidReplyTest,
                         ::testing::Values(CutDnidCase {"RestartInsideTheSecondRowEmptiedTheList",
                                                        "B                          00 30Starting application program.\r\n: "},
                                           CutDnidCase {"PauseInsideTheSecondRowEmptiedTheList",
                                                        "B                          00 30"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
