#include "Transceiver.h"

#include <QRegularExpression>

#include <utility>

namespace sim {
namespace {
const QByteArray kCrLf("\r\n");
const QByteArray kPrompt(": ");
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// Field labels of the status block: the label in 19 columns, then ": ".
QByteArray field(const char* label, const QString& value)
{
    return QByteArray(label).leftJustified(19, ' ') + ": " + toLine(value) + kCrLf;
}
} // namespace

QByteArray listingLine(const QString& name, qint64 size, bool marked, const QDateTime& stamp)
{
    QString shown = name.toUpper();
    const int dot = shown.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot <= 8 && shown.size() - dot - 1 <= 3)
        shown = shown.left(dot).leftJustified(9, QLatin1Char(' ')) + shown.mid(dot + 1).leftJustified(3, QLatin1Char(' '));
    else
        shown = shown.leftJustified(12, QLatin1Char(' '));
    QByteArray line = toLine(shown);
    line += ' ';
    line += marked ? '#' : ' ';
    line += "   ";
    line += QByteArray::number(size).rightJustified(5, ' ');
    line += "  ";
    line += toLine(stamp.toString(QStringLiteral("yy-MM-dd hh:mm")));
    return line + kCrLf;
}

Transceiver::Transceiver(Scenario scenario, QObject* parent)
    : QObject(parent)
    , m_scenario(std::move(scenario))
{
    m_uploadTimer.setSingleShot(true);
    connect(&m_uploadTimer, &QTimer::timeout, this, &Transceiver::abandonUpload);
    m_outTimer.setSingleShot(true);
    connect(&m_outTimer, &QTimer::timeout, this, [this] {
        m_waiting = false;
        if (!m_out.empty()) {
            const QByteArray bytes = m_out.front().bytes;
            m_out.pop_front();
            emit output(bytes);
        }
        pump();
    });
}

void Transceiver::start()
{
    for (int i = 0; i < m_scenario.unsolicited.size(); ++i) {
        const Unsolicited& u = m_scenario.unsolicited[i];
        if (u.afterMs < 0)
            continue;
        QTimer::singleShot(u.afterMs, this, [this, i] {
            Unsolicited& due = m_scenario.unsolicited[i];
            due.done = true;
            emit note(QStringLiteral("unsolicited text"));
            enqueue(0, due.text);
        });
    }
}

void Transceiver::receive(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (m_upload) {
            const qint64 take = qMin<qint64>(m_upload->length - m_upload->data.size(), bytes.size() - i);
            m_upload->data += bytes.mid(i, take);
            i += take;
            if (m_upload->data.size() == m_upload->length)
                finishUpload();
            else
                m_uploadTimer.start(m_scenario.uploadTimeoutMs);
            continue;
        }
        const char c = bytes[i++];
        if (m_swallowLf) {
            m_swallowLf = false;
            if (c == '\n')
                continue;
        }
        if (c == '\r' || c == '\n') {
            const QByteArray line = std::exchange(m_line, QByteArray());
            m_swallowLf = c == '\r';
            lineComplete(line);
            continue;
        }
        m_line += c;
    }
}

void Transceiver::lineComplete(const QByteArray& bytes)
{
    const QString line = QString::fromLatin1(bytes);
    if (line.startsWith(QLatin1String("tr "))) {
        // The file follows the CR at once; nothing of it is a line end.
        m_swallowLf = false;
        if (startUpload(line))
            return;
    }
    handle(line);
}

void Transceiver::handle(const QString& line)
{
    for (CannedReply& r : m_scenario.replies) {
        if (!r.matches(line) || (r.times > 0 && r.used >= r.times))
            continue;
        ++r.used;
        if (r.silent) {
            emit note(QStringLiteral("silent to \"%1\"").arg(line));
            return;
        }
        const QByteArray body = r.body ? *r.body : builtinBody(line);
        answer(line, body, r.echo, r.prompt, r.delayMs, r.pieces, r.gapMs);
        followUps(line);
        return;
    }
    answer(line, builtinBody(line), true, true, 0, 1, 0);
    followUps(line);
}

