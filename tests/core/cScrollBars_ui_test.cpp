// The scroll-bar wrapper on a plain scroll area, offscreen.
#include "core/ui/cScrollBars.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace ScrollBars;

// Attaches the wrapper to a real scroll area and logs its signals as short texts, so a test can
// compare their kind, order and arguments in one list. In the log bar 0 is the horizontal and bar
// 1 the vertical one.
class cScrollBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(300, 200);
        area.show();
        bars.Create(&area);
        // Value is read while the signal is being delivered, so the log also proves that the new
        // position is already in place by then.
        QObject::connect(&bars, &cScrollBars::Change, [this](int bar) { events << QStringLiteral("change %1 %2").arg(bar).arg(bars.Value(bar)); });
        QObject::connect(&bars, &cScrollBars::Scroll, [this](int bar) { events << QStringLiteral("scroll %1").arg(bar); });
        QObject::connect(&bars, &cScrollBars::MouseDown,
                         [this](int button, int bar) { events << QStringLiteral("down %1 %2").arg(button).arg(bar); });
        // The amount comes by reference: what the handler writes into it is the distance the bar
        // then moves.
        QObject::connect(&bars, &cScrollBars::MouseWheel, [this](int& amount, int bar) {
            events << QStringLiteral("wheel %1 %2").arg(amount).arg(bar);
            if (wheelOverride)
                amount = *wheelOverride;
        });
        // The numbers in the tests rest on these: a range of 0 to 100, a page of 20 and a line
        // step of 2.
        for (int bar : {HorizontalBar, VerticalBar}) {
            bars.setMin(bar, 0);
            bars.setMax(bar, 100);
            bars.setLargeChange(bar, 20);
            bars.setSmallChange(bar, 2);
        }
        // Drops whatever the set-up itself reported, so each test starts with an empty log.
        events.clear();
    }
    // The delta is in eighths of a degree: 120 is one notch, and a negative value turns the wheel
    // towards the user. sendEvent delivers at once, so the result can be checked right after the
    // call.
    void wheel(int delta)
    {
        const QPointF at(50, 50);
        QWheelEvent e(at, area.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &e);
    }

    // Declared before bars, so the wrapper is destroyed while its area still exists.
    QAbstractScrollArea area;
    cScrollBars bars;
    QStringList events;
    // Empty leaves the amount alone; 0 is a real override and cancels the movement.
    std::optional<int> wheelOverride;
};

TEST_F(cScrollBarsTest, MaxIsTheLargestThumbPositionWhateverThePage)
{
    // A native Windows bar would stop the thumb at 100 - 50 + 1 = 51 with this page size; here the
    // maximum itself stays reachable.
    bars.setLargeChange(VerticalBar, 50);
    EXPECT_EQ(bars.Max(VerticalBar), 100);
    bars.setValue(VerticalBar, 100);
    EXPECT_EQ(bars.Value(VerticalBar), 100);
    EXPECT_EQ(bars.LargeChange(VerticalBar), 50);
    EXPECT_FALSE(bars.CanBeFlat());
    // Flat style is not available, so the assignment is ignored without an error.
    bars.setStyle(FlatMode);
    EXPECT_EQ(bars.Style(), RegularMode);
}

TEST_F(cScrollBarsTest, ValueAndMaxReportAChangeOnlyWhenThePositionMoved)
{
    bars.setValue(VerticalBar, 40);
    bars.setValue(VerticalBar, 40);
    bars.setMax(VerticalBar, 100);
    // The thumb stands at 40, beyond the new maximum, and is moved to 30. This gives the second
    // entry of the log; the repeated 40 and the unchanged maximum of 100 give none.
    bars.setMax(VerticalBar, 30); // pulls the thumb back
    EXPECT_EQ(events, (QStringList{QStringLiteral("change 1 40"), QStringLiteral("change 1 30")}));
}

struct ActionCase {
    const char* name;
    QAbstractSlider::SliderAction action;
    int value;
    QStringList events;
};

