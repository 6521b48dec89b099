/*
 * Answers the configuration commands sent to the simulated transceiver. A line runs through the
 * tests in Configuration::answer from top to bottom, and the first match returns the answer, while
 * a line that matches none gives nothing. Changes made by one command stay in the settings list
 * and the routing map and show up in later answers. An open routing menu is remembered too, and
 * takes the next line before any command is looked at.
 */
#include "Configuration.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace sim {
namespace {

const QByteArray kCrLf("\r\n");

// The labels of the routing menu, 40 characters each: the mask digit follows.
const QMap<int, QByteArray>& routingLabels()
{
    static const QMap<int, QByteArray> labels {{10, "10 : RX  Store & forward              : "},
                                               {30, "30 : EGC System                       : "},
                                               {31, "31 : EGC FleetNET                     : "},
                                               {32, "32 : EGC SafetyNET Routine+Safety     : "},
                                               {33, "33 : EGC SafetyNET Urgent+Distress    : "}};
    return labels;
}

// "UTC-5:30" (five and a half hours ahead of UTC) as seconds to add to UTC.
std::optional<int> zoneOffsetSeconds(const QString& zone)
{
    // Takes a minus sign or no sign at all, so "UTC+1:00" is not accepted. The digits are checked
    // for their count, not for their range.
    static const QRegularExpression shape(QStringLiteral("^UTC(-?)([0-9]{1,2}):([0-9]{2})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(zone);
    if (!m.hasMatch())
        return std::nullopt;
    // "UTC-5:30" gives 5 * 3600 + 30 * 60 = 19800. The sign is turned round below: the minus in
    // the text means ahead of UTC and returns +19800, while "UTC5:30" returns -19800.
    const int seconds = m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60;
    return m.captured(1).isEmpty() ? -seconds : seconds;
}

} // namespace

// Ignores the case of the name and returns an empty string when there is no such setting.
QString Configuration::setting(const QString& name) const
{
    for (const auto& [key, value] : settings) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray Configuration::settingsBody() const
{
    // The spread layout: a heading, and blanks behind each value.
    QByteArray b = spreadLayout ? "Current settings:" + kCrLf : QByteArray();
    for (const auto& [key, value] : settings)
        b += (key + QLatin1Char('=') + value + (spreadLayout ? QStringLiteral("   ") : QString())).toLatin1() + kCrLf;
    return b;
}

QByteArray Configuration::routingMenu() const
{
    QByteArray b = "Configuration of message file output" + kCrLf;
    // The keys of a QMap come in ascending order, so the plain layout runs from 10 to 33 and the
    // spread one from 33 to 10.
    QList<int> order = routingLabels().keys();
    // The spread layout: the classes in another order, a note behind each mask.
    if (spreadLayout)
        std::reverse(order.begin(), order.end());
    for (const int file : order)
        b += routingLabels().value(file) + QByteArray::number(routing.value(file)) + (spreadLayout ? "  (mask)" : "")
             + kCrLf;
    // No line end follows, because the menu's question takes the place of the usual prompt. The
    // answer for "ro" marks this with ownPrompt.
    return b + "Enter filenumber >";
}

std::optional<Configuration::Answer> Configuration::answer(const QString& line, const QDateTime& utcNow)
{
    const QString command = line.trimmed();
    // Comes before all commands: while the menu is open, even "test" or "ro" is used up as menu
    // input and closes it without any other effect.
    if (m_inRoutingMenu) {
        // The menu takes a file number; "0" (or anything else) leaves it.
        m_inRoutingMenu = false;
        return Answer {QByteArray(), false, QStringLiteral("routing menu left with \"%1\"").arg(command)};
    }
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (command == QLatin1String("ro")) {
        m_inRoutingMenu = true;
        return Answer {routingMenu(), true, {}};
    }
    if (words.value(0) == QLatin1String("ro") && words.size() == 3) {
        bool fileOk = false;
        bool maskOk = false;
        const int file = words[1].toInt(&fileOk);
        const int mask = words[2].toInt(&maskOk);
        // Everything is checked before the map is touched, so a refused command leaves the old
        // mask. Masks run from 0 to 7.
        if (!fileOk || !maskOk || !routing.contains(file) || mask < 0 || mask > 7)
            return Answer {"Illegal argument" + kCrLf, false, {}};
        routing[file] = mask;
        return Answer {QByteArray(), false, QStringLiteral("routing of file %1 set to %2").arg(file).arg(mask)};
    }
    if (command == QLatin1String("set -z") || command == QLatin1String("se -z"))
        return Answer {settingsBody(), false, {}};
    if (words.value(0) == QLatin1String("se") && words.value(1) == QLatin1String("-z") && words.size() >= 3) {
        // The words are joined again so that a value may hold blanks. Several blanks in a row come
        // out as one.
        const QString assignment = words.mid(2).join(QLatin1Char(' '));
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        // Covers both a missing "=" and an empty name before it.
        if (eq <= 0)
            return Answer {"Illegal argument" + kCrLf, false, {}};
        const QString key = assignment.left(eq).toUpper();
        const QString value = assignment.mid(eq + 1);
        // The zone is checked before it is stored, so a refused value leaves the former zone in
        // use for "ti l".
        if (key == QLatin1String("TZ") && !zoneOffsetSeconds(value))
            return Answer {"Illegal argument" + kCrLf, false, {}};
        bool replaced = false;
        // An existing setting is changed in its place and keeps its position in the listing. A new
        // one goes to the end. The key is in capitals by now, as the names in the list are.
        for (auto& [k, v] : settings) {
            if (k == key) {
                v = value;
                replaced = true;
            }
        }
        if (!replaced)
            settings.append({key, value});
        return Answer {QByteArray(), false, QStringLiteral("printer setting %1=%2").arg(key, value)};
    }
    if (command == QLatin1String("ti l")) {
        // The time follows an empty line.
        if (!localTime)
            return Answer {kCrLf + "ERROR 120: Command not supported" + kCrLf, false, {}};
        // With "UTC-1:00" an hour is added, so 12:00 UTC is shown as 13:00. A zone that is missing
        // or does not read counts as UTC.
        const QDateTime local = utcNow.addSecs(zoneOffsetSeconds(setting(QStringLiteral("TZ"))).value_or(0));
        return Answer {kCrLf + (spreadLayout ? QByteArrayLiteral("Local time: ") : QByteArray())
                           + local.toString(QStringLiteral("yy-MM-dd hh:mm:ss")).toLatin1() + kCrLf,
                       false, {}};
    }
    if (command == QLatin1String("test"))
        return Answer {"Link test started" + kCrLf, false, QStringLiteral("link test started")};
    // Incomplete forms also end here: "ro 31" has two words and gets no "Illegal argument".
    return std::nullopt;
}

} // namespace sim
