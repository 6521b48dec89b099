/*
 * Builds the Scenario the simulated transceiver runs from: either the defaults around one persona,
 * or those defaults overlaid with a JSON file. Scenario::load parses the file, starts from the
 * maritime persona and lets each section overwrite only what it mentions. A value that a check
 * refuses ends the load with a text in *error and no scenario, so the caller gets a complete one
 * or none. Order matters in two places: the status section comes before the stored files, whose
 * digests use its clock, and the layout switch is copied into the other members after their own
 * sections have been read.
 */
#include "Scenario.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

// The list is built on the first call and shared from then on, so the reference stays valid for
// the whole run. Rows with two flags leave messageReporting at its default of true; the last row
// alone turns it off. The order counts as well: Scenario::load picks its default persona by index.
const QList<Persona>& personas()
{
    // The type text is what the identity reply shows; the program recognises
    // the transceiver by the keywords in it.
    static const QList<Persona> all = {
        {QStringLiteral("landmobile"), QStringLiteral("Inmarsat-C Landmobile"), false, false},
        {QStringLiteral("landmobile-q720ab"), QStringLiteral("Inmarsat-C Landmobile"), true, false},
        {QStringLiteral("aero"), QStringLiteral("Inmarsat-C (Aero)"), false, false},
        {QStringLiteral("maritime"), QStringLiteral("Inmarsat-C Maritime"), false, true},
        {QStringLiteral("maritime-q720ab"), QStringLiteral("Inmarsat-C Maritime"), true, false},
        {QStringLiteral("fishery"), QStringLiteral("Inmarsat-C Fishery"), false, true},
        {QStringLiteral("non-solas-fishery"), QStringLiteral("Inmarsat-C Non-SOLAS Fishery"), false, true},
        {QStringLiteral("non-solas-without-distress-fishery"),
         QStringLiteral("Inmarsat-C Non-SOLAS Without Distress Fishery"), false, false},
        {QStringLiteral("solas-maritime"), QStringLiteral("Inmarsat-C SOLAS Maritime"), false, true},
        {QStringLiteral("q726l"), QStringLiteral("Q726L"), false, false},
        {QStringLiteral("q726m"), QStringLiteral("Q726M"), false, false},
        {QStringLiteral("q726s"), QStringLiteral("Q726S"), false, false},
        {QStringLiteral("q726sd"), QStringLiteral("Q726SD Maritime"), false, true},
        {QStringLiteral("q726c"), QStringLiteral("Q726C SOLAS Maritime"), false, true},
        {QStringLiteral("ssas"), QStringLiteral("Q726C SOLAS Maritime SSAS"), false, true},
        {QStringLiteral("maritime-no-message-reporting"), QStringLiteral("Inmarsat-C Maritime"), false, true, false},
    };
    return all;
}

