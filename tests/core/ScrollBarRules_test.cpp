/*
 * Tests the arithmetic behind scroll bars without creating a widget. Table rows feed a scroll
 * request or a wheel movement to the rule and compare the resulting position or amount. The last
 * two tests cover the fallback line count, which bars are shown, and the object that remembers the
 * last position reported for each bar.
 */
#include "core/ScrollBarRules.h"

#include <gtest/gtest.h>

namespace {

using namespace ScrollBars;

// An empty expected value means the request asks for no move, which differs from moving to the
// current position.
struct RequestCase {
    const char* name;
    int request;
    int position;
    int track;
    std::optional<int> expected;
};

class PositionAfterTest : public ::testing::TestWithParam<RequestCase> {};

// A bar from 10 to 100, arrows step 5, a page is 30.
TEST_P(PositionAfterTest, MovesTheBarWithinItsRange)
{
    const RequestCase& c = GetParam();
    BarState bar;
    bar.min = 10;
    bar.max = 100;
    bar.smallChange = 5;
    bar.largeChange = 30;
    bar.position = c.position;
    EXPECT_EQ(PositionAfter(c.request, bar, c.track), c.expected);
}

// Steps are cut off at the limits: 12 - 5 = 7 becomes 10, and 90 + 30 = 120 becomes 100. The track
// position counts only for ThumbTrack; the other rows pass 0, which lies outside 10 to 100 and
// would show if it were used.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionAfterTest,
    ::testing::Values(RequestCase{"LineBack", LineBack, 50, 0, 45},
                      RequestCase{"LineBackStopsAtMin", LineBack, 12, 0, 10},
                      RequestCase{"LineOn", LineOn, 50, 0, 55},
                      RequestCase{"LineOnStopsAtMax", LineOn, 98, 0, 100},
                      RequestCase{"PageBack", PageBack, 50, 0, 20},
                      RequestCase{"PageBackStopsAtMin", PageBack, 30, 0, 10},
                      RequestCase{"PageOn", PageOn, 50, 0, 80},
                      RequestCase{"PageOnStopsAtMax", PageOn, 90, 0, 100},
                      RequestCase{"ThumbTrackTakesTheTrackPosition", ThumbTrack, 50, 73, 73},
                      RequestCase{"ToMin", ToMin, 50, 0, 10},
                      RequestCase{"ToMax", ToMax, 50, 0, 100},
                      RequestCase{"EndScrollMovesNothing", EndScroll, 50, 0, std::nullopt},
                      RequestCase{"UnknownCodeMovesNothing", 4, 50, 0, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

struct WheelCase {
    const char* name;
    int delta;
    int smallChange;
    int lines;
    int amount;
};

class WheelAmountTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelAmountTest, ScrollsWholeNotchesTowardsTheUserOn)
{
    const WheelCase& c = GetParam();
    EXPECT_EQ(WheelAmount(c.delta, c.smallChange, c.lines), c.amount);
}

// A notch is a delta of 120, and the sign turns round, so a negative delta scrolls on. Part
// notches are dropped before multiplying: 180 is one whole notch, giving -(1 * 2 * 3) = -6, where
// multiplying first would give -9.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelAmountTest,
    ::testing::Values(WheelCase{"OneNotchTowardsTheUser", -120, 1, 3, 3},
                      WheelCase{"OneNotchAway", 120, 1, 3, -3},
                      WheelCase{"SmallChangeAndLinesMultiply", -240, 4, 3, 24},
                      WheelCase{"PartNotchTruncatesToNothing", -119, 1, 3, 0},
                      WheelCase{"NotchAndAHalfTruncatesTowardsZero", 180, 2, 3, -6}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ScrollBarRules, WheelLinesFallBackToThreeAndOrientationPicksTheBars)
{
    EXPECT_EQ(WheelLines(0), 3);
    EXPECT_EQ(WheelLines(-1), 3);
    EXPECT_EQ(WheelLines(5), 5);
    EXPECT_TRUE(ShowsBar(HorizontalOnly, HorizontalBar));
    EXPECT_FALSE(ShowsBar(HorizontalOnly, VerticalBar));
    EXPECT_FALSE(ShowsBar(VerticalOnly, HorizontalBar));
    EXPECT_TRUE(ShowsBar(VerticalOnly, VerticalBar));
    EXPECT_TRUE(ShowsBar(BothBars, HorizontalBar));
    EXPECT_TRUE(ShowsBar(BothBars, VerticalBar));
}

TEST(ScrollBarRules, ChangeIsReportedOncePerNewPositionAndPerBar)
{
    // One object serves the whole test because it carries the last position of each bar, starting
    // from 0. Reporting 7 for the vertical bar leaves the horizontal one at 0, so its own 7 is
    // still new.
    ChangeCheck check;
    EXPECT_FALSE(check.Changed(VerticalBar, 0));
    EXPECT_TRUE(check.Changed(VerticalBar, 7));
    EXPECT_FALSE(check.Changed(VerticalBar, 7));
    EXPECT_FALSE(check.Changed(HorizontalBar, 0));
    EXPECT_TRUE(check.Changed(HorizontalBar, 7));
    EXPECT_TRUE(check.Changed(VerticalBar, 0));
}

} // namespace
