#include "shell/PreferredOcean.h"

namespace PreferredOcean {

const std::array<Region, 5>& regions()
{
    static constexpr std::array<Region, 5> table {{
        {"PreferredEastMenu", "e", "East", 708},
        {"PreferredPacificMenu", "p", "Pacific", 709},
        {"PreferredIndianMenu", "i", "Indian", 710},
        {"PreferredWestMenu", "w", "West", 711},
        {"PreferredNoneMenu", "n", "None", 712},
    }};
    return table;
}

const Region& ofSetting(const QString& value)
{
    for (const Region& region : regions()) {
        if (value == QLatin1String(region.word))
            return region;
    }
    return regions().back();
}

} // namespace PreferredOcean