// Compares without regard to case, so "Aero" finds "aero". Names have to stay unique, since the
// first match wins.
std::optional<Persona> findPersona(const QString& name)
{
    for (const Persona& p : personas()) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

// Latin-1 gives one byte per character, so byte offsets such as "pauseAt" can be counted in
// characters of the scenario text. Characters above U+00FF have no byte in Latin-1 and do not
// belong in a scenario.
QByteArray toLine(const QString& text)
{
    return text.toLatin1();
}

bool CannedReply::matches(const QString& line) const
{
    // The text before the "*" is the prefix: "st -*" matches "st -l" and "st -r 5", and a lone "*"
    // matches every line. Unlike persona names, commands are compared with their case.
    if (command.endsWith(QLatin1Char('*')))
        return line.startsWith(command.left(command.size() - 1));
    return line == command;
}

Scenario Scenario::withPersona(const Persona& persona)
{
    Scenario s;
    s.persona = persona;
    return s;
}

namespace {

// Returns false so that a reader can report and give up in one statement. Scenario::load returns
// an optional, so there the call is followed by a separate return of nullopt.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Overwrites only the members whose keys are present. An empty object, which is also what a file
// without "status" yields, leaves all defaults in place.
bool readStatus(const QJsonObject& o, StatusValues& st, QString* error)
{
    // Going through QVariant lets a JSON number serve as text: 312 becomes "312", where toString
    // on the value itself would give nothing. Leading zeros survive only in a string, so a speed
    // of "012" has to be quoted.
    auto text = [&](const char* key, QString& into) {
        if (o.contains(QLatin1String(key)))
            into = o.value(QLatin1String(key)).toVariant().toString();
    };
    auto flag = [&](const char* key, bool& into) {
        if (o.contains(QLatin1String(key)))
            into = o.value(QLatin1String(key)).toBool();
    };
    if (o.contains(QLatin1String("signal")))
        st.signal = o.value(QLatin1String("signal")).toInt();
    text("tdmOrigin", st.tdmOrigin);
    text("protocol", st.protocol);
    flag("loggedIn", st.loggedIn);
    flag("synchronized", st.synchronized);
    text("channel", st.channel);
    text("mobileNumber", st.mobileNumber);
    text("serialNumber", st.serialNumber);
    text("preferredOcean", st.preferredOcean);
    text("version", st.version);
    text("gpsStatus", st.gpsStatus);
    text("position", st.position);
    text("course", st.course);
    text("speed", st.speed);
    flag("positionValid", st.positionValid);
    flag("gpsFix", st.gpsFix);
    // An unset clock means the PC's time, so a text that cannot be parsed is refused here and not
    // taken as unset.
    if (o.contains(QLatin1String("clock"))) {
        const QDateTime clock = QDateTime::fromString(o.value(QLatin1String("clock")).toString(), Qt::ISODate);
        if (!clock.isValid())
            return fail(error, QStringLiteral("status.clock is not an ISO date and time"));
        st.clock = clock;
    }
    return true;
}

bool readReply(const QJsonObject& o, CannedReply& r, QString* error)
{
    r.command = o.value(QLatin1String("command")).toString();
    // An empty command is allowed when it is written out, since it matches the empty line; only a
    // missing key is an error.
    if (r.command.isEmpty() && !o.contains(QLatin1String("command")))
        return fail(error, QStringLiteral("a reply has no \"command\""));
    // The body stays unset without "reply", which selects the built-in answer's body. "reply": ""
    // is something else: an answer with an empty body.
    if (o.contains(QLatin1String("reply")))
        r.body = toLine(o.value(QLatin1String("reply")).toString());
    r.echo = o.value(QLatin1String("echo")).toBool(true);
    r.prompt = o.value(QLatin1String("prompt")).toBool(true);
    r.silent = o.value(QLatin1String("silent")).toBool(false);
    r.delayMs = o.value(QLatin1String("delayMs")).toInt(0);
    r.lateEcho = o.value(QLatin1String("lateEcho")).toBool(false);
    // At least one piece, so that splitting the answer never has to deal with zero or negative
    // counts.
    r.pieces = qMax(1, o.value(QLatin1String("pieces")).toInt(1));
    r.gapMs = o.value(QLatin1String("gapMs")).toInt(0);
    r.times = o.value(QLatin1String("times")).toInt(0);
    if (r.delayMs < 0 || r.gapMs < 0 || r.times < 0)
        return fail(error, QStringLiteral("reply \"%1\": negative delay, gap or times").arg(r.command));
    Interruption& cut = r.interruption;
    // -1 stands for "no point given", because 0 is a real offset: the place before the first byte.
    cut.pauseAt = o.value(QLatin1String("pauseAt")).toInt(-1);
    cut.pauseAfter = toLine(o.value(QLatin1String("pauseAfter")).toString());
    cut.pauseMs = o.value(QLatin1String("pauseMs")).toInt(0);
    cut.restartAt = o.value(QLatin1String("restartAt")).toInt(-1);
    cut.restartAfter = toLine(o.value(QLatin1String("restartAfter")).toString());
    // The default -1 must pass while a written negative must not, hence the test for the key as
    // well as for the value.
    if ((o.contains(QLatin1String("pauseAt")) && cut.pauseAt < 0)
        || (o.contains(QLatin1String("restartAt")) && cut.restartAt < 0) || cut.pauseMs < 0)
        return fail(error, QStringLiteral("reply \"%1\": negative pause or restart point").arg(r.command));
    // Both sides must agree: a pause point needs a duration and a duration needs a point.
    // "pauseAt": 10 alone gives true != false and is refused, and so is "pauseMs": 500 alone. A
    // restart has no duration, so it needs no such check.
    if ((cut.pauseAt >= 0 || !cut.pauseAfter.isEmpty()) != (cut.pauseMs > 0))
        return fail(error, QStringLiteral("reply \"%1\": a pause needs its point and \"pauseMs\"").arg(r.command));
    return true;
}

// Like readStatus, changes only what is present. It has no error result, because none of these
// values is checked here.
void readDistress(const QJsonObject& o, DistressValues& d)
{
    auto text = [&](const char* key, QString& into) {
        if (o.contains(QLatin1String(key)))
            into = o.value(QLatin1String(key)).toVariant().toString();
    };
    text("les", d.les);
    text("nature", d.nature);
    text("position", d.position);
    text("time", d.time);
    text("course", d.course);
    text("speed", d.speed);
    text("landStation", d.landStation);
    text("lesList", d.lesList);
    text("generatorError", d.generatorError);
    text("latestAlert", d.latestAlert);
    text("latestTest", d.latestTest);
    // The array replaces entries by position and cannot lengthen the list: ["301"] changes the
    // first of the four and keeps the other three, and a fifth entry is ignored.
    const QJsonArray alert = o.value(QLatin1String("alertLes")).toArray();
    for (int i = 0; i < alert.size() && i < d.alertLes.size(); ++i)
        d.alertLes[i] = alert.at(i).toVariant().toString();
}

// "{{digest:<password>}}" in a file's text becomes the digest a sender of a
// remote-configuration packet writes for the hour of `clock` (the clock the
// status block shows, UTC): MD5 of
// "yyyymmddhh" and the password, a byte below 16 as "0" and an upper-case
// digit, the others in lower case.
QString withRemoteDigests(QString text, const QDateTime& clock)
{
    static const QString open = QStringLiteral("{{digest:");
    // Each round starts at the next marker. For "x{{digest:abc}}y", at is 1, end is 13 and the
    // password is the 3 characters from 10; the 14 characters from 1 are then replaced.
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at)) {
        const qsizetype end = text.indexOf(QStringLiteral("}}"), at + open.size());
        // A marker that is never closed stays in the text as it is, and no later one could be
        // closed either.
        if (end < 0)
            break;
        const QString password = text.mid(at + open.size(), end - at - open.size());
        // At 09:05 on 14 December 2026 the password "abc" is hashed as "2026121409abc". The hour
        // is in 24-hour form, as the format has no AM/PM part.
        const QByteArray digest = QCryptographicHash::hash(
            (clock.toString(QStringLiteral("yyyyMMddhh")) + password).toLatin1(), QCryptographicHash::Md5);
        QString hex;
        for (const char c : digest) {
            // The cast is needed where char is signed: 0xF0 would otherwise be -16 and take the
            // branch for small bytes. Byte 0x0A gives "0A" and 0xAB gives "ab", so there are two
            // characters per byte and 32 in all.
            const auto b = quint8(c);
            hex += b < 16 ? QStringLiteral("0") + QString::number(b, 16).toUpper()
                          : QString::number(b, 16);
        }
        text.replace(at, end + 2 - at, hex);
        // Continues behind the digest, so text that has been inserted is not searched again.
        at += hex.size();
    }
    return text;
}

} // namespace

