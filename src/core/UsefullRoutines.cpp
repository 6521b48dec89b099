/*
 * Works on texts as strings of single character codes: picking out fields and lines, stripping
 * control characters, unifying line breaks, wrapping and decoding; it also filters key codes,
 * sorts value tables and maps month names. The text routines leave their input alone and return a
 * new string, and the larger ones build on the small ones, as flattening does on the character
 * removal. The key filter and the table sort instead change the caller's argument in place.
 * Out-of-range requests yield an empty string or 0 rather than an exception.
 */
#include "core/UsefullRoutines.h"

#include "core/ResourceStrings.h"
#include "platform/TextCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <array>
#include <utility>

namespace UsefullRoutines {
namespace {

constexpr QChar kCr(u'\r');
constexpr QChar kLf(u'\n');
constexpr QChar kStx(u'\x02');
constexpr QChar kEtx(u'\x03');
constexpr QChar kBlank(u' ');
const QString kCrLf = QStringLiteral("\r\n");

// Longest text the decoder accepts; longer request bodies are refused whole.
constexpr qsizetype kMaxDecodedLength = 32767;

// The order matters: position plus one is the month number, and both month routines count on it.
constexpr std::array<const char*, 12> kMonths = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};

// Judges by the stored type, not the content, so a cell holding the text "12" is a text and sorts
// after the numbers.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Needs only operator< of the type. Two values of which neither is less count as equal, giving 0.
template <class T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Values compare as values: numbers numerically, dates by time, texts by
// character code; an empty cell is 0 against a number and "" against a text,
// and a number sorts before a text.
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool aEmpty = !a.isValid() || a.isNull();
    const bool bEmpty = !b.isValid() || b.isNull();
    if (aEmpty && bEmpty)
        return 0;
    const bool aNum = isNumber(a);
    const bool bNum = isNumber(b);
    // With a number on one side, the other must be a number or empty to compare numerically: an
    // empty cell against -5 counts as 0 and sorts after it. Otherwise the other side is a text or
    // date, and the number goes first.
    if (aNum || bNum) {
        if ((aNum || aEmpty) && (bNum || bEmpty))
            return threeWay(aEmpty ? 0.0 : a.toDouble(), bEmpty ? 0.0 : b.toDouble());
        return aNum ? -1 : 1;
    }
    // Dates and times compare by value only when both cells hold the same type; a date against a
    // date-time falls through to the text comparison below.
    if (a.typeId() == b.typeId()) {
        switch (a.typeId()) {
        case QMetaType::QDateTime:
            return threeWay(a.toDateTime(), b.toDateTime());
        case QMetaType::QDate:
            return threeWay(a.toDate(), b.toDate());
        case QMetaType::QTime:
            return threeWay(a.toTime(), b.toTime());
        default:
            break;
        }
    }
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

QString trimBlanks(const QString& text)
{
    // The kept part is the half-open range from first to last. For "  a " the loops stop at 2 and
    // 3, leaving one character; an all-blank text ends with both equal and gives "".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == kBlank)
        ++first;
    while (last > first && text[last - 1] == kBlank)
        --last;
    return text.mid(first, last - first);
}

int hexDigitValue(QChar digit)
{
    const char16_t u = digit.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString GetField(const QString& text, int n, const QString& separator)
{
    QString out;
    if (n < 1)
        return out;
    const bool oneChar = separator.size() == 1;
    int field = 1;
    // Separators are counted, not collapsed, so field 2 of "a,,c" is empty. The loop stops as soon
    // as the field counter passes n.
    for (qsizetype i = 0; i < text.size() && field <= n; ++i) {
        if (oneChar && text[i] == separator[0])
            ++field;
        else if (field == n)
            out += text[i];
    }
    return out;
}

QString GetLine(const QString& text, int n)
{
    QString out;
    if (n < 1)
        return out;
    int line = 1;
    for (qsizetype i = 0; i < text.size() && line <= n; ++i) {
        if (line == n)
            out += text[i];
        if (text[i] == kCr)
            ++line;
    }
    out.remove(kLf);
    return out;
}

int CountLines(const QString& text)
{
    // A closing CR counts as starting another line, so "A" followed by CR gives 2.
    return 1 + static_cast<int>(text.count(kCr));
}

QString RemoveChar(const QString& text, QChar c)
{
    QString out = text;
    out.remove(c);
    return out;
}

QString RemoveSpaces(const QString& text)
{
    return RemoveChar(text, kBlank);
}

QString RemoveColons(const QString& text)
{
    return RemoveChar(text, u':');
}

QString RemoveStxEtx(const QString& text)
{
    return RemoveChar(RemoveChar(text, kStx), kEtx);
}

QString RemoveBareLineFeeds(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Looks at the input, not at the output built so far: in CR LF LF the second LF follows an
        // LF and is dropped.
        if (text[i] == kLf && (i == 0 || text[i - 1] != kCr))
            continue;
        out += text[i];
    }
    return out;
}

QString RemoveLastChar(const QString& text)
{
    return text.isEmpty() ? text : text.left(text.size() - 1);
}

QString NormalizeNewlines(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const bool nextIsCr = i + 1 < size && text[i + 1] == kCr;
        const bool nextIsLf = i + 1 < size && text[i + 1] == kLf;
        if (c == kCr) {
            out += kCrLf;
            // The partner of a two-character break is skipped here, otherwise it would produce a
            // second break on the next pass. CR CR LF therefore gives two breaks, not three.
            if (nextIsLf)
                ++i;
        } else if (c == kLf) {
            // LF CR is one line break, like CR LF written the other way round.
            out += kCrLf;
            if (nextIsCr)
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString FlattenText(const QString& text)
{
    // The framing characters go first, so a CR and LF that one of them separated become a pair.
    // Pairs must then be replaced before single characters, or each would leave two blanks.
    QString out = RemoveStxEtx(text);
    out.replace(kCrLf, QStringLiteral(" "));
    out.replace(kCr, kBlank);
    out.replace(kLf, kBlank);
    return out;
}

// Moves words from rest to line and finished lines to result. With width 10 the limit is 11:
// "hello " takes 6, "world " would make 12, so the line ends and "world foo" follows on the next.
QString WordWrap(const QString& text, int width)
{
    // Each word is counted with the blank that ends it, so a line may reach
    // width + 1 characters with that blank. A limit below 1 could never make
    // progress on a long word; one character per line is the least.
    const qsizetype limit = std::max<qsizetype>(1, qsizetype(width) + 1);
    QString rest = trimBlanks(text);
    QString result;
    QString line;
    for (;;) {
        const qsizetype n = line.size();
        // Adding 1 turns "not found" into 0 and otherwise gives the number of characters up to and
        // including the one found.
        const qsizetype b = rest.indexOf(kBlank) + 1;
        const qsizetype c = rest.indexOf(kCr) + 1;
        if (c > 0 && n + c <= limit) {
            // The text's own line break ends the line; an LF after it stays at
            // the start of the rest.
            result += line + rest.left(c);
            line.clear();
            rest.remove(0, c);
            continue;
        }
        if (b == 0)
            break;
        if (n + b <= limit) {
            line += rest.left(b);
            rest.remove(0, b);
        } else if (b <= limit) {
            // Only the line is ended; the word stays in rest and the next pass places it. The line
            // cannot be empty here, since the word would then have fitted above.
            result += line + kCrLf;
            line.clear();
        } else {
            result += line + kCrLf + rest.left(limit);
            line.clear();
            rest.remove(0, limit);
        }
    }
    // The last word has no blank after it, so the loop leaves it in rest to be placed here. An
    // empty text comes out as a single line break.
    const qsizetype n = line.size();
    if (n == 0)
        result += rest + kCrLf;
    else if (n + rest.size() > limit)
        result += line + kCrLf + rest + kCrLf;
    else
        result += line + rest + kCrLf;
    return result;
}

QString UrlDecode(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxDecodedLength)
        return QString();
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'+') {
            out += kBlank;
        } else if (c == u'%' && i + 2 < size) {
            const int hi = hexDigitValue(text[i + 1]);
            const int lo = hexDigitValue(text[i + 2]);
            // One bad digit refuses the whole text, so the caller never gets a partly decoded one
            // from it.
            if (hi < 0 || lo < 0)
                return QString();
            // Bytes are decoded singly: "%41" gives 4 * 16 + 1 = 65, an "A". A multi-byte sequence
            // such as UTF-8 comes out as one character per byte.
            out += platform::fromWindows1252(QByteArray(1, static_cast<char>(hi * 16 + lo)));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

int FilterKeyAscii(int& keyAscii, const QString& allowed)
{
    constexpr int kBackspace = 8;
    if (keyAscii != kBackspace) {
        // The range is tested before the cast to 16 bits; 65601 would otherwise wrap round to 65
        // and pass as "A".
        const bool inRange = keyAscii > 0 && keyAscii <= 0xFFFF;
        if (!inRange || !allowed.contains(QChar(static_cast<char16_t>(keyAscii))))
            keyAscii = 0;
    }
    return keyAscii;
}

void SortTableByColumn(ValueTable& table, int column, bool ascending)
{
    if (ArrayCount(table) <= 0 || column < 0 || column >= table.size())
        return;
    // A ragged table is sorted over the rows every column has.
    qsizetype rows = table[0].size();
    for (const QVariantList& col : table)
        rows = std::min(rows, col.size());
    const qsizetype last = rows - 1;

    // Swaps the two rows in every column, so that a record's fields stay together.
    auto swapRows = [&table](qsizetype a, qsizetype b) {
        for (QVariantList& col : table)
            std::swap(col[a], col[b]);
    };

    // The gap halves down to 1 and then to 0, which ends the loop; 10 rows give gaps 4, 2 and 1.
    // The final pass at gap 1 is what guarantees the order, so the start value is kept at 1 or
    // more even for tiny tables.
    for (qsizetype gap = std::max<qsizetype>(1, last / 2); gap >= 1; gap /= 2) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            // A reference into the table, so the comparisons see the swaps already made.
            const QVariantList& keys = table[column];
            for (qsizetype i = 0; i + gap <= last; ++i) {
                const int cmp = compareValues(keys[i], keys[i + gap]);
                // Equal keys are never swapped; otherwise the repeat loop would not end. Rows with
                // equal keys may still change their relative order at larger gaps.
                if ((ascending && cmp > 0) || (!ascending && cmp < 0)) {
                    swapRows(i, i + gap);
                    swapped = true;
                }
            }
        }
    }
}

int MonthFromName(const QString& name)
{
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        // The full English name must match; "Jan" gives 0.
        if (name.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

QString MonthName(int month)
{
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(kMonths[static_cast<std::size_t>(month - 1)]);
}

bool IsInIde()
{
    return false;
}

void SetResourceBase(qint16 base)
{
    Module1::gResStringBase = base;
}

QString LoadResStringOffset(int id)
{
    // The hot list turns command numbers 100..900 into captions 1100..1900;
    // the resource-string base deliberately does not apply.
    return ResourceStrings::LoadResString(id + 1000);
}

} // namespace UsefullRoutines
