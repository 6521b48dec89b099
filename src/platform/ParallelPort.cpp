#include "platform/ParallelPort.h"

#include <QFile>

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {
ParallelPort* g_port = nullptr;
}

QString PpdevParallelPort::devicePath()
{
    const QString configured = qEnvironmentVariable("KESTROVA_PARPORT");
    return configured.isEmpty() ? QStringLiteral("/dev/parport0") : configured;
}

bool PpdevParallelPort::writeData(quint8 value)
{
    // Opened, claimed and released for each write, so the port is held only
    // for the instant of the write and a port that appears later is found.
    const QByteArray path = QFile::encodeName(devicePath());
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::ioctl(fd, PPCLAIM) == 0;
    if (ok) {
        unsigned char data = value;
        ok = ::ioctl(fd, PPWDATA, &data) == 0;
        ::ioctl(fd, PPRELEASE);
    }
    ::close(fd);
    return ok;
}

ParallelPort& parallelPort()
{
    static PpdevParallelPort ppdev;
    return g_port ? *g_port : ppdev;
}

void setParallelPort(ParallelPort* port)
{
    g_port = port;
}

} // namespace platform
