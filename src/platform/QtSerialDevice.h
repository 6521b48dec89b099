#pragma once
// The real serial line: SerialDevice over QSerialPort.
//
// COM port n is the device comPortDevice(n). Data arrives through the event
// loop; bytesAvailable() and readAll() hand out what has arrived so far and
// never block. A receive event (CommEvReceive) is raised for every batch of
// arriving data; the link decides what to do with it.
#include "platform/SerialDevice.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <optional>

namespace platform {

// The line settings "<baud>,<parity>,<data bits>,<stop bits>", e.g. "4800,n,8,1".
struct LineSettings {
    qint32 baudRate = 4800;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Parses a settings text; nothing when any field is not one the port can use.
std::optional<LineSettings> parseLineSettings(const QString& settings);

// Whether COM port n has a device node. Looks only at the file system: it never
// opens the device, so probing cannot disturb a port the link holds open or
// toggle the modem lines of another program's port.
bool comPortExists(int comPort);

class QtSerialDevice : public QObject, public SerialDevice {
    Q_OBJECT
public:
    // How often the carrier-detect line is looked at while the port is open
    // and the device can report it.
    static constexpr int kCarrierPollMs = 250;

    explicit QtSerialDevice(QObject* parent = nullptr);
    ~QtSerialDevice() override;

    int open(int comPort, const QString& settings) override;
    void close() override;
    bool isOpen() const override;
    qint64 bytesAvailable() override;
    QByteArray readAll() override;
    bool write(const QByteArray& bytes) override;
    qint64 bytesToWrite() override;
    qint32 baudRate() const override;
    bool carrierDetect() override;
    QString errorText() const override;

    // The device path of the last open attempt.
    QString deviceName() const { return m_path; }
    // False where the device has no modem-control lines (pseudo-terminals).
    bool carrierSupported() const { return m_carrierSupported; }

private:
    void onError(QSerialPort::SerialPortError error);
    void pollCarrier();
    // Reads the carrier line; nothing when the device cannot tell.
    std::optional<bool> readCarrier();
    void raise(int event);

    QSerialPort m_port;
    QTimer m_carrierPoll;
    bool m_carrierSupported = false;
    bool m_carrier = false;
    QString m_errorText;
    QString m_path;
};

} // namespace platform
