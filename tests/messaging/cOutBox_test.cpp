// Changes and lookups of the sent-items index: which entries a change
// matches, what the rewrite keeps, the bulk changes for a transceiver restart
// and a program start, and how a missing, damaged or half-replaced index is
// met.
#include "OutBoxFixture.h"

#include "link/LinkPort.h"
#include "messaging/OutBoxLines.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using testing_support::entry;
using testing_support::OutBoxTest;

namespace {

// ---- UpdateOutBox --------------------------------------------------------------

struct UpdateCase {
    const char* name;
    QStringList before;
    QStringList call; // les, reference, status, new reference, new status
    bool all;
    int changed;
    QStringList after; // empty: the file must be untouched
};

class UpdateOutBoxRule : public OutBoxTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateOutBoxRule, ChangesTheMatchingEntries)
{
    const UpdateCase& c = GetParam();
    writeIndex(c.before);
    const QByteArray original = indexBytes();
    const QStringList& a = c.call;
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox(a[0], a[1], a[2], a[3], a[4], c.all), c.changed);
    if (c.after.isEmpty()) {
        EXPECT_EQ(indexBytes(), original);
        EXPECT_EQ(gridLoads, 0);
    } else {
        EXPECT_EQ(indexLines(), c.after);
        EXPECT_EQ(gridLoads, 1);
    }
    EXPECT_FALSE(data.exists(sent("OUT.BAK")));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

const QString A = QStringLiteral("26030501.out");
const QString B = QStringLiteral("26030502.out");
const QString C = QStringLiteral("26030503.out");

