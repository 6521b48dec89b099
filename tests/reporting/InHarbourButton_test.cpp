// The in-harbour pulse on the fake clock and the fake parallel port: what a
// press writes, logs and tells, and when the line goes low again.
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "link/cInfoLog.h"
#include "reporting/InHarbourButton.h"
#include "reporting/ReportingFixture.h"
#include "shell/FormKeys.h"
#include "shell/WindowServices.h"

namespace {

class InHarbourTest : public reporting_testing::ReportingTest {
protected:
    // The button works only while this setting is exactly "1", so each test starts with it on;
    // tests that need it off overwrite it afterwards.
    void SetUp() override
    {
        ReportingTest::SetUp();
        FileHandling::SetIniValue(QStringLiteral("[InHarbourButton]"), QStringLiteral("1"), false);
    }
    // The timer is a single instance that outlives the test. It is stopped while the fake clock
    // and port still exist, since the fixture's members are destroyed only after TearDown.
    void TearDown() override
    {
        InHarbourButtonTimer::instance().stop();
        ReportingTest::TearDown();
    }
    // The message shows this position in another form: 012 05 30 E becomes 12,5.30E, without the
    // leading zeros.
    void knownPosition()
    {
        Module1::gSession->SetPos(QStringLiteral("55 40 12 N 012 05 30 E"), QStringLiteral("123"),
                                  QStringLiteral("08:15:42 UTC"), QStringLiteral("012"), true);
    }
    // No real time passes: the fake clock moves on and the deadline is then checked by hand.
    // Advancing the clock alone, as one test below does between two presses, does not run the
    // check.
    void pastTheFiveSeconds(qint64 ms = InHarbourButtonTimer::kIntervalMs)
    {
        clock.advance(ms);
        InHarbourButtonTimer::instance().checkDeadline();
    }
    // Rows read type|number|text, in the reverse of the order ReadInfoLog returns. The text is
    // filled in last, so a percent sign in it cannot be taken for a place marker.
    QStringList logged() const
    {
        QStringList rows;
        for (const InfoLogEntry& e : Module1::gInfoLog->ReadInfoLog())
            rows.prepend(QStringLiteral("%1|%2|%3").arg(e.EntryType).arg(e.Number).arg(e.Text));
        return rows;
    }

    testing_support::FakeClock clock;
    testing_support::FakeParallelPort port;
    testing_support::RecordingShellView shell;
};

struct PressCase {
    const char* name;
    bool position;
    bool portFails;
    const char* message;
};

class InHarbourPressTest : public InHarbourTest, public testing::WithParamInterface<PressCase> {};

TEST_P(InHarbourPressTest, LogsTellsAndStartsThePulse)
{
    const PressCase& c = GetParam();
    if (c.position)
        knownPosition();
    // The failure must be set before the click, because the click itself writes to the port.
    port.fails = c.portFails;
    InHarbour::InHarbourButton_Click();
    const QString message = QString::fromLatin1(c.message);
    // The write of 1 is recorded even when the port fails, and the timer checked at the end runs
    // in that case too.
    EXPECT_EQ(port.written, QList<int>{1});
    // The log keeps one entry a line.
    EXPECT_EQ(logged(), QStringList{QStringLiteral("4|10000|") + QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" "))});
    // Unlike the log, the view row keeps the line break of the two-line failure message.
    EXPECT_EQ(view.infoRows, QStringList{QStringLiteral("4|10000|") + message});
    // An ASSERT, because the next check reads element 0. That check compares only the part before
    // the first carriage return, which for PortFails ends at "12,5.30E'.".
    ASSERT_EQ(shell.statusTexts.size(), 1);
    // The status bar shows the text on one line.
    EXPECT_TRUE(shell.statusTexts[0].startsWith(QStringLiteral("INFO : ") + message.section(u'\r', 0, 0)))
        << qPrintable(shell.statusTexts[0]);
    // One press queues exactly one message, with its text unchanged, line break included.
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Peek().toString(), message);
    EXPECT_TRUE(InHarbourButtonTimer::instance().isRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, InHarbourPressTest,
    testing::Values(PressCase {"WithPosition", true, false,
                               "In Harbour Button pressed at position: '55,40.12N , 12,5.30E'"},
                    PressCase {"WithoutPosition", false, false,
                               "In Harbour Button pressed at position: 'No position available'"},
                    PressCase {"PortFails", true, true,
                               "Error pressing In Harbour Button at position: '55,40.12N , 12,5.30E'.\r\n"
                               "The file inpout32.dll might be missing"}),
    [](const testing::TestParamInfo<PressCase>& row) { return std::string(row.param.name); });

