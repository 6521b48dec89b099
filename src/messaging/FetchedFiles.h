#pragma once
// What the inbox transfer and the EGC store share when they fetch a file
// from the transceiver and keep it on the PC.
#include <QString>

namespace FetchedFiles {

// The options of a "ty" fetch: " -b -k" (binary, with the size check), or
// " -b" on the models that cannot check the size.
QString fetchOptions();
// True on the models whose fetched files are not checked against the size
// listed.
bool isModelWithoutSizeCheck();

} // namespace FetchedFiles
