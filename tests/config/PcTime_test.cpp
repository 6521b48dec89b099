// The PC clock from "ti l" and the time zone of "se -z": scanning, parsing,
// the ±12 rule, the displayed local time and the command written back.
#include "config/PcTime.h"
#include "core/CConfiguration.h"
#include "core/DebugLogText.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A reply and the date and time texts expected from it; both are empty when the reply holds no
// usable time.
struct ScanCase {
    const char* name;
    const char* reply;
    const char* date;
    const char* time;
};

class TimeReplyScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(TimeReplyScan, FindsDateAndTime)
{
    const PcTime::TimeReply found = PcTime::scanTimeReply(QString::fromLatin1(GetParam().reply));
    EXPECT_EQ(found.date, QString::fromLatin1(GetParam().date));
    EXPECT_EQ(found.time, QString::fromLatin1(GetParam().time));
}

// ":00:00" has its colons but no room in front for the hour. With two timestamps in one reply the
// later one counts, so 01-01-01 is passed over. The last row shows that the date may stand on
// either side of the time, with words between them.
INSTANTIATE_TEST_SUITE_P(
    Rows, TimeReplyScan,
    ::testing::Values(ScanCase {"DateAndTime", "ti l\r\n\r\n05-03-17 14:22:09\r\n: ", "05-03-17", "14:22:09"},
                      ScanCase {"NotSupported", "ti l\r\n\r\nERROR 120: not allowed\r\n: ", "", ""},
                      ScanCase {"TooCloseToTheStart", ":00:00", "", ""},
                      ScanCase {"LaterMatchWins", "ti l\r\n\r\n01-01-01 00:00:00 05-03-17 14:22:09\r\n",
                                "05-03-17", "14:22:09"},
                      ScanCase {"WithWordsAroundAndTimeFirst",
                                "ti l\r\n\r\nLocal time: 14:22:09 on 05-03-17 (UTC+1)\r\n: ", "05-03-17", "14:22:09"}),
    [](const ::testing::TestParamInfo<ScanCase>& row) { return std::string(row.param.name); });

// The fake clock records each setting in place of the PC's own, and the data folder is a temporary
// one, so the error log is written there.
class PcTimeFromReply : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        // Comes after the reset so that the temporary path is the one in force when a log is
        // written.
        Module1::gConfiguration->DataPath = folder.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    testing_support::TempDataFolder folder;
    testing_support::RecordingPcClock clock;
};

TEST_F(PcTimeFromReply, ValidReplySetsTheLocalDateAndTime)
{
    UsefullRoutines::SetPcTimeFromReply(QStringLiteral("ti l\r\n\r\n05-03-17 14:22:09\r\n: "));
    ASSERT_EQ(clock.set.size(), 1);
    // The date reads year, month, day with a two-digit year in this century: 05-03-17 is 17 March
    // 2005.
    EXPECT_EQ(clock.set[0], QDateTime(QDate(2005, 3, 17), QTime(14, 22, 9)));
}

TEST_F(PcTimeFromReply, InvalidDateLeavesTheClockAlone)
{
    // The text has the right shape but month 13, so the scan alone is not enough and the date
    // itself must be checked.
    UsefullRoutines::SetPcTimeFromReply(QStringLiteral("ti l\r\n\r\n05-13-17 14:22:09\r\n: "));
    EXPECT_TRUE(clock.set.isEmpty());
}

