#pragma once
// The program's texts loaded by number: captions, grid titles, the distress
// and in-harbour texts, the send results (1000 to 1022) and the hot-list
// captions (1100 to 1900).
#include <QString>

namespace Module1 {
// Added to every id a caller loads, except the hot-list captions; 0 from
// start-up on. Set through UsefullRoutines::SetResourceBase.
extern qint16 gResStringBase;
}

namespace ResourceStrings {
// The text stored under exactly `id` (no base added); "" when there is none.
QString LoadResString(int id);
// Whether the table holds exactly `id`.
bool contains(int id);
// How callers load their text: `id` plus Module1::gResStringBase.
QString text(int id);
} // namespace ResourceStrings
