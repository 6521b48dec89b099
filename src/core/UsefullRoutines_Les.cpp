/*
 * Splits a numeric station id into region and station by its hundreds, and pads id texts for
 * display.
 */
#include "core/UsefullRoutines_Les.h"

#include <cmath>

namespace UsefullRoutines {

OceanRegion OceanFromLesId(qint16 id)
{
    if (id < 100)
        return 0;
    if (id < 200)
        return 1;
    if (id < 300)
        return 2;
    if (id < 400)
        return 3;
    return Definitions::kNoOcean;
}

bool IsValidLesId(qint16 id)
{
    if (id < 0)
        return false;
    // 264 passes as station 64 of region 2, while 265 and 200 fail.
    const int station = id % 100;
    return station >= 1 && station <= 64 && OceanFromLesId(id) < Definitions::kOceanCount;
}

QString FormatLesId(QString& id)
{
    id = id.trimmed();
    bool isNumber = false;
    const double value = id.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        id = QStringLiteral("Unk");
        return id;
    }
    if (value < 0)
        id = QStringLiteral("Unk");
    // Pads in two steps: "7" becomes "07", then "007". "Unk" already has three characters.
    if (id.size() < 3) {
        id.prepend(QLatin1Char('0'));
        if (id.size() == 2)
            id.prepend(QLatin1Char('0'));
    }
    return id;
}

} // namespace UsefullRoutines
