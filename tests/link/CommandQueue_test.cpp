/*
 * Pins down the outgoing command queue, one string in which lines are separated by CR LF. The
 * table tests set the queue text, call QueueCommand and compare both its answer and the exact text
 * left behind. Further tests cover which commands still get in while the program closes down, the
 * lookup of queued commands, the status window's caption and the list of pending uploads. All of
 * this is global state in Module1, so the tests reset it before and after they run.
 */
#include "LinkFixture.h"

#include <vector>

namespace {


// One call and the answer it must give. The calls of a case run in order on the same queue, so a
// later call meets the lines that earlier ones added.
struct QueueCall {
    const char* line;
    bool allowDuplicate;
    bool putFirst;
    bool expectAdded;
};

struct QueueCase {
    const char* name;
    const char* before;
    std::vector<QueueCall> calls;
    const char* after;
};

class QueueCommandTest : public ::testing::TestWithParam<QueueCase> {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }
};

TEST_P(QueueCommandTest, LeavesTheQueueExactly)
{
    const QueueCase& c = GetParam();
    Module1::gCommandQueue = QString::fromLatin1(c.before);
    for (const QueueCall& call : c.calls) {
        // A case can make several calls; the trace names the line whose call failed.
        SCOPED_TRACE(call.line);
        EXPECT_EQ(Module1::QueueCommand(QString::fromLatin1(call.line), call.allowDuplicate, call.putFirst),
                  call.expectAdded);
    }
    EXPECT_EQ(Module1::gCommandQueue, QString::fromLatin1(c.after));
}

// In PutFirstTwice, "ro" turns "st -s\r\n" into "\r\nro\r\nst -s\r\n", and "0" then puts
// "\r\n0\r\n" ahead of that. An empty line is refused at the end even with duplicates allowed, but
// put first it adds two line ends: the bare one and its own. A text that brings its own CR LF
// still gets another, which leaves an empty line in the queue.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueCommandTest,
    ::testing::Values(
        QueueCase{"AppendsInOrder", "", {{"st -w", false, false, true}, {"st -s", false, false, true}},
                  "st -w\r\nst -s\r\n"},
        QueueCase{"DuplicateRefused", "st -w\r\n", {{"st -w", false, false, false}}, "st -w\r\n"},
        QueueCase{"DuplicateAllowed", "st -w\r\n", {{"st -w", true, false, true}}, "st -w\r\nst -w\r\n"},
        // The duplicate test is a substring search over the whole string.
        QueueCase{"SubstringOfPendingLineRefused", "se -g 1 2 3\r\n", {{"se -g", false, false, false}},
                  "se -g 1 2 3\r\n"},
        QueueCase{"OtherLetterCaseIsNoDuplicate", "st -w\r\n", {{"ST -W", false, false, true}},
                  "st -w\r\nST -W\r\n"},
        // Put first sends a bare CR LF ahead of the line; the later one goes first.
        QueueCase{"PutFirstTwice", "st -s\r\n", {{"ro", false, true, true}, {"0", false, true, true}},
                  "\r\n0\r\n\r\nro\r\nst -s\r\n"},
        QueueCase{"PutFirstDuplicateRefused", "ro\r\n", {{"ro", false, true, false}}, "ro\r\n"},
        QueueCase{"OwnLineEndLeavesEmptyLineBehind", "", {{"stat -n\r\n", true, false, true}}, "stat -n\r\n\r\n"},
        QueueCase{"EmptyLineAtTheEndRefused", "st -w\r\n", {{"", true, false, false}}, "st -w\r\n"},
        QueueCase{"EmptyLinePutFirst", "st -w\r\n", {{"", true, true, true}}, "\r\n\r\nst -w\r\n"},
        QueueCase{"TwoLinesInOneCall", "", {{"set -z\r\nro", true, false, true}}, "set -z\r\nro\r\n"}),
    [](const ::testing::TestParamInfo<QueueCase>& row) { return std::string(row.param.name); });

// The two flags say which kind of transfer the session is running when the line is offered during
// closing down.
struct GateCase {
    const char* name;
    bool egcTransfer;
    bool msgTransfer;
    const char* line;
    bool allowed;
};

class ClosingDownGateTest : public ::testing::TestWithParam<GateCase> {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }
};

TEST_P(ClosingDownGateTest, AcceptsOnlyTheRunningTransfersCommands)
{
    const GateCase& c = GetParam();
    Module1::gClosingDown = true;
    Module1::gSession->setProcessingEgcs(c.egcTransfer);
    Module1::gSession->setProcessingMsgs(c.msgTransfer);
    // Duplicates are allowed here, so a refusal can only come from the closing-down gate.
    EXPECT_EQ(Module1::QueueCommand(QString::fromLatin1(c.line), true, false), c.allowed);
    // The queue was empty before the call, so it is still empty exactly when the line was refused.
    EXPECT_EQ(Module1::gCommandQueue.isEmpty(), !c.allowed);
}

