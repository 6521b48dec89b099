/*
 * Exercises a progress bar control through its properties, its painted pixels and its signals.
 * Range cases are rows of property settings applied to a new bar; all three range values are then
 * read back, so a setting that shifts another value shows up. Drawing cases render the bar into an
 * image and compare a few pixels with pure green and red. The remaining tests cover the border
 * style, count paint events while the event queue is drained by hand, and catch the click signal.
 */
#include "core/ui/ProgBar.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct Set {
    const char* property;
    int value;
};

struct RangeCase {
    const char* name;
    std::vector<Set> steps; // applied in order to a new control (0, 100, 50)
    int min;
    int max;
    int value;
};

class ProgBarRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ProgBarRange, KeepsMinBelowMaxAndValueBetween)
{
    ProgBar bar;
    // setProperty returns false for a name the class does not declare, so a misspelt property
    // stops the row here instead of leaving the bar untouched.
    for (const Set& step : GetParam().steps)
        ASSERT_TRUE(bar.setProperty(step.property, step.value)) << step.property;
    EXPECT_EQ(bar.property("Min").toInt(), GetParam().min);
    EXPECT_EQ(bar.property("Max").toInt(), GetParam().max);
    EXPECT_EQ(bar.property("Value").toInt(), GetParam().value);
}

// The limit being set gives way to the other one, then the value is pulled inside. With Min 10,
// asking for Max 5 gives 10 + 1 = 11 and the value 50 drops to 11; asking for Min 200 under Max
// 100 gives 99 and lifts 50 to 99. In the last row Min settles at INT_MAX - 1, so Min + 1 still
// fits in an int when Max is set to INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgBarRange,
    ::testing::Values(
        RangeCase{"Defaults", {}, 0, 100, 50},
        RangeCase{"MaxZeroBecomesOneAndLowersValue", {{"Max", 0}}, 0, 1, 1},
        RangeCase{"MaxNegativeBecomesOne", {{"Max", -5}}, 0, 1, 1},
        RangeCase{"MaxBelowMinBecomesMinPlusOne", {{"Min", 10}, {"Max", 5}}, 10, 11, 11},
        RangeCase{"MaxEqualToMinBecomesMinPlusOne", {{"Min", 10}, {"Max", 10}}, 10, 11, 11},
        RangeCase{"MaxLowersValue", {{"Value", 80}, {"Max", 60}}, 0, 60, 60},
        RangeCase{"MinAboveMaxBecomesMaxMinusOneAndRaisesValue", {{"Min", 200}}, 99, 100, 99},
        RangeCase{"MinEqualToMaxBecomesMaxMinusOne", {{"Min", 100}}, 99, 100, 99},
        RangeCase{"MinNegativeBecomesZero", {{"Min", -3}}, 0, 100, 50},
        RangeCase{"MinAboveMaxOfOneEndsAtZero", {{"Max", 1}, {"Min", 5}}, 0, 1, 1},
        RangeCase{"MinRaisesValue", {{"Value", 10}, {"Min", 30}}, 30, 100, 30},
        RangeCase{"ValueAboveMaxIsStoredAsMax", {{"Min", 1}, {"Max", 301}, {"Value", 400}}, 1, 301, 301},
        RangeCase{"ValueBelowMinIsStoredAsMin", {{"Min", 1}, {"Max", 301}, {"Value", -7}}, 1, 301, 1},
        RangeCase{"LargestRangeDoesNotOverflow", {{"Max", INT_MAX}, {"Min", INT_MAX}, {"Max", INT_MIN}}, INT_MAX - 1,
                  INT_MAX, INT_MAX - 1}),
    [](const ::testing::TestParamInfo<RangeCase>& row) { return std::string(row.param.name); });

TEST(ProgBarBorder, StyleIsClampedToNoneOrSingle)
{
    ProgBar bar;
    EXPECT_EQ(bar.BorderStyle(), 1);
    bar.setProperty("BorderStyle", 7);
    EXPECT_EQ(bar.BorderStyle(), 1);
    bar.setProperty("BorderStyle", -2);
    EXPECT_EQ(bar.BorderStyle(), 0);
}

// What a sampled pixel shows; Neither is any other colour, such as that of the border.
enum class Paint { Bar, Back, Neither };

