// An inbox listing opens a message transfer; while no parser will fetch what
// it lists, the transfer must end with the listing itself, or every later
// listing and the exit would wait for the watchdog's minute.
#include "LinkFixture.h"

#include "link/LinkTimers.h"

namespace {

class InboxListing : public ::testing::Test {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }
};

TEST_F(InboxListing, WithNothingToFetchItEndsTheTransferAtOnce)
{
    ReplyDispatch::Dispatch(QStringLiteral("ls in.*\r\nIN.1\r\n: "));
    EXPECT_FALSE(Module1::gSession->ProcessingMsgs());
    EXPECT_FALSE(LinkTimers::IsMessageWatchdogRunning());
    EXPECT_TRUE(Module1::IsTransferIdle()) << "the exit does not wait for downloads";
}

TEST_F(InboxListing, WithAFetchingParserTheTransferStaysOpenForIt)
{
    ReplyDispatch::setHandler(ReplyDispatch::Row::LsIn, [](const QString&) {});
    ReplyDispatch::Dispatch(QStringLiteral("ls in.*\r\nIN.1\r\n: "));
    EXPECT_TRUE(Module1::gSession->ProcessingMsgs());
    EXPECT_TRUE(LinkTimers::IsMessageWatchdogRunning());
}

} // namespace