bool Transceiver::startUpload(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const qint64 length = words.size() >= 3 ? words.last().toLongLong(&ok) : -1;
    if (!ok || length < 0 || length > kMaxUpload) {
        emit note(QStringLiteral("refused upload line \"%1\"").arg(line));
        answer(line, "Invalid upload length" + kCrLf, true, true, 0, 1, 0);
        return true;
    }
    // Echo only: the program waits for it to go quiet, then sends the file.
    enqueue(0, toLine(line) + kCrLf);
    m_upload = Upload{words[1].toUpper(), length, {}};
    emit note(QStringLiteral("upload of %1, %2 bytes announced").arg(m_upload->name).arg(length));
    if (length == 0)
        finishUpload();
    else
        m_uploadTimer.start(m_scenario.uploadTimeoutMs);
    return true;
}

void Transceiver::finishUpload()
{
    m_uploadTimer.stop();
    const Upload done = std::move(*m_upload);
    m_upload.reset();
    m_scenario.files.insert(done.name, done.data);
    m_scenario.markedFiles.remove(done.name);
    emit note(QStringLiteral("stored %1, %2 bytes").arg(done.name).arg(done.data.size()));
    enqueue(0, toLine(QStringLiteral("%1 bytes received").arg(done.data.size())) + kCrLf + kPrompt);
}

void Transceiver::abandonUpload()
{
    if (!m_upload)
        return;
    const Upload lost = std::move(*m_upload);
    m_upload.reset();
    emit note(QStringLiteral("upload of %1 abandoned after %2 of %3 bytes")
                  .arg(lost.name)
                  .arg(lost.data.size())
                  .arg(lost.length));
    enqueue(0, toLine(QStringLiteral("Upload timed out: %1 of %2 bytes received").arg(lost.data.size()).arg(lost.length))
                   + kCrLf + kPrompt);
}

void Transceiver::answer(const QString& line, const QByteArray& body, bool echo, bool prompt, int delayMs,
                         int pieces, int gapMs)
{
    QByteArray head = echo ? toLine(line) + kCrLf : QByteArray();
    QByteArray rest = body;
    if (prompt) {
        if (!(head + rest).endsWith(kCrLf))
            rest += kCrLf;
        rest += kPrompt;
    }
    enqueue(0, head);
    const int count = int(qMin<qsizetype>(qMax(1, pieces), qMax<qsizetype>(1, rest.size())));
    const qsizetype size = (rest.size() + count - 1) / count;
    for (int i = 0; i < count; ++i)
        enqueue(i == 0 ? delayMs : gapMs, rest.mid(i * size, size));
}

void Transceiver::followUps(const QString& line)
{
    for (Unsolicited& u : m_scenario.unsolicited) {
        if (!u.done && !u.afterCommand.isEmpty() && u.afterCommand == line) {
            u.done = true;
            enqueue(0, u.text);
        }
    }
}

void Transceiver::enqueue(int delayMs, const QByteArray& bytes)
{
    if (bytes.isEmpty() && delayMs == 0)
        return;
    m_out.push_back(Piece{delayMs, bytes});
    pump();
}

void Transceiver::pump()
{
    while (!m_waiting && !m_out.empty()) {
        if (m_out.front().delayMs > 0) {
            m_waiting = true;
            m_outTimer.start(m_out.front().delayMs);
            return;
        }
        const QByteArray bytes = m_out.front().bytes;
        m_out.pop_front();
        if (!bytes.isEmpty())
            emit output(bytes);
    }
}

QDateTime Transceiver::clock() const
{
    return m_scenario.status.clock.value_or(QDateTime::currentDateTimeUtc());
}

