/*
 * Keeps one program-wide pointer to the serial device and resolves it at each call, falling back
 * to a placeholder that fails every open and write.
 */
#include "link/LinkPort.h"

#include "platform/SerialDevice.h"

namespace LinkPort {
namespace {

// Stands in until the real port is installed: never opens, reads nothing.
class ClosedDevice : public platform::SerialDevice {
public:
    int open(int, const QString&) override { return platform::SerialPortNotFound; }
    void close() override {}
    // With this false, the pump's writeToPort returns before write(), so no write error is logged.
    bool isOpen() const override { return false; }
    qint64 bytesAvailable() override { return 0; }
    QByteArray readAll() override { return QByteArray(); }
    bool write(const QByteArray&) override { return false; }
    bool carrierDetect() override { return false; }
    QString errorText() const override { return QStringLiteral("No serial port"); }
};

// The installer must keep the device alive until it is replaced.
platform::SerialDevice* g_device = nullptr;
} // namespace

platform::SerialDevice& device()
{
    static ClosedDevice closed;
    // A reference kept across setDevice still names the earlier device.
    return g_device ? *g_device : closed;
}

void setDevice(platform::SerialDevice* d)
{
    g_device = d;
}

} // namespace LinkPort
