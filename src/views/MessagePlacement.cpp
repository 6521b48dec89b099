/*
 * Computes window rectangles for the viewer and the main window, and keeps a window's placement in
 * its settings section. The tilings and the default place are plain arithmetic on the sizes passed
 * in. Loading and saving go through settings text: text() prints each coordinate and size, and
 * leadingNumber reads them back, fallbacks from the current placement included.
 */
#include "views/MessagePlacement.h"

#include "core/UsefullRoutines_Settings.h"

#include <cmath>

namespace MessagePlacement {

namespace {

// To the nearest whole number, halves to the even neighbour.
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

QString text(double value)
{
    // The value as a single-precision number would print it: whole twips
    // print without a decimal point.
    return QString::number(double(float(value)), 'g', 7);
}

} // namespace

Tiling tileHorizontal(const Screen& screen)
{
    Tiling t;
    t.viewer.top = 0;
    t.viewer.height = screen.heightTwips >= kMinHeight ? screen.workAreaBottomPx * screen.twipsPerPixelY : kMinHeight;
    // At a width of 28800 the share is 8640, so the viewer starts at 20160. At 15360 the share,
    // 4608, is under kMinWidth: the viewer gets 7370 and the main window the remaining 7990.
    const int share = roundEven(0.3 * screen.widthTwips);
    t.viewer.width = share < kMinWidth ? kMinWidth : share;
    t.viewer.left = screen.widthTwips - t.viewer.width;
    t.main = {0, 0, screen.widthTwips - t.viewer.width, t.viewer.height};
    return t;
}

Tiling tileVertical(const Screen& screen)
{
    Tiling t;
    t.viewer.width = screen.widthTwips >= kMinWidth ? screen.widthTwips : kMinWidth;
    const int bottom = screen.workAreaBottomPx * screen.twipsPerPixelY;
    t.viewer.height = roundEven(0.4 * screen.heightTwips) < kMinHeight ? kMinHeight : roundEven(0.4 * bottom);
    // The viewer stands on the bottom edge of the work area. With a bottom of 15600 and a viewer
    // 6240 high, its top and the main window's height are both 9360.
    t.viewer.top = bottom - t.viewer.height;
    t.viewer.left = 0;
    t.main = {0, 0, t.viewer.width, bottom - t.viewer.height};
    return t;
}

Rect defaultPlacement(int screenWidthTwips, int screenHeightTwips)
{
    return {(screenWidthTwips - kDefaultWidth) / 2, (screenHeightTwips - kDefaultHeight) / 2, kDefaultWidth,
            kDefaultHeight};
}

double leadingNumber(const QString& value)
{
    const QString s = value.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        ++i;
    bool point = false;
    // A second point or any other character ends the number: "12.5.7" gives 12.5 and "1e3" gives
    // 1. A lone sign does not convert and gives 0.
    while (i < s.size() && (s.at(i).isDigit() || (!point && s.at(i) == QLatin1Char('.')))) {
        point = point || s.at(i) == QLatin1Char('.');
        ++i;
    }
    bool ok = false;
    const double number = s.left(i).toDouble(&ok);
    return ok ? number : 0.0;
}

std::optional<Placement> loadPlacement(const QString& appName, const QString& section, const Placement& current)
{
    auto read = [&](const char* key, const QString& fallback) {
        return leadingNumber(UsefullRoutines::GetSettingEx(appName, section, QString::fromLatin1(key), fallback));
    };
    // -1 marks a missing Height, so a stored Height of -1 counts as nothing stored too.
    if (read("Height", QStringLiteral("-1")) == -1.0)
        return std::nullopt;
    Placement p;
    p.left = read("Left", text(current.left));
    p.top = read("Top", text(current.top));
    p.width = read("Width", text(current.width));
    p.height = read("Height", text(current.height));
    // Kept as a double until it is checked, so 1.5 is refused rather than cut to 1.
    const double state = read("WindowState", QString::number(current.windowState));
    // A size the window cannot take or a state it does not know: the stored
    // placement is not used at all.
    if (p.width <= 0 || p.height <= 0 || (state != 0 && state != 1 && state != 2))
        return std::nullopt;
    p.windowState = int(state);
    return p;
}

void savePlacement(const QString& appName, const QString& section, const Placement& placement)
{
    auto save = [&](const char* key, const QString& value) {
        UsefullRoutines::SaveSettingEx(appName, section, QString::fromLatin1(key), value);
    };
    save("Left", text(placement.left));
    save("Top", text(placement.top));
    save("Width", text(placement.width));
    save("Height", text(placement.height));
    save("WindowState", QString::number(placement.windowState));
}

} // namespace MessagePlacement
