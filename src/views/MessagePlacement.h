#pragma once
// Where the message viewer and the main window stand, in twips (1440 to the
// inch): the viewer's size limits, its default place, the two tilings with
// the main window, and the placement a window keeps in its registry section
// (keys Left, Top, Width, Height, WindowState) from one run to the next.
#include <QString>

#include <optional>

namespace MessagePlacement {

// The viewer is never narrower or lower than this (the resize snaps back)...
inline constexpr int kMinWidth = 7370;
inline constexpr int kMinHeight = 2800;
// ...and cannot be dragged below this.
inline constexpr int kTrackMinWidth = 6270;
inline constexpr int kDefaultWidth = 9390;
inline constexpr int kDefaultHeight = 8430;

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The screen as the tiling sees it: its size in twips, the bottom edge of the
// desktop's work area in pixels and the vertical twips per pixel.
struct Screen {
    int widthTwips = 0;
    int heightTwips = 0;
    int workAreaBottomPx = 0;
    int twipsPerPixelY = 15;
};

// Both windows normal; the viewer's and the main window's frame.
struct Tiling {
    Rect viewer;
    Rect main;
    friend bool operator==(const Tiling&, const Tiling&) = default;
};

// Main window on the left, the viewer on the right at full work-area height.
Tiling tileHorizontal(const Screen& screen);
// Main window above, the viewer below on the full width.
Tiling tileVertical(const Screen& screen);
// Centred, kDefaultWidth x kDefaultHeight.
Rect defaultPlacement(int screenWidthTwips, int screenHeightTwips);

// 0 normal, 1 minimized, 2 maximized.
struct Placement {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int windowState = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The leading number of a stored value ("." as the decimal point; leading
// blanks skipped; 0 when there is none).
double leadingNumber(const QString& text);

// The placement stored in `section`, each key missing taken from `current`.
// nullopt when none is stored (no Height) or the stored one cannot be used:
// the window then takes its default placement.
std::optional<Placement> loadPlacement(const QString& appName, const QString& section, const Placement& current);
// Writes the five keys in the order Left, Top, Width, Height, WindowState.
void savePlacement(const QString& appName, const QString& section, const Placement& placement);

} // namespace MessagePlacement