INSTANTIATE_TEST_SUITE_P(
    Rules, UpdateOutBoxRule,
    ::testing::Values(
        UpdateCase{"OldestInitiatedTakesTheTransceiverName",
                   {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated")},
                   {"", "<None>", "Initiated", "OUT.123", "Sending"}, false, 1,
                   {entry(A, "102", "OUT.123", "Sending"), entry(B, "102", "<None>", "Initiated")}},
        UpdateCase{"StatusMismatchDoesNotEndTheSearch",
                   {entry(A, "102", "<None>", "Failed"), entry(B, "102", "<None>", "Initiated")},
                   {"", "<None>", "Initiated", "OUT.123", "Sending"}, false, 1,
                   {entry(A, "102", "<None>", "Failed"), entry(B, "102", "OUT.123", "Sending")}},
        UpdateCase{"AllChangesEveryMatch",
                   {entry(A, "102", "OUT.1", "Sending"), entry(B, "102", "OUT.2", "Sending"),
                    entry(C, "102", "OUT.1", "Sending")},
                   {"", "OUT.1", "Sending", "4711", "Delivered"}, true, 2,
                   {entry(A, "102", "4711", "Delivered"), entry(B, "102", "OUT.2", "Sending"),
                    entry(C, "102", "4711", "Delivered")}},
        UpdateCase{"EmptyReferenceMatchesNoWrittenLine", {entry(A, "102", "<None>", "Initiated")},
                   {"", "", "", "x", "Failed"}, true, 0, {}},
        UpdateCase{"ReferenceComparesWithCapitals", {entry(A, "102", "OUT.123", "Sending")},
                   {"", "out.123", "Sending", "", "Failed"}, true, 0, {}},
        UpdateCase{"StatusComparesWithCapitals", {entry(A, "102", "OUT.123", "Sending")},
                   {"", "OUT.123", "sending", "", "Failed"}, true, 0, {}},
        UpdateCase{"EmptyStatusMatchesAnyStatus", {entry(A, "102", "4711", "ConfReq")},
                   {"", "4711", "", "4711", "Conf.OK"}, true, 1, {entry(A, "102", "4711", "Conf.OK")}},
        UpdateCase{"LesComparesByNumber",
                   {entry(A, "0102", "4711", "Delivered"), entry(B, " 102", "4711", "Delivered"),
                    entry(C, "112", "4711", "Delivered")},
                   {"102", "4711", "", "", "Conf.OK"}, true, 2,
                   {entry(A, "0102", "4711", "Conf.OK"), entry(B, " 102", "4711", "Conf.OK"),
                    entry(C, "112", "4711", "Delivered")}},
        UpdateCase{"LesWithoutDigitsCountsZero", {entry(A, "Auto", "-", "Sending")},
                   {"0", "-", "Sending", "", "Conf.Ok"}, true, 1, {entry(A, "Auto", "-", "Conf.Ok")}},
        UpdateCase{"EmptyNewReferenceKeepsTheReference", {entry(A, "102", "OUT.123", "Sending")},
                   {"", "OUT.123", "Sending", "", "Failed"}, true, 1, {entry(A, "102", "OUT.123", "Failed")}},
        UpdateCase{"ShortLineIsKeptButNeverChanged",
                   {"x;y;z;<None>;Initiated", "a;b;c;d;e;f;g;<None>;Initiated",
                    entry(A, "102", "<None>", "Initiated")},
                   {"", "<None>", "Initiated", "OUT.5", "Sending"}, true, 1,
                   {"x;y;z;<None>;Initiated", "a;b;c;d;e;f;g;<None>;Initiated", entry(A, "102", "OUT.5", "Sending")}},
        UpdateCase{"EmptyLinesGoAndOrderStays",
                   {entry(A, "102", "<None>", "Initiated"), "", entry(B, "102", "OUT.1", "Sending"), ""},
                   {"", "OUT.1", "Sending", "", "Failed"}, true, 1,
                   {entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.1", "Failed")}},
        // An old line whose subject held ";" has more than 21 fields.
        UpdateCase{"FieldsBehindTheSubjectAreKept", {entry(A, "102", "OUT.1", "Sending") + ";rest;of subject"},
                   {"", "OUT.1", "Sending", "", "Failed"}, true, 1,
                   {entry(A, "102", "OUT.1", "Failed") + ";rest;of subject"}},
        // The new values come from the transceiver's notices.
        UpdateCase{"NewValuesCannotAddFieldsOrLines", {entry(A, "102", "OUT.1", "Sending")},
                   {"", "OUT.1", "Sending", "47;11\r\nx", "Failed. Error code: 'a;b'"}, true, 1,
                   {entry(A, "102", "47,11 x", "Failed. Error code: 'a,b'")}},
        UpdateCase{"SettingTheSameValuesCountsWithoutRewriting", {entry(A, "102", "<None>", "Initiated")},
                   {"", "<None>", "Initiated", "<None>", "Initiated"}, true, 1, {}},
        // Lines are picked by the bytes of the reference before they are
        // split: the same bytes elsewhere in a line must not make a match.
        UpdateCase{"ReferenceBytesInAnotherFieldDoNotMatch", {entry(A, "102", "OUT.1", "Sending")},
                   {"", "102", "", "", "Failed"}, true, 0, {}},
        UpdateCase{"LongerReferenceHoldingTheAskedOneDoesNotEndTheSearch",
                   {entry(A, "102", "OUT.12", "Sending"), entry(B, "102", "OUT.1", "Sending")},
                   {"", "OUT.1", "Sending", "", "Failed"}, false, 1,
                   {entry(A, "102", "OUT.12", "Sending"), entry(B, "102", "OUT.1", "Failed")}},
        UpdateCase{"UnchangedLinesAroundTheMatchStayAsTheyWere",
                   {entry(A, "102", "4711", "Delivered"), entry(B, "102", "OUT.1", "Sending"),
                    entry(C, "102", "4712", "Delivered")},
                   {"", "OUT.1", "Sending", "4713", "Delivered"}, true, 1,
                   {entry(A, "102", "4711", "Delivered"), entry(B, "102", "4713", "Delivered"),
                    entry(C, "102", "4712", "Delivered")}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OutBoxTest, RewriteEndsWithOneLineEndAndTakesOldLoneLineBreaks)
{
    data.write(sent("OUT.IDX"), (entry(A, "102", "OUT.1", "Sending") + "\n" + entry(B, "102", "OUT.2", "Sending")
                                 + "\r" + entry(C, "102", "OUT.3", "Sending"))
                                    .toLatin1());
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox("", "OUT.2", "Sending", "", "Failed", true), 1);
    EXPECT_EQ(indexBytes(), (entry(A, "102", "OUT.1", "Sending") + "\r\n" + entry(B, "102", "OUT.2", "Failed") + "\r\n"
                             + entry(C, "102", "OUT.3", "Sending") + "\r\n")
                                .toLatin1());
}

TEST_F(OutBoxTest, UpdateByFileNameMatchesFieldZeroExactly)
{
    writeIndex({entry(A, "102", "OUT.1", "Sending"), entry(A.toUpper(), "102", "OUT.2", "Sending"),
                entry(B, "102", "OUT.3", "Delivered")});
    EXPECT_EQ(Module1::gOutBox->UpdateOutBoxFile(A, "TX-Error", "Failed", true), 1);
    EXPECT_EQ(Module1::gOutBox->UpdateOutBoxFile(B, "", "ConfReq", true), 1);
    EXPECT_EQ(indexLines(), QStringList({entry(A, "102", "TX-Error", "Failed"), entry(A.toUpper(), "102", "OUT.2", "Sending"),
                                         entry(B, "102", "OUT.3", "ConfReq")}));
}

// ---- Missing, damaged and half-replaced index ---------------------------------------

TEST_F(OutBoxTest, MissingIndexHasNoEntriesAndIsNotCreated)
{
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox("", "<None>", "Initiated", "OUT.1", "Sending", false), 0);
    EXPECT_EQ(Module1::gOutBox->UpdateOutBoxFile(A, "", "ConfReq", true), 0);
    QString value = QStringLiteral("unchanged");
    Module1::gOutBox->GetIndexValue(7, "OUT.1", 9, value);
    EXPECT_EQ(value, QStringLiteral("not found"));
    EXPECT_FALSE(data.exists(sent("OUT.IDX")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

TEST_F(OutBoxTest, IndexInOtherCapitalsIsTheSameFile)
{
    data.write(sent("Out.idx"), (entry(A, "102", "<None>", "Initiated") + "\r\n").toLatin1());
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox("", "<None>", "Initiated", "OUT.1", "Sending", false), 1);
    EXPECT_EQ(data.read(sent("Out.idx")), (entry(A, "102", "OUT.1", "Sending") + "\r\n").toLatin1());
    EXPECT_EQ(QDir(sentDir).entryList(QDir::Files), QStringList{"Out.idx"});
}

TEST_F(OutBoxTest, CompleteSideCopyBesideAMissingIndexIsTakenBack)
{
    data.write(sent("OUT.BAK"), (entry(A, "102", "<None>", "Initiated") + "\r\n").toLatin1());
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox("", "<None>", "Initiated", "OUT.1", "Sending", false), 1);
    EXPECT_EQ(indexLines(), QStringList{entry(A, "102", "OUT.1", "Sending")});
    EXPECT_FALSE(data.exists(sent("OUT.BAK")));
}

TEST_F(OutBoxTest, CutShortSideCopyIsNotTakenForTheIndex)
{
    data.write(sent("OUT.BAK"), (entry(A, "102", "<None>", "Initiated") + "\r\n" + "26030502.out;a@").toLatin1());
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox("", "<None>", "Initiated", "OUT.1", "Sending", false), 0);
    EXPECT_FALSE(data.exists(sent("OUT.IDX")));
}

TEST_F(OutBoxTest, SideCopyIsTakenBackBeforeAnAppend)
{
    data.write(sent("OUT.BAK"), (entry(A, "102", "OUT.1", "Sending") + "\r\n").toLatin1());
    EXPECT_EQ(Module1::gOutBox->AddDistressAlert(1), -1);
    const QStringList lines = indexLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], entry(A, "102", "OUT.1", "Sending"));
}

TEST_F(OutBoxTest, UnreadableIndexIsReportedAndChangesNothing)
{
    // A folder in the index's place cannot be read as a file.
    QDir(sentDir).mkpath(QStringLiteral("OUT.IDX"));
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox("", "<None>", "Initiated", "OUT.1", "Sending", false), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("(UpdateOutBox) Error '"))) << qPrintable(boxes.shown[0].text);
    EXPECT_TRUE(boxes.shown[0].caption.startsWith(QStringLiteral("Error "))) << qPrintable(boxes.shown[0].caption);
}

