// The info log's stamps read back as the library's own parse of their text
// would read them (QDateTime::fromString in local time): the same instant,
// the same local date and time, the same lines refused; in the local zone of
// the machine and in zones whose clocks jump, across the jumps.
#include "core/CConfiguration.h"
#include "link/cInfoLog.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"
#include "support/TempDataFolder.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ctime>

using testing_support::DataFolderTest;

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QByteArray storedLine(const QString& stamp, int number)
{
    const QChar stx(2);
    return (stamp + stx + QStringLiteral("1") + stx + QString::number(number) + stx + QStringLiteral("t")).toLatin1()
        + "\r\n";
}

using testing_support::ScopedTimeZone;

class InfoLogStampsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }

    // Writes one line per stamp, reads the log and checks every stamp
    // against the library's parse: refused lines refused, the others equal.
    void expectAsTheLibraryReadsThem(const QStringList& stamps)
    {
        QByteArray file;
        for (int i = 0; i < stamps.size(); ++i)
            file += storedLine(stamps[i], i);
        data.write(QStringLiteral("InfoLog.txt"), file);
        const QList<InfoLogEntry> entries = log.ReadInfoLog();
        int at = 0;
        for (int i = 0; i < stamps.size(); ++i) {
            const QDateTime expected = QDateTime::fromString(stamps[i], kFormat);
            if (!expected.isValid()) {
                EXPECT_FALSE(at < entries.size() && entries[at].Number == i) << stamps[i].toStdString() << " read";
                continue;
            }
            ASSERT_LT(at, entries.size()) << stamps[i].toStdString() << " refused";
            const InfoLogEntry& e = entries[at++];
            ASSERT_EQ(e.Number, i) << stamps[i].toStdString() << " refused";
            EXPECT_EQ(e.Stamp, expected) << stamps[i].toStdString();
            EXPECT_EQ(e.Stamp.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << stamps[i].toStdString();
            EXPECT_EQ(e.Stamp.toString(kFormat), expected.toString(kFormat)) << stamps[i].toStdString();
            EXPECT_EQ(e.Stamp.offsetFromUtc(), expected.offsetFromUtc()) << stamps[i].toStdString();
        }
        EXPECT_EQ(at, entries.size());
    }

    // Every quarter of an hour and the last second of every hour of a day.
    static QStringList dayInQuarters(const QDate& day)
    {
        QStringList stamps;
        for (int minute = 0; minute < 24 * 60; minute += 15) {
            stamps << QDateTime(day, QTime(minute / 60, minute % 60), Qt::UTC).toString(kFormat);
            if (minute % 60 == 45)
                stamps << QDateTime(day, QTime(minute / 60, 59, 59), Qt::UTC).toString(kFormat);
        }
        return stamps;
    }

    cInfoLog log;
};

struct StampCase {
    const char* name;
    const char* text;
};

void PrintTo(const StampCase& c, std::ostream* os)
{
    *os << c.name;
}

class InfoLogStamp : public InfoLogStampsTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(InfoLogStamp, ReadsAsTheLibraryParseReadsIt)
{
    expectAsTheLibraryReadsThem({QString::fromLatin1(GetParam().text)});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, InfoLogStamp,
    ::testing::Values(StampCase {"Plain", "2004-03-05 07:08:09"}, StampCase {"Midnight", "2026-12-14 00:00:00"},
                      StampCase {"LastSecondOfAYear", "1999-12-31 23:59:59"}, StampCase {"LeapDay", "2024-02-29 12:00:00"},
                      StampCase {"NoLeapDay", "2026-02-29 12:00:00"}, StampCase {"DayThirtyOne", "2026-04-31 12:00:00"},
                      StampCase {"MonthThirteen", "2026-13-01 12:00:00"}, StampCase {"MonthZero", "2026-00-10 12:00:00"},
                      StampCase {"YearZero", "0000-01-01 00:00:00"}, StampCase {"YearOne", "0001-01-01 00:00:00"},
                      StampCase {"BeforeTheEpoch", "1969-07-20 20:17:40"}, StampCase {"AfterTheYear2038", "2040-01-01 01:02:03"},
                      StampCase {"Hour24", "2026-03-29 24:00:00"}, StampCase {"Minute60", "2026-03-29 12:60:00"},
                      StampCase {"Second60", "2026-03-29 12:00:60"}, StampCase {"OneDigitMonth", "2026-3-29 12:00:00"},
                      StampCase {"OneDigitHour", "2026-03-29 2:30:00"}, StampCase {"LeadingBlank", " 2026-03-29 12:00:00"},
                      StampCase {"TrailingBlank", "2026-03-29 12:00:00 "}, StampCase {"PlusSign", "+2026-03-29 12:00:00"},
                      StampCase {"FiveDigitYear", "12026-03-29 12:00:00"}, StampCase {"TShaped", "2026-03-29T12:00:00"},
                      StampCase {"LetterForADigit", "2026-03-2O 12:00:00"}, StampCase {"SlashDate", "2026/03/29 12:00:00"},
                      StampCase {"NoSeconds", "2026-03-29 12:00"}, StampCase {"Empty", ""}),
    [](const auto& row) { return std::string(row.param.name); });

struct ZoneCase {
    const char* name;
    const char* zone;
    QDate spring;
    QDate autumn;
};

void PrintTo(const ZoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class InfoLogStampsAcrossClockChanges : public InfoLogStampsTest, public ::testing::WithParamInterface<ZoneCase> {};

// The hours that are skipped, doubled or cut by a change of the clock read
// exactly as before, and so do the hours on either side of them.
TEST_P(InfoLogStampsAcrossClockChanges, EveryQuarterOfBothDaysReadsAsTheLibraryParse)
{
    const ZoneCase& c = GetParam();
    const ScopedTimeZone zone(c.zone);
    QStringList stamps = dayInQuarters(c.spring.addDays(-1)) + dayInQuarters(c.spring) + dayInQuarters(c.autumn);
    // Newest first, as the log keeps them, and again oldest first.
    std::reverse(stamps.begin(), stamps.end());
    expectAsTheLibraryReadsThem(stamps);
    std::reverse(stamps.begin(), stamps.end());
    expectAsTheLibraryReadsThem(stamps);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, InfoLogStampsAcrossClockChanges,
    ::testing::Values(ZoneCase {"CentralEurope", "Europe/Berlin", QDate(2026, 3, 29), QDate(2026, 10, 25)},
                      ZoneCase {"NewYork", "America/New_York", QDate(2026, 3, 8), QDate(2026, 11, 1)},
                      // Half an hour forward at 02:00 and back at 02:00.
                      ZoneCase {"HalfHourShift", "Australia/Lord_Howe", QDate(2026, 10, 4), QDate(2026, 4, 5)},
                      ZoneCase {"ThePosixRule", "CET-1CEST,M3.5.0,M10.5.0/3", QDate(2026, 3, 29), QDate(2026, 10, 25)},
                      ZoneCase {"NoChangeAtAll", "UTC", QDate(2026, 3, 29), QDate(2026, 10, 25)}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
