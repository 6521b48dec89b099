/*
 * Answers "rs" lines from a small set of option values held as text. A line first has to begin
 * with the word "rs"; then a bare "rs" is answered with the listing built from the current values,
 * while a line with further words stores what it can and answers with an empty body. What one line
 * stores therefore shows in the next listing.
 */
#include "MessageReporting.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace sim {

namespace {
const QByteArray kCrLf("\r\n");

// One option line: the 19-character key, the value in a column of `width`,
// the closing words.
QByteArray option(char letter, bool number, const QString& value, const char* closing, int width)
{
    // The key comes to 19 characters: 2 for "-m", 6 for " (str)" and 11 for the rest. With a width
    // of 16 the closing words start at column 36, with 24 at column 44. leftJustified does not
    // cut, so a longer value pushes them right.
    const QString key = QString(QLatin1Char('-')) + QLatin1Char(letter) + QLatin1String(number ? " (num)" : " (str)")
        + QLatin1String("  value is ");
    return (key + value.leftJustified(width, QLatin1Char(' ')) + QLatin1String(closing)).toLatin1() + kCrLf;
}
} // namespace

std::optional<QByteArray> MessageReporting::answer(const QString& line)
{
    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // value(0) gives an empty string for a blank line, so that is turned down here as well.
    if (words.value(0) != QLatin1String("rs"))
        return std::nullopt;
    if (!supported)
        return QByteArray("INFO 999: Message position reporting not supported") + kCrLf;
    if (words.size() == 1)
        return listing();
    // Each option takes the word after it; a missing word is an empty value.
    for (int i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (!w.startsWith(QLatin1Char('-')) || w.size() != 2)
            continue;
        // A word starting with "-" counts as the next option, never as a value. In "rs -m 5 -p -f
        // 1" the month becomes "5", the PIN is emptied and reporting is switched on.
        const bool hasValue = i + 1 < words.size() && !words[i + 1].startsWith(QLatin1Char('-'));
        const QString value = hasValue ? words[i + 1] : QString();
        switch (w.at(1).toLatin1()) {
        case 'm': month = value; break;
        case 'd': dayOfMonth = value; break;
        case 'w': dayOfWeek = value; break;
        case 'h': hour = value; break;
        case 'u': minute = value; break;
        case 'n': noPrintCopy = value; break;
        case 'v': confirmation = value; break;
        case 'p': pin = value; break;
        case 'a': destination = value; break;
        case 'f':
            // Anything but 0 or 1, a missing value included, leaves the setting as it was.
            if (value == QLatin1String("0") || value == QLatin1String("1"))
                enabled = value == QLatin1String("1");
            break;
        default: break;
        }
        // The value is skipped even after an option the switch does not know.
        if (hasValue)
            ++i;
    }
    return QByteArray();
}

QByteArray MessageReporting::listing() const
{
    QByteArray b = "Illegal argument" + kCrLf;
    b += spreadLayout ? "rs: message position reporting; options and their values:" + kCrLf
                      : "Usage: rs [-f n] [-m s] [-d s] [-w s] [-h s] [-u s] [-n n] [-v n] "
                        "[-p s] [-e s] [-t n] [-l n] [-a s]"
                            + kCrLf;
    // The spread layout: the options in the reverse order, the values in a
    // wider column.
    const int width = spreadLayout ? 24 : 16;
    QList<QByteArray> lines {option('m', false, month, "Month", width),
                             option('d', false, dayOfMonth, "Month day", width),
                             option('w', false, dayOfWeek, "Day of week", width),
                             option('h', false, hour, "Hour of day", width),
                             option('u', false, minute, "Minute of day", width),
                             option('n', true, noPrintCopy, "No print copy", width),
                             option('v', true, confirmation, "Confirmation request", width),
                             option('p', false, pin, "PIN code", width),
                             option('a', false, destination, "Destination Address", width)};
    // Reversing only the option lines keeps the heading first and the "Operation" line last in
    // both layouts.
    if (spreadLayout)
        std::reverse(lines.begin(), lines.end());
    for (const QByteArray& line : lines)
        b += line;
    b += "Operation " + QByteArray(enabled ? "1" : "0") + ":  message position reporting" + kCrLf;
    return b;
}

} // namespace sim
