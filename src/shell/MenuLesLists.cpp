#include "shell/MenuLesLists.h"

#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Les.h"
#include "link/ReplyText.h"
#include "platform/TextCodec.h"

#include <QFile>

namespace MenuLesLists {
namespace {

const QString kBar = QStringLiteral("|");
const QString kRowSeparator = QStringLiteral(", ");

// The lines of the region's LES list file; none when it is missing or
// unreadable (start-up writes missing files, so this only happens when the
// operator removed one while the program runs).
QStringList lesFileLines(OceanRegion region)
{
    const QString path = FileHandling::lesFilePath(region);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FileHandling::splitFileLines(platform::fromWindows1252(file.readAll()));
}

bool isListableId(const QString& id)
{
    const qint64 value = LinkText::leadingNumber(id);
    return value >= 0 && value < 400 && UsefullRoutines::IsValidLesId(qint16(value));
}

// The rows of each ocean region, in region order.
QList<QStringList> rowsOfAllRegions(QStringList (*rowsOf)(OceanRegion))
{
    QList<QStringList> all;
    for (OceanRegion region = 0; region < Definitions::kOceanCount; ++region)
        all.append(rowsOf(region));
    return all;
}

} // namespace

const QStringList& distressNatures()
{
    static const QStringList natures = {
        QStringLiteral("Unspecified"),
        QStringLiteral("Ambulance"),
        QStringLiteral("Fire"),
        QStringLiteral("Police"),
        QStringLiteral("Hijack"),
        QStringLiteral("Under attack/threat of attack"),
        QStringLiteral("Dangerous cargo leak/spill"),
        QStringLiteral("Accident"),
        QStringLiteral("Vehicle breakdown"),
        QStringLiteral("Severe weather"),
    };
    return natures;
}

QStringList lesNames(const QStringList& ids, OceanRegion region)
{
    QStringList names;
    names.reserve(ids.size());
    const QStringList lines = ids.isEmpty() ? QStringList() : lesFileLines(region);
    for (const QString& id : ids) {
        QString name;
        for (const QString& line : lines) {
            if (UsefullRoutines::GetField(line, 1, kBar) == id) {
                name = UsefullRoutines::GetField(line, 2, kBar);
                break;
            }
        }
        names.append(name);
    }
    return names;
}

QStringList availableLesRows(OceanRegion region)
{
    const QString available = Module1::gConfiguration->AvailableLESs(region);
    if (available.isEmpty())
        return {};
    const QStringList ids = available.split(QLatin1Char(','));
    const QStringList names = lesNames(ids, region);
    QStringList rows;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (isListableId(ids.at(i)))
            rows.append(ids.at(i) + kRowSeparator + names.at(i));
    }
    return rows;
}

QList<QStringList> availableLesRowsOfAllRegions()
{
    return rowsOfAllRegions(availableLesRows);
}

QStringList alertLesRows(OceanRegion region)
{
    QStringList rows {QStringLiteral("000, None")};
    for (const QString& line : lesFileLines(region))
        rows.append(UsefullRoutines::GetField(line, 1, kBar) + kRowSeparator + UsefullRoutines::GetField(line, 2, kBar));
    return rows;
}

QList<QStringList> alertLesRowsOfAllRegions()
{
    return rowsOfAllRegions(alertLesRows);
}

QString lesDisplayName(const QString& storedId)
{
    bool ok = false;
    const int value = storedId.trimmed().toInt(&ok);
    if (!ok || value <= 0 || value >= 400)
        return storedId;
    const QString id = QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
    const OceanRegion region = UsefullRoutines::OceanFromLesId(qint16(value));
    for (const QString& line : lesFileLines(region)) {
        if (UsefullRoutines::GetField(line, 1, kBar) == id)
            return id + kRowSeparator + UsefullRoutines::GetField(line, 2, kBar);
    }
    return storedId;
}

const QStringList& defaultLesKeys()
{
    static const QStringList keys = {
        QStringLiteral("[Default LES West]"),
        QStringLiteral("[Default LES East]"),
        QStringLiteral("[Default LES Pacific]"),
        QStringLiteral("[Default LES Indian]"),
    };
    return keys;
}

} // namespace MenuLesLists
