// The info log file: newest first, 500 lines at most, one line per entry,
// rewritten whole through its side copy, and read back line by line.
#include "core/CConfiguration.h"
#include "core/cErrorQueue.h"
#include "core/MessageQueue.h"
#include "link/cInfoLog.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::DataFolderTest;

namespace {

// Whole seconds only, since the stored stamp has no milliseconds and the entry read back is
// compared for equality. The one-digit month, day and time parts show the zero padding: 2004-03-05
// 07:08:09.
const QDateTime kStamp(QDate(2004, 3, 5), QTime(7, 8, 9));

// One stored line: stamp, kind, number and text joined by STX, with CR LF.
QByteArray storedLine(const QString& stamp, const QString& kind, const QString& number, const QString& text)
{
    const QChar stx(2);
    return (stamp + stx + kind + stx + number + stx + text).toLatin1() + "\r\n";
}

// The log object is built with the fixture, before SetUp sets the data path, so these tests rely
// on cInfoLog looking the path up when it is used.
class InfoLogTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        // The reset comes first so that the data path set after it is the one the test runs with.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    cInfoLog log;
};

TEST_F(InfoLogTest, FirstEntryCreatesTheFileWithExactlyItsLine)
{
    ASSERT_TRUE(log.AddInfo(kStamp, 1, 111, QStringLiteral("Update position")));
    // Compared byte for byte, so a header, a blank line or a different line end would fail here
    // too.
    EXPECT_EQ(data.read(QStringLiteral("InfoLog.txt")),
              storedLine(QStringLiteral("2004-03-05 07:08:09"), QStringLiteral("1"), QStringLiteral("111"),
                         QStringLiteral("Update position")));
    EXPECT_FALSE(data.exists(QStringLiteral("InfoLog.tmp")));
    // In Qt's permission flags the mask 0x0077 covers read, write and execute for group and
    // others; the owner's bits lie above it.
    EXPECT_EQ(QFile::permissions(data.file(QStringLiteral("InfoLog.txt"))) & 0x0077, 0)
        << "only the owner may read the log";
}

// The text must not break the line format: a line feed left in it would start a new line, and an
// STX would add a fifth field, which makes the reader skip the entry. CR LF becomes one blank, not
// two, and STX and ETX vanish without leaving one.
TEST_F(InfoLogTest, TextOfSeveralLinesIsStoredOnOneLineWithoutControlCharacters)
{
    ASSERT_TRUE(log.AddInfo(kStamp, 2, 125, QStringLiteral("First\002 line\r\nsecond\nthird\003")));
    EXPECT_EQ(data.read(QStringLiteral("InfoLog.txt")),
              storedLine(QStringLiteral("2004-03-05 07:08:09"), QStringLiteral("2"), QStringLiteral("125"),
                         QStringLiteral("First line second third")));
}

TEST_F(InfoLogTest, NewestEntryComesFirstAndTheLogKeepsFiveHundredLines)
{
    QByteArray old;
    // The file is filled to its limit with "old 1" on top as the newest. The stamps are all the
    // same, so only the position in the file tells the entries' age.
    for (int i = 1; i <= 500; ++i)
        old += storedLine(QStringLiteral("2003-01-01 00:00:00"), QStringLiteral("1"), QString::number(i),
                          QStringLiteral("old %1").arg(i));
    data.write(QStringLiteral("InfoLog.txt"), old);

    ASSERT_TRUE(log.AddInfo(kStamp, 4, 10000, QStringLiteral("newest")));

    const QList<InfoLogEntry> entries = log.ReadInfoLog();
    ASSERT_EQ(entries.size(), 500);
    EXPECT_EQ(log.LineCount(), 500);
    EXPECT_EQ(entries.first().Text, QStringLiteral("newest"));
    EXPECT_EQ(entries.first().EntryType, 4);
    EXPECT_EQ(entries.first().Number, 10000);
    EXPECT_EQ(entries.first().Stamp, kStamp);
    EXPECT_EQ(entries[1].Text, QStringLiteral("old 1"));
    EXPECT_EQ(entries.last().Text, QStringLiteral("old 499")) << "the oldest line is the one dropped";
    EXPECT_FALSE(data.exists(QStringLiteral("InfoLog.tmp")));
}

TEST_F(InfoLogTest, EntriesReadBackNewestFirst)
{
    ASSERT_TRUE(log.AddInfo(kStamp, 1, 30, QStringLiteral("older")));
    // Number 0 is an ordinary value and does not make the line count as damaged.
    ASSERT_TRUE(log.AddInfo(kStamp.addSecs(60), 2, 0, QStringLiteral("newer")));
    const QList<InfoLogEntry> entries = log.ReadInfoLog();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].Text, QStringLiteral("newer"));
    EXPECT_EQ(entries[0].Stamp, kStamp.addSecs(60));
    EXPECT_EQ(entries[1].Text, QStringLiteral("older"));
    EXPECT_EQ(entries[1].Number, 30);
}

struct DamagedLineCase {
    const char* name;
    // Carries its own CR LF, because it is placed between two good lines as it stands.
    QByteArray line;
};

class DamagedInfoLogLine : public InfoLogTest, public ::testing::WithParamInterface<DamagedLineCase> {};

