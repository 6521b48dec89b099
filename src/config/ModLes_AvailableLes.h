#pragma once
// The LES ids known per ocean region, filled at start-up from the LES list
// files of the data folder, and the names those files give the stations.
#include "core/Definitions.h"

#include <QStringList>

namespace ModLes {
// For the regions 0 to 3 in turn: reads the region's LES list file and stores
// its ids, joined by "," in file order, as the region's available LES. Stops
// with false at the first region whose file cannot be read (the read reports
// it) or whose list is refused; true after the fourth.
bool LoadAvailableLESs();

// The names of the stations with exactly these ids in the region's LES list
// file ("<id>|<name>" per line), one per id, "" for an id that is not there;
// the first line of an id wins. The file is read once and quietly: a missing
// or unreadable file, or a region above 3, gives only empty names.
QStringList GetLesNames(const QStringList& ids, OceanRegion region);

// The lines of the region's LES list file, read quietly; none when the file
// is missing or cannot be read, or for a region above 3.
QStringList lesFileLines(OceanRegion region);
} // namespace ModLes
