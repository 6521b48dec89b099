#include "config/ModLes_AvailableLes.h"

#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QStringList>

namespace ModLes {

bool LoadAvailableLESs()
{
    for (OceanRegion ocean = 0; ocean < Definitions::kOceanCount; ++ocean) {
        const std::optional<QList<LesEntry>> list = FileHandling::ReadDefaultLesFile(ocean);
        if (!list)
            return false;
        QStringList ids;
        // A file without lines reads as one empty entry: an empty list.
        for (const LesEntry& entry : *list)
            if (!(list->size() == 1 && entry.Id.isEmpty() && entry.Name.isEmpty()))
                ids << entry.Id;
        if (!Module1::gConfiguration->SetavailableLESs(ocean, ids.join(QLatin1Char(','))))
            return false;
    }
    return true;
}

QStringList lesFileLines(OceanRegion region)
{
    // Start-up writes missing files, so a missing one only means the operator
    // removed it while the program runs: the lists then show what they can.
    const QString path = FileHandling::lesFilePath(region);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FileHandling::splitFileLines(platform::fromWindows1252(file.readAll()));
}

QStringList GetLesNames(const QStringList& ids, OceanRegion region)
{
    const QString bar = QStringLiteral("|");
    QStringList names;
    names.reserve(ids.size());
    const QStringList lines = ids.isEmpty() ? QStringList() : lesFileLines(region);
    for (const QString& id : ids) {
        QString name;
        for (const QString& line : lines) {
            if (UsefullRoutines::GetField(line, 1, bar) == id) {
                name = UsefullRoutines::GetField(line, 2, bar);
                break;
            }
        }
        names.append(name);
    }
    return names;
}

} // namespace ModLes
