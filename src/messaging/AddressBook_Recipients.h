#pragma once
// Sorting the names typed in one address row into the recipient matrix by
// the destination type and format of their address-book entries.
#include "messaging/CMessage.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace AddressBook {

// Sorts the names of one row into `matrix` (changed in place) under `field`.
// Empty names are skipped; a name missing from the book stops the sorting
// there with false (the names before it stay sorted). While the composer is
// in distress priority the telex 7-bit To cell becomes "00000;" whatever the
// names, and the result is true.
bool SortRecipientsByDestination(const QStringList& names, RecipientMatrix& matrix, quint8 field);
// The destination type and format of the entry of that name; false and 255
// in both when the book has none.
bool GetEntryDestination(const QString& name, quint8& type, quint8& format);

} // namespace AddressBook