// The damaged line sits in the middle, so the test sees both that the line before it is kept and
// that reading goes on behind it. LineCount gives 2 as well: it leaves out the line that cannot be
// read.
TEST_P(DamagedInfoLogLine, IsSkippedAndTheOtherLinesStillRead)
{
    data.write(QStringLiteral("InfoLog.txt"),
               storedLine(QStringLiteral("2004-03-05 07:08:09"), QStringLiteral("1"), QStringLiteral("81"),
                          QStringLiteral("first"))
                   + GetParam().line
                   + storedLine(QStringLiteral("2004-03-04 07:08:09"), QStringLiteral("2"), QStringLiteral("253"),
                                QStringLiteral("third")));
    const QList<InfoLogEntry> entries = log.ReadInfoLog();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].Text, QStringLiteral("first"));
    EXPECT_EQ(entries[1].Text, QStringLiteral("third"));
    EXPECT_EQ(entries[1].EntryType, 2);
    EXPECT_EQ(log.LineCount(), 2);
}

// An octal escape takes at most three digits, so \0021 is an STX followed by the digit 1, and
// \00240000 is an STX followed by 40000, which is above the signed 16-bit limit of 32767.
INSTANTIATE_TEST_SUITE_P(
    InfoLog, DamagedInfoLogLine,
    ::testing::Values(
        DamagedLineCase {"ThreeFields", QByteArray("2004-03-05 07:08:09\0021\002lost number\r\n")},
        DamagedLineCase {"FiveFields", QByteArray("2004-03-05 07:08:09\0021\0025\002a\002b\r\n")},
        DamagedLineCase {"StampNotADate", QByteArray("yesterday\0021\0025\002text\r\n")},
        DamagedLineCase {"KindNotANumber", QByteArray("2004-03-05 07:08:09\002x\0025\002text\r\n")},
        DamagedLineCase {"NumberBeyondSixteenBits", QByteArray("2004-03-05 07:08:09\0021\00240000\002text\r\n")},
        DamagedLineCase {"EmptyLine", QByteArray("\r\n")}),
    [](const auto& row) { return std::string(row.param.name); });

// A log that does not exist yet is an empty log, not an error.
TEST_F(InfoLogTest, MissingFileReadsAsNoEntries)
{
    EXPECT_TRUE(log.ReadInfoLog().isEmpty());
    EXPECT_EQ(log.LineCount(), 0);
    EXPECT_FALSE(data.exists(QStringLiteral("InfoLog.txt"))) << "reading does not create the log";
}

TEST_F(InfoLogTest, LeftoverSideCopyIsReplacedByTheNextWrite)
{
    data.write(QStringLiteral("InfoLog.txt"), storedLine(QStringLiteral("2004-03-04 07:08:09"), QStringLiteral("1"),
                                                         QStringLiteral("1"), QStringLiteral("kept")));
    // While the log itself exists, the side copy's content does not count: the result is the new
    // entry and "kept", with nothing taken from this text.
    data.write(QStringLiteral("InfoLog.tmp"), QByteArray("half-written"));
    ASSERT_TRUE(log.AddInfo(kStamp, 1, 2, QStringLiteral("new")));
    const QList<InfoLogEntry> entries = log.ReadInfoLog();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].Text, QStringLiteral("kept"));
    EXPECT_FALSE(data.exists(QStringLiteral("InfoLog.tmp")));
}

TEST_F(InfoLogTest, LogLostInTheMiddleOfARewriteIsRestoredFromItsSideCopy)
{
    // A crash after the side copy was complete but before it replaced the log.
    data.write(QStringLiteral("InfoLog.tmp"), storedLine(QStringLiteral("2004-03-04 07:08:09"), QStringLiteral("1"),
                                                         QStringLiteral("1"), QStringLiteral("saved")));
    // With no log in place, the side copy serves as the old content, and the new entry goes in
    // front of it.
    ASSERT_TRUE(log.AddInfo(kStamp, 1, 2, QStringLiteral("new")));
    const QList<InfoLogEntry> entries = log.ReadInfoLog();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].Text, QStringLiteral("saved"));
}

TEST_F(InfoLogTest, UnreadableLogFailsWithAnErrorLogLineAndNoBox)
{
    // A folder with the log's name cannot be opened as a file, which makes AddInfo fail whatever
    // rights the test runs with.
    QDir(data.path()).mkdir(QStringLiteral("InfoLog.txt"));
    EXPECT_FALSE(log.AddInfo(kStamp, 1, 2, QStringLiteral("lost")));
    // The failure is reported by the return value and the error log alone; an entry in this queue
    // would mean a box for the operator.
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
    EXPECT_TRUE(data.read(QStringLiteral("ErrorLog.txt")).contains("(InfoLog.AddInfo) Error '"));
}

// CR LF, a lone CR and a lone LF each give exactly one blank, while STX and ETX are dropped, so
// "d" and "e" close up.
TEST(InfoHandlerCleanInfoText, MakesOneLineOfEveryLineBreakKind)
{
    EXPECT_EQ(InfoHandler::CleanInfoText(QStringLiteral("a\r\nb\rc\nd\002e\003")), QStringLiteral("a b c de"));
}

} // namespace
