#pragma once
// The lists the LES and distress menu commands put into their dialogs, built
// from the configuration and the region's LES list file ("<id>|<name>" per
// line). A LES list file that is missing or cannot be read counts as a file
// without stations: the menus show what they can and report nothing.
#include "core/Definitions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace MenuLesLists {

// The natures of distress offered by the land-mobile distress dialogs, in the
// order the transceiver numbers them.
const QStringList& distressNatures();

// The names of the stations with exactly these ids in the region's LES list
// file, one per id ("" for an id that is not there); the first line of an id
// wins. Any region above 3 gives only empty names.
QStringList lesNames(const QStringList& ids, OceanRegion region);

// The rows of the LES lists and default LES dialogs for a region: each id of
// CConfiguration::AvailableLESs that is a valid LES id, as "<id>, <name>" with
// the id text exactly as listed. No ids, no rows.
QStringList availableLesRows(OceanRegion region);
// availableLesRows of the four regions, index = region.
QList<QStringList> availableLesRowsOfAllRegions();

// The rows of one region's alert-LES list of the land-mobile alert dialog:
// "000, None", then every line of the region's LES list file as
// "<field 1>, <field 2>".
QStringList alertLesRows(OceanRegion region);
QList<QStringList> alertLesRowsOfAllRegions();

// How a stored default LES is shown: "<id>, <name>" when the text is a number
// above 0 whose id lies in a region 0 to 3 and that region's LES list file
// lists the three-digit id; otherwise the stored text itself ("000" included).
QString lesDisplayName(const QString& storedId);

// The settings keys of the default LES of regions 0 to 3.
const QStringList& defaultLesKeys();

} // namespace MenuLesLists