// Each transfer lets through its own fetch, delete and log query: "ty IN.", "del IN." and "st -r"
// for the inbox, "ty EGC.", "del EGC." and "st -e" for EGC, whatever the letter case. The other
// transfer's lines are refused, and "ty IN.3", accepted during an inbox transfer, is refused when
// neither flag is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingDownGateTest,
    ::testing::Values(GateCase{"InboxFetchDuringInboxTransfer", false, true, "ty IN.3 -b", true},
                      GateCase{"InboxDeleteAnyCase", false, true, "DEL IN.3", true},
                      GateCase{"ReceiveLogDuringInboxTransfer", false, true, "st -r", true},
                      GateCase{"StatusRefusedDuringInboxTransfer", false, true, "st -w", false},
                      GateCase{"EgcLineRefusedDuringInboxTransfer", false, true, "ty EGC.2", false},
                      GateCase{"EgcFetchDuringEgcTransfer", true, false, "ty egc.2", true},
                      GateCase{"EgcLogDuringEgcTransfer", true, false, "st -e", true},
                      GateCase{"EgcDeleteDuringEgcTransfer", true, false, "del EGC.2", true},
                      GateCase{"InboxLineRefusedDuringEgcTransfer", true, false, "ty IN.3", false},
                      GateCase{"NothingWithoutTransfer", false, false, "ty IN.3", false}),
    [](const ::testing::TestParamInfo<GateCase>& row) { return std::string(row.param.name); });

TEST(ClosingDownGate, OpenWhileNotClosing)
{
    Module1::ResetProgramState();
    EXPECT_TRUE(Module1::QueueCommand(QStringLiteral("st -w"), false, false));
    Module1::ResetProgramState();
}

// This lookup differs from the duplicate test in QueueCommand, which takes "ST -W" and "st -w" for
// two different lines. A caller that checks here first can therefore find a command that
// QueueCommand would still accept.
TEST(IsCommandQueued, IgnoresLetterCaseAndFindsSubstrings)
{
    Module1::ResetProgramState();
    Module1::gCommandQueue = QStringLiteral("del IN.3\r\nst -w\r\n");
    EXPECT_TRUE(Module1::IsCommandQueued(QStringLiteral("del in.")));
    EXPECT_TRUE(Module1::IsCommandQueued(QStringLiteral("ST -W")));
    EXPECT_FALSE(Module1::IsCommandQueued(QStringLiteral("del egc.")));
    // Edge case: an empty text looked up in an empty queue counts as not queued.
    Module1::gCommandQueue.clear();
    EXPECT_FALSE(Module1::IsCommandQueued(QString()));
    Module1::ResetProgramState();
}

TEST(QueueCommandStatusWindow, QueuingStatusQueryRetitlesTheOpenWindow)
{
    Module1::ResetProgramState();
    link_testing::WindowLog forms;
    // Makes the fake report the status window as open, so that its caption change lands in the
    // log.
    forms.visible << QStringLiteral("TransceiverStatusForm");
    Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    Module1::QueueCommand(QStringLiteral("st -w"), false, false); // refused: no caption
    Module1::QueueCommand(QStringLiteral("st -s"), false, false);
    // One entry for three calls: only the "st -w" that was really added changes the caption, and
    // "st -s" leaves it alone.
    EXPECT_EQ(forms.log, QStringList{QStringLiteral("TransceiverStatusForm: Transceiver Status updating...")});
    Module1::ResetProgramState();
}

TEST(PendingUploads, KeyedByNameAndClearedTogether)
{
    Module1::ResetProgramState();
    Module1::AddPendingUpload(QStringLiteral("26121401.out"), 120);
    Module1::AddPendingUpload(QStringLiteral("26121402.out"), 80);
    ASSERT_NE(Module1::FindPendingUpload(QStringLiteral("26121402.out")), nullptr);
    EXPECT_EQ(Module1::FindPendingUpload(QStringLiteral("26121402.out"))->length, 80);
    Module1::RemovePendingUpload(QStringLiteral("26121401.out"));
    EXPECT_EQ(Module1::FindPendingUpload(QStringLiteral("26121401.out")), nullptr);
    // Removing the first upload leaves the second, so a transfer is still pending.
    // ClearPendingUploads answers true when it had something to drop, and false on the second
    // call, when the list is already empty.
    EXPECT_TRUE(Module1::IsTransferPending());
    EXPECT_TRUE(Module1::ClearPendingUploads());
    EXPECT_FALSE(Module1::IsTransferPending());
    EXPECT_FALSE(Module1::ClearPendingUploads());
}

} // namespace
