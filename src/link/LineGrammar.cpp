/*
 * Recognises the transceiver's lines although characters were lost, changed or added on the way.
 * editsBetween counts the differences between two texts, editsAllowed sets how many are tolerated,
 * and survives puts the two together for a whole word or line. endingAt and beginningLength try
 * each plausible length at one end of a line, and the restart notice, echo and copy head readers
 * rest on endingAt. The functions keep no state between calls, and a reading that fails comes back
 * as -1, false or nullopt.
 */
#include "link/LineGrammar.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace LineGrammar {

namespace {

// Stands for "no ending near enough". echoAmong starts its best from it, so a candidate without a
// reading neither wins nor counts as a tie.
constexpr int kNoReading = std::numeric_limits<int>::max() / 2;

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

QStringView withoutTrailingBlanks(QStringView line)
{
    while (!line.isEmpty() && (line.back() == QLatin1Char(' ') || line.back() == QLatin1Char('\t')))
        line.chop(1);
    return line;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Counts the inserted, dropped or changed characters, letter case ignored. The count is exact up
// to `limit`; anything farther comes back as limit + 1, so callers test for <= limit. "EROR"
// against "ERROR" gives 1.
int editsBetween(QStringView a, QStringView b, int limit)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (std::abs(n - m) > limit)
        return limit + 1;
    // One row of the table at a time, only the band within `limit` of the
    // diagonal filled: cells outside it cannot come within the limit.
    std::vector<int> prev(size_t(m) + 1), cur(size_t(m) + 1);
    for (qsizetype j = 0; j <= m; ++j)
        prev[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype from = std::max<qsizetype>(1, i - limit);
        const qsizetype to = std::min<qsizetype>(m, i + limit);
        // After the swap this row holds older values; the cells beside the band must read as too
        // far, since the next cells computed look at them.
        std::fill(cur.begin(), cur.end(), limit + 1);
        cur[0] = int(i);
        int best = cur[0];
        for (qsizetype j = from; j <= to; ++j) {
            const int change = prev[size_t(j - 1)] + (sameLetter(a[i - 1], b[j - 1]) ? 0 : 1);
            const int drop = prev[size_t(j)] + 1;
            const int add = cur[size_t(j - 1)] + 1;
            cur[size_t(j)] = std::min({change, drop, add, limit + 1});
            best = std::min(best, cur[size_t(j)]);
        }
        // Later rows build on this one and costs never fall, so no cell further down could come
        // back within the limit.
        if (best > limit)
            return limit + 1;
        std::swap(prev, cur);
    }
    return std::min(prev[size_t(m)], limit + 1);
}

// One edit for every four characters, and at least one: "INFO" and "ERROR" allow 1, "File not
// found" with its 14 characters allows 3.
int editsAllowed(QStringView expected)
{
    return std::max<int>(1, int(expected.size() / 4));
}

bool survives(QStringView reading, QStringView expected)
{
    const int allowed = editsAllowed(expected);
    return editsBetween(reading, expected, allowed) <= allowed;
}

qsizetype lineEndAt(QStringView text, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(0, from); i < text.size(); ++i)
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
            return i;
    return -1;
}

// The longest form is tested first, as "\r\r\n" also starts with a lone CR. 0 means that no line
// end stands at `at`.
qsizetype lineEndLength(QStringView text, qsizetype at)
{
    const QStringView rest = text.mid(at);
    if (rest.startsWith(QLatin1String("\r\r\n")))
        return 3;
    if (rest.startsWith(QLatin1String("\r\n")))
        return 2;
    if (rest.startsWith(QLatin1Char('\r')) || rest.startsWith(QLatin1Char('\n')))
        return 1;
    return 0;
}

// The whole rest must be the prompt: ": " with more text behind it is not one.
bool isPrompt(QStringView rest)
{
    return rest == QLatin1String(": ") || rest == QLatin1String("> ") || rest == QLatin1String(" >");
}

int endingEdits(QStringView line, QStringView expected)
{
    line = withoutTrailingBlanks(line);
    const qsizetype at = endingAt(line, expected);
    if (at < 0)
        return kNoReading;
    return editsBetween(line.mid(at), expected, editsAllowed(expected));
}

// Returns where the ending begins, or -1. Lengths run from longest to shortest and only a strictly
// better one replaces the best: for "#+ls" and "ls", "+ls" costs 1, then "ls" costs 0 and wins,
// giving 2.
qsizetype endingAt(QStringView line, QStringView expected)
{
    line = withoutTrailingBlanks(line);
    const int allowed = editsAllowed(expected);
    qsizetype bestAt = -1;
    int best = allowed + 1;
    // The longest ending wins among those as near: what a lost byte or two
    // left of the text's first characters stays with it.
    const qsizetype shortest = std::max<qsizetype>(1, expected.size() - allowed);
    const qsizetype longest = std::min(line.size(), expected.size() + allowed);
    for (qsizetype length = longest; length >= shortest; --length) {
        const int edits = editsBetween(line.right(length), expected, allowed);
        if (edits < best) {
            best = edits;
            bestAt = line.size() - length;
        }
    }
    return bestAt;
}