struct Sample {
    int x;
    int y;
    Paint expected;
};

struct DrawCase {
    const char* name;
    bool vertical;
    int border;
    int min;
    int max;
    int value;
    std::vector<Sample> samples;
};

class ProgBarDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ProgBarDrawing, FillsItsShareOfTheControl)
{
    const DrawCase& c = GetParam();
    ProgBar bar;
    bar.resize(300, 100);
    bar.setBackColor(QColor(255, 0, 0));
    bar.setBarColor(QColor(0, 255, 0));
    bar.setBorderStyle(c.border);
    bar.setVertical(c.vertical);
    // The value goes last because it is clamped to the limits in force: on a new bar, 151 set
    // before Max 301 would be stored as 100.
    bar.setMax(c.max);
    bar.setMin(c.min);
    bar.setValue(c.value);

    const QImage image = bar.grab().toImage();
    for (const Sample& s : c.samples) {
        const QColor seen = image.pixelColor(s.x, s.y);
        const Paint got = seen == QColor(0, 255, 0) ? Paint::Bar : seen == QColor(255, 0, 0) ? Paint::Back : Paint::Neither;
        EXPECT_EQ(int(got), int(s.expected)) << "at " << s.x << "," << s.y;
    }
}

// In the first row (151 - 1) / (301 - 1) is one half, or 150 of 300 columns; sampling at 148 and
// 152 leaves room for rounding at the edge. Vertical 25 of 100 fills the lowest 25 rows, 75 to 99,
// hence bar at 76 and background at 73. A border takes the outermost pixel, so the bar then starts
// at 1 and ends at 298.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgBarDrawing,
    ::testing::Values(
        DrawCase{"HalfwayFillsTheLeftHalf", false, 0, 1, 301, 151,
                 {{0, 50, Paint::Bar}, {148, 99, Paint::Bar}, {152, 0, Paint::Back}, {299, 50, Paint::Back}}},
        DrawCase{"ValueAtMinShowsOnlyTheBackground", false, 0, 1, 301, 1, {{0, 0, Paint::Back}, {299, 99, Paint::Back}}},
        DrawCase{"ValueAboveMaxFillsTheWholeBar", false, 0, 1, 301, 400, {{0, 0, Paint::Bar}, {299, 99, Paint::Bar}}},
        DrawCase{"VerticalAtMinShowsOnlyTheBackground", true, 0, 0, 100, 0,
                 {{150, 0, Paint::Back}, {150, 99, Paint::Back}}},
        DrawCase{"VerticalRisesFromTheBottom", true, 0, 0, 100, 25,
                 {{0, 99, Paint::Bar}, {299, 76, Paint::Bar}, {150, 73, Paint::Back}, {150, 0, Paint::Back}}},
        DrawCase{"SingleBorderFramesTheBar", false, 1, 0, 100, 100,
                 {{0, 0, Paint::Neither}, {299, 50, Paint::Neither}, {1, 1, Paint::Bar}, {298, 98, Paint::Bar}}}),
    [](const ::testing::TestParamInfo<DrawCase>& row) { return std::string(row.param.name); });

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on to the widget, so counting does not suppress the painting.
        return false;
    }
};

// The status panel sets its bars ten times a second; an idle window must not
// repaint them each time.
TEST(ProgBarRepaint, RepaintsOnlyWhenTheValueChanges)
{
    ProgBar bar;
    bar.resize(100, 20);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.setValue(40);
    // Delivers the paints still pending from show() and setValue(40) before the counter is
    // attached, or they would be counted below.
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);

    for (int tick = 0; tick < 10; ++tick) {
        bar.setValue(40);
        bar.setMax(100);
        bar.setMin(0);
        bar.setVertical(false);
        bar.setBarColor(bar.BarColor());
        // Qt merges pending update requests, so the queue is drained on each tick to let a
        // needless repaint show itself.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0) << "nothing changed";
    bar.setValue(41);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

TEST(ProgBarClick, ClickOnTheControlRaisesClick)
{
    ProgBar bar;
    bar.resize(100, 20);
    // The spy records only signals raised after it is connected, so it has to exist before the
    // click.
    QSignalSpy clicks(&bar, &ProgBar::Click);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
