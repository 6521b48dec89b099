/*
 * Works out bar positions and wheel amounts from plain numbers and leaves it to the caller to
 * apply them. Only ChangeCheck keeps state, the last reported position of each bar.
 */
#include "core/ScrollBarRules.h"

#include <QtGlobal>

#include <limits>

namespace ScrollBars {

std::optional<int> PositionAfter(int request, const ScrollBars::BarState& bar, int trackPosition)
{
    // A bar never holds a position outside its range, whatever was asked.
    auto within = [&bar](qint64 p) { return int(qBound(qint64(bar.min), p, qint64(qMax(bar.min, bar.max)))); };
    // Widened to 64 bits so that adding or subtracting a change cannot overflow before within
    // limits the result.
    const qint64 position = bar.position;
    switch (request) {
    case LineBack:
        return within(position - bar.smallChange);
    case LineOn:
        return within(position + bar.smallChange);
    case PageBack:
        return within(position - bar.largeChange);
    case PageOn:
        return within(position + bar.largeChange);
    case ThumbTrack:
        return within(trackPosition);
    case ToMin:
        return bar.min;
    case ToMax:
        return within(bar.max);
    default:
        return std::nullopt;
    }
}

int WheelLines(int desktopLines)
{
    return desktopLines <= 0 ? 3 : desktopLines;
}

int WheelAmount(int wheelDelta, int smallChange, int wheelLines)
{
    // With small change 1 and 3 lines, a delta of -240 gives 6, while 119 gives 0 and is not
    // carried over.
    const qint64 notches = wheelDelta / 120; // C++ division truncates towards zero
    const qint64 amount = -notches * smallChange * wheelLines;
    return int(qBound(qint64(std::numeric_limits<int>::min()), amount, qint64(std::numeric_limits<int>::max())));
}

bool ShowsBar(int orientation, int bar)
{
    if (bar == HorizontalBar)
        return orientation == HorizontalOnly || orientation == BothBars;
    return orientation == VerticalOnly || orientation == BothBars;
}

bool ChangeCheck::Changed(int bar, int position)
{
    // The range test must precede the array access. Both bars start at 0, so a first position of 0
    // is not reported.
    if (bar < 0 || bar > 1 || m_lastReported[bar] == position)
        return false;
    m_lastReported[bar] = position;
    return true;
}

} // namespace ScrollBars
