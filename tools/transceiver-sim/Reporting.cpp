/*
 * Simulates the transceiver's reporting programs and its table of stored DNIDs. The set-up starts
 * from built-in examples, which the scenario's JSON can replace; after that, command lines read
 * and change the same programs and DNID rows, so a listing shows the effect of earlier commands.
 * Defining a program takes two steps: "pg -o" keeps a list of entries, and a later "pg -p" gives
 * that list to a program. A query is answered with text, an accepted change with an empty body,
 * and a line that belongs to none of these commands with no value.
 */
#include "Reporting.h"

#include <QJsonArray>

namespace sim {
namespace {

const QByteArray kCrLf("\r\n");

QString padded(qint64 value, int width)
{
    // Pads with zeros but never cuts: 12 at width 3 gives "012", while 1234 stays four digits.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// A DNID row of exactly 58 characters: provider 1-27, enabled 28-29, LES
// 31-33, DNID 36-41, member 43-45, sub-address 49, channel 55, random 58.
QString dnidRow(const StoredDnid& d)
{
    // Provider and DNID are cut to their columns, and the last three numbers are reduced to their
    // final digit, so a long name or a channel of 12 (printed as 2) does not shift the row. The
    // LES, enabled and member numbers are not cut and have to fit their widths.
    return d.provider.leftJustified(27, QLatin1Char(' '), true) + padded(d.enabled, 2) + QLatin1Char(' ')
           + padded(d.les, 3) + QStringLiteral("  ") + QString::number(d.dnid).leftJustified(6, QLatin1Char(' '), true)
           + QLatin1Char(' ') + padded(d.member, 3) + QStringLiteral("   ") + QString::number(d.subAdr % 10)
           + QStringLiteral("     ") + QString::number(d.channel % 10) + QStringLiteral("  ")
           + QString::number(d.random % 10);
}

// The program number of "pg -x <n>..." (0 to 3), or -1.
int programOf(const QString& rest)
{
    // toInt gives 0 for text that is not a number, so without ok a malformed argument would select
    // program 0. "2,24" gives 2; "7" and "x" give -1.
    bool ok = false;
    const int n = rest.trimmed().section(QLatin1Char(','), 0, 0).toInt(&ok);
    return ok && n >= 0 && n <= 3 ? n : -1;
}

} // namespace

Reporting::Reporting()
{
    // Four entries, since programsBody() and the commands index programs 0 to 3 without a further
    // check.
    programs = {ReportingProgram {QStringLiteral("local"), QStringLiteral("started"), {QStringLiteral("101,12345,1")}},
                ReportingProgram {}, ReportingProgram {},
                ReportingProgram {QStringLiteral("remote"), QStringLiteral("stopped"), {QStringLiteral("301,777,2")}}};
    dnids = {StoredDnid {QStringLiteral("Fleet & Cargo Reports"), 1, 102, 10234, 1, 1, 1, 0},
             StoredDnid {QStringLiteral("Coastal Watch"), 0, 12, 20077, 12, 0, 2, 1}};
}

bool Reporting::read(const QJsonObject& o, QString* error)
{
    // A missing key or a value that is not a boolean keeps the current setting.
    adsFormat = o.value(QLatin1String("adsFormat")).toBool(adsFormat);
    error120 = o.value(QLatin1String("error120")).toBool(error120);
    if (o.contains(QLatin1String("programs"))) {
        const QJsonArray list = o.value(QLatin1String("programs")).toArray();
        // Checked before any program is touched, so a refused list leaves the programs as they
        // were. A value that is not an array counts as an empty list and is refused too.
        if (list.size() != 4) {
            if (error)
                *error = QStringLiteral("reporting.programs needs four programs");
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            const QJsonObject p = list[i].toObject();
            programs[i].type = p.value(QLatin1String("type")).toString(QStringLiteral("closed"));
            programs[i].state = p.value(QLatin1String("state")).toString(QStringLiteral("none"));
            programs[i].entries.clear();
            for (const QJsonValue& e : p.value(QLatin1String("entries")).toArray())
                programs[i].entries << e.toString();
        }
    }
    // When present, the list replaces the built-in rows completely; an empty one leaves no DNIDs
    // stored.
    if (o.contains(QLatin1String("dnids"))) {
        dnids.clear();
        for (const QJsonValue& v : o.value(QLatin1String("dnids")).toArray()) {
            const QJsonObject d = v.toObject();
            // Enabled and member default to 1, the other numbers to 0. The DNID is read as a
            // double because toInt would fall back to 0 for a number beyond the int range.
            dnids << StoredDnid {d.value(QLatin1String("provider")).toString(), d.value(QLatin1String("enabled")).toInt(1),
                                 d.value(QLatin1String("les")).toInt(), qint64(d.value(QLatin1String("dnid")).toDouble()),
                                 d.value(QLatin1String("member")).toInt(1), d.value(QLatin1String("subAdr")).toInt(),
                                 d.value(QLatin1String("channel")).toInt(), d.value(QLatin1String("random")).toInt()};
        }
    }
    return true;
}

// The header, then one line per program: its keys in columns 1 to 21, its
// entries from column 22, and a blank as its last character.
// The spread layout: other heading words and the keys in another order and
// other columns within columns 1 to 21.
QByteArray Reporting::programsBody() const
{
    QString text = (spreadLayout ? QStringLiteral("Connection   State     Type      Entries")
                                 : QStringLiteral("Connection  Type    State"))
                   + QLatin1String("\r\n");
    for (int n = 0; n < 4; ++n) {
        const ReportingProgram& p = programs[n];
        QString state;
        if (p.state == QLatin1String("started"))
            state = flavourKey() + QStringLiteral("[i");
        else if (p.state == QLatin1String("stopped"))
            state = flavourKey() + QStringLiteral("[s");
        else
            state = QStringLiteral("none");
        // The two-argument arg() fills both places in one pass, so a percent sign in the state
        // text is not taken for a place marker.
        const QString keys = spreadLayout ? QStringLiteral("#%1: %2 %3").arg(n).arg(state, p.type)
                                          : QString::number(n) + QLatin1Char(' ') + p.type + QLatin1Char(' ') + state;
        // Entries start at column 22 only while the keys fit in 21 characters, as leftJustified
        // does not cut. "1 closed none" has 13 characters and gets 8 blanks.
        text += keys.leftJustified(21, QLatin1Char(' ')) + p.entries.join(QLatin1Char(' ')) + QLatin1Char(' ')
                + QLatin1String("\r\n");
    }
    return text.toLatin1();
}

QByteArray Reporting::dnidBody() const
{
    // The spread layout: a title, other heading words before "Rd", other words
    // before "DNID(s) stored"; the rows keep their 58 columns.
    QString text =
        spreadLayout ? QStringLiteral("\r\nData network ids\r\nName of provider           En LES  DNID   Mem Sa Ch Rd\r\n")
                     : QStringLiteral("\r\nName                       En LES  DNID   Mem  Sub   Ch Rd\r\n");
    for (const StoredDnid& d : dnids)
        text += dnidRow(d) + QLatin1String("\r\n");
    text += (spreadLayout ? QStringLiteral("Total: %1 DNID(s) stored in the transceiver\r\n")
                          : QStringLiteral("%1 DNID(s) stored\r\n"))
                .arg(dnids.size());
    return text.toLatin1();
}

std::optional<QByteArray> Reporting::answer(const QString& line)
{
    // Compared before trimming, since the trailing blank is part of this query.
    if (line == QLatin1String("se -z "))
        return (m_posFormatAds ? QByteArray("POSFORMAT=ADS") : QByteArray("POSFORMAT=PU")) + kCrLf;
    if (line.compare(QLatin1String("se -z posformat=ads"), Qt::CaseInsensitive) == 0) {
        // The command gets the same empty answer whether or not the ADS format is available; only
        // the next query shows that the format is still PU when adsFormat is false.
        m_posFormatAds = adsFormat;
        return QByteArray();
    }
    if (line.compare(QLatin1String("se -z posformat=pu"), Qt::CaseInsensitive) == 0) {
        m_posFormatAds = false;
        return QByteArray();
    }
    const QString command = line.trimmed();
    // Only the full listing is refused by error120; "pg -d 2" below is still answered.
    if (command == QLatin1String("pg -d"))
        return error120 ? QByteArray("ERROR 120: Command not supported") + kCrLf : kCrLf + programsBody();
    if (command.startsWith(QLatin1String("pg -d "))) {
        const int n = programOf(command.mid(6));
        if (n < 0)
            return QByteArray("Illegal argument") + kCrLf;
        const ReportingProgram& p = programs[n];
        return kCrLf + QStringLiteral("Program %1: %2, %3, entries %4").arg(n).arg(p.type, p.state,
                                                                           p.entries.join(QLatin1Char(' ')))
                           .toLatin1()
               + kCrLf;
    }
    if (command.startsWith(QLatin1String("pg -c "))) {
        // A number outside 0 to 3 changes nothing, and the answer is the same empty body.
        if (const int n = programOf(command.mid(6)); n >= 0)
            programs[n] = ReportingProgram {};
        return QByteArray();
    }
    if (command.startsWith(QLatin1String("pg -i ")) || command.startsWith(QLatin1String("pg -s "))) {
        const int n = programOf(command.mid(6));
        // A closed program cannot be started or stopped; it needs a "pg -p" first.
        if (n >= 0 && programs[n].type != QLatin1String("closed"))
            programs[n].state = command.startsWith(QLatin1String("pg -i")) ? QStringLiteral("started")
                                                                          : QStringLiteral("stopped");
        return QByteArray();
    }
    if (command.startsWith(QLatin1String("pg -o "))) {
        QString list = command.mid(6).trimmed();
        // The quotes around the list go first, so that "101,12345,1 301,777,2" in quotes splits at
        // the blank into two clean entries.
        list.remove(QLatin1Char('"'));
        m_defined = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QByteArray();
    }
    if (command.startsWith(QLatin1String("pg -p "))) {
        // "pg -p <n>,<interval>[,<start>]": the program takes the entries of
        // the last "pg -o"; with a start time it waits, stopped, until then.
        const QStringList fields = command.mid(6).trimmed().split(QLatin1Char(','));
        const int n = programOf(fields.value(0));
        if (n >= 0) {
            // The number of fields decides the state: "1,24" starts program 1, "1,24,0800" leaves
            // it stopped. The defined list is kept, so another "pg -p" can give the same entries
            // to a second program.
            programs[n] = ReportingProgram {QStringLiteral("local"),
                                            fields.size() > 2 ? QStringLiteral("stopped") : QStringLiteral("started"),
                                            m_defined};
        }
        return QByteArray();
    }
    if (command == QLatin1String("st -d"))
        return dnidBody();
    if (command.startsWith(QLatin1String("st -d E")) || command.startsWith(QLatin1String("st -d D"))) {
        const QStringList fields = command.mid(7).split(QLatin1Char(','));
        for (StoredDnid& d : dnids) {
            // LES, DNID and member must all match. With the built-in rows, "st -d D102,10234,1"
            // sets the first row's enabled number to 0 and leaves the second alone; a line that
            // matches no row gets the same empty answer.
            if (fields.size() >= 3 && fields[0].toInt() == d.les && fields[1].toLongLong() == d.dnid
                && fields[2].toInt() == d.member)
                d.enabled = command.at(6) == QLatin1Char('E') ? 1 : 0;
        }
        return QByteArray();
    }
    // No value, unlike an empty body, tells the caller that the line was not handled here.
    return std::nullopt;
}

} // namespace sim
