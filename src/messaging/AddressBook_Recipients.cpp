/*
 * Spreads the names of one address row over the cells of a recipient matrix, chosen by the type
 * and format that the lookup returns for each name. Cells already filled are extended, so the
 * caller supplies a clean matrix.
 */
#include "messaging/AddressBook_Recipients.h"

#include "link/CSession.h"
#include "messaging/PipelineLookups.h"

namespace AddressBook {

bool SortRecipientsByDestination(const QStringList& names, RecipientMatrix& matrix, quint8 field)
{
    if (Module1::gSession->MessagePriority() == 1) {
        // A distress message goes to the rescue service by telex, 7-bit.
        matrix[1].cell(1, RecipientTo) = QStringLiteral("00000;");
        return true;
    }
    if (field >= kRecipientFieldCount)
        return false;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        quint8 type = 0;
        quint8 format = 0;
        if (!GetEntryDestination(name, type, format))
            return false;
        // Checks type, format and field together before they are used as indices.
        if (!isRecipientCell(type, format, field))
            return false;
        QString& cell = matrix[type].cell(format, field);
        // Adding "Ann" and then "Bob" to an empty cell gives "Ann;Bob", with no separator at the
        // end.
        if (!cell.isEmpty())
            cell += QLatin1Char(';');
        cell += name;
    }
    return true;
}

bool GetEntryDestination(const QString& name, quint8& type, quint8& format)
{
    const std::optional<PipelineLookups::RecipientEntry> entry = PipelineLookups::findEntry(name);
    if (!entry) {
        type = 255;
        format = 255;
        return false;
    }
    type = quint8(entry->DestType);
    format = quint8(entry->Bits);
    return true;
}

} // namespace AddressBook