TEST_F(PcTimeFromReply, NotSupportedOnlyWritesTheErrorLog)
{
    // A valid date and time follow the error on purpose: the error has to win over a timestamp
    // that could be read.
    UsefullRoutines::SetPcTimeFromReply(QStringLiteral("ti l\r\n\r\nERROR 120 05-03-17 14:22:09\r\n: "));
    EXPECT_TRUE(clock.set.isEmpty());
    QFile log(folder.file(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(PcTime::kNotSupportedLogLine));
}

TEST_F(PcTimeFromReply, ARefusalIsOneDebugLine)
{
    clock.refuseWith = QStringLiteral("Interactive authentication required.");
    // The debug log is shared by the whole process, so lines from earlier tests would spoil the
    // count below.
    DebugLogText::instance().clear();
    UsefullRoutines::SetPcTimeFromReply(QStringLiteral("ti l\r\n\r\n05-03-17 14:22:09\r\n: "));
    // One line end means one line; the reason given by the clock must be in it.
    EXPECT_EQ(DebugLogText::instance().text().count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(DebugLogText::instance().text().contains(clock.refuseWith));
}

struct ZoneCase {
    const char* name;
    const char* reply;
    const char* hour;
    const char* minutes;
};

class TimeZoneReply : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(TimeZoneReply, ShowsTheOffset)
{
    // An unreadable reply gives no value, which is shown here as the zero offset, "00" and "00".
    const PcTime::Offset offset =
        PcTime::parseTimeZoneReply(QString::fromLatin1(GetParam().reply)).value_or(PcTime::Offset {});
    // The sign appears on the hour alone and both texts have two digits: an offset of -5 hours and
    // 30 minutes gives "-05" and "30".
    EXPECT_EQ(PcTime::hourText(offset.hours), QString::fromLatin1(GetParam().hour));
    EXPECT_EQ(PcTime::minuteText(offset.minutes), QString::fromLatin1(GetParam().minutes));
}

// The transceiver's sign is the reverse of the displayed one: UTC-2:00 is two hours ahead and
// shows "02", while UTC5:30 shows "-05". At twelve hours the minutes are dropped, so 12:30 becomes
// 12:00; thirteen is out of range and the whole zone is ignored.
INSTANTIATE_TEST_SUITE_P(
    Rows, TimeZoneReply,
    ::testing::Values(ZoneCase {"TransceiverMinusIsAhead", "se -z\r\nTZ=UTC-2:00\r\n: ", "02", "00"},
                      ZoneCase {"TransceiverPlusIsBehind", "se -z\r\nTZ=UTC5:30\r\n: ", "-05", "30"},
                      ZoneCase {"Zero", "se -z\r\nTZ=UTC0:00\r\n: ", "00", "00"},
                      ZoneCase {"TwelveForcesTheMinutesToZero", "se -z\r\nTZ=UTC-12:30\r\n: ", "12", "00"},
                      ZoneCase {"AnyLetterCase", "se -z\r\ntz=utc-3:00\r\n: ", "03", "00"},
                      ZoneCase {"ThirteenIsUnreadable", "se -z\r\nTZ=UTC-13:00\r\n: ", "00", "00"},
                      ZoneCase {"NoColon", "se -z\r\nTZ=UTC5\r\n: ", "00", "00"},
                      ZoneCase {"NoZone", "se -z\r\nERROR 120\r\n: ", "00", "00"},
                      // What the transceiver leaves open: the other settings
                      // around the zone, a heading, blanks behind the value.
                      ZoneCase {"AmongOtherSettingsWithBlanksBehind",
                                "se -z\r\nCurrent settings:\r\nPRINTER=YES   \r\nTZ=UTC-5:30   \r\nPLINES=53\r\n: ",
                                "05", "30"}),
    [](const ::testing::TestParamInfo<ZoneCase>& row) { return std::string(row.param.name); });

// Reaching 12 or -12 hours clears the minutes, and at 12 they cannot be raised again. Otherwise
// the minutes wrap within the hour and never carry: 60 becomes 0 and -1 becomes 59, both with the
// hours left at 3.
TEST(TimeZoneOffset, TheTwelveHourRuleAndTheMinutesWrap)
{
    EXPECT_EQ(PcTime::withHours({5, 45}, 12), (PcTime::Offset {12, 0}));
    EXPECT_EQ(PcTime::withHours({-5, 45}, -12), (PcTime::Offset {-12, 0}));
    EXPECT_EQ(PcTime::withMinutes({3, 59}, 60), (PcTime::Offset {3, 0}));
    EXPECT_EQ(PcTime::withMinutes({3, 0}, -1), (PcTime::Offset {3, 59}));
    EXPECT_EQ(PcTime::withMinutes({12, 0}, 1), (PcTime::Offset {12, 0}));
}

struct LocalCase {
    const char* name;
    const char* utc;
    int hours;
    int minutes;
    const char* local;
};

class LocalTime : public ::testing::TestWithParam<LocalCase> {};

TEST_P(LocalTime, Display)
{
    const LocalCase& c = GetParam();
    EXPECT_EQ(PcTime::localTimeText(QString::fromLatin1(c.utc), {c.hours, c.minutes}), QString::fromLatin1(c.local));
}

// The minutes follow the sign of the hours. 23:50 plus 0:15 passes midnight to 00:05; 00:10 minus
// 1:30 goes back past it to 22:40. An empty time counts as 12:00, so two hours ahead gives 14:00.
INSTANTIATE_TEST_SUITE_P(Rows, LocalTime,
                         ::testing::Values(LocalCase {"MinutesCarryPastMidnight", "23:50", 0, 15, "00:05"},
                                           LocalCase {"NegativeOffsetBorrows", "00:10", -1, 30, "22:40"},
                                           LocalCase {"NoGpsTimeCountsFromNoon", "", 2, 0, "14:00"}),
                         [](const ::testing::TestParamInfo<LocalCase>& row) { return std::string(row.param.name); });

// Five and a half hours ahead is written as UTC-5:30, and three behind as UTC3:00 without a plus
// sign. The hours are not padded but the minutes keep two digits. With zero hours there is no sign
// to turn round, so 45 minutes is sent as UTC0:45.
TEST(TimeZoneCommand, TheTransceiversSignIsTheOppositeAndBelowAnHourHasNone)
{
    EXPECT_EQ(PcTime::timeZoneCommand({5, 30}), QStringLiteral("se -z TZ=UTC-5:30"));
    EXPECT_EQ(PcTime::timeZoneCommand({-3, 0}), QStringLiteral("se -z TZ=UTC3:00"));
    EXPECT_EQ(PcTime::timeZoneCommand({0, 45}), QStringLiteral("se -z TZ=UTC0:45"));
    EXPECT_EQ(PcTime::timeZoneCommand({-12, 0}), QStringLiteral("se -z TZ=UTC12:00"));
}

} // namespace
