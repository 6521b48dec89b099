/*
 * Turns the text of a received message into a RemoteConfigPacket and decides whether its sender
 * knows the remote password. DecodePacket drives the work: it looks for the markers, has
 * ParsePacket cut the text into digest, commands, end line and data block, and then has
 * CheckPassword test the digest. Command names are looked up, and commands marked Valid, after the
 * digest has passed. The password, UTC time and UTC date must be set beforehand, because
 * CheckPassword reads them from the object and refuses every digest without them. Failures are
 * reported through the log and the packet's fields.
 */
#include "remote/cRemoteConfig.h"

#include "remote/MD5Driver.h"

#include <QDateTime>
#include <QTimeZone>

const QString cRemoteConfig::kStartMarker = QStringLiteral("$XYWGHJIP$");
const QString cRemoteConfig::kEndMarker = QStringLiteral("$PIJHGWYX$");

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr QChar kEscape = u'\\';
// The smallest packet: this many characters between the two markers.
constexpr qsizetype kMinBody = 32;

// Compares without an early exit, so the time taken says nothing about how
// much of a guessed digest was right.
bool sameInConstantTime(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const qsizetype n = qMax(x.size(), y.size());
    // Starting from the difference in length matters because the shorter text is padded with zeros
    // below: "ab" and "ab" followed by a NUL character would otherwise compare as equal.
    unsigned diff = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned cx = i < x.size() ? quint8(x[i]) : 0u;
        const unsigned cy = i < y.size() ? quint8(y[i]) : 0u;
        diff |= cx ^ cy;
    }
    return diff == 0;
}

// The packet of a text that failed to decode: nothing but its start marker.
RemoteConfigPacket emptyPacket(const QString& socid)
{
    // The digest field stays empty, and an empty field cannot equal a digest, so DecodePacket
    // refuses this packet at the password check.
    RemoteConfigPacket p;
    p.SOCID = socid;
    return p;
}

// A packet beyond the limits: none of its commands is kept, but its digest
// field is, so that only a sender who knows the password can have it
// refused (and deleted); anyone else's text stays an ordinary message.
RemoteConfigPacket overLimitPacket(const RemoteConfigPacket& parsed)
{
    RemoteConfigPacket p = emptyPacket(parsed.SOCID);
    p.Password = parsed.Password;
    p.OverLimit = true;
    return p;
}

} // namespace

cRemoteConfig::cRemoteConfig()
    : m_log(std::make_shared<ILog>())
{
}

void cRemoteConfig::setLogging(std::shared_ptr<ILog> log)
{
    // A null logger is replaced by a plain ILog, so m_log always points at an object and log()
    // needs no test.
    m_log = log ? std::move(log) : std::make_shared<ILog>();
}

void cRemoteConfig::log(const QString& text)
{
    m_log->Log(text);
}

bool cRemoteConfig::ExistConfig(const QString& text)
{
    const qsizetype s = text.indexOf(kStartMarker);
    return s >= 0 && text.indexOf(kEndMarker + kCrLf, s) >= 0;
}

qsizetype cRemoteConfig::FindUnescaped(qsizetype start, const QString& text, QChar delimiter)
{
    qsizetype at = text.indexOf(delimiter, qMax<qsizetype>(start, 0));
    while (at >= 0) {
        qsizetype escapes = 0;
        // Counts the run of "\" directly before the delimiter. One, as in \$, is odd and escapes
        // it; two, as in \\$, are an escaped backslash followed by a real delimiter.
        for (qsizetype i = at - 1; i >= 0 && text.at(i) == kEscape; --i)
            ++escapes;
        if (escapes % 2 == 0)
            return at;
        at = text.indexOf(delimiter, at + 1);
    }
    return -1;
}