qsizetype beginningLength(QStringView line, QStringView expected)
{
    const int allowed = editsAllowed(expected);
    qsizetype bestLength = -1;
    int best = allowed + 1;
    const qsizetype shortest = std::max<qsizetype>(1, expected.size() - allowed);
    // One character less than the line, so that something always remains behind the beginning
    // found.
    const qsizetype longest = std::min(line.size() - 1, expected.size() + allowed);
    for (qsizetype length = longest; length >= shortest; --length) {
        const int edits = editsBetween(line.left(length), expected, allowed);
        if (edits < best) {
            best = edits;
            bestLength = length;
        }
    }
    return bestLength;
}

qsizetype restartNoticeAt(QStringView line)
{
    // The notice's last word ends the line: a reading with other text run on
    // behind "program" is not the notice (a byte of noise aside).
    const QStringView text = withoutTrailingBlanks(line);
    // These three letters must have come through intact, with at most two characters behind them;
    // endingAt then judges the notice as a whole.
    const qsizetype word = text.lastIndexOf(u"ram", -1, Qt::CaseInsensitive);
    if (word < 0 || text.size() - (word + 3) > 2)
        return -1;
    return endingAt(line, kRestartNotice);
}

qsizetype echoAt(QStringView line, QStringView sent)
{
    return endingAt(line, withoutTrailingBlanks(sent));
}

// Returns the index of the nearest candidate. Two equally near ones, the same line listed twice
// included, give -1 rather than a guess; a nearer one found later clears the tie.
qsizetype echoAmong(QStringView line, const QStringList& candidates)
{
    qsizetype found = -1;
    int best = kNoReading;
    bool tie = false;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const int edits = endingEdits(line, withoutTrailingBlanks(candidates[i]));
        if (edits < best) {
            best = edits;
            found = i;
            tie = false;
        } else if (edits == best && edits < kNoReading) {
            tie = true;
        }
    }
    return tie ? -1 : found;
}

// "INFO 12: text" gives number 12 and textAt 9. The word may have one edit, but the one to three
// digits and the colon right behind them must stand; a fourth digit fails the colon test.
std::optional<NoticeHead> noticeHead(QStringView line)
{
    NoticeHead head;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return std::nullopt;
    const QStringView word = line.left(blank);
    if (survives(word, u"INFO"))
        head.error = false;
    else if (survives(word, u"ERROR"))
        head.error = true;
    else
        return std::nullopt;
    qsizetype i = blank + 1;
    const qsizetype digitsAt = i;
    while (i < line.size() && isDigit(line[i]) && i - digitsAt < 3)
        ++i;
    if (i == digitsAt || i >= line.size() || line[i] != QLatin1Char(':'))
        return std::nullopt;
    head.number = line.mid(digitsAt, i - digitsAt).toInt();
    // Skips one blank behind the colon if there is one; a head with nothing behind it puts textAt
    // at the line's end.
    head.textAt = std::min(line.size(), i + (i + 1 < line.size() && line[i + 1] == QLatin1Char(' ') ? 2 : 1));
    return head;
}

bool asksForCopy(QStringView sent)
{
    return sent.startsWith(QLatin1String("ty IN."), Qt::CaseInsensitive)
        || sent.startsWith(QLatin1String("ty EGC."), Qt::CaseInsensitive)
        || sent.startsWith(QLatin1String("type "), Qt::CaseInsensitive);
}

// For the fetch "ty IN.003 -b" the line must end in "Message IN.003 from LES" and one more word.
// Those 23 characters allow 5 edits, so "-bage IN.003 from LES 102" still reads as the head.
bool isCopyHeadOf(QStringView line, QStringView fetch)
{
    if (!asksForCopy(fetch))
        return false;
    const qsizetype blank = fetch.indexOf(QLatin1Char(' '));
    const qsizetype nameEnd = fetch.indexOf(QLatin1Char(' '), blank + 1);
    const QString name = fetch.mid(blank + 1, nameEnd < 0 ? -1 : nameEnd - blank - 1).toString().toUpper();
    const QString expected = (name.startsWith(QLatin1String("EGC")) ? QStringLiteral("EGC ") : QStringLiteral("Message "))
                             + name + QStringLiteral(" from LES");
    // The LES number behind is open; what stands before it on the line is
    // what the line left of the fetch's echo, its line end lost.
    const qsizetype last = line.trimmed().lastIndexOf(QLatin1Char(' '));
    return last > 0 && endingAt(line.left(last), expected) >= 0;
}

// Returns the position right behind the minutes, or -1 without a time: 5 for a line starting
// "12:34".
qsizetype copyHeadEnd(QStringView line)
{
    // hh:mm, the first colon with two digits either side.
    for (qsizetype i = 2; i + 2 < line.size(); ++i)
        if (line[i] == QLatin1Char(':') && isDigit(line[i - 1]) && isDigit(line[i - 2]) && isDigit(line[i + 1])
            && isDigit(line[i + 2]))
            return i + 3;
    return -1;
}

bool isRefusal(QStringView line)
{
    if (const auto head = noticeHead(line); head && head->error)
        return true;
    return survives(line.trimmed(), u"File not found");
}

} // namespace LineGrammar
