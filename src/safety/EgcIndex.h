#pragma once
// The EGC index ("egc.idx"): one line per stored EGC, ":"-separated, in
// Windows-1252 bytes, read and rewritten whole through a side copy so that a
// crash leaves the old index or the new one, never half of each. The store
// appends a line as it keeps an EGC; everything else done to the index lives
// beside it in EgcIndex.cpp: finding and deleting the oldest EGC of a
// priority to make room on a full disk (the line goes before its file), and
// completing the lines written without log data ("Unk") from a whole log
// that names them later, alarming then for an urgent or distress one.
#include <QString>

namespace EgcIndex {

// The index file in the EGC folder.
QString indexPath();

} // namespace EgcIndex
