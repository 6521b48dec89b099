#pragma once
// The texts of the about box that come from the product name and version, and
// the description of this computer that its "System Info..." button shows.
#include <QString>

namespace AboutInfo {

// "About Dravelund " followed by the product name.
QString aboutCaption();
// Product name, " ", the version text (which ends in a blank), " Build:", the
// revision as four digits, " 03/28/2006": "Kestrova 1.13  Build:0016 03/28/2006".
QString versionLine();

// The lines of the system summary, from platform::systemInfo(): operating
// system, screen size in pixels, colour depth in bits.
QString osLine();
QString screenLine();
QString colourLine();

} // namespace AboutInfo
