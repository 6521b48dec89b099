/*
 * Maps a one-based COM number to a device path: COM1 gives /dev/ttyS0 unless KESTROVA_COM1 is
 * non-empty.
 */
#include "platform/SerialDevice.h"

namespace platform {

QString comPortDevice(int comPort)
{
    const QString fromEnv = qEnvironmentVariable(qPrintable(QStringLiteral("KESTROVA_COM%1").arg(comPort)));
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStringLiteral("/dev/ttyS%1").arg(comPort - 1);
}

} // namespace platform