QString cRemoteConfig::Unescape(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\\$"), QStringLiteral("$"));
    s.replace(QStringLiteral("\\#"), QStringLiteral("#"));
    s.replace(QStringLiteral("\\&"), QStringLiteral("&"));
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

bool cRemoteConfig::IsKnownCommand(const QString& name)
{
    // Compared exactly, so "savehtml" is unknown. These names must stay in step with
    // cRemoteConfigProcess::commandTable(): a command has to be in both lists to run.
    static const QStringList kNames {QStringLiteral("SAVEHTML"),    QStringLiteral("SAVEISP"),
                                     QStringLiteral("SAVECONTACT"), QStringLiteral("SETDEFLES"),
                                     QStringLiteral("SETDEFISP"),   QStringLiteral("GETDEBUGLOG"),
                                     QStringLiteral("GETREMCONFLOG")};
    return kNames.contains(name);
}

RemoteConfigPacket cRemoteConfig::ParsePacket(const QString& text)
{
    RemoteConfigPacket packet;
    const qsizetype s = text.indexOf(kStartMarker);
    if (s < 0) {
        log(QStringLiteral("Error: SOCID not found"));
        return packet;
    }
    packet.SOCID = text.mid(s, kStartMarker.size());
    const qsizetype e = text.indexOf(kEndMarker, s);
    if (e < 0) {
        log(QStringLiteral("Error: EOCID not found"));
        return emptyPacket(packet.SOCID);
    }
    // With the start marker at 0, a is 10 and the end marker may stand no earlier than 42.
    const qsizetype a = s + kStartMarker.size();
    if (e < a + kMinBody) {
        log(QStringLiteral("Error: Wrong size of remote configuration packet"));
        return emptyPacket(packet.SOCID);
    }

    // The digest field knows no escapes: it ends at the next "$".
    const qsizetype p = text.indexOf(QLatin1Char('$'), a);
    if (p > a)
        packet.Password = text.mid(a, p - a);
    else
        log(QStringLiteral("Error: Finding password"));
    // Lands on the "$" that ends the digest field, which also opens the first command. With an
    // empty digest field it stays at a, where that "$" already stands.
    qsizetype c0 = a + packet.Password.size();

    for (;;) {
        // Neighbouring commands share one "$": the one closing a command opens the next. For a
        // 32-character digest followed by $SAVEISP$PIJHGWYX$, c is 42 and d is 50, which is also
        // where the end marker starts. The next round then begins at 50 and stops there.
        const qsizetype c = FindUnescaped(c0, text, u'$');
        if (c < 0) {
            log(QStringLiteral("Error: Start of command $ missing"));
            break;
        }
        const qsizetype d = FindUnescaped(c + 1, text, u'$');
        if (d < 0) {
            log(QStringLiteral("Error: End of command $ missing"));
            break;
        }
        // The first "#" may belong to a later command or to the data block, so it counts only when
        // it lies before this command's closing "$".
        const qsizetype h = FindUnescaped(c, text, u'#');
        const bool hasParams = h >= 0 && h <= d;
        const qsizetype nameEnd = hasParams ? h : d;
        if (nameEnd > e) {
            // Reaching the end marker itself is the normal way out and is not logged; a command
            // that starts before the marker and runs past it is an error.
            if (c != e)
                log(QStringLiteral("Error: Error in command"));
            break;
        }
        // Tested before appending, so 255 commands are accepted and the 256th turns the whole
        // packet into an over-limit one.
        if (packet.Commands.size() >= kMaxCommands)
            return overLimitPacket(packet);
        RemoteConfigCommand command;
        command.Name = text.mid(c + 1, nameEnd - c - 1);
        if (hasParams) {
            const QString t = text.mid(h + 1, d - h - 1);
            QStringList pieces;
            qsizetype from = 0;
            for (;;) {
                const qsizetype amp = FindUnescaped(from, t, u'&');
                if (amp < 0) {
                    // The rest after the last "&" is a piece even when empty, so "NAME#" yields
                    // one empty parameter, while "NAME" yields none.
                    pieces << t.mid(from);
                    break;
                }
                pieces << t.mid(from, amp - from);
                from = amp + 1;
                // Stops at the seventh piece rather than splitting a long list to its end. The
                // check after the loop also protects Param, which has six slots.
                if (pieces.size() > kMaxParams)
                    break;
            }
            if (pieces.size() > kMaxParams)
                return overLimitPacket(packet);
            // Unescaping waits until the split is done; earlier, an escaped "&" inside a parameter
            // would look like a separator.
            for (qsizetype i = 0; i < pieces.size(); ++i)
                command.Param[size_t(i)] = Unescape(pieces[i]);
            command.ParamCount = quint8(pieces.size());
        }
        packet.Commands.append(command);
        c0 = d;
    }

    // After a normal end c0 is at the end marker, so EOCIDLine holds that marker and whatever
    // follows it on the line. The data block starts behind the CR LF and is kept as it is.
    const qsizetype l = text.indexOf(kCrLf, c0);
    if (l < 0) {
        log(QStringLiteral("Error: Error in EOCID"));
    } else {
        packet.EOCIDLine = text.mid(c0, l - c0);
        packet.Data = text.mid(l + 2);
    }
    return packet;
}

bool cRemoteConfig::IsValidUtc(const QDate& date, const QTime& time)
{
    return date.isValid() && time.isValid() && date != QDate(1980, 1, 1);
}

QString cRemoteConfig::HourStamp(const QDate& date, const QTime& time, int hoursBack)
{
    // The minutes are dropped first, then whole hours are taken off in UTC, so the date follows
    // along: one hour back from 00:20 gives hour 23 of the day before.
    const QDateTime hour(date, QTime(time.hour(), 0), QTimeZone::utc());
    return hour.addSecs(-3600LL * hoursBack).toString(QStringLiteral("yyyyMMddhh"));
}

bool cRemoteConfig::CheckPassword(const QString& field)
{
    // With an empty password the digest would depend on the hour alone, and anyone could compute
    // it.
    if (m_password.isEmpty()) {
        log(QStringLiteral("Error: No password set"));
        return false;
    }
    if (!IsValidUtc(m_date, m_time)) {
        log(QStringLiteral("Error: no valid UTC time"));
        return false;
    }
    // The previous hour is accepted too, so a packet made at 10:59 still passes when it is checked
    // at 11:01. At 12:00 it no longer does.
    const QString d1 = MD5Driver::MD5Hex(HourStamp(m_date, m_time, 0) + m_password);
    const QString d2 = MD5Driver::MD5Hex(HourStamp(m_date, m_time, 1) + m_password);
    // Both compared every time, for the same reason.
    const bool current = sameInConstantTime(field, d1);
    const bool previous = sameInConstantTime(field, d2);
    return current || previous;
}

RemoteConfigPacket cRemoteConfig::DecodePacket(const QString& text)
{
    if (!ExistConfig(text)) {
        log(QStringLiteral("Error: no configuration found"));
        return {};
    }
    log(QStringLiteral("Remote configuration packet found"));
    RemoteConfigPacket packet = ParsePacket(text);
    // The digest first, whatever the size: the digest proves only that the
    // sender knows the password at this hour, so it is checked the same way
    // for a packet of any size, and a text that merely looks like a packet
    // is never treated as one.
    if (!CheckPassword(packet.Password)) {
        // The commands remain in the returned packet, but their Valid flags are still false, and
        // ProcessConfig refuses to run such commands.
        packet.PasswordOK = false;
        log(QStringLiteral("Error: password check failed"));
        return packet;
    }
    packet.PasswordOK = true;
    log(QStringLiteral("Password check OK"));
    if (packet.OverLimit) {
        log(QStringLiteral("Error: packet exceeds the limits (%1 commands, %2 parameters a command); "
                           "nothing was carried out")
                .arg(kMaxCommands)
                .arg(kMaxParams));
        return packet;
    }
    if (packet.Commands.isEmpty()) {
        log(QStringLiteral("No commands in packet"));
    } else {
        for (qsizetype i = 0; i < packet.Commands.size(); ++i) {
            RemoteConfigCommand& command = packet.Commands[i];
            // An unknown name does not reject the packet; the other commands keep their own
            // verdicts.
            command.Valid = IsKnownCommand(command.Name);
            if (!command.Valid)
                log(QStringLiteral("Error: command(") + QString::number(i) + QStringLiteral(" not valid."));
        }
    }
    log(QStringLiteral("Remote Configuration packet successfully decoded"));
    return packet;
}