TEST_F(OutBoxTest, FailuresDuringReplyHandlingWaitInTheDeferredQueue)
{
    QDir(sentDir).mkpath(QStringLiteral("OUT.IDX"));
    {
        OutBox::DeferredReports deferred;
        EXPECT_EQ(Module1::gOutBox->UpdateOutBoxFile(A, "TX-Error", "Failed", true), 0);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(UpdateOutBoxFile) Error '"))) << qPrintable(texts[0]);
}

TEST_F(OutBoxTest, FailedRewriteKeepsTheOldIndexAndNamesTheSideCopy)
{
    writeIndex({entry(A, "102", "OUT.1", "Sending")});
    const QByteArray original = indexBytes();
    // The side copy cannot be written where a folder stands.
    QDir(sentDir).mkpath(QStringLiteral("OUT.BAK"));
    EXPECT_EQ(Module1::gOutBox->UpdateOutBox("", "OUT.1", "Sending", "", "Failed", true), 1);
    EXPECT_EQ(indexBytes(), original);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("(UpdateOutBox) Error '")));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("OUT.BAK"))) << qPrintable(boxes.shown[0].text);
    EXPECT_EQ(gridLoads, 0);
}

// ---- GetIndexValue -------------------------------------------------------------

struct LookupCase {
    const char* name;
    QStringList lines;
    int keyField;
    const char* key;
    int wanted;
    const char* expected;
};

