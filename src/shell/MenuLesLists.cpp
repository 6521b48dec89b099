/*
 * Builds the text rows for the LES and distress dialogs. One path starts from the configured ids,
 * looks up their names and keeps the valid ids; the other takes the region's file lines as they
 * come, behind a fixed first row. Both have an all-regions form that goes through
 * rowsOfAllRegions, so a position in the outer list equals the region number.
 */
#include "shell/MenuLesLists.h"

#include "config/LesLists.h"
#include "config/ModLes_AvailableLes.h"
#include "core/CConfiguration.h"
#include "core/UsefullRoutines.h"

namespace MenuLesLists {
namespace {

const QString kBar = QStringLiteral("|");
const QString kRowSeparator = QStringLiteral(", ");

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
    // The position carries meaning: inserting an entry anywhere but at the end shifts the ones
    // after it.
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
    return ModLes::GetLesNames(ids, region);
}

QStringList availableLesRows(OceanRegion region)
{
    const QString available = Module1::gConfiguration->AvailableLESs(region);
    // Splitting an empty text would give one empty id instead of none.
    if (available.isEmpty())
        return {};
    const QStringList ids = available.split(QLatin1Char(','));
    // Names are fetched for the unfiltered ids, so ids.at(i) and names.at(i) belong together;
    // invalid ids are dropped only when the rows are made.
    const QStringList names = lesNames(ids, region);
    QStringList rows;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (LesLists::isValidLesText(ids.at(i)))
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
    // Added before the file is read, so a region without stations still offers one choice.
    QStringList rows {QStringLiteral("000, None")};
    for (const QString& line : ModLes::lesFileLines(region))
        rows.append(UsefullRoutines::GetField(line, 1, kBar) + kRowSeparator + UsefullRoutines::GetField(line, 2, kBar));
    return rows;
}

QList<QStringList> alertLesRowsOfAllRegions()
{
    return rowsOfAllRegions(alertLesRows);
}

QString lesDisplayName(const QString& storedId)
{
    return Module1::GetLesDisplayName(storedId);
}

const QStringList& defaultLesKeys()
{
    return LesLists::defaultLesKeys();
}

} // namespace MenuLesLists
