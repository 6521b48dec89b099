/*
 * Keeps a message's recipients and aliases in two matrices of the same shape, each cell one
 * ";"-separated string. Access by type, format and field is tested with isRecipientCell before the
 * arrays are indexed. The summarising queries go through those tested getters, so a cell outside
 * the matrix counts as empty for them.
 */
#include "messaging/CMessage.h"

#include "core/UsefullRoutines.h"

#include <QStringList>

QString CMessage::GetRecipientList(quint8 type, quint8 format, quint8 field) const
{
    if (!isRecipientCell(type, format, field))
        return QString();
    return m_recipients[type].cell(format, field);
}

bool CMessage::SetRecipientList(const QString& list, quint8 type, quint8 format, quint8 field)
{
    if (!isRecipientCell(type, format, field))
        return false;
    m_recipients[type].cell(format, field) = list;
    return true;
}

bool CMessage::AddRecipient(const QString& text, quint8 type, quint8 format, quint8 field)
{
    if (!isRecipientCell(type, format, field))
        return false;
    if (text.isEmpty())
        return true;
    QString& cell = m_recipients[type].cell(format, field);
    // "A" followed by "B" gives "A;B"; a text that itself contains ";" counts as several items
    // later.
    cell = cell.isEmpty() ? text : cell + QLatin1Char(';') + text;
    return true;
}

QString CMessage::GetFieldAliases(quint8 type, quint8 format, quint8 field) const
{
    if (!isRecipientCell(type, format, field))
        return QString();
    // The replacement works on a copy, so the stored cell keeps its ";".
    QString aliases = m_aliases[type].cell(format, field);
    return aliases.replace(QLatin1Char(';'), QLatin1Char(','));
}

QString CMessage::GetAllAliases(quint8 type, quint8 format) const
{
    QStringList parts;
    for (quint8 field = 0; field < kRecipientFieldCount; ++field) {
        const QString a = GetFieldAliases(type, format, field);
        // Skipping empty cells avoids ",,": To "A;B", no Cc and Bcc "C" give "A,B,C".
        if (!a.isEmpty())
            parts << a;
    }
    return parts.join(QLatin1Char(','));
}

QString CMessage::GetFirstAddress(quint8 type, quint8 format) const
{
    return UsefullRoutines::GetField(GetRecipientList(type, format, RecipientTo), 1, QStringLiteral(";"));
}

bool CMessage::ExistRecipient(quint8 type, quint8 format) const
{
    for (quint8 field = 0; field < kRecipientFieldCount; ++field) {
        if (!GetRecipientList(type, format, field).trimmed().isEmpty())
            return true;
    }
    return false;
}
