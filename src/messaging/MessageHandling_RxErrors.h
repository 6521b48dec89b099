#pragma once
// Reception error counters: how often a transceiver file has been fetched
// again because its size did not match the listing, kept in the registry so
// the limit of ten re-reads holds across a restart.
//
// Kind 1 is the EGC list (Messages / "EgcRxErrors"), kind 2 the message list
// (Messages / "InMsgRxErrors"). A list is ";<number>,<count>" items, e.g.
// ";5,2;17,1".
#include <QString>
#include <QtGlobal>

namespace MessageHandling {

inline constexpr quint8 kRxErrorKindEgc = 1;
inline constexpr quint8 kRxErrorKindMessage = 2;
// The chains fetch a file again while its count is below this.
inline constexpr quint8 kMaxRxErrorRetries = 10;

// The stored list; "" for a kind other than 1 and 2.
QString ReadRxErrorList(quint8 kind);
// Stores the list; false (nothing stored) for a kind other than 1 and 2.
bool WriteRxErrorList(quint8 kind, const QString& list);
// The count of file `fileNumber`; 0 for a number below 1, a number without an
// item, or an item whose count is not a number from 0 to 255.
quint8 GetRxErrorCount(quint8 kind, qint16 fileNumber);
// Adds one to the count (an item ",1" when there is none, or when the item's
// count cannot be read); the result of storing. A count already at 255 stays
// there; a file number below 1 stores nothing and gives false.
bool IncRxErrorCount(quint8 kind, qint16 fileNumber);
// Removes the first item of the file (also one whose count cannot be read);
// the list is stored also when nothing was removed.
bool ClearRxErrorCount(quint8 kind, qint16 fileNumber);
// Trace hook of the developer menus and timers; does nothing.
void DebugTrace(const QString& text);

} // namespace MessageHandling