class IndexLookup : public OutBoxTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(IndexLookup, GivesTheFieldOfTheFirstMatch)
{
    const LookupCase& c = GetParam();
    writeIndex(c.lines);
    QString value = QStringLiteral("unchanged");
    EXPECT_EQ(Module1::gOutBox->GetIndexValue(quint8(c.keyField), QString::fromUtf8(c.key), quint8(c.wanted), value), 0);
    EXPECT_EQ(value, QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, IndexLookup,
    ::testing::Values(
        LookupCase{"ConfirmationFlag", {entry(A, "102", "OUT.1", "Sending", "1")}, 7, "OUT.1", 9, "1"},
        LookupCase{"FirstMatchWins",
                   {entry(A, "102", "OUT.1", "Sending", "0"), entry(B, "102", "OUT.1", "Sending", "1")}, 7, "OUT.1",
                   0, "26030501.out"},
        LookupCase{"BlanksAroundTheValueGo", {entry(A, "102", "OUT.1", "Sending")}, 7, "OUT.1", 6, "12"},
        LookupCase{"BlanksAroundTheKeyFieldGo", {"a;b;c;d;e;f;g; OUT.1 ;x"}, 7, "OUT.1", 8, "x"},
        LookupCase{"BlanksAroundTheAskedKeyStay", {entry(A, "102", "OUT.1", "Sending")}, 7, " OUT.1", 9, "not found"},
        LookupCase{"FirstMatchWithoutTheFieldStops",
                   {"a;b;c;d;e;f;g;OUT.1", entry(A, "102", "OUT.1", "Sending", "1")}, 7, "OUT.1", 9, "not found"},
        LookupCase{"ShortLinesAreSkipped", {"a;b;c;d;e;f;OUT.1", entry(A, "102", "OUT.1", "Sending", "1")}, 6,
                   "OUT.1", 9, "not found"},
        LookupCase{"NoMatch", {entry(A, "102", "OUT.1", "Sending")}, 7, "OUT.2", 9, "not found"},
        LookupCase{"LongerKeyHoldingTheAskedOneIsPassedOver",
                   {entry(A, "102", "OUT.12", "Sending", "1"), entry(B, "102", "OUT.1", "Sending", "0")}, 7, "OUT.1",
                   0, "26030502.out"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OutBoxTest, LookupWithoutSentItemsFolderLeavesTheValue)
{
    sentDir.clear();
    QString value = QStringLiteral("unchanged");
    Module1::gOutBox->GetIndexValue(7, "OUT.1", 9, value);
    EXPECT_EQ(value, QStringLiteral("unchanged"));
}

// ---- Restart of the transceiver, start of the program ---------------------------------

TEST_F(OutBoxTest, TransceiverRestartClearsEveryPendingEntry)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "112", "OUT.2", "Sending"),
                entry(C, "102", "4711", "ConfReq"), entry("d", "102", "4712", "Delivered"),
                entry("e", "102", "4713", "Conf.OK"), entry("f", "102", "OUT.3", "Failed")});
    Module1::MarkOutboxMesCleared();
    EXPECT_EQ(indexLines(),
              QStringList({entry(A, "102", "<None>", "MES Cleared"), entry(B, "112", "OUT.2", "MES Cleared"),
                           entry(C, "102", "4711", "MES Cleared"), entry("d", "102", "4712", "Delivered"),
                           entry("e", "102", "4713", "Conf.OK"), entry("f", "102", "OUT.3", "Failed")}));
}

// The lines of a message still queued reach the transceiver after its
// restart: its entry is no item in transit. Fault pinned: a message uploaded
// and sent right after the notice showed "MES Cleared" and never took the
// transceiver's notices about it.
TEST_F(OutBoxTest, TransceiverRestartSparesOnlyUnsentEntriesOfFilesStillToSend)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated"),
                entry(C, "102", "OUT.2", "Sending"), entry("d", "102", "4712", "ConfReq")});
    EXPECT_EQ(Module1::gOutBox->MarkMesCleared({B.toUpper(), C, QStringLiteral("d")}), 3);
    EXPECT_EQ(indexLines(),
              QStringList({entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "<None>", "Initiated"),
                           entry(C, "102", "OUT.2", "MES Cleared"), entry("d", "102", "4712", "MES Cleared")}));
}

// A restart notice acted on late: the messages whose "tx" line went out
// after it came show what the transceiver said of them after its restart.
// Fault pinned: one already delivered and waiting for its confirmation was
// marked "MES Cleared".
TEST_F(OutBoxTest, TransceiverRestartSparesEveryEntrySentAfterItsNotice)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.2", "Sending"),
                entry(C, "102", "4713", "ConfReq"), entry("d", "102", "4714", "ConfReq")});
    EXPECT_EQ(Module1::gOutBox->MarkMesCleared({}, {B.toUpper(), C}), 2);
    EXPECT_EQ(indexLines(),
              QStringList({entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "OUT.2", "Sending"),
                           entry(C, "102", "4713", "ConfReq"), entry("d", "102", "4714", "MES Cleared")}));
}

TEST_F(OutBoxTest, TransmissionLostInARestartIsClearedOnlyWhileUnsent)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "4711", "Delivered")});
    EXPECT_EQ(Module1::gOutBox->MarkFileMesCleared(A), 1);
    EXPECT_EQ(Module1::gOutBox->MarkFileMesCleared(B), 0);
    EXPECT_EQ(indexLines(),
              QStringList({entry(A, "102", "<None>", "MES Cleared"), entry(B, "102", "4711", "Delivered")}));
}

