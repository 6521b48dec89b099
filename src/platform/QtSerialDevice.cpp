#include "platform/QtSerialDevice.h"

#include <QFileInfo>

#include <sys/ioctl.h>
#include <termios.h>

namespace platform {

std::optional<LineSettings> parseLineSettings(const QString& settings)
{
    const QStringList fields = settings.split(QLatin1Char(','));
    if (fields.size() != 4)
        return std::nullopt;
    LineSettings line;

    bool ok = false;
    const int baud = fields[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return std::nullopt;
    line.baudRate = baud;

    const QString parity = fields[1].trimmed().toLower();
    if (parity == QLatin1String("n"))
        line.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        line.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        line.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        line.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        line.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;

    const QString data = fields[2].trimmed();
    if (data == QLatin1String("5"))
        line.dataBits = QSerialPort::Data5;
    else if (data == QLatin1String("6"))
        line.dataBits = QSerialPort::Data6;
    else if (data == QLatin1String("7"))
        line.dataBits = QSerialPort::Data7;
    else if (data == QLatin1String("8"))
        line.dataBits = QSerialPort::Data8;
    else
        return std::nullopt;

    const QString stop = fields[3].trimmed();
    if (stop == QLatin1String("1"))
        line.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        line.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        line.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return line;
}

bool comPortExists(int comPort)
{
    return comPort >= 1 && QFileInfo::exists(comPortDevice(comPort));
}

QtSerialDevice::QtSerialDevice(QObject* parent)
    : QObject(parent)
{
    m_carrierPoll.setInterval(kCarrierPollMs);
    connect(&m_carrierPoll, &QTimer::timeout, this, &QtSerialDevice::pollCarrier);
    connect(&m_port, &QSerialPort::readyRead, this, [this] { raise(CommEvReceive); });
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialDevice::onError);
}

QtSerialDevice::~QtSerialDevice()
{
    // Quietly: nobody is left to hear about events of a closing device.
    onEvent = nullptr;
    close();
}

int QtSerialDevice::open(int comPort, const QString& settings)
{
    if (m_port.isOpen())
        return SerialPortAlreadyOpen;
    m_errorText.clear();

    const std::optional<LineSettings> line = parseLineSettings(settings);
    if (!line) {
        m_errorText = QStringLiteral("Invalid property value: \"%1\"").arg(settings);
        return SerialBadSettings;
    }
    m_path = comPortDevice(comPort);
    if (comPort < 1 || !QFileInfo::exists(m_path)) {
        m_errorText = QStringLiteral("Invalid port number: COM%1 (%2 not found)").arg(comPort).arg(m_path);
        return SerialPortNotFound;
    }

    // Only what the line settings say; flow control and buffer sizes are left
    // at the port's defaults.
    m_port.setPortName(m_path);
    m_port.setBaudRate(line->baudRate);
    m_port.setParity(line->parity);
    m_port.setDataBits(line->dataBits);
    m_port.setStopBits(line->stopBits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = m_port.error();
        m_errorText = QStringLiteral("%1: %2").arg(m_path, m_port.errorString());
        m_port.clearError();
        switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return SerialPortNotFound;
        case QSerialPort::PermissionError:
            // Also what a port locked by another program reports.
            return SerialPortAlreadyOpen;
        default:
            return SerialPortOpenFailed;
        }
    }

    const std::optional<bool> carrier = readCarrier();
    m_carrierSupported = carrier.has_value();
    m_carrier = carrier.value_or(false);
    if (m_carrierSupported)
        m_carrierPoll.start();
    return SerialOk;
}

void QtSerialDevice::close()
{
    m_carrierPoll.stop();
    m_carrierSupported = false;
    m_carrier = false;
    if (m_port.isOpen())
        m_port.close();
}

bool QtSerialDevice::isOpen() const
{
    return m_port.isOpen();
}

qint64 QtSerialDevice::bytesAvailable()
{
    return m_port.isOpen() ? m_port.bytesAvailable() : 0;
}

QByteArray QtSerialDevice::readAll()
{
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}

bool QtSerialDevice::write(const QByteArray& bytes)
{
    if (!m_port.isOpen()) {
        m_errorText = QStringLiteral("Port is closed");
        return false;
    }
    if (m_port.write(bytes) != bytes.size())
        return false;
    // Hand the bytes to the driver now rather than at the next event-loop
    // pass: the link expects written text to be on its way when write returns.
    m_port.flush();
    return m_port.isOpen();
}

qint64 QtSerialDevice::bytesToWrite()
{
    if (!m_port.isOpen())
        return 0;
    qint64 pending = m_port.bytesToWrite();
    // What the driver holds still has to go out at the line's pace; a device
    // that cannot tell counts as empty.
    int queued = 0;
    if (::ioctl(int(m_port.handle()), TIOCOUTQ, &queued) == 0 && queued > 0)
        pending += queued;
    return pending;
}

qint32 QtSerialDevice::baudRate() const
{
    return m_port.isOpen() ? m_port.baudRate() : 0;
}

bool QtSerialDevice::carrierDetect()
{
    if (!m_carrierSupported)
        return false;
    return readCarrier().value_or(false);
}

QString QtSerialDevice::errorText() const
{
    return m_errorText;
}

void QtSerialDevice::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::UnsupportedOperationError:
        // Unsupported is what a device without modem lines answers to the
        // carrier query; it is not a fault of the line.
        return;
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        m_errorText = QStringLiteral("%1: %2").arg(m_path, m_port.errorString());
        // The device is gone (unplugged adapter, the other end of a
        // pseudo-terminal closed). Left open, the port reports the same error
        // on every event-loop pass and starves the program; closed, the
        // link's regular reopen finds the device again when it comes back.
        // The link hears of it at once: a closed line answers nothing.
        close();
        raise(CommEventPortGone);
        return;
    default:
        m_errorText = QStringLiteral("%1: %2").arg(m_path, m_port.errorString());
        return;
    }
}

std::optional<bool> QtSerialDevice::readCarrier()
{
    if (!m_port.isOpen())
        return std::nullopt;
    m_port.clearError();
    const QSerialPort::PinoutSignals pins = m_port.pinoutSignals();
    if (m_port.error() != QSerialPort::NoError) {
        m_port.clearError();
        return std::nullopt;
    }
    return pins.testFlag(QSerialPort::DataCarrierDetectSignal);
}

void QtSerialDevice::pollCarrier()
{
    const std::optional<bool> carrier = readCarrier();
    if (!carrier) {
        // The device stopped answering the query; stop asking, never fail.
        m_carrierPoll.stop();
        m_carrierSupported = false;
        return;
    }
    if (*carrier != m_carrier) {
        m_carrier = *carrier;
        raise(CommEvCd);
    }
}

void QtSerialDevice::raise(int event)
{
    if (onEvent)
        onEvent(event);
}

} // namespace platform
