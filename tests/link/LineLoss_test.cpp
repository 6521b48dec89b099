// A serial line that fails under the link (the adapter unplugged, the other
// end of a pseudo-terminal closed): the port closes itself and says so, and
// the transceiver counts as lost at once, whatever the pump was doing, so that
// no send in the meantime is taken for one that went out.
#include "LinkFixture.h"

#include "messaging/CTransmission.h"
#include "messaging/TransmissionCodes.h"

#include <functional>

namespace {

using link_testing::LinkTest;

// Longest a lost transceiver may still count as connected.
constexpr qint64 kSilenceLimitMs = 4000;

struct LossCase {
    const char* name;
    // Brings the pump to the moment of the loss (connected, port open).
    std::function<void(link_testing::LinkTest&)> before;
    // The line fails inside the pump's own write rather than between ticks.
    bool insideWrite;
};

class LineLossTest : public LinkTest, public ::testing::WithParamInterface<LossCase> {
public:
    using LinkTest::port;
    using LinkTest::step;
    using LinkTest::written;

protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // As the main window wires the real port.
        port.onEvent = [](int event) { LinkPump::OnComm(event); };
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override
    {
        port.onEvent = nullptr;
        LinkTest::TearDown();
    }
};

TEST_P(LineLossTest, TransceiverIsLostAtOnceAndSendsAreRefused)
{
    const LossCase& c = GetParam();
    c.before(*this);
    ASSERT_TRUE(Module1::gSession->MesConnected());
    ASSERT_EQ(disconnects(), 0);

    const qint64 lostAt = clock.monotonicMs();
    if (c.insideWrite) {
        port.loseLineOnWrite = true;
        Module1::QueueCommand(QStringLiteral("st -s"), true, false);
        step();
    } else {
        port.loseLine();
    }
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(Module1::gSession->MesConnected()) << "a dead line must not count as connected";
    EXPECT_EQ(disconnects(), 1);
    EXPECT_LE(clock.monotonicMs() - lostAt, kSilenceLimitMs);

    // A send meanwhile gets the not-connected answer, and nothing is taken
    // for written.
    CTransmission send;
    QString text = QStringLiteral("Hi");
    QString fileName;
    EXPECT_EQ(send.SendMessageToAddress(QStringLiteral("12345678"), 0, 0, QStringLiteral("Test"), text, fileName),
              TransmissionNotConnected);
    steps(3);
    EXPECT_EQ(written(), QString());
    EXPECT_EQ(Module1::gLinkState == Module1::LinkUploading, false);
    EXPECT_FALSE(visible.contains(QStringLiteral("MSG_Transfer")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineLossTest,
    ::testing::Values(
        // Fault guarded: between two polls nothing is on the line, and the
        // loss used to wait for the next poll and its silence (up to 40 s).
        LossCase{"IdleBetweenPolls", [](LinkTest& test) { static_cast<LineLossTest&>(test).step(); }, false},
        LossCase{"WhileAReplyArrives",
                 [](LinkTest& test) {
                     auto& l = static_cast<LineLossTest&>(test);
                     Module1::QueueCommand(QStringLiteral("st -s"), true, false);
                     l.step();
                     l.written();
                     l.port.inject(QStringLiteral("st -s\r\nSignal"));
                     l.step();
                 },
                 false},
        LossCase{"WhileAnUploadsEchoIsAwaited",
                 [](LinkTest& test) {
                     auto& l = static_cast<LineLossTest&>(test);
                     Module1::QueueCommand(QStringLiteral("tr 26121401.out -b 3\r\n"), true, false);
                     l.step();
                     l.written();
                 },
                 false},
        // The port reports the failure from inside the pump's write.
        LossCase{"InsideThePumpsWrite", [](LinkTest& test) { static_cast<LineLossTest&>(test).step(); }, true}),
    [](const ::testing::TestParamInfo<LossCase>& row) { return std::string(row.param.name); });

// A port that fails before the transceiver ever answered has nothing to take
// back: no disconnected state shown again, no box.
TEST_F(LinkTest, LineLostBeforeAnyAnswerChangesNothing)
{
    port.onEvent = [](int event) { LinkPump::OnComm(event); };
    step();
    port.loseLine();
    steps(2);
    EXPECT_EQ(disconnects(), 0);
    EXPECT_FALSE(Module1::gSession->MesConnected());
    port.onEvent = nullptr;
}

} // namespace
