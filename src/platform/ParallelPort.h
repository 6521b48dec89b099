#pragma once
// The PC's parallel port: the data register of the first port, written
// whole. On Linux through ppdev: the device named by the environment variable
// KESTROVA_PARPORT, else /dev/parport0. The base address is the port's own;
// only the device is chosen.
#include <QString>
#include <QtGlobal>

namespace platform {

class ParallelPort {
public:
    virtual ~ParallelPort() = default;
    // Writes the eight data lines; false when the port could not be opened,
    // claimed or written.
    virtual bool writeData(quint8 value) = 0;
};

class PpdevParallelPort : public ParallelPort {
public:
    bool writeData(quint8 value) override;
    // The device a write goes to.
    static QString devicePath();
};

// The port in force; the ppdev one unless a test installed another.
ParallelPort& parallelPort();
// Installs `port` (not owned); nullptr restores the ppdev port.
void setParallelPort(ParallelPort* port);

} // namespace platform
