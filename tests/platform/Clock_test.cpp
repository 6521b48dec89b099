/*
 * Checks how UTC milliseconds become local wall-clock milliseconds, with the process's time zone
 * switched to known rules for each test. The rows hold UTC moments and the wall text expected for
 * them. Each test selects its zone first and then makes a fresh cache, so no offset carries over
 * from another test. The cache takes two readings, the UTC time and a separate millisecond count,
 * and the tests move them apart to tell a daylight-saving change from a refresh after elapsed
 * time. The last test compares the system clock with itself.
 */
#include "platform/Clock.h"
#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"

#include <QByteArray>

#include <cstdlib>
#include <time.h>

#include <gtest/gtest.h>

namespace {

// Time zones as POSIX rules, so the rows need no time-zone database.
constexpr const char* kUtc = "UTC0";
// POSIX offsets count westward, so -1 means one hour ahead of UTC. Summer time runs from the last
// Sunday of March at 02:00, the default hour, to the last Sunday of October at 03:00 local time.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewfoundland = "NST3:30NDT,M3.2.0,M11.1.0";
constexpr const char* kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";
// The angle brackets let the zone's abbreviation contain a sign and digits.
constexpr const char* kNepal = "<+0545>-5:45";

qint64 utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

// The offset is already in the number, so it is formatted as UTC; formatting it as local time
// would add the offset twice.
QString wall(qint64 localWallMs)
{
    return QDateTime::fromMSecsSinceEpoch(localWallMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Sets the process's time zone for one test and restores it after.
class TimeZoneTest : public ::testing::Test {
protected:
    static void useZone(const char* zone) { testing_support::ScopedTimeZone::use(zone); }

private:
    // GoogleTest builds a new fixture for each test and row, so this member outlives the whole
    // test body, even when an assertion leaves it early.
    testing_support::ScopedTimeZone m_restore;
};

struct OffsetCase {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold no
    // spaces.
    const char* name;
    const char* zone;
    qint64 utcMs;
    const char* wall;
};

class LocalOffsetTest : public TimeZoneTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(LocalOffsetTest, WallClockIsUtcPlusTheOffsetInForce)
{
    useZone(GetParam().zone);
    platform::LocalOffsetCache cache;
    const qint64 local = cache.localWallMs(GetParam().utcMs, 0);
    EXPECT_EQ(wall(local), QString::fromLatin1(GetParam().wall));
    // The same local time as a QDateTime of the moment tells.
    const QDateTime qt = QDateTime::fromMSecsSinceEpoch(GetParam().utcMs, Qt::LocalTime);
    EXPECT_EQ(wall(local), qt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalOffsetTest,
    ::testing::Values(
        OffsetCase{"Utc", kUtc, utc(2026, 12, 14, 23, 59, 59, 999), "2026-12-14 23:59:59.999"},
        OffsetCase{"EastOfUtcIntoTheNextYear", kBerlin, utc(2026, 12, 31, 23, 30, 0), "2027-01-01 00:30:00.000"},
        OffsetCase{"WestOfUtcByHalfAnHour", kNewfoundland, utc(2026, 1, 1, 2, 0, 0), "2025-12-31 22:30:00.000"},
        OffsetCase{"QuarterHourOffset", kNepal, utc(2026, 6, 1, 0, 0, 0), "2026-06-01 05:45:00.000"},
        OffsetCase{"SummerTimeInTheSouth", kSydney, utc(2026, 1, 15, 0, 0, 0), "2026-01-15 11:00:00.000"},
        OffsetCase{"BeforeTheEpoch", kBerlin, utc(1969, 12, 31, 22, 59, 59, 500), "1969-12-31 23:59:59.500"}),
    [](const auto& row) { return std::string(row.param.name); });

// A daylight-saving change inside the second the offset is kept for: the
// first reading after the change already shows the new offset.
struct ChangeCase {
    const char* name;
    const char* zone;
    qint64 changeUtcMs;
    const char* lastBefore;
    const char* firstAfter;
};

class DaylightSavingChangeTest : public TimeZoneTest, public ::testing::WithParamInterface<ChangeCase> {};

// The millisecond counts 1, 2 and 3 lie far inside one refresh period, so elapsed time alone
// cannot explain a new offset. For SpringForward, 00:59:59.999 UTC plus one hour shows
// 01:59:59.999, and one millisecond later two hours are added, giving 03:00:00.000.
TEST_P(DaylightSavingChangeTest, ShowsAtTheFirstReadingAfterIt)
{
    useZone(GetParam().zone);
    platform::LocalOffsetCache cache;
    const qint64 at = GetParam().changeUtcMs;
    EXPECT_EQ(wall(cache.localWallMs(at - 1, 1)), QString::fromLatin1(GetParam().lastBefore));
    EXPECT_EQ(wall(cache.localWallMs(at, 2)), QString::fromLatin1(GetParam().firstAfter));
    // And back across it, as when the wall clock is set back.
    EXPECT_EQ(wall(cache.localWallMs(at - 1, 3)), QString::fromLatin1(GetParam().lastBefore));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DaylightSavingChangeTest,
    ::testing::Values(ChangeCase{"SpringForward", kBerlin, utc(2026, 3, 29, 1, 0, 0), "2026-03-29 01:59:59.999",
                                 "2026-03-29 03:00:00.000"},
                      ChangeCase{"FallBack", kBerlin, utc(2026, 10, 25, 1, 0, 0), "2026-10-25 02:59:59.999",
                                 "2026-10-25 02:00:00.000"},
                      // 02:00 local is half past an hour of UTC.
                      ChangeCase{"OnTheHalfHourOfUtc", kNewfoundland, utc(2026, 3, 8, 5, 30, 0),
                                 "2026-03-08 01:59:59.999", "2026-03-08 03:00:00.000"},
                      ChangeCase{"SouthernAutumn", kSydney, utc(2026, 4, 4, 16, 0, 0), "2026-04-05 02:59:59.999",
                                 "2026-04-05 02:00:00.000"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TimeZoneTest, AChangeOfTheMachinesTimeZoneShowsWithinASecond)
{
    useZone(kUtc);
    platform::LocalOffsetCache cache;
    const qint64 at = utc(2026, 7, 1, 12, 0, 0);
    EXPECT_EQ(wall(cache.localWallMs(at, 5000)), QStringLiteral("2026-07-01 12:00:00.000"));
    useZone(kBerlin);
    // Both readings advance by the full period, at which the old offset may no longer be used:
    // 12:00:01 UTC plus two hours of summer time is 14:00:01.
    EXPECT_EQ(wall(cache.localWallMs(at + platform::LocalOffsetCache::kRefreshMs,
                                     5000 + platform::LocalOffsetCache::kRefreshMs)),
              QStringLiteral("2026-07-01 14:00:01.000"));
}

// The local reading is taken between two others, so with its offset removed it must lie between
// them, both ends included. This needs no fixed time and tolerates a slow run.
TEST(SystemClockTest, LocalWallTimeIsTheOneNowTells)
{
    platform::SystemClock system;
    const qint64 before = system.now().toMSecsSinceEpoch();
    const qint64 local = system.localWallMs();
    const QDateTime after = system.now();
    const qint64 offsetMs = qint64(after.offsetFromUtc()) * 1000;
    EXPECT_GE(local - offsetMs, before);
    EXPECT_LE(local - offsetMs, after.toMSecsSinceEpoch());
}

} // namespace
