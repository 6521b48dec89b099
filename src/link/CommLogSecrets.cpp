/*
 * Replaces the values of certain "-p" options and replies with asterisks in link text. Sent text
 * is masked line by line at once. Received text comes in pieces, so an unfinished line that might
 * need masking waits in g_held and is joined to the next piece; reset() drops it.
 */
#include "link/CommLogSecrets.h"

#include <QRegularExpression>
#include <QStringList>

namespace CommLogSecrets {

namespace {

QString g_held;

const QString kReplyKey = QStringLiteral("-p (str)  value is ");

// Masks one line (its line end included or not).
QString maskLine(const QString& line)
{
    QString out = line;
    if (out.trimmed().startsWith(QLatin1String("rs "), Qt::CaseInsensitive)) {
        // The group keeps the option and its blanks, so "rs -p 1234" becomes "rs -p ****".
        static const QRegularExpression option(QStringLiteral("( -p +)[^ \\r\\n]+"));
        out.replace(option, QStringLiteral("\\1****"));
    }
    const int key = int(out.indexOf(kReplyKey, 0, Qt::CaseInsensitive));
    if (key >= 0) {
        int start = key + int(kReplyKey.size());
        while (start < out.size() && out.at(start) == u' ')
            ++start;
        int end = start;
        while (end < out.size() && out.at(end) != u' ' && out.at(end) != u'\r' && out.at(end) != u'\n')
            ++end;
        // An empty value leaves the closing words alone.
        const bool empty = out.mid(start).startsWith(QLatin1String("PIN code"), Qt::CaseInsensitive);
        if (end > start && !empty)
            out.replace(start, end - start, QStringLiteral("****"));
    }
    return out;
}

// Whether an unfinished line could still turn into one that needs masking.
bool mayHoldSecret(const QString& partial)
{
    const QString start = partial.left(3);
    // Every text starts with an empty string, hence the extra test; "r" and "rs" are held because
    // the rest may follow.
    if (QStringLiteral("rs ").startsWith(start, Qt::CaseInsensitive) && !start.isEmpty())
        return true;
    return partial.contains(QLatin1Char('-'));
}

} // namespace

QString maskSent(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = maskLine(line);
    return lines.join(QLatin1Char('\n'));
}

QString maskReceived(const QString& piece)
{
    const QString text = g_held + piece;
    g_held.clear();
    // Without a line end this is -1, which makes the complete part empty and the whole text
    // partial.
    const int lastEnd = int(text.lastIndexOf(QLatin1Char('\n')));
    const QString complete = text.left(lastEnd + 1);
    const QString partial = text.mid(lastEnd + 1);
    QStringList lines = complete.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = maskLine(line);
    QString out = lines.join(QLatin1Char('\n'));
    // "abc\nrs -p 12" returns "abc\n" and holds the rest; a following "34\n" then returns "rs -p
    // ****\n".
    if (mayHoldSecret(partial))
        g_held = partial;
    else
        out += maskLine(partial);
    return out;
}

void reset()
{
    g_held.clear();
}

} // namespace CommLogSecrets
