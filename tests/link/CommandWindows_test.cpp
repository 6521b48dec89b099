// The developer windows' commands and the canned replies of cTestcmd.
#include "LinkFixture.h"

#include "link/CommandWindows.h"
#include "link/cTestcmd.h"

#include <QDir>

namespace {


// The scripted boxes record each message box, so a test can check its text and style without
// anyone having to click it away.
class CommandWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }
    testing_support::ScriptedMessageBoxes boxes;
};

// Every case starts with "st -w" waiting, so the queue text shows both where new lines go and that
// a rejected field leaves the queue as it was.
struct NoticeCase {
    const char* name;
    const char* field;
    CommandWindows::SimInfoOutcome outcome;
    const char* queue; // the queue afterwards, which held "st -w\r\n"
    bool errorBox;
};

class SimulateNoticeTest : public CommandWindowsTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(SimulateNoticeTest, QueuesTheTwoLinesAtTheFrontOrSaysWhyNot)
{
    const NoticeCase& c = GetParam();
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    EXPECT_EQ(CommandWindows::SimulateNotice(QString::fromLatin1(c.field)), c.outcome);
    EXPECT_EQ(Module1::gCommandQueue, QString::fromLatin1(c.queue));
    if (c.errorBox) {
        // Must be a fatal check: the lines below read entry 0, which does not exist when no box
        // was shown.
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.at(0).text, QStringLiteral("Error: not a number"));
        EXPECT_EQ(boxes.shown.at(0).caption, QStringLiteral("Error"));
        EXPECT_EQ(boxes.shown.at(0).style, platform::MbOkOnly);
    } else {
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

using Outcome = CommandWindows::SimInfoOutcome;
// "473" becomes "db usrrep 473 1" followed by "st -l", both ahead of the waiting "st -w". A single
// bare CR LF stands before the pair, not one before each line, and the order within the pair is
// kept. Blanks around the number are dropped. A field that is empty or only blanks gives Close
// without a box, while "abc" and "9e99" give NotANumber with one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulateNoticeTest,
    ::testing::Values(
        NoticeCase{"Number", "473", Outcome::Queued, "\r\ndb usrrep 473 1\r\nst -l\r\nst -w\r\n", false},
        NoticeCase{"BlanksAround", " 12 ", Outcome::Queued, "\r\ndb usrrep 12 1\r\nst -l\r\nst -w\r\n", false},
        NoticeCase{"Negative", "-5", Outcome::Queued, "\r\ndb usrrep -5 1\r\nst -l\r\nst -w\r\n", false},
        // A 16-bit conversion: halves go to the even number.
        NoticeCase{"HalfRoundsToEven", "2.5", Outcome::Queued, "\r\ndb usrrep 2 1\r\nst -l\r\nst -w\r\n", false},
        NoticeCase{"Letters", "abc", Outcome::NotANumber, "st -w\r\n", true},
        // Used to overflow the 16-bit conversion and end the program.
        NoticeCase{"TooLargeForSixteenBitsIsNotANumber", "9e99", Outcome::NotANumber, "st -w\r\n", true},
        NoticeCase{"Empty", "", Outcome::Close, "st -w\r\n", false},
        NoticeCase{"OnlyBlanks", "   ", Outcome::Close, "st -w\r\n", false}),
    [](const auto& row) { return std::string(row.param.name); });

// Queued says that the field held a usable number, not that the queue grew. The second call gives
// the same outcome, yet the queue still holds one copy of the two lines.
TEST_F(CommandWindowsTest, SimulatingTheSameNoticeTwiceWhileQueuedIsRefused)
{
    EXPECT_EQ(CommandWindows::SimulateNotice(QStringLiteral("473")), Outcome::Queued);
    EXPECT_EQ(CommandWindows::SimulateNotice(QStringLiteral("473")), Outcome::Queued);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\ndb usrrep 473 1\r\nst -l\r\n"));
}

// The same "st -w" is already waiting, and the typed one is still added ahead of it. An empty line
// answers false and leaves the queue untouched.
TEST_F(CommandWindowsTest, CommandLineGoesTrimmedToTheFrontDuplicatesAllowed)
{
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    EXPECT_TRUE(CommandWindows::SendCommandLine(QStringLiteral("  st -w  ")));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nst -w\r\nst -w\r\n"));
    EXPECT_FALSE(CommandWindows::SendCommandLine(QString()));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nst -w\r\nst -w\r\n"));
}

// DataPath points at the temporary folder, so the loaders look for their files in the debug folder
// below it.
class cTestcmdTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    cTestcmd cmd;
};

TEST_F(cTestcmdTest, EachLoaderReadsItsWholeFileFromTheDebugFolder)
{
    data.write(QStringLiteral("debug/simcmd_se_g.txt"), "se -g\r\nLES : 112\r\n: ");
    data.write(QStringLiteral("debug/simcmd_se_m_alloceans.txt"), "se -m ALL_OCEANS\r\n: ");
    // Names are found whatever their letter case; bytes are Windows-1252.
    data.write(QStringLiteral("debug/SIMCMD_ST_E.TXT"), "st -e\r\n\xe6\x80\r\n: ");
    EXPECT_EQ(cmd.LoadDistressGenValue(), QStringLiteral("se -g\r\nLES : 112\r\n: "));
    EXPECT_EQ(cmd.LoadDistressGenValueAllOceans(), QStringLiteral("se -m ALL_OCEANS\r\n: "));
    // Byte E6 is the same letter in Latin-1 and Windows-1252, but 80 is the euro sign only in
    // Windows-1252. The second byte is therefore the one that proves which decoding was used.
    EXPECT_EQ(cmd.LoadEGCLog(), QStringLiteral("st -e\r\n\u00e6\u20ac\r\n: "));
}

TEST_F(cTestcmdTest, MissingOrUnreadableFileGivesAnEmptyTextAndNoBox)
{
    // This fixture has no box recorder of its own, so the test installs one to show that neither
    // failure raises a message.
    testing_support::ScriptedMessageBoxes boxes;
    // Nothing has been written yet, so this is the case of a file that does not exist.
    EXPECT_EQ(cmd.LoadDistressGenValue(), QString());
    // A folder where the file should be cannot be read as one.
    QDir().mkpath(data.file(QStringLiteral("debug/simcmd_st_e.txt")));
    EXPECT_EQ(cmd.LoadEGCLog(), QString());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