QByteArray Transceiver::builtinBody(const QString& line)
{
    if (const std::optional<QByteArray> reporting = m_scenario.reporting.answer(line))
        return *reporting;
    m_scenario.messageReporting.supported = m_scenario.persona.messageReporting;
    if (const std::optional<QByteArray> rs = m_scenario.messageReporting.answer(line))
        return *rs;
    const QString command = line.trimmed();
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (command == QLatin1String("st -i"))
        return identityBody();
    if (command == QLatin1String("st -v"))
        return bannerBody();
    if (command == QLatin1String("st -w"))
        return statusBody();
    if (command == QLatin1String("st -s"))
        return signalBody();
    if (command == QLatin1String("st -l"))
        return noticesBody();
    if (command == QLatin1String("st -m"))
        return "No test results available" + kCrLf;
    if (command == QLatin1String("se -m ALL_OCEANS"))
        return alertLesBody();
    if (command == QLatin1String("se -m?"))
        return "Land Station number      : " + QByteArray(1, kStx) + "102" + kEtx + kCrLf
               + "Nature of distress, Maritime : " + QByteArray(1, kStx) + "Unspecified" + kEtx + kCrLf;
    if (command == QLatin1String("se -p"))
        return positionBody();
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-p") && words.size() == 3)
        return setPosition(words[2]);
    if (command == QLatin1String("ru -g"))
        return gpsBody();
    if (command == QLatin1String("ti u"))
        return kCrLf + toLine(clock().toString(QStringLiteral("yy-MM-dd  hh:mm:ss"))) + kCrLf;
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-q"))
        return distressModeBody(command);
    if (words.value(0) == QLatin1String("ls") && words.size() >= 2)
        return listingBody(words[1]);
    if ((words.value(0) == QLatin1String("ty") || words.value(0) == QLatin1String("type")) && words.size() >= 2)
        return typeBody(words[1]);
    if (words.value(0) == QLatin1String("del") && words.size() >= 2)
        return deleteBody(words[1]);
    // Anything else is taken without comment, as the transceiver does with
    // settings and with a transmission it accepts.
    return QByteArray();
}

QByteArray Transceiver::identityBody() const
{
    return "Terminal type   : " + toLine(m_scenario.persona.typeText) + kCrLf
           + "Mobile number   : " + toLine(m_scenario.status.mobileNumber) + kCrLf
           + "Board number    : " + toLine(m_scenario.status.serialNumber) + kCrLf;
}

QByteArray Transceiver::bannerBody() const
{
    if (m_scenario.persona.q720ab)
        return "Inmarsat-C Software version " + toLine(m_scenario.status.version) + kCrLf;
    return "Transceiver firmware version " + toLine(m_scenario.status.version) + kCrLf;
}

QByteArray Transceiver::statusBody() const
{
    const StatusValues& st = m_scenario.status;
    const QDateTime now = clock();
    QByteArray b;
    b += kStx;
    b += "HARDWARE STATUS" + kCrLf;
    b += field("Antenna", QStringLiteral("OK"));
    b += field("Synchronization", st.synchronized ? QStringLiteral("yes") : QStringLiteral("no"));
    // The signal digit closes the fourth line of the block.
    b += field("Signal strength", QString::number(st.signal));
    b += "System Clock " + toLine(now.toString(QStringLiteral("yyyy-MM-dd"))) + "  "
         + toLine(now.toString(QStringLiteral("hh:mm"))) + " UTC" + kCrLf;
    b += "Software Version " + toLine(st.version) + kCrLf;
    b += field("Logged in", st.loggedIn ? QStringLiteral("yes") : QStringLiteral("no"));
    b += field("Current channel", st.channel);
    // The protocol line stands right above the TDM origin line.
    b += field("Current protocol", st.protocol);
    b += field("TDM origin", st.tdmOrigin);
    b += "Mobile no       :  " + toLine(st.mobileNumber) + kCrLf;
    b += "serial no       :  " + toLine(st.serialNumber) + kCrLf;
    b += "Preferred ocean :  " + toLine(st.preferredOcean) + kCrLf;
    b += field("Bulletin boards", QStringLiteral("100 of 100"));
    b += kEtx;
    return b + kCrLf;
}

QByteArray Transceiver::signalBody() const
{
    return "Signal strength : " + QByteArray(1, kStx) + QByteArray::number(m_scenario.status.signal)
           + QByteArray(1, kEtx) + kCrLf;
}

QByteArray Transceiver::positionBody() const
{
    const StatusValues& st = m_scenario.status;
    QByteArray b;
    b += "Position : " + QByteArray(1, kStx) + toLine(st.position) + kEtx + " at "
         + toLine(clock().toString(QStringLiteral("hh:mm:ss"))) + " UTC" + kCrLf;
    b += "Course   : " + QByteArray(1, kStx) + toLine(st.course) + kEtx + " deg" + kCrLf;
    b += "Speed    : " + QByteArray(1, kStx) + toLine(st.speed) + kEtx + " knots" + kCrLf;
    b += "Status   : " + QByteArray(1, kStx) + (st.positionValid ? "Valid" : "Not Valid") + kEtx + kCrLf;
    return b;
}