// Checks both sides of the limit: one millisecond short leaves the line high, and the next
// millisecond brings it low.
TEST_F(InHarbourTest, LineGoesLowFiveSecondsAfterThePress)
{
    InHarbour::InHarbourButton_Click();
    pastTheFiveSeconds(InHarbourButtonTimer::kIntervalMs - 1);
    EXPECT_EQ(port.written, QList<int>{1});
    pastTheFiveSeconds(1);
    EXPECT_EQ(port.written, (QList<int>{1, 0}));
    EXPECT_FALSE(InHarbourButtonTimer::instance().isRunning());
}

TEST_F(InHarbourTest, SecondPressRestartsTheFiveSeconds)
{
    InHarbour::InHarbourButton_Click();
    clock.advance(3000);
    InHarbour::InHarbourButton_Click();
    // Now 6000 ms after the first press but only 3000 ms after the second, so no 0 may appear yet.
    // The 2000 ms below complete the second press's five seconds, and a single 0 ends both
    // presses.
    pastTheFiveSeconds(3000);
    EXPECT_EQ(port.written, (QList<int>{1, 1}));
    pastTheFiveSeconds(2000);
    EXPECT_EQ(port.written, (QList<int>{1, 1, 0}));
    EXPECT_EQ(logged().size(), 2);
    EXPECT_EQ(view.infoRows.size(), 2);
}

TEST_F(InHarbourTest, ExitDuringAPulseTakesTheLineLow)
{
    InHarbour::InHarbourButton_Click();
    // The release ends a running pulse at once, without waiting for the deadline, so the line is
    // not left high when the program exits.
    Module1::ReleaseSharedObjects();
    EXPECT_EQ(port.written, (QList<int>{1, 0}));
    EXPECT_FALSE(InHarbourButtonTimer::instance().isRunning());
    // Nothing more is written once the pulse has ended.
    Module1::ReleaseSharedObjects();
    EXPECT_EQ(port.written, (QList<int>{1, 0}));
}

// A pulse that ran out by itself has already written its 0, so the release must not add a second
// one.
TEST_F(InHarbourTest, ExitAfterThePulseWritesNothingMore)
{
    InHarbour::InHarbourButton_Click();
    pastTheFiveSeconds();
    Module1::ReleaseSharedObjects();
    EXPECT_EQ(port.written, (QList<int>{1, 0}));
}

TEST_F(InHarbourTest, HarbourButtonAndF11ReachThePulse)
{
    // What the main window's button and its F11 key call.
    Seam<ComposerKeys>::get().pushInHarbourButton();
    FormKeys::Actions keys;
    // The key handler knows nothing of the port: it calls whatever action it is given, here the
    // same seam the button uses.
    keys.pushInHarbourButton = [] { Seam<ComposerKeys>::get().pushInHarbourButton(); };
    FormKeys::Form_KeyDown(FormKeys::kKeyF11, 0, keys);
    EXPECT_EQ(port.written, (QList<int>{1, 1}));
    // The setting is read at each press, not once at the start, so turning it off silences both
    // routes straight away and the list of writes stays as it was.
    FileHandling::SetIniValue(QStringLiteral("[InHarbourButton]"), QStringLiteral("0"), false);
    Seam<ComposerKeys>::get().pushInHarbourButton();
    FormKeys::Form_KeyDown(FormKeys::kKeyF11, 0, keys);
    EXPECT_EQ(port.written, (QList<int>{1, 1}));
}

class InHarbourSettingTest : public InHarbourTest, public testing::WithParamInterface<const char*> {};

// The value is compared as a whole, without trimming or reading it as a number: " 1", "1 " and
// "11" all leave the button dead, with no write, no log entry and no timer.
TEST_P(InHarbourSettingTest, NothingUnlessExactlyOne)
{
    FileHandling::SetIniValue(QStringLiteral("[InHarbourButton]"), QString::fromLatin1(GetParam()), false);
    InHarbour::InHarbourButton_Click();
    EXPECT_TRUE(port.written.isEmpty());
    EXPECT_TRUE(logged().isEmpty());
    EXPECT_FALSE(InHarbourButtonTimer::instance().isRunning());
}

INSTANTIATE_TEST_SUITE_P(Settings, InHarbourSettingTest, testing::Values("", "0", " 1", "1 ", "11", "Yes"));

} // namespace
