/*
 * Reads the port number and line settings, falling back to defaults when they don't fit, and
 * reopens the link's shared device with what the caller passes.
 */
#include "link/Comm.h"

#include "core/FileHandling.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "platform/QtSerialDevice.h"
#include "platform/SerialDevice.h"

namespace Comm {
namespace {
const QString kDefaultSettings = QStringLiteral("4800,n,8,1");
constexpr int kHighestPort = 16;
} // namespace

quint8 GetComPortSetting()
{
    bool ok = false;
    const int port = FileHandling::GetIniValue(QStringLiteral("[COM port]")).trimmed().toInt(&ok);
    if (!ok || port < 1 || port > kHighestPort)
        return 1;
    return static_cast<quint8>(port);
}

QString GetComSettings()
{
    const QString settings = FileHandling::GetIniValue(QStringLiteral("[COM Settings]"));
    // Only the length is checked: "4800,n,8,1" has 10 characters and "115200,n,8,1" has 12.
    if (settings.size() < 10 || settings.size() > 12)
        return kDefaultSettings;
    return settings;
}

bool OpenComPort(quint8 port, const QString& settings)
{
    platform::SerialDevice& device = LinkPort::device();
    if (device.isOpen())
        device.close();
    // The pump is told only after the device itself confirms that it is open; a failed attempt
    // ends in close(), so no half-open port remains.
    if (device.open(port, settings) == platform::SerialOk && device.isOpen()) {
        LinkPump::portOpened();
        return true;
    }
    device.close();
    return false;
}

bool IsComPortAvailable(qint16 port)
{
    return platform::comPortExists(port);
}

} // namespace Comm
