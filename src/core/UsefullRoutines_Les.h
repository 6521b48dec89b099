#pragma once
// Rules of the land earth station id: the hundreds digit is the ocean region,
// the last two digits number the station within it (1 to 64).
#include "core/Definitions.h"

#include <QString>

namespace UsefullRoutines {
// The ocean region of an id: below 100 (negative ids too) 0, 100-199 1,
// 200-299 2, 300-399 3, 400 and above 4.
OceanRegion OceanFromLesId(qint16 id);
// Not negative, below 400 and a station number (id modulo 100) of 1 to 64.
bool IsValidLesId(qint16 id);
// Trims `id` and returns it as three digits ("7" -> "007"), or "Unk" when it is
// not a number or is negative; a text of three or more characters is kept
// ("1234", "5.5"). The result is also left in `id`.
QString FormatLesId(QString& id);
}
