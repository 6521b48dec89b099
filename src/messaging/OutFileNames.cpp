/*
 * Names the sent-items files by trying a day's counters in order until a name is free, and derives
 * and checks the names used with the transceiver. An empty string reports that no name is left, so
 * callers must test for it.
 */
#include "messaging/OutFileNames.h"

#include "core/UsefullRoutines.h"
#include "platform/Clock.h"

namespace OutFileNames {

namespace {
const QString kDigits36 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

QString counterText(int n)
{
    if (n < 1 || n > kCountersPerDay)
        return QString();
    if (n <= 99)
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    // 100 -> "A0": the first character runs over the letters only.
    const int k = n - 100 + 10 * 36;
    return QString(kDigits36.at(k / 36)) + kDigits36.at(k % 36);
}

QString NewOutFileName(const QString& folder, const QDate& day)
{
    const QString date = day.toString(QStringLiteral("yyMMdd"));
    const QString base = UsefullRoutines::AddBackslash(folder);
    for (int n = 1; n <= kCountersPerDay; ++n) {
        const QString candidate = date + counterText(n) + QStringLiteral(".out");
        if (!UsefullRoutines::CheckFileExists(base + candidate))
            return candidate;
    }
    return QString();
}

QString NewOutFileName(const QString& folder)
{
    return NewOutFileName(folder, platform::clock().now().date());
}

QString TransceiverName(const QString& outFileName)
{
    // Shorter names stay whole, since their two halves would overlap and repeat characters.
    if (outFileName.size() <= 12)
        return outFileName;
    return outFileName.left(6) + outFileName.right(6);
}

bool IsTransceiverFileName(const QString& name)
{
    if (name.size() != 12 || name.count(QLatin1Char('.')) != 1 || name.startsWith(QLatin1Char('.')))
        return false;
    // Compares code units, so letters and digits outside ASCII are refused.
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace OutFileNames
