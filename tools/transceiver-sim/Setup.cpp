/*
 * Answers the transceiver's set-up commands ("stat -n", "fx", "st -g" and "se") and keeps the
 * values they set for later queries. Setup::answer takes one line: it first serves an open LES
 * listing, a dialogue remembered in m_inLesListing, then chooses by the first words and hands an
 * "se" with a value to setOption. No result means that the line is not a command handled here. New
 * values are checked completely before they are stored, so a refused command leaves the stored
 * settings as they were.
 */
#include "Setup.h"

#include <QRegularExpression>
#include <QStringList>

namespace sim {
namespace {

const QByteArray kCrLf("\r\n");
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
const QString kTypeLetters = QStringLiteral("ABCDEFHJKL");
// The listing asks for a LES number with this line; it is the prompt.
const QByteArray kChooseLes("Choose a LES id (empty line to leave): ");

QByteArray latin1(const QString& text)
{
    return text.toLatin1();
}

// One line of the options listing: the marker, the value at 19 characters
// from the start of the marker, then what the option is.
QByteArray optionLine(char option, const char* type, const QString& value, const char* meaning)
{
    // The QByteArray around "-" matters: a bare literal plus a char would be pointer arithmetic.
    // The value is padded to 12 characters but not cut, so a longer one would push the meaning to
    // the right.
    return QByteArray("-") + option + " (" + type + ")  value is " + latin1(value.leftJustified(12, QLatin1Char(' ')))
           + meaning + kCrLf;
}

QString digit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A fixed position as "fx" takes it: degrees, N|S, degrees, E|W.
bool isFixedRow(const QString& row)
{
    // The shape allows one to three digits, so the ranges are checked separately: "55,N,12,E"
    // passes, while "91,N,12,E" fits the shape but fails the limit of 90. Only capital letters
    // match, hence the toUpper at the caller.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,2}),([NS]),([0-9]{1,3}),([EW])$"));
    const QRegularExpressionMatch m = shape.match(row);
    return m.hasMatch() && m.captured(1).toInt() <= 90 && m.captured(3).toInt() <= 180;
}

// The false marks an answer that does not end in the LES listing's own prompt; the answers ending
// in kChooseLes are built with true. An empty body is the usual reply to an accepted setting.
Setup::Answer plain(const QByteArray& body = QByteArray())
{
    return Setup::Answer {body, false};
}

Setup::Answer illegal()
{
    return plain("Illegal argument" + kCrLf);
}

} // namespace

Setup::Setup()
{
    enids = {StoredEnid {QStringLiteral("Met Office North"), 12345, true},
             StoredEnid {QStringLiteral("Pilots & Harbours"), 23456, false},
             StoredEnid {QStringLiteral("Ice Service"), 7, true}};
}

// Checks all keys before it assigns anything, so an unknown member fails without a partial change.
// An absent key, or a value that is not a boolean, keeps the current setting.
bool Setup::read(const QJsonObject& o, QString* error)
{
    for (const QString& key : o.keys()) {
        if (key != QLatin1String("fixedPositions") && key != QLatin1String("antennaVoltage")
            && key != QLatin1String("localTime")) {
            if (error)
                *error = QStringLiteral("setup.%1 is not a set-up member").arg(key);
            return false;
        }
    }
    fixedPositions = o.value(QLatin1String("fixedPositions")).toBool(fixedPositions);
    antennaVoltage = o.value(QLatin1String("antennaVoltage")).toBool(antennaVoltage);
    configuration.localTime = o.value(QLatin1String("localTime")).toBool(configuration.localTime);
    return true;
}

// The hundreds digit of the TDM origin selects the region: 312 / 100 is 3 and gives the ids from
// 301. Text that is not a number, and numbers outside 1 to 399, give an empty list, so the listing
// shows no ids and every choice is refused.
QList<int> Setup::lesIdsFor(const QString& tdmOrigin)
{
    bool ok = false;
    const int origin = tdmOrigin.trimmed().toInt(&ok);
    if (!ok || origin <= 0 || origin > 399)
        return {};
    switch (origin / 100) {
    case 0: return {1, 2, 4, 12, 21, 22};
    case 1: return {101, 102, 104, 105, 111, 112, 114, 116, 117, 120, 121, 122};
    case 2: return {201, 202, 203, 204, 210, 211, 212, 216, 227, 228};
    default: return {301, 302, 304, 305, 306, 311, 312, 321, 322, 327, 328};
    }
}

// The options the EGC receiver lists for "se". The EGC-receiver-only option
// is not among them: it has a query of its own, "se -e".
QByteArray Setup::optionsBody() const
{
    QByteArray b;
    b += optionLine('a', "num", digit(systemMessages), "System messages");
    b += optionLine('w', "num", digit(safetyNet), "SafetyNET");
    // Only the first of the four areas is shown, with "." for none; "se -sn" lists all four.
    b += optionLine('s', "num", navareas[0] > 0 ? QString::number(navareas[0]) : QStringLiteral("."),
                    "Additional NAVAREA");
    b += optionLine('n', "num", digit(coastalWarnings), "Coastal warnings");
    // The types end two characters before the "EGC" that follows them.
    b += optionLine('y', "str", messageTypes.isEmpty() ? QStringLiteral(".") : messageTypes, "EGC message types");
    return b;
}

QByteArray Setup::enidBody() const
{
    QByteArray b = kCrLf + "EGC Network ID list" + kCrLf;
    b += "Provider                            ENID" + kCrLf;
    for (const StoredEnid& e : enids) {
        QByteArray line = kStx + latin1(e.provider) + kEtx;
        // STX and ETX enclose the provider and the number separately. The first part is padded to
        // 34 characters including its two marks, so the numbers line up for providers of up to 32
        // characters.
        line = line.leftJustified(34, ' ') + kStx + QByteArray::number(e.enid) + kEtx;
        if (!e.enabled)
            line += "   disabled";
        b += line + kCrLf;
    }
    b += QByteArray::number(enids.size()) + " ENID(s) stored" + kCrLf;
    return b;
}

// The LES of the current ocean region, eight to a line, each line starting
// with blanks; the last one closed by ETX.
QByteArray Setup::lesListing(const QString& tdmOrigin) const
{
    const QList<int> ids = lesIdsFor(tdmOrigin);
    // The STX is wrapped in a QByteArray because adding a char to the literal would only move its
    // pointer.
    QByteArray b = "LES list" + QByteArray(1, kStx) + kCrLf;
    for (int i = 0; i < ids.size(); ++i) {
        b += QByteArray::number(ids[i]).rightJustified(4, ' ');
        // Breaks after every eighth id, but not after the last one: 12 ids give lines of 8 and 4,
        // and a list of exactly 8 would get no empty line.
        if (i % 8 == 7 && i + 1 < ids.size())
            b += kCrLf;
    }
    return b + kEtx + kCrLf + kChooseLes;
}

QByteArray Setup::servicesBody(int les) const
{
    // An invented but repeatable frequency, 0.05 MHz per step of the last two digits: LES 112
    // gives 1537.0 + 12 * 0.05 = 1537.60.
    const QString frequency = QString::number(1537.0 + (les % 100) * 0.05, 'f', 2);
    return "LES id   : " + QByteArray(1, kStx) + QByteArray::number(les) + kEtx + " at Frequency "
           + latin1(frequency) + " MHz" + kCrLf + "Services : Telex, Fax, E-mail, X.400, EGC" + kCrLf + kChooseLes;
}

std::optional<Setup::Answer> Setup::setOption(const QString& option, const QString& value)
{
    // The on/off options differ only in the member they set, so the option is turned into a
    // pointer to it; a null pointer means that it is one of the options below.
    bool* flag = option == QLatin1String("-e")   ? &egcOnly
                 : option == QLatin1String("-a") ? &systemMessages
                 : option == QLatin1String("-w") ? &safetyNet
                 : option == QLatin1String("-n") ? &coastalWarnings
                                                 : nullptr;
    if (flag) {
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return illegal();
        *flag = value == QLatin1String("1");
        return plain();
    }
    if (option == QLatin1String("-sn")) {
        const QStringList fields = value.split(QLatin1Char(','));
        if (fields.size() > 4)
            return illegal();
        // Collected in a local array that starts with zeros, so one bad field leaves navareas
        // untouched. Empty and missing fields become 0: "3,,12" stores 3, 0, 12, 0.
        std::array<int, 4> areas {};
        for (int i = 0; i < fields.size(); ++i) {
            bool ok = false;
            areas[size_t(i)] = fields[i].trimmed().isEmpty() ? 0 : fields[i].trimmed().toInt(&ok);
            if (!fields[i].trimmed().isEmpty() && (!ok || areas[size_t(i)] < 0 || areas[size_t(i)] > 99))
                return illegal();
        }
        navareas = areas;
        return plain();
    }
    if (option == QLatin1String("-x") || option == QLatin1String("-y")) {
        static const QRegularExpression areaLetters(QStringLiteral("^[A-Z]{1,26}$"));
        static const QRegularExpression typeLetters(QStringLiteral("^[ABCDEFHJKL]{1,10}$"));
        // Lower case is accepted and stored as capitals. A single "." clears the setting, which is
        // why the queries print "." for an empty one.
        const QString letters = value.toUpper();
        if (letters != QLatin1String(".")
            && !(option == QLatin1String("-x") ? areaLetters : typeLetters).match(letters).hasMatch())
            return illegal();
        (option == QLatin1String("-x") ? coastalAreas : messageTypes) =
            letters == QLatin1String(".") ? QString() : letters;
        return plain();
    }
    if (option == QLatin1String("-f")) {
        // The option exists only when the scenario turns antennaVoltage on; otherwise even a valid
        // 0 or 1 is refused, with a text of its own.
        if (!antennaVoltage)
            return plain("Illegal argument (f)" + kCrLf);
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return illegal();
        fourteenVolt = value == QLatin1String("1");
        return plain();
    }
    return std::nullopt;
}

std::optional<Setup::Answer> Setup::answer(const QString& line, const QString& tdmOrigin)
{
    const QString command = line.trimmed();
    // While the listing is open, an empty line closes it and one to three digits ask for a LES.
    // The listing stays open after either answer to a number, so the next number needs no new
    // "stat -n".
    if (m_inLesListing) {
        static const QRegularExpression number(QStringLiteral("^[0-9]{1,3}$"));
        if (command.isEmpty()) {
            m_inLesListing = false;
            return plain();
        }
        if (number.match(command).hasMatch()) {
            const int les = command.toInt();
            if (lesIdsFor(tdmOrigin).contains(les))
                return Answer {servicesBody(les), true};
            return Answer {"LES " + latin1(command) + " is not in the LES network table" + kCrLf + kChooseLes, true};
        }
        // Anything else leaves the listing and is taken as a command.
        m_inLesListing = false;
    }
    if (command == QLatin1String("stat -n") || command == QLatin1String("status -n")) {
        m_inLesListing = true;
        return Answer {lesListing(tdmOrigin), true};
    }

    // Runs of blanks count as one separator, and words.value(0) is an empty string for an empty
    // line, so no test of the size is needed before the comparisons.
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.value(0) == QLatin1String("fx")) {
        if (!fixedPositions)
            return plain("ERROR 120: Command not supported" + kCrLf);
        const QStringList rows = words.mid(1);
        if (rows.size() > 5)
            return illegal();
        // All rows are checked before fixed is replaced, so one bad row refuses the whole command.
        // A bare "fx" passes the loop with no rows and clears the stored positions.
        for (const QString& row : rows) {
            if (!isFixedRow(row.toUpper()))
                return illegal();
        }
        fixed = rows.join(QLatin1Char(' ')).toUpper();
        if (rows.isEmpty())
            return plain("No fixed positions" + kCrLf);
        QByteArray b;
        for (int i = 0; i < rows.size(); ++i)
            b += "Fixed position " + QByteArray::number(i + 1) + " : " + latin1(rows[i].toUpper()) + kCrLf;
        return plain(b);
    }
    if (words.value(0) == QLatin1String("st") && words.value(1) == QLatin1String("-g")) {
        if (words.size() == 2)
            return plain(enidBody());
        // Joined without blanks, so "st -g e 12345" and "st -g e12345" both become "e12345": the
        // first letter enables or disables, the rest is the ENID. There are at least three words
        // here, so at(0) exists.
        const QString target = words.mid(2).join(QString());
        const QChar how = target.at(0).toLower();
        bool ok = false;
        const qint32 enid = target.mid(1).toInt(&ok);
        if ((how != QLatin1Char('e') && how != QLatin1Char('d')) || !ok)
            return illegal();
        for (StoredEnid& e : enids) {
            if (e.enid == enid) {
                e.enabled = how == QLatin1Char('e');
                return plain();
            }
        }
        return plain("ENID " + QByteArray::number(enid) + " not found" + kCrLf);
    }
    if (words.value(0) != QLatin1String("se"))
        return std::nullopt;
    if (words.size() == 1)
        return plain(optionsBody());
    // Two words are a query and more are a setting. A query for another option is left unanswered
    // here.
    if (words.size() == 2) {
        if (words[1] == QLatin1String("-e"))
            return plain(kCrLf + optionLine('e', "num", digit(egcOnly), "EGC receiver only"));
        if (words[1] == QLatin1String("-x"))
            return plain("-x (str)  value is " + (coastalAreas.isEmpty() ? QByteArray(".") : latin1(coastalAreas))
                         + kCrLf);
        if (words[1] == QLatin1String("-sn")) {
            QByteArray b = "Spare Navareas:" + kCrLf;
            for (int area : navareas)
                b += " " + QByteArray::number(area) + kCrLf;
            return plain(b);
        }
        return std::nullopt;
    }
    // The value is joined again with single blanks, so "se -sn 3, 12" arrives as "3, 12", and
    // setOption trims each field.
    return setOption(words[1], words.mid(2).join(QLatin1Char(' ')));
}

} // namespace sim
