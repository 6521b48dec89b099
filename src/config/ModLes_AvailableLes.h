#pragma once
// The LES ids known per ocean region, filled at start-up from the LES list
// files of the data folder.
namespace ModLes {
// For the regions 0 to 3 in turn: reads the region's LES list file and stores
// its ids, joined by "," in file order, as the region's available LES. Stops
// with false at the first region whose file cannot be read (the read reports
// it) or whose list is refused; true after the fourth.
bool LoadAvailableLESs();
} // namespace ModLes