class cScrollBarsActionTest : public cScrollBarsTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(cScrollBarsActionTest, MovesByTheBarsStepsAndReportsIt)
{
    bars.setValue(HorizontalBar, 50);
    events.clear();
    // Acts on Qt's own bar, not on the wrapper, which shows that the wrapper follows movements it
    // did not start. From 50 a line gives 48 or 52 and a page 30 or 70.
    area.horizontalScrollBar()->triggerAction(GetParam().action);
    EXPECT_EQ(bars.Value(HorizontalBar), GetParam().value);
    EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, cScrollBarsActionTest,
    ::testing::Values(ActionCase{"LineBack", QAbstractSlider::SliderSingleStepSub, 48, {QStringLiteral("change 0 48")}},
                      ActionCase{"LineOn", QAbstractSlider::SliderSingleStepAdd, 52, {QStringLiteral("change 0 52")}},
                      ActionCase{"PageBack", QAbstractSlider::SliderPageStepSub, 30, {QStringLiteral("change 0 30")}},
                      ActionCase{"PageOn", QAbstractSlider::SliderPageStepAdd, 70, {QStringLiteral("change 0 70")}},
                      ActionCase{"ToMin", QAbstractSlider::SliderToMinimum, 0, {QStringLiteral("change 0 0")}},
                      ActionCase{"ToMax", QAbstractSlider::SliderToMaximum, 100, {QStringLiteral("change 0 100")}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(cScrollBarsTest, DraggingTheThumbReportsChangeAndScroll)
{
    // With the slider held down, Qt takes the new position as a drag and not as a plain
    // assignment. The whole press, move and release may log one change and one scroll, in that
    // order.
    area.verticalScrollBar()->setSliderDown(true);
    area.verticalScrollBar()->setSliderPosition(63);
    area.verticalScrollBar()->setSliderDown(false);
    EXPECT_EQ(bars.Value(VerticalBar), 63);
    EXPECT_EQ(events, (QStringList{QStringLiteral("change 1 63"), QStringLiteral("scroll 1")}));
}

TEST_F(cScrollBarsTest, WheelTowardsTheUserScrollsOnByLinesTimesSmallChange)
{
    const int lines = bars.wheelLines();
    // With 0 lines the checks below would compare 0 with 0 and prove nothing.
    ASSERT_GT(lines, 0);
    wheel(-120);
    EXPECT_EQ(bars.Value(VerticalBar), 2 * lines);
    // The wheel signal comes before the change, so a handler can still alter the amount. With 3
    // lines and a step of 2 it would be 6.
    EXPECT_EQ(events.first(), QStringLiteral("wheel %1 1").arg(2 * lines));
    wheel(120);
    EXPECT_EQ(bars.Value(VerticalBar), 0);
}

TEST_F(cScrollBarsTest, WheelHandlerCanChangeOrCancelTheAmount)
{
    wheelOverride = 7;
    wheel(-120);
    EXPECT_EQ(bars.Value(VerticalBar), 7);
    wheelOverride = 0;
    wheel(-120);
    EXPECT_EQ(bars.Value(VerticalBar), 7);
}

TEST_F(cScrollBarsTest, PartNotchesAddUpToAWholeOne)
{
    // Seven parts add up to 105, short of a notch, and move nothing. The eighth makes 120 and
    // moves the bar once, so the remainder has to be kept between events.
    for (int i = 0; i < 7; ++i)
        wheel(-15);
    EXPECT_EQ(bars.Value(VerticalBar), 0);
    wheel(-15);
    EXPECT_EQ(bars.Value(VerticalBar), 2 * bars.wheelLines());
}

TEST_F(cScrollBarsTest, MouseDownOnABarNamesTheButtonAndTheBar)
{
    // Both bars must be shown and laid out before a press can be aimed at them.
    bars.setOrientation(BothBars);
    QApplication::processEvents();
    QTest::mousePress(area.verticalScrollBar(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(area.verticalScrollBar(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mousePress(area.horizontalScrollBar(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mousePress(area.horizontalScrollBar(), Qt::MiddleButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(events.contains(QStringLiteral("down 1 1")));
    EXPECT_TRUE(events.contains(QStringLiteral("down 2 0")));
    // The left button is reported as 1 and the right one as 2. The middle button, 4 in Qt's
    // numbering, must not be reported under either number.
    EXPECT_FALSE(events.filter(QStringLiteral("down 4")).size() > 0 || events.filter(QStringLiteral("down 3")).size() > 0);
}

TEST_F(cScrollBarsTest, OrientationShowsOnlyItsBars)
{
    bars.setOrientation(VerticalOnly);
    EXPECT_FALSE(bars.Visible(HorizontalBar));
    EXPECT_TRUE(bars.Visible(VerticalBar));
    // The policy is set on the area itself, so Qt does not show or hide the bars according to the
    // content.
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    bars.setEnabled(VerticalBar, false);
    EXPECT_FALSE(bars.Enabled(VerticalBar));
    EXPECT_FALSE(area.verticalScrollBar()->isEnabled());
}

TEST_F(cScrollBarsTest, DetachedItLeavesTheAreaAlone)
{
    // A null area detaches the wrapper. The area still gets the wheel and page actions below, but
    // nothing may reach the log any more.
    bars.Create(nullptr);
    EXPECT_FALSE(bars.isAttached());
    wheel(-120);
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(events.isEmpty());
}

} // namespace