// Start-up decides from the count what the serial port needs; the index
// itself never touches the port.
class ProgramStart : public OutBoxTest {
protected:
    void SetUp() override
    {
        OutBoxTest::SetUp();
        port.open(1, QStringLiteral("4800,n,8,1"));
        LinkPort::setDevice(&port);
    }
    void TearDown() override
    {
        LinkPort::setDevice(nullptr);
        OutBoxTest::TearDown();
    }
    testing_support::FakeSerialDevice port;
};

TEST_F(ProgramStart, UnsentEntriesBecomePcClearedAndAreCounted)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.2", "Initiated"),
                entry(C, "102", "<None>", "Initiated")});
    EXPECT_EQ(Module1::MarkOutboxPcCleared(), 2);
    EXPECT_EQ(indexLines(), QStringList({entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "OUT.2", "Initiated"),
                                         entry(C, "102", "<None>", "PC Cleared")}));
    EXPECT_TRUE(port.isOpen());
}

TEST_F(ProgramStart, NothingUnsentTouchesNeitherIndexNorPort)
{
    writeIndex({entry(A, "102", "OUT.1", "Sending")});
    const QByteArray original = indexBytes();
    EXPECT_EQ(Module1::MarkOutboxPcCleared(), 0);
    EXPECT_EQ(indexBytes(), original);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(gridLoads, 0);
}

TEST_F(ProgramStart, CountingUnsentEntriesWritesNothing)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated")});
    const QByteArray original = indexBytes();
    EXPECT_EQ(Module1::gOutBox->CountUnsentEntries(), 2);
    EXPECT_EQ(indexBytes(), original);
    EXPECT_EQ(Module1::gOutBox->MarkUnsentEntriesPcCleared(), 2);
    EXPECT_EQ(Module1::gOutBox->CountUnsentEntries(), 0);
}

// ---- The start-up's "PC Cleared" mark, built off the window's thread ----------

// Start-up finds the entries of the last run that were never handed over;
// finding them writes nothing, not even an index with odd line ends.
TEST_F(ProgramStart, FindingTheUnsentEntriesOfTheLastRunWritesNothing)
{
    const QByteArray index = (entry(A, "102", "<None>", "Initiated") + "\n" + entry(B, "102", "OUT.2", "Initiated")
                              + "\r\n" + entry(C, "102", "<None>", "Initiated"))
                                 .toLatin1();
    data.write(sent("OUT.IDX"), index);
    EXPECT_EQ(Module1::gOutBox->FindUnsentOfLastRun(), 2);
    EXPECT_EQ(indexBytes(), index);
    EXPECT_FALSE(Module1::gOutBox->PcClearedMarkPending());
}

// What happens to the index while the mark is on its way, and what the index
// holds once it has landed: every change made meanwhile is kept, the mark is
// applied whole, and only to the entries of the last run.
struct MeanwhileCase {
    const char* name;
    std::function<void()> meanwhile;
    std::function<QStringList()> after;
    friend void PrintTo(const MeanwhileCase& c, std::ostream* os) { *os << c.name; }
};

class MarkMeanwhile : public ProgramStart, public ::testing::WithParamInterface<MeanwhileCase> {};

const QString D = QStringLiteral("26030504.out");

// A message sent in this run: its line as AppendMessageLine writes it.
OutBoxLines::MessageEntry sentNow()
{
    OutBoxLines::MessageEntry e;
    e.fileName = D;
    e.to = QStringLiteral("a@b.c");
    e.les = QStringLiteral("102");
    e.size = 12;
    return e;
}

