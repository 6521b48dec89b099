/*
 * Turns number fields of replies into values. readInt16 and readInt32 take their value from
 * readNumber and add rounding and a range check, while readSize and leadingNumber walk the
 * characters themselves. The readers with an out pointer write it only on success, so a caller's
 * preset value survives a failure.
 */
#include "link/ReplyText.h"

#include <QLocale>

#include <cmath>
#include <limits>

bool LinkText::readNumber(const QString& text, double* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+'))
            return false;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool LinkText::readInt16(const QString& text, qint16* out)
{
    double v = 0;
    if (!readNumber(text, &v))
        return false;
    const double r = std::nearbyint(v);
    // Checked after rounding and before the cast: 32767.4 gives 32767, but 32767.5 rounds to 32768
    // and fails.
    if (r < -32768.0 || r > 32767.0)
        return false;
    *out = static_cast<qint16>(r);
    return true;
}

bool LinkText::readInt32(const QString& text, qint32* out)
{
    double v = 0;
    if (!readNumber(text, &v))
        return false;
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        return false;
    *out = static_cast<qint32>(r);
    return true;
}

bool LinkText::readSize(QStringView text, qint32* out)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == u' ')
        ++first;
    while (end > first && text.at(end - 1) == u' ')
        --end;
    if (first == end)
        return false;
    qint64 value = 0;
    for (qsizetype i = first; i < end; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
        // Checking at each digit stops value long before it could overflow 64 bits.
        if (value > std::numeric_limits<qint32>::max())
            return false;
    }
    *out = qint32(value);
    return true;
}

qint64 LinkText::leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 v = 0;
    // isDigit also accepts digits of other scripts, whose codes minus '0' are not their values,
    // hence the bound of 128.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        v = v * 10 + (text.at(i).unicode() - '0');
        if (v > 999999999999LL)
            break; // far beyond every field the parsers read; stops overflow
    }
    return negative ? -v : v;
}
