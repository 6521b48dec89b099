#include "remote/FolderContainment.h"

#include <QFileInfo>

namespace FolderContainment {

bool liesWithin(const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty())
        return false;
    return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

} // namespace FolderContainment
