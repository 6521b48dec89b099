#pragma once
// The texts the operator sees for the transceiver's EGC codes: presentation
// (also used for received messages), priority (also used for received
// messages), EGC service, and the numbers of the EGC index where -1 stands
// for "not known". No state: callable from anywhere without the EGC store.
#include <QString>
#include <QtGlobal>

namespace EgcConversions {

// 0 "7 Bit IA5", 6 "5 Bit TELEX", 7 "8 Bit Data", else "Unknown".
QString ConvertEGCLanguage(qint32 presentationCode);
// 0 "Routine", 1 "Safety", 2 "Urgent", 3 "Distress", else "Unknown".
QString ConvertEGCPriorityNo(qint32 priorityCode);
// The EGC service's name ("NAV Warning", "ENID load/delete", ...), else "Unknown".
QString ConvertEGCServiceNo(qint32 serviceCode);
// "Unknown" for -1, otherwise the value in decimal.
QString ConvertEGCData(qint32 value);

} // namespace EgcConversions
