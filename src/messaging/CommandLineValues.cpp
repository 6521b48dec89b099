/*
 * Character-by-character checks that accept or reject a value without changing it; the two
 * optional forms let an empty string through and otherwise defer to the strict ones.
 */
#include "messaging/CommandLineValues.h"

namespace CommandLineValues {

bool isDigits(const QString& value)
{
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        // Compared as a range because QChar::isDigit() would also accept the digits of other
        // scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isOptionalDigits(const QString& value)
{
    return value.isEmpty() || isDigits(value);
}

bool isSafeToken(const QString& value)
{
    if (value.isEmpty() || value.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : value) {
        // Blanks and every control character (CR, LF, tab, NUL, DEL ...).
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Space)
            return false;
    }
    return true;
}

bool isOptionalSafeToken(const QString& value)
{
    return value.isEmpty() || isSafeToken(value);
}

bool isSingleLine(const QString& value)
{
    // An empty string passes, since the loop finds nothing to refuse.
    for (const QChar c : value) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    }
    return true;
}

} // namespace CommandLineValues