std::optional<Scenario> Scenario::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A document that failed to parse is null and so not an object either; this one test covers it
    // along with a file whose root is an array.
    if (!doc.isObject()) {
        fail(error, QStringLiteral("%1: %2").arg(path, parseError.errorString()));
        return std::nullopt;
    }
    const QJsonObject root = doc.object();

    // Index 3 depends on the order in personas(): a row inserted above "maritime" changes the
    // default persona.
    Scenario s = withPersona(personas().value(3)); // maritime
    if (root.contains(QLatin1String("persona"))) {
        const QString name = root.value(QLatin1String("persona")).toString();
        const std::optional<Persona> persona = findPersona(name);
        if (!persona) {
            fail(error, QStringLiteral("unknown persona \"%1\"").arg(name));
            return std::nullopt;
        }
        s.persona = *persona;
    }
    if (!readStatus(root.value(QLatin1String("status")).toObject(), s.status, error))
        return std::nullopt;
    readDistress(root.value(QLatin1String("distress")).toObject(), s.distress);

    for (const QJsonValue& v : root.value(QLatin1String("notices")).toArray())
        s.notices.append(toLine(v.toString()));
    s.repeatNotices = root.value(QLatin1String("repeatNotices")).toBool(false);

    const QJsonObject files = root.value(QLatin1String("files")).toObject();
    // Names are stored in upper case and without the mark: "#in1" becomes the file "IN1" plus an
    // entry in markedFiles. Keys that differ only in case or mark meet in one entry, where the
    // later content replaces the earlier.
    for (auto it = files.begin(); it != files.end(); ++it) {
        QString name = it.key().toUpper();
        if (name.startsWith(QLatin1Char('#'))) {
            name.remove(0, 1);
            s.markedFiles.insert(name);
        }
        // The digest is worked out once, at load. Without a set clock it belongs to the hour of
        // loading and does not follow the time as the run goes on.
        const QDateTime clock = s.status.clock.value_or(QDateTime::currentDateTimeUtc());
        s.files.insert(name, toLine(withRemoteDigests(it.value().toString(), clock)));
    }

    s.receiveLogLayout = root.value(QLatin1String("receiveLogLayout")).toString(s.receiveLogLayout);
    static const QStringList logLayouts {QStringLiteral("nameLast"), QStringLiteral("nameAfterTime"),
                                         QStringLiteral("nameAfterTab"), QStringLiteral("nameTouching")};
    if (!logLayouts.contains(s.receiveLogLayout)) {
        fail(error, QStringLiteral("\"receiveLogLayout\" is one of ") + logLayouts.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    // Each record starts from the defaults of ReceivedFile. Here toString is called with a
    // fallback, so a column must be a JSON string; a number leaves the default, unlike in the
    // status section.
    const QJsonObject received = root.value(QLatin1String("receiveLog")).toObject();
    for (auto it = received.begin(); it != received.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        ReceivedFile r;
        r.les = o.value(QLatin1String("les")).toString(r.les);
        r.priority = o.value(QLatin1String("priority")).toString(r.priority);
        r.presentation = o.value(QLatin1String("presentation")).toString(r.presentation);
        r.time = o.value(QLatin1String("time")).toString(r.time);
        r.reference = o.value(QLatin1String("reference")).toString(r.reference);
        r.routing = o.value(QLatin1String("routing")).toString(r.routing);
        s.receivedFiles.insert(it.key().toUpper(), r);
    }
    const QJsonObject egcs = root.value(QLatin1String("egcLog")).toObject();
    for (auto it = egcs.begin(); it != egcs.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        EgcRecord r;
        r.les = o.value(QLatin1String("les")).toString(r.les);
        r.service = o.value(QLatin1String("service")).toString(r.service);
        r.priority = o.value(QLatin1String("priority")).toString(r.priority);
        r.bits = o.value(QLatin1String("bits")).toString(r.bits);
        r.date = o.value(QLatin1String("date")).toString(r.date);
        r.time = o.value(QLatin1String("time")).toString(r.time);
        r.reference = o.value(QLatin1String("reference")).toString(r.reference);
        r.routing = o.value(QLatin1String("routing")).toString(r.routing);
        r.inLog = o.value(QLatin1String("inLog")).toBool(r.inLog);
        s.egcLog.insert(it.key().toUpper(), r);
    }
    // A missing "egcLayout" means plain, while an unknown word is an error, so a misspelt layout
    // does not pass unnoticed.
    const QString egcLayout = root.value(QLatin1String("egcLayout")).toString(QStringLiteral("plain"));
    if (egcLayout == QLatin1String("plain")) {
        s.egcLayout = EgcLayout::Plain;
    } else if (egcLayout == QLatin1String("wide")) {
        s.egcLayout = EgcLayout::Wide;
    } else if (egcLayout == QLatin1String("titled")) {
        s.egcLayout = EgcLayout::Titled;
    } else {
        fail(error, QStringLiteral("unknown \"egcLayout\": %1 (plain, wide or titled)").arg(egcLayout));
        return std::nullopt;
    }
    const QJsonObject sizes = root.value(QLatin1String("listedSizes")).toObject();
    for (auto it = sizes.begin(); it != sizes.end(); ++it)
        s.listedSizes.insert(it.key().toUpper(), it.value().toInt());

    for (const QJsonValue& v : root.value(QLatin1String("replies")).toArray()) {
        CannedReply r;
        if (!readReply(v.toObject(), r, error))
            return std::nullopt;
        s.replies.append(r);
    }
    for (const QJsonValue& v : root.value(QLatin1String("unsolicited")).toArray()) {
        const QJsonObject o = v.toObject();
        Unsolicited u;
        u.afterMs = o.value(QLatin1String("afterMs")).toInt(-1);
        u.afterCommand = o.value(QLatin1String("afterCommand")).toString();
        u.text = toLine(o.value(QLatin1String("text")).toString());
        // An afterMs of 0 is a valid trigger, so only a negative one counts as absent. Both
        // triggers may be given together.
        if (u.afterMs < 0 && u.afterCommand.isEmpty()) {
            fail(error, QStringLiteral("unsolicited text needs \"afterMs\" or \"afterCommand\""));
            return std::nullopt;
        }
        s.unsolicited.append(u);
    }
    s.uploadTimeoutMs = root.value(QLatin1String("uploadTimeoutMs")).toInt(s.uploadTimeoutMs);
    const QString statusLayout = root.value(QLatin1String("statusLayout")).toString(QStringLiteral("standard"));
    if (statusLayout != QLatin1String("standard") && statusLayout != QLatin1String("spread")) {
        fail(error, QStringLiteral("unknown statusLayout \"%1\"").arg(statusLayout));
        return std::nullopt;
    }
    s.spreadStatusLayout = statusLayout == QLatin1String("spread");
    // These three sections check themselves and fill *error on their own, so a false result only
    // needs passing on.
    if (!s.reporting.read(root.value(QLatin1String("reporting")).toObject(), error))
        return std::nullopt;
    if (!s.setup.read(root.value(QLatin1String("setup")).toObject(), error))
        return std::nullopt;
    if (!s.delivery.read(root.value(QLatin1String("delivery")), error))
        return std::nullopt;
    // These members cannot see the Scenario, so each holds its own copy of the switch. The copies
    // are made once: code that changes spreadStatusLayout later has to change all of them.
    s.reporting.spreadLayout = s.spreadStatusLayout;
    s.setup.configuration.spreadLayout = s.spreadStatusLayout;
    s.messageReporting.spreadLayout = s.spreadStatusLayout;
    return s;
}

} // namespace sim