QString sentNowLine(const QString& reference = QStringLiteral("<None>"), const QString& status = QStringLiteral("Initiated"))
{
    QStringList f = OutBoxLines::messageFields(sentNow(), QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    f[OutBoxLines::ReferenceField] = reference;
    f[OutBoxLines::StatusField] = status;
    return OutBoxLines::joinFields(f);
}

TEST_P(MarkMeanwhile, KeepsTheChangeAndMarksTheLastRunsEntries)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.2", "Sending"),
                entry(C, "102", "<None>", "Initiated")});
    ASSERT_EQ(Module1::gOutBox->FindUnsentOfLastRun(), 2);
    Module1::gOutBox->MarkUnsentOfLastRunPcCleared();
    GetParam().meanwhile();
    Module1::gOutBox->FinishPcClearedMark();

    EXPECT_FALSE(Module1::gOutBox->PcClearedMarkPending());
    EXPECT_EQ(indexLines(), GetParam().after());
    EXPECT_FALSE(data.exists(sent("OUT.TMP")));
    EXPECT_FALSE(data.exists(sent("OUT.BAK")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MarkMeanwhile,
    ::testing::Values(
        MeanwhileCase {"NothingMeanwhile", [] {},
                       [] {
                           return QStringList {entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "OUT.2", "Sending"),
                                               entry(C, "102", "<None>", "PC Cleared")};
                       }},
        MeanwhileCase {"MessageSentMeanwhileIsKeptAndStaysUnsent",
                       [] { ASSERT_TRUE(Module1::gOutBox->AppendMessageLine(sentNow())); },
                       [] {
                           return QStringList {entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "OUT.2", "Sending"),
                                               entry(C, "102", "<None>", "PC Cleared"), sentNowLine()};
                       }},
        // INFO 82 must hand over the message of this run, never an entry the
        // mark is about to clear.
        MeanwhileCase {"HandedOverMeanwhileTakesThisRunsMessage",
                       [] {
                           ASSERT_TRUE(Module1::gOutBox->AppendMessageLine(sentNow()));
                           EXPECT_EQ(Module1::gOutBox->HandedOver(QStringLiteral("OUT.7")), 1);
                       },
                       [] {
                           return QStringList {entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "OUT.2", "Sending"),
                                               entry(C, "102", "<None>", "PC Cleared"),
                                               sentNowLine(QStringLiteral("OUT.7"), QStringLiteral("Sending"))};
                       }},
        MeanwhileCase {"DeliveredMeanwhile",
                       [] { EXPECT_EQ(Module1::gOutBox->Delivered(QStringLiteral("OUT.2"), QStringLiteral("4711")), 1); },
                       [] {
                           return QStringList {entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "4711", "Delivered"),
                                               entry(C, "102", "<None>", "PC Cleared")};
                       }},
        // A delete in the sent-items view replaces the index by a rename.
        MeanwhileCase {"RewrittenByTheViewMeanwhile",
                       [] {
                           const QByteArray without = (entry(B, "102", "OUT.2", "Sending") + "\r\n"
                                                       + entry(C, "102", "<None>", "Initiated") + "\r\n")
                                                          .toLatin1();
                           ASSERT_TRUE(platform::replaceFileAtomically(OutBox::indexPath(), without,
                                                                       OutBox::sideCopyPath()));
                       },
                       [] {
                           return QStringList {entry(B, "102", "OUT.2", "Sending"), entry(C, "102", "<None>", "PC Cleared")};
                       }}),
    [](const auto& row) { return std::string(row.param.name); });

// The search begun early at start-up, its result coming in only after the
// port opened: a message this run sends meanwhile is not of the last run and
// stays unsent, whether the mark is asked for before the result is in or
// after, and whether the result comes from the event loop or is waited for.
struct EarlySearchCase {
    const char* name;
    bool markAskedFirst;
    bool fromEventLoop;
    friend void PrintTo(const EarlySearchCase& c, std::ostream* os) { *os << c.name; }
};

class EarlySearch : public ProgramStart, public ::testing::WithParamInterface<EarlySearchCase> {};

