/*
 * Looks up the preferred-ocean choice for a stored word in one fixed table.
 */
#include "shell/PreferredOcean.h"

namespace PreferredOcean {

const std::array<Region, 5>& regions()
{
    static constexpr std::array<Region, 5> table {{
        {"PreferredEastMenu", "e", "East"},
        {"PreferredPacificMenu", "p", "Pacific"},
        {"PreferredIndianMenu", "i", "Indian"},
        {"PreferredWestMenu", "w", "West"},
        {"PreferredNoneMenu", "n", "None"},
    }};
    return table;
}

const Region& ofSetting(const QString& value)
{
    for (const Region& region : regions()) {
        if (value == QLatin1String(region.word))
            return region;
    }
    // The fallback is the last row, so None must stay last; "east" in lower case also ends here.
    return regions().back();
}

} // namespace PreferredOcean
