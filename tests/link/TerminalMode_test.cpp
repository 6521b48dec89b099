// Terminal mode without its window: the typed line and its prompt, the queue
// it lands in, and a whole session through the pump on a fake line.
#include "LinkFixture.h"

#include "link/TerminalMode.h"

namespace {

using link_testing::LinkTest;

struct PromptCase {
    const char* name;
    const char* line;
    const char* command;
};

class StripPromptTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(StripPromptTest, LeavesTheCommandAsTyped)
{
    EXPECT_EQ(TerminalMode::StripPrompt(QString::fromLatin1(GetParam().line)), QString::fromLatin1(GetParam().command));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripPromptTest,
    ::testing::Values(PromptCase{"ColonAndBlank", ": st -w", "st -w"},
                      PromptCase{"ColonWithoutBlank", ":st -w", "st -w"},
                      // Only one blank belongs to the prompt.
                      PromptCase{"ColonAndTwoBlanks", ":  st -w", " st -w"},
                      // Behind a plain prompt nothing more is stripped, not even a later ": ".
                      PromptCase{"ColonPromptKeepsLaterColon", ": se -m Note: x", "se -m Note: x"},
                      PromptCase{"NoPromptUnchanged", "st -w", "st -w"},
                      PromptCase{"BarePrompt", ": ", ""},
                      PromptCase{"AngleBracketPrompt", "Q726> ls in.*", "ls in.*"},
                      PromptCase{"QuestionWithBlankBeforeBracket", "Enter filenumber > 3", "3"},
                      PromptCase{"QuestionEndingInColon", "Password: abc", "abc"},
                      PromptCase{"OnlyFirstBracketCounts", "a> b> c", "b> c"}),
    [](const auto& row) { return std::string(row.param.name); });

struct LastLineCase {
    const char* name;
    const char* text;
    const char* line;
};

class LastLineTest : public ::testing::TestWithParam<LastLineCase> {};

TEST_P(LastLineTest, IsTheTextBehindTheLastLineBreak)
{
    EXPECT_EQ(TerminalMode::LastLine(QString::fromLatin1(GetParam().text)), QString::fromLatin1(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastLineTest,
    ::testing::Values(LastLineCase{"OneLine", ": st -w", ": st -w"},
                      LastLineCase{"AfterCrLf", "Signal 5\r\n: st -s", ": st -s"},
                      LastLineCase{"AfterLineFeed", ": st -w\nSignal 5\n: st -s", ": st -s"},
                      LastLineCase{"AfterLoneCarriageReturn", "abc\r: st -s", ": st -s"},
                      LastLineCase{"EmptyLastLine", ": st -w\r\n", ""}),
    [](const auto& row) { return std::string(row.param.name); });

class TerminalKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override { Module1::ResetProgramState(); }
    testing_support::FakeClock clock;
};

TEST_F(TerminalKeyTest, EnterAppendsTheLineBehindEverythingQueuedDuplicatesIncluded)
{
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    EXPECT_TRUE(TerminalMode::KeyPress(13, QStringLiteral(": \r\nst -w\r\n: st -w")));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -w\r\nst -w\r\n"));
}

TEST_F(TerminalKeyTest, EnterOnTheBarePromptSendsABareLineEnd)
{
    EXPECT_TRUE(TerminalMode::KeyPress(13, QStringLiteral(": ")));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\n"));
}

TEST_F(TerminalKeyTest, EnterWhileDisconnectedSendsNothing)
{
    Module1::gSession->setMesConnected(false);
    EXPECT_FALSE(TerminalMode::KeyPress(13, QStringLiteral(": st -w")));
    EXPECT_EQ(Module1::gCommandQueue, QString());
}

TEST_F(TerminalKeyTest, EveryKeyRestartsTheSilenceLimitButOnlyEnterSends)
{
    Module1::gLastRxTime = 0;
    clock.advance(3900);
    EXPECT_FALSE(TerminalMode::KeyPress('s', QStringLiteral(": ")));
    EXPECT_EQ(Module1::gLastRxTime, 3900);
    EXPECT_EQ(Module1::gCommandQueue, QString());
}

TEST(TerminalWindowText, KeepsTheLast10000CharactersBeforeTheReply)
{
    const QString old = QString(500, QLatin1Char('a')) + QString(10000, QLatin1Char('b'));
    EXPECT_EQ(TerminalMode::WithReply(old, QStringLiteral("OK")), QString(10000, QLatin1Char('b')) + QStringLiteral("OK"));
    EXPECT_EQ(TerminalMode::WithReply(QStringLiteral(": "), QStringLiteral("OK")), QStringLiteral(": OK"));
}

TEST(TerminalWindowText, ThePositionQueryTagKeepsOneTestSummaryOut)
{
    TerminalMode::SetWindowTag(QString());
    const QString summary = QStringLiteral("GPS Test Summary: OK\r\n: ");
    EXPECT_TRUE(TerminalMode::ShowsReply(summary)); // no tag: shown
    TerminalMode::SetWindowTag(TerminalMode::kCheckGpsTag);
    EXPECT_TRUE(TerminalMode::ShowsReply(QStringLiteral("Position : 55 N\r\n: ")));
    EXPECT_FALSE(TerminalMode::ShowsReply(summary));
    EXPECT_EQ(TerminalMode::WindowTag(), QString());
    EXPECT_TRUE(TerminalMode::ShowsReply(summary));
}

// The terminal window's text: the prompt when it is loaded, each reply the
// pump hands it added as the window adds it.
class TerminalWindowText : public testing_support::RecordingTerminalView {
public:
    QString text;

    void load() override
    {
        RecordingTerminalView::load();
        text = TerminalMode::kInitialPrompt;
    }
    void appendReply(const QString& reply) override
    {
        RecordingTerminalView::appendReply(reply);
        text = TerminalMode::WithReply(text, reply);
    }
};

// A session through the pump on the fake line. The fixture records the
// windows the pump shows and what it hands to the terminal window.
class TerminalSessionTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ReplyDispatch::setHandler(ReplyDispatch::Row::StS, [this](const QString& reply) { dispatched << reply; });
        Module1::gSession->setMesConnected(true);
    }
    // The operator types `command` behind the prompt and presses Enter.
    void type(const QString& command)
    {
        windowText += command;
        TerminalMode::KeyPress(13, windowText);
        windowText += QStringLiteral("\r\n");
    }
    bool terminalShown() const { return visible.contains(QStringLiteral("TerminalModeForm")); }
    // The window closes (any of its ways).
    void closeWindow()
    {
        visible.removeAll(QStringLiteral("TerminalModeForm"));
        TerminalMode::EndTerminalMode();
    }