TEST_P(EarlySearch, MessageSentBeforeTheResultIsInStaysUnsent)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "OUT.2", "Sending"),
                entry(C, "102", "<None>", "Initiated")});
    Module1::gOutBox->StartFindUnsentOfLastRun();
    ASSERT_TRUE(Module1::gOutBox->AppendMessageLine(sentNow()));
    if (GetParam().markAskedFirst) {
        Module1::gOutBox->MarkUnsentOfLastRunPcCleared();
        EXPECT_TRUE(Module1::gOutBox->PcClearedMarkPending());
    } else {
        EXPECT_EQ(Module1::gOutBox->FindUnsentOfLastRun(), 2);
        Module1::gOutBox->MarkUnsentOfLastRunPcCleared();
    }
    if (GetParam().fromEventLoop) {
        while (Module1::gOutBox->PcClearedMarkPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
        Module1::gOutBox->FinishPcClearedMark();
    }

    EXPECT_FALSE(Module1::gOutBox->PcClearedMarkPending());
    EXPECT_EQ(indexLines(), (QStringList {entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "OUT.2", "Sending"),
                                          entry(C, "102", "<None>", "PC Cleared"), sentNowLine()}));
    EXPECT_FALSE(data.exists(sent("OUT.TMP")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, EarlySearch,
                         ::testing::Values(EarlySearchCase {"MarkAskedBeforeTheResult", true, false},
                                           EarlySearchCase {"MarkAskedBeforeTheResultLandsFromTheEventLoop", true, true},
                                           EarlySearchCase {"ResultCollectedThenMarked", false, false},
                                           EarlySearchCase {"ResultCollectedThenMarkedFromTheEventLoop", false, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// The two halves on their own, so that the copy is certainly built from the
// index as it was before the change: the rename only takes place over the
// file the copy was made from, grown by appends at most.
struct LandingCase {
    const char* name;
    std::function<void()> meanwhile;
    OutBox::Landing landing;
    std::function<QStringList()> after;
    friend void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
};

class MarkLanding : public ProgramStart, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(MarkLanding, RenamesOnlyOverTheFileTheCopyWasMadeFrom)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "<None>", "Initiated")});
    const OutBox::MarkCopy copy =
        OutBox::buildPcClearedCopy(OutBox::indexPath(), sentDir + QStringLiteral("/OUT.TMP"), {A.toLatin1()});
    EXPECT_EQ(copy.count, 1);
    ASSERT_TRUE(copy.changed);
    GetParam().meanwhile();
    EXPECT_EQ(OutBox::putPcClearedCopyInPlace(copy), GetParam().landing);
    EXPECT_EQ(indexLines(), GetParam().after());
    EXPECT_FALSE(data.exists(sent("OUT.TMP")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MarkLanding,
    ::testing::Values(
        LandingCase {"Unchanged", [] {}, OutBox::Landing::Done,
                     [] { return QStringList {entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "<None>", "Initiated")}; }},
        LandingCase {"LinesAppended",
                     [] { ASSERT_TRUE(Module1::gOutBox->AppendMessageLine(sentNow())); }, OutBox::Landing::Done,
                     [] {
                         return QStringList {entry(A, "102", "<None>", "PC Cleared"), entry(B, "102", "<None>", "Initiated"),
                                             sentNowLine()};
                     }},
        LandingCase {"Rewritten",
                     [] { EXPECT_EQ(Module1::gOutBox->HandedOver(QStringLiteral("OUT.7")), 1); },
                     OutBox::Landing::IndexChanged,
                     [] { return QStringList {entry(A, "102", "OUT.7", "Sending"), entry(B, "102", "<None>", "Initiated")}; }}),
    [](const auto& row) { return std::string(row.param.name); });

// A copy that cannot be written leaves the index as it was, byte for byte;
// the failure waits in the deferred queue and the entries stay unsent.
TEST_F(ProgramStart, MarkThatCannotBeWrittenLeavesTheIndexWhole)
{
    writeIndex({entry(A, "102", "<None>", "Initiated"), entry(B, "102", "4711", "Delivered")});
    const QByteArray original = indexBytes();
    QDir(sentDir).mkpath(QStringLiteral("OUT.TMP"));
    ASSERT_EQ(Module1::gOutBox->FindUnsentOfLastRun(), 1);
    Module1::gOutBox->MarkUnsentOfLastRunPcCleared();
    Module1::gOutBox->FinishPcClearedMark();
    EXPECT_EQ(indexBytes(), original);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(queuedTexts().size(), 1);
    EXPECT_EQ(Module1::gOutBox->CountUnsentEntries(), 1);
}

// Left alone, the mark lands from the event loop once its copy is built.
TEST_F(ProgramStart, MarkLandsFromTheEventLoop)
{
    writeIndex({entry(A, "102", "<None>", "Initiated")});
    ASSERT_EQ(Module1::gOutBox->FindUnsentOfLastRun(), 1);
    Module1::gOutBox->MarkUnsentOfLastRunPcCleared();
    while (Module1::gOutBox->PcClearedMarkPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(indexLines(), QStringList {entry(A, "102", "<None>", "PC Cleared")});
    EXPECT_EQ(gridLoads, 1);
}

// An index of megabytes: delivered entries with `special` first, last and
// after every hundred blocks of a thousand; `specials` gets how many.
QByteArray largeIndex(const QByteArray& special, int* specials = nullptr)
{
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block += (entry(QStringLiteral("%1.out").arg(i), "102", QString::number(40000 + i), "Delivered") + "\r\n")
                     .toLatin1();
    QByteArray bytes = special;
    int blocks = 0;
    while (bytes.size() < 5 * 1024 * 1024) {
        bytes += block;
        if (++blocks % 100 == 0)
            bytes += special;
    }
    bytes += special;
    if (specials)
        *specials = 2 + blocks / 100;
    return bytes;
}

// A large index is changed byte for byte as a small one is, the first and the
// last line included.
TEST_F(OutBoxTest, LargeIndexIsChangedLikeASmallOne)
{
    int unsentLines = 0;
    const QByteArray before = largeIndex((entry(A, "102", "<None>", "Initiated") + "\r\n").toLatin1(), &unsentLines);
    const QByteArray after = largeIndex((entry(A, "102", "<None>", "PC Cleared") + "\r\n").toLatin1());
    data.write(sent("OUT.IDX"), before);

    EXPECT_EQ(Module1::gOutBox->CountUnsentEntries(), unsentLines);
    EXPECT_EQ(Module1::gOutBox->MarkUnsentEntriesPcCleared(), unsentLines);
    EXPECT_TRUE(indexBytes() == after);
    EXPECT_FALSE(data.exists(sent("OUT.BAK")));
}

// ---- Another program's hand on the index ---------------------------------------

// Another program (a backup or sync tool, an editor writing in place, "> OUT.IDX")
// changes the index while start-up's search reads it. The search reads the
// file it opened, as long as it was then: one replaced or grown meanwhile
// gives the entries it held; one cut short gives them (read before the cut)
// or fails softly, reported as an unreadable index, and never ends the
// program.
struct CutShortCase {
    const char* name;
    std::function<void(const QString& index)> meanwhile;
    bool mayFail;
    friend void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.name; }
};

class SearchMeanwhile : public ProgramStart, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(SearchMeanwhile, ReadsTheFileAsItWasOrFailsSoftly)
{
    int unsentLines = 0;
    data.write(sent("OUT.IDX"), largeIndex((entry(A, "102", "<None>", "Initiated") + "\r\n").toLatin1(), &unsentLines));
    Module1::gOutBox->StartFindUnsentOfLastRun();
    GetParam().meanwhile(OutBox::indexPath());
    const int found = Module1::gOutBox->FindUnsentOfLastRun();
    const QStringList reports = queuedTexts() + boxes.texts();
    if (GetParam().mayFail && found == 0) {
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].startsWith(QStringLiteral("(UpdateOutBox) Error '57'"))) << qPrintable(reports[0]);
        // The I/O error names the index it was on.
        EXPECT_TRUE(reports[0].contains(QStringLiteral("File: '") + OutBox::indexPath() + QStringLiteral("'.")))
            << qPrintable(reports[0]);
    } else {
        EXPECT_EQ(found, unsentLines);
        EXPECT_TRUE(reports.isEmpty()) << qPrintable(reports.join(QLatin1Char('\n')));
    }
}

