#include "config/ModLes_AvailableLes.h"

#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"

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

} // namespace ModLes
