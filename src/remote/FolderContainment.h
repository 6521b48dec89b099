#pragma once
// Whether a path lies in a folder once every link on the way is followed:
// what keeps a forms page asked for by a browser, a message file asked for by
// name and a page stored by remote configuration from reaching a file
// outside their folder.
#include <QString>

namespace FolderContainment {

// True when `path` and `folder` both exist and `path`, every link followed,
// is the folder itself or lies somewhere below it.
bool liesWithin(const QString& path, const QString& folder);

} // namespace FolderContainment