void resizeFile(const QString& path, qint64 size)
{
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SearchMeanwhile,
    ::testing::Values(
        CutShortCase {"CutToNothing", [](const QString& index) { resizeFile(index, 0); }, true},
        CutShortCase {"CutToHalf", [](const QString& index) { resizeFile(index, QFileInfo(index).size() / 2); }, true},
        CutShortCase {"Grown",
                      [](const QString& index) {
                          QFile f(index);
                          ASSERT_TRUE(f.open(QIODevice::Append));
                          f.write((entry(B, "102", "<None>", "Initiated") + "\r\n").toLatin1());
                      },
                      false},
        CutShortCase {"Replaced",
                      [](const QString& index) {
                          ASSERT_TRUE(platform::replaceFileAtomically(index, QByteArray(), index + QStringLiteral(".new")));
                      },
                      false}),
    [](const auto& row) { return std::string(row.param.name); });

// Another program keeps cutting the index short and writing it back in place
// while start-up's search and mark and the transceiver's notices read and
// change it: every step either does its work or fails softly, reported as an
// unreadable index; the program goes on, and once the index is left alone the
// next notice changes it as ever.
TEST_F(ProgramStart, IndexCutShortInPlaceOverAndOverEndsNothing)
{
    const QByteArray original = largeIndex((entry(A, "102", "<None>", "Initiated") + "\r\n").toLatin1());
    data.write(sent("OUT.IDX"), original);
    const QByteArray path = QFile::encodeName(OutBox::indexPath());
    // One cut and rewrite each round, begun as the round's reads begin.
    constexpr int kRounds = 12;
    std::atomic<int> round {0};
    std::thread otherProgram([&] {
        for (int done = 0; done < kRounds;) {
            if (round.load() == done) {
                std::this_thread::yield();
                continue;
            }
            done = round.load();
            // By name each time: the program may have put another file there.
            const int fd = ::open(path.constData(), O_WRONLY);
            ASSERT_GE(fd, 0);
            const off_t cut = done % 2 == 0 ? 0 : off_t(original.size() / 2);
            EXPECT_EQ(::ftruncate(fd, cut), 0);
            EXPECT_EQ(::pwrite(fd, original.constData(), size_t(original.size()), 0), original.size());
            ::close(fd);
        }
    });
    while (round < kRounds) {
        ++round;
        if (round % 3 == 0) {
            Module1::gOutBox->StartFindUnsentOfLastRun();
            Module1::gOutBox->FindUnsentOfLastRun();
            Module1::gOutBox->MarkUnsentOfLastRunPcCleared();
        }
        const int handedOver = Module1::gOutBox->HandedOver(QStringLiteral("OUT.7"));
        EXPECT_TRUE(handedOver == 0 || handedOver == 1) << handedOver;
    }
    otherProgram.join();

    for (const QString& report : queuedTexts() + boxes.texts()) {
        EXPECT_TRUE(report.startsWith(QStringLiteral("(UpdateOutBox) Error '57'"))
                    || report.startsWith(QStringLiteral("(MarkOutboxPcCleared) Error '57'")))
            << qPrintable(report);
    }
    data.write(sent("OUT.IDX"), original);
    EXPECT_EQ(Module1::gOutBox->HandedOver(QStringLiteral("OUT.7")), 1);
    EXPECT_EQ(indexLines().first(), entry(A, "102", "OUT.7", "Sending"));
    EXPECT_EQ(indexBytes().size(), original.size() + qsizetype(QByteArray("OUT.7Sending").size())
                                       - qsizetype(QByteArray("<None>Initiated").size()));
}

} // namespace
