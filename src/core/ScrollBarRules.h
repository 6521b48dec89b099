#pragma once
// The rules of cScrollBars (core/ui) that need no window: where a scroll
// request moves a bar, how far a wheel turn scrolls, which bars an
// orientation shows and when a bar's change is reported.
#include <optional>

namespace ScrollBars {

// Bar numbers.
enum Bar : int { HorizontalBar = 0, VerticalBar = 1 };
// Orientation: which bars exist.
enum Orientation : int { HorizontalOnly = 0, VerticalOnly = 1, BothBars = 2 };
// The flat-bar styles.
enum Style : int { RegularMode = 0, EncartaMode = 1, FlatMode = 2 };
// Scroll requests, numbered as the scroll messages carry them.
enum Request : int {
    LineBack = 0,
    LineOn = 1,
    PageBack = 2,
    PageOn = 3,
    ThumbTrack = 5,
    ToMin = 6,
    ToMax = 7,
    EndScroll = 8,
};

// One bar: Max is the largest position the thumb can reach.
struct BarState {
    int min = 0;
    int max = 0;
    int position = 0;
    int smallChange = 1;
    int largeChange = 0;
};

// Where `request` puts the bar, kept within Min and Max; `trackPosition` is
// where the thumb is being dragged (ThumbTrack). nullopt: the request moves
// nothing (EndScroll and unknown codes).
std::optional<int> PositionAfter(int request, const BarState& bar, int trackPosition = 0);

// Wheel lines per notch as the desktop gives them; 3 when it gives 0 or less.
int WheelLines(int desktopLines);
// The scroll amount for a wheel turn of `wheelDelta` (120 per notch, positive
// away from the user): whole notches only, truncated towards zero, times the
// vertical bar's small change and the wheel lines, with the sign turned so
// that turning the wheel towards the user scrolls on.
int WheelAmount(int wheelDelta, int smallChange, int wheelLines);

// Whether `orientation` shows `bar`.
bool ShowsBar(int orientation, int bar);

// The change event of a bar fires when its position differs from the one
// last reported.
class ChangeCheck {
public:
    // True (and the position remembered) when `position` differs from the
    // last reported position of `bar`.
    bool Changed(int bar, int position);

private:
    int m_lastReported[2] = {0, 0};
};

} // namespace ScrollBars
