#include "messaging/MessageHandling_RxErrors.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"

namespace MessageHandling {

namespace {

const QString kSection = QStringLiteral("Messages");

QString keyOf(quint8 kind)
{
    switch (kind) {
    case kRxErrorKindEgc:
        return QStringLiteral("EgcRxErrors");
    case kRxErrorKindMessage:
        return QStringLiteral("InMsgRxErrors");
    default:
        return QString();
    }
}

QString itemHead(qint16 fileNumber)
{
    return QLatin1Char(';') + QString::number(fileNumber) + QLatin1Char(',');
}

QString item(qint16 fileNumber, int count)
{
    return itemHead(fileNumber) + QString::number(count);
}

// Replaces (or removes, with an empty `replacement`) the first occurrence of
// the whole item `old`: ";5,1" must not match the start of ";5,12".
QString replaceItem(const QString& list, const QString& old, const QString& replacement)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = list.indexOf(old, from);
        if (at < 0)
            return list;
        const qsizetype end = at + old.size();
        if (end == list.size() || list.at(end) == QLatin1Char(';'))
            return list.left(at) + replacement + list.mid(end);
        from = at + 1;
    }
}

// The whole first item of the file, whatever its count text says; "" when
// there is none.
QString firstItemOf(const QString& list, qint16 fileNumber)
{
    const QString head = itemHead(fileNumber);
    const qsizetype at = list.indexOf(head);
    if (at < 0)
        return QString();
    qsizetype end = list.indexOf(QLatin1Char(';'), at + head.size());
    if (end < 0)
        end = list.size();
    return list.mid(at, end - at);
}

} // namespace

QString ReadRxErrorList(quint8 kind)
{
    const QString key = keyOf(kind);
    if (key.isEmpty())
        return QString();
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, kSection, key, QString());
}

bool WriteRxErrorList(quint8 kind, const QString& list)
{
    const QString key = keyOf(kind);
    if (key.isEmpty())
        return false;
    return UsefullRoutines::SaveSettingEx(Definitions::gProductName, kSection, key, list);
}

quint8 GetRxErrorCount(quint8 kind, qint16 fileNumber)
{
    if (fileNumber <= 0)
        return 0;
    const QString list = ReadRxErrorList(kind);
    const QString head = itemHead(fileNumber);
    const qsizetype at = list.indexOf(head);
    if (at < 0)
        return 0;
    const qsizetype start = at + head.size();
    qsizetype end = list.indexOf(QLatin1Char(';'), start);
    if (end < 0)
        end = list.size();
    const QString countText = list.mid(start, end - start);
    bool ok = false;
    const uint count = countText.toUInt(&ok);
    if (!ok || count > 255)
        return 0;
    return static_cast<quint8>(count);
}

bool IncRxErrorCount(quint8 kind, qint16 fileNumber)
{
    // A file number below 1 can never be read back: counting it would only
    // make the list grow with every attempt.
    if (fileNumber <= 0)
        return false;
    const quint8 count = GetRxErrorCount(kind, fileNumber);
    QString list = ReadRxErrorList(kind);
    const QString existing = firstItemOf(list, fileNumber);
    if (count > 0) {
        if (count < 255)
            list = replaceItem(list, existing, item(fileNumber, count + 1));
    } else if (!existing.isEmpty()) {
        // An item whose count cannot be read counts as 0; starting it again
        // at 1 keeps one item per file instead of adding another that would
        // never be read.
        list = replaceItem(list, existing, item(fileNumber, 1));
    } else {
        list += item(fileNumber, 1);
    }
    return WriteRxErrorList(kind, list);
}

bool ClearRxErrorCount(quint8 kind, qint16 fileNumber)
{
    QString list = ReadRxErrorList(kind);
    // The first item of the file goes, also one whose count cannot be read.
    if (fileNumber > 0) {
        const QString existing = firstItemOf(list, fileNumber);
        if (!existing.isEmpty())
            list = replaceItem(list, existing, QString());
    }
    return WriteRxErrorList(kind, list);
}

void DebugTrace(const QString& text)
{
    Q_UNUSED(text);
}

} // namespace MessageHandling
