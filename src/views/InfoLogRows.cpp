#include "views/InfoLogRows.h"

#include <QSet>

#include <algorithm>

namespace InfoLogRows {

namespace {
const QChar kStx(2);
}

bool highlighted(qint64 number, const QString& text)
{
    static const QSet<qint64> alertNumbers {20, 21, 22, 160, 161, 162, 233, 313, 325, 363, 473, 552, 553};
    return alertNumbers.contains(number) || text.contains(QLatin1String("SEARCH&RESCUE"), Qt::CaseInsensitive);
}

QString kindTextOnFill(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Info");
    case 2: return QStringLiteral("Error");
    case 4: return QStringLiteral("Kestrova info");
    default: return QStringLiteral("Unknown");
    }
}

QString kindTextLive(const QString& kindDigits)
{
    if (kindDigits == QLatin1String("1"))
        return QStringLiteral("Info");
    if (kindDigits == QLatin1String("2"))
        return QStringLiteral("Error");
    if (kindDigits == QLatin1String("4"))
        return QStringLiteral("Kestrova Info");
    return QStringLiteral("Unknown");
}

QString stamp(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Row fromEntry(const InfoLogEntry& entry)
{
    return {stamp(entry.Stamp), kindTextOnFill(entry.EntryType), QString::number(entry.Number), entry.Text,
            highlighted(entry.Number, entry.Text)};
}

QString lineOf(const QDateTime& time, int kind, qint64 number, const QString& text)
{
    return stamp(time) + kStx + QString::number(kind) + kStx + QString::number(number) + kStx
        + InfoHandler::CleanInfoText(text);
}

std::optional<Row> fromLine(const QString& line)
{
    const QStringList f = line.split(kStx);
    if (f.size() != 4)
        return std::nullopt;
    return Row {f[0], kindTextLive(f[1]), f[2], f[3], highlighted(f[2].trimmed().toLongLong(), f[3])};
}

void sortRows(QList<Row>& rows, int column, bool ascending)
{
    auto text = [column](const Row& r) -> const QString& {
        switch (column) {
        case DateColumn: return r.date;
        case TypeColumn: return r.type;
        case NumberColumn: return r.number;
        default: return r.text;
        }
    };
    if (column == NumberColumn) {
        std::stable_sort(rows.begin(), rows.end(), [ascending](const Row& a, const Row& b) {
            const qint64 x = a.number.trimmed().toLongLong();
            const qint64 y = b.number.trimmed().toLongLong();
            return ascending ? x < y : y < x;
        });
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int c = text(a).compare(text(b), Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
}

bool SortMarks::click(int column)
{
    const bool ascending = !m_descendingNext[column];
    m_descendingNext[column] = ascending;
    return ascending;
}

} // namespace InfoLogRows