QByteArray Transceiver::setPosition(const QString& fields)
{
    // Degrees, minutes, hundredths and hemisphere of latitude and longitude,
    // course, speed; the next "se -p" reports them, whatever the GPS status.
    const QStringList f = fields.split(QLatin1Char(','));
    if (f.size() != 10)
        return "Illegal argument" + kCrLf;
    const auto or0 = [](const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v; };
    StatusValues& st = m_scenario.status;
    st.position = QStringList{or0(f[0]), or0(f[1]), or0(f[2]), f[3].isEmpty() ? QStringLiteral("N") : f[3],
                              or0(f[4]), or0(f[5]), or0(f[6]), f[7].isEmpty() ? QStringLiteral("E") : f[7]}
                      .join(QLatin1Char(' '));
    st.course = or0(f[8]);
    st.speed = or0(f[9]);
    emit note(QStringLiteral("position set to %1").arg(st.position));
    return QByteArray();
}

QByteArray Transceiver::gpsBody() const
{
    const StatusValues& st = m_scenario.status;
    return "GPS Test Summary: " + toLine(st.gpsStatus) + kCrLf + "Satellites in view : 8" + kCrLf
           + "Position           : " + toLine(st.position) + kCrLf + "Speed              : "
           + toLine(st.speed) + " mph" + kCrLf;
}

QByteArray Transceiver::noticesBody()
{
    QByteArray b;
    for (const QByteArray& notice : m_scenario.notices)
        b += notice.endsWith(kCrLf) ? notice : notice + kCrLf;
    if (!m_scenario.repeatNotices)
        m_scenario.notices.clear();
    return b;
}

QByteArray Transceiver::distressModeBody(const QString& command)
{
    if (!m_scenario.persona.distressTestMode)
        return "ERROR: Command NOT implemented" + kCrLf;
    if (command == QLatin1String("se -q 1"))
        m_inDistressTestMode = true;
    else if (command == QLatin1String("se -q 0"))
        m_inDistressTestMode = false;
    else if (command != QLatin1String("se -q"))
        return "Illegal argument" + kCrLf;
    return m_inDistressTestMode ? "Distress functionality disabled" + kCrLf
                                : "Distress functionality enabled" + kCrLf;
}

QByteArray Transceiver::alertLesBody() const
{
    // Land-mobile terminals report their alert LES per ocean region in their
    // own layout; maritime ones as STX/ETX fields.
    static const char* const les[] = {"101", "102", "210", "305"};
    QByteArray b;
    if (m_scenario.persona.typeText.contains(QLatin1String("Landmobile"), Qt::CaseInsensitive)) {
        b += "Land Mobile alert settings" + kCrLf;
        for (int ocean = 0; ocean < 4; ++ocean)
            b += "ocean " + QByteArray::number(ocean) + " - LES: " + les[ocean] + kEtx + kCrLf;
    } else {
        b += "Alert LES per ocean region" + kCrLf;
        for (int ocean = 0; ocean < 4; ++ocean)
            b += "ocean " + QByteArray::number(ocean) + " : " + kStx + les[ocean] + kEtx + kCrLf;
    }
    return b;
}

QByteArray Transceiver::listingBody(const QString& pattern) const
{
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    QByteArray b;
    for (auto it = m_scenario.files.begin(); it != m_scenario.files.end(); ++it) {
        if (match.match(it.key()).hasMatch())
            b += listingLine(it.key(), it.value().size(), m_scenario.markedFiles.contains(it.key()), clock());
    }
    return b;
}

QByteArray Transceiver::typeBody(const QString& name) const
{
    const auto it = m_scenario.files.constFind(name.toUpper());
    if (it == m_scenario.files.constEnd())
        return "File not found" + kCrLf;
    return it.value();
}

QByteArray Transceiver::deleteBody(const QString& name)
{
    if (m_scenario.files.remove(name.toUpper()) == 0)
        return "File not found" + kCrLf;
    m_scenario.markedFiles.remove(name.toUpper());
    emit note(QStringLiteral("deleted %1").arg(name.toUpper()));
    return QByteArray();
}

} // namespace sim
