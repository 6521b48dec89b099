/*
 * Maps numeric EGC codes to fixed English labels, one switch for each kind of code, and index
 * numbers to decimal text. The functions depend on their argument alone and do not call one
 * another. A code without a case takes the default branch, so negative or unlisted values still
 * yield a text to show.
 */
#include "safety/EgcConversions.h"

namespace EgcConversions {

QString ConvertEGCLanguage(qint32 presentationCode)
{
    switch (presentationCode) {
    case 0:
        return QStringLiteral("7 Bit IA5");
    case 6:
        return QStringLiteral("5 Bit TELEX");
    case 7:
        return QStringLiteral("8 Bit Data");
    default:
        return QStringLiteral("Unknown");
    }
}

QString ConvertEGCPriorityNo(qint32 priorityCode)
{
    // A priority of -1, as a line without a log entry carries, has no case here and so reads
    // "Unknown", not "Routine".
    switch (priorityCode) {
    case 0:
        return QStringLiteral("Routine");
    case 1:
        return QStringLiteral("Safety");
    case 2:
        return QStringLiteral("Urgent");
    case 3:
        return QStringLiteral("Distress");
    default:
        return QStringLiteral("Unknown");
    }
}

QString ConvertEGCServiceNo(qint32 serviceCode)
{
    switch (serviceCode) {
    case 0:
        return QStringLiteral("General Call");
    case 2:
        return QStringLiteral("Group Call");
    case 4:
        return QStringLiteral("NAV Warning");
    case 11:
        return QStringLiteral("System Call");
    case 13:
        return QStringLiteral("Coastal Warning/Forecast");
    case 14:
        return QStringLiteral("Distress Alert Relay");
    case 23:
        return QStringLiteral("EGC System");
    case 24:
        return QStringLiteral("MET Warning");
    case 31:
        return QStringLiteral("MET/NAV Warning/Forecast");
    case 33:
        return QStringLiteral("ENID load/delete");
    // Codes 34 and 44 share one label, as do 72 and 73, so the code cannot be recovered from the
    // text.
    case 34:
    case 44:
        return QStringLiteral("SAR Coordination");
    case 72:
    case 73:
        return QStringLiteral("Chart Correction");
    default:
        return QStringLiteral("Unknown");
    }
}

QString ConvertEGCData(qint32 value)
{
    // Only -1 is special: 0 gives "0" and -2 gives "-2".
    return value == -1 ? QStringLiteral("Unknown") : QString::number(value);
}

} // namespace EgcConversions
