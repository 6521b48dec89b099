#pragma once
// The serial line to the transceiver. The link pump polls it on its tick, so
// the interface is a polled one: what is waiting is read, what is written goes
// out as it is.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Communication events reported through onEvent (the classic numbering the
// link's supervision switches on).
enum CommEvent : int {
    CommEvSend = 1,
    CommEvReceive = 2,
    CommEvCts = 3,
    CommEvDsr = 4,
    CommEvCd = 5,
    CommEvRing = 6,
    CommEvEof = 7,
    CommEventBreak = 1001,
    CommEventFrame = 1004,
    CommEventOverrun = 1006,
    CommEventRxOver = 1008,
    CommEventRxParity = 1009,
    CommEventTxFull = 1010,
    CommEventDcb = 1011,
    // The port closed itself after a read or resource error: the device is
    // gone (an adapter unplugged, the other end of a pseudo-terminal closed).
    CommEventPortGone = 1101,
};

// Failure numbers of open().
enum SerialError : int {
    SerialOk = 0,
    SerialPortNotFound = 8002,
    SerialPortAlreadyOpen = 8005,
    SerialPortOpenFailed = 8010,
    SerialBadSettings = 380,
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens COM port `comPort` with "<baud>,<parity>,<data>,<stop>" settings.
    // Returns SerialOk or a SerialError number.
    virtual int open(int comPort, const QString& settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual qint64 bytesAvailable() = 0;
    virtual QByteArray readAll() = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    // Characters written but not yet sent on the line (in the program's and
    // the driver's buffers). The link waits for a long upload to leave a slow
    // line before it starts counting the transceiver's silence.
    virtual qint64 bytesToWrite() { return 0; }
    // The line's speed in bits a second while open; 0 where it is not known.
    // Where bytesToWrite cannot see into the driver (a pseudo-terminal), the
    // link reckons from it how long written text takes to leave.
    virtual qint32 baudRate() const { return 0; }
    // Carrier detect; false where the device cannot tell (pseudo-terminals).
    virtual bool carrierDetect() = 0;
    virtual QString errorText() const = 0;

    // Receives communication events (CommEvent numbers).
    std::function<void(int)> onEvent;
};

// The device behind COM port n: $KESTROVA_COM<n>, else /dev/ttyS<n-1>.
QString comPortDevice(int comPort);

} // namespace platform
