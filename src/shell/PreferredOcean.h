#pragma once
// The five choices of the preferred ocean region: the menu item that shows
// the choice, the letter the transceiver is told ("se -o <letter>") and the
// word stored in "[Preferred Ocean]".
#include <QString>

#include <array>

namespace PreferredOcean {

struct Region {
    const char* item;
    const char* letter;
    const char* word;
};

// In menu order: East, Pacific, Indian, West, None.
const std::array<Region, 5>& regions();
// The choice a stored "[Preferred Ocean]" names, compared exactly; anything
// else is None.
const Region& ofSetting(const QString& value);

} // namespace PreferredOcean