    TerminalWindowText terminal;
    QList<bool>& pollTimer = view.pollTimer;
    QString& windowText = terminal.text;
    int& focusCalls = terminal.focusCalls;
    QStringList& terminalText = terminal.replies;
    QStringList dispatched;
};

TEST_F(TerminalSessionTest, TheQueueDrainsFirstThenTheWindowOwnsTheLink)
{
    Module1::QueueCommand(QStringLiteral("st -s"), false, false);
    visible << QStringLiteral("WaitForm");
    Module1::EnterTerminalMode();
    EXPECT_TRUE(Module1::gTerminalModeActive);
    EXPECT_EQ(pollTimer, QList<bool>{false});
    EXPECT_EQ(windowText, QStringLiteral(": "));

    // What was queued before still goes, and its reply is interpreted.
    step();
    EXPECT_EQ(written(), QStringLiteral("st -s\r\n"));
    EXPECT_FALSE(terminalShown());
    port.inject(QStringLiteral("st -s\r\nSignal strength : 3\r\n: "));
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(dispatched.size(), 1);
    step();
    // The next idle tick takes the busy box away and shows the window.
    EXPECT_TRUE(terminalShown());
    EXPECT_FALSE(visible.contains(QStringLiteral("WaitForm")));
    EXPECT_GT(focusCalls, 0);

    type(QStringLiteral("st -s"));
    step();
    EXPECT_EQ(written(), QStringLiteral("st -s\r\n"));
    port.inject(QStringLiteral("st -s\r\nSignal strength : \x02") + QStringLiteral("4\x03\n\r\n: "));
    ASSERT_TRUE(runUntilIdle());
    // Shown raw, without the echo, STX, ETX and the bare line feed; not interpreted.
    EXPECT_EQ(terminalText, QStringList{QStringLiteral("Signal strength : 4\r\n: ")});
    EXPECT_EQ(dispatched.size(), 1);
    EXPECT_EQ(windowText, QStringLiteral(": st -s\r\nSignal strength : 4\r\n: "));

    closeWindow();
    EXPECT_FALSE(Module1::gTerminalModeActive);
    EXPECT_EQ(pollTimer, (QList<bool>{false, true}));
    // A second close event of the same window does not start the timer again.
    TerminalMode::EndTerminalMode();
    EXPECT_EQ(pollTimer.size(), 2);
    steps(3);
    EXPECT_FALSE(terminalShown());
}

TEST_F(TerminalSessionTest, SilenceWhileTheWindowIsShownIsNotALostTransceiver)
{
    Module1::EnterTerminalMode();
    step();
    ASSERT_TRUE(terminalShown());
    type(QStringLiteral("st -i"));
    step();
    EXPECT_EQ(written(), QStringLiteral("st -i\r\n"));
    // Ten seconds without a byte.
    for (int i = 0; i < 10000 / kTickMs; ++i)
        step();
    EXPECT_EQ(disconnects(), 0);
    EXPECT_TRUE(Module1::gSession->MesConnected());
    EXPECT_EQ(Module1::gLinkState, Module1::LinkIdle);

    // Once the window is closed the same silence counts again.
    closeWindow();
    Module1::gCommandQueue = QStringLiteral("st -i\r\n");
    for (int i = 0; i < 5000 / kTickMs; ++i)
        step();
    EXPECT_EQ(disconnects(), 1);
}

TEST_F(TerminalSessionTest, NoticesOfTheNoticeQueryAreStillRead)
{
    Module1::EnterTerminalMode();
    step();
    type(QStringLiteral("st -l"));
    step();
    EXPECT_EQ(written(), QStringLiteral("st -l\r\n"));
    port.inject(QStringLiteral("st -l\r\nINFO 111: Update position\r\n: "));
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(view.infoRows, QStringList{QStringLiteral("1|111|Update position")});
    EXPECT_EQ(terminalText, QStringList{QStringLiteral("INFO 111: Update position\r\n: ")});
}

} // namespace
