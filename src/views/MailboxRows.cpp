/*
 * Turns the lines of the three mailbox indexes into the rows their grids show, and orders those
 * rows. There are two paths: rowsOf works on decoded text and builds every row at once, while
 * shownLines only finds, keys and sorts spans of the raw bytes, and rowOfLine decodes a single
 * line when asked. A span is an offset into the bytes it was made from, so it holds only with
 * those same bytes. The byte path repeats by hand what the row builders do with fields, line ends
 * and short lines, so a change to one has to be made in the other. The rest covers column widths,
 * file name checks and the confirmation command.
 */
#include "views/MailboxRows.h"

#include "core/UsefullRoutines.h"
#include "messaging/CommandLineValues.h"
#include "platform/TextCodec.h"
#include "safety/EgcConversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace MailboxRows {

namespace {

const QString kColon = QStringLiteral(":");

// Field `i` of `fields`, "" when the line has fewer.
QString field(const QList<QStringView>& fields, int i)
{
    // A short line thus gives empty cells instead of an error, and the row builders can ask for
    // fixed field numbers without checking the count first.
    return i < fields.size() ? fields[i].toString() : QString();
}

bool unread(const QString& mark)
{
    // The mark counts as unread wherever "no" stands in it, in any case: "No" and " NO " both do.
    // A missing mark arrives as "" and counts as read.
    return mark.contains(QLatin1String("no"), Qt::CaseInsensitive);
}

// The conversions take the transceiver's 16-bit codes; a number beyond them
// is no code at all, and -1 names none.
qint16 code16(long long number)
{
    // For example 32767 passes, while 40000 comes back as -1 and is not cut down to another code
    // by the cast.
    return number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max()
        ? qint16(number)
        : qint16(-1);
}

bool urgentOrDistress(const QString& priority)
{
    // This compares the field's own text, not the parsed number: exactly "2" or "3" is needed.
    return priority == QLatin1String("2") || priority == QLatin1String("3");
}

// The number at the start of `text` after blanks: sign, digits, one point
// and more digits. False when there is no digit.
bool leadingValue(QStringView text, double& value, qsizetype& end)
{
    // Traced for " 12.5x": the blank is skipped, 12 is gathered, the 5 adds 0.5, and the loop
    // stops at "x" with value 12.5 and end 5.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    double v = 0;
    bool digits = false;
    bool fraction = false;
    double scale = 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            if (fraction) {
                // Each digit after the point counts a tenth of the one before: "1.25" is 1 + 2 *
                // 0.1 + 5 * 0.01.
                scale /= 10;
                v += (c.unicode() - '0') * scale;
            } else {
                v = v * 10 + (c.unicode() - '0');
            }
        } else if (c == QLatin1Char('.') && !fraction) {
            fraction = true;
        } else {
            // A second point stops the number as a letter does, so "1.2.3" gives 1.2 and end 3.
            break;
        }
    }
    // Both results are set even without a digit, so a caller has to look at the return value
    // before using them: "-" alone returns false.
    end = i;
    value = negative ? -v : v;
    return digits;
}

long long rounded(double value)
{
    // Beyond any code a grid names: the text for it is "Unknown" either way.
    if (!(std::fabs(value) < 1e15))
        return value < 0 ? -1000000000000000LL : 1000000000000000LL;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::llround(value);
}

} // namespace

// The titles stand in the order in which inboxRow, sentItemRow and egcRow fill their cells; moving
// a column means changing both, and columnCount when the number changes.
QStringList headers(Grid grid)
{
    switch (grid) {
    case Grid::Inbox:
        return {QStringLiteral("Disk Filename"), QStringLiteral("Modem Filename"), QStringLiteral("LES"),
                QStringLiteral("Priority"),      QStringLiteral("Bits"),           QStringLiteral("Date & Time"),
                QStringLiteral("Size"),          QStringLiteral("Ref.No."),        QStringLiteral("Routing")};
    case Grid::SentItems:
        return {QStringLiteral("Filename"), QStringLiteral("Address"), QStringLiteral("Destination"),
                QStringLiteral("LES"),      QStringLiteral("Bits"),    QStringLiteral("Date"),
                QStringLiteral("Time"),     QStringLiteral("Size"),    QStringLiteral("Ref.No."),
                QStringLiteral("Status")};
    case Grid::Egc:
        return {QStringLiteral("Disk Filename"), QStringLiteral("Modem Filename"), QStringLiteral("LES"),
                QStringLiteral("Service"),       QStringLiteral("Priority"),       QStringLiteral("Bits"),
                QStringLiteral("Date & Time"),   QStringLiteral("Size"),           QStringLiteral("Ref.No."),
                QStringLiteral("Routing")};
    }
    return {};
}

int columnCount(Grid grid)
{
    return grid == Grid::Inbox ? 9 : 10;
}

std::optional<long long> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    double value = 0;
    qsizetype end = 0;
    if (!leadingValue(t, value, end) || end != t.size())
        return std::nullopt;
    return rounded(value);
}

long long leadingNumber(const QString& text)
{
    double value = 0;
    qsizetype end = 0;
    return leadingValue(QStringView(text).trimmed(), value, end) ? rounded(value) : 0;
}

Row inboxRow(const QString& line)
{
    // The separator also stands inside the time, so date and time fall into fields 4 and 5 and are
    // joined again below. The read mark is field 9 and the disk file name field 10.
    const QList<QStringView> f = QStringView(line).split(QLatin1Char(':'));
    const QString priority = field(f, 2);
    // A priority or bits field that is no number shows "Unknown"; one that is a number but too
    // large for a code goes through code16 as -1.
    const std::optional<long long> priorityCode = wholeNumber(priority);
    const std::optional<long long> bitsCode = wholeNumber(field(f, 3));
    Row r;
    r.cells = {field(f, 10),
               field(f, 0),
               UsefullRoutines::RemoveSpaces(field(f, 1)),
               priorityCode ? EgcConversions::ConvertEGCPriorityNo(code16(*priorityCode)) : QStringLiteral("Unknown"),
               bitsCode ? EgcConversions::ConvertEGCLanguage(code16(*bitsCode)) : QStringLiteral("Unknown"),
               field(f, 4) + kColon + field(f, 5),
               UsefullRoutines::RemoveSpaces(field(f, 6)),
               UsefullRoutines::RemoveSpaces(field(f, 7)),
               field(f, 8)};
    r.bold = unread(field(f, 9));
    r.red = urgentOrDistress(priority);
    return r;
}

Row sentItemRow(const QString& line)
{
    const QList<QStringView> f = QStringView(line).split(QLatin1Char(';'));
    QStringList aliases;
    // Empty names are left out before joining, so fields "A", "" and "C" show as "A,C" without a
    // doubled comma.
    for (int i : {17, 18, 19}) {
        const QString names = UsefullRoutines::RemoveColons(field(f, i));
        if (!names.isEmpty())
            aliases << names;
    }
    const QString to = UsefullRoutines::RemoveColons(field(f, 17));
    Row r;
    // Cell 5 holds date and time together although cell 6 shows the time again: sorting on column
    // 5 then orders the items of one day by time too.
    r.cells = {UsefullRoutines::RemoveColons(field(f, 0)),
               aliases.join(QLatin1Char(',')),
               UsefullRoutines::RemoveColons(field(f, 1)),
               UsefullRoutines::RemoveSpaces(field(f, 2)),
               field(f, 3),
               field(f, 4) + QLatin1Char(' ') + field(f, 5),
               field(f, 5),
               UsefullRoutines::RemoveSpaces(field(f, 6)),
               UsefullRoutines::RemoveSpaces(field(f, 7)),
               field(f, 8)};
    // Only field 17 decides the colour, whatever names fields 18 and 19 hold.
    r.red = to == QLatin1String("SEARCH & RESCUE");
    return r;
}

std::optional<Row> egcRow(const QString& line)
{
    const QList<QStringView> f = QStringView(line).split(QLatin1Char(':'));
    // Twelve fields are needed because the file name is field 11. lineSpans counts with the same
    // limit, so both paths drop the same lines.
    if (f.size() < 12)
        return std::nullopt;
    const QString date = field(f, 5);
    Row r;
    // The three codes come from leadingNumber, so a field without a number is looked up as code 0
    // here, where inboxRow would show "Unknown". For the date "Unknown" field 6 is left out, but
    // the size is still read from field 7.
    r.cells = {UsefullRoutines::RemoveSpaces(field(f, 11)),
               field(f, 0),
               UsefullRoutines::RemoveSpaces(field(f, 1)),
               EgcConversions::ConvertEGCServiceNo(code16(leadingNumber(field(f, 2)))),
               EgcConversions::ConvertEGCPriorityNo(code16(leadingNumber(field(f, 3)))),
               EgcConversions::ConvertEGCLanguage(code16(leadingNumber(field(f, 4)))),
               date == QLatin1String("Unknown") ? date : date + kColon + field(f, 6),
               UsefullRoutines::RemoveSpaces(field(f, 7)),
               UsefullRoutines::RemoveSpaces(field(f, 8)),
               field(f, 9)};
    r.bold = unread(field(f, 10));
    r.red = urgentOrDistress(field(f, 3));
    return r;
}

QList<Row> rowsOf(Grid grid, const QString& indexText)
{
    QList<Row> rows;
    // Lines may end in "\n" or "\r\n". The empty piece after a final line end is skipped with the
    // other empty lines, and the rows stay in the order of the index.
    for (QStringView line : QStringView(indexText).tokenize(u'\n')) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QString text = line.toString();
        switch (grid) {
        case Grid::Inbox: rows.append(inboxRow(text)); break;
        case Grid::SentItems: rows.append(sentItemRow(text)); break;
        case Grid::Egc:
            if (std::optional<Row> r = egcRow(text))
                rows.append(std::move(*r));
            break;
        }
    }
    return rows;
}

void sortDescending(QList<Row>& rows, int column)
{
    // Folded once per row rather than once per comparison.
    QList<QPair<QString, qsizetype>> keys;
    keys.reserve(rows.size());
    // A row without this column gets an empty key and therefore sorts last.
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.append({column < rows[i].cells.size() ? rows[i].cells[column].toCaseFolded() : QString(), i});
    // The stable sort with a strict comparison leaves rows of equal text in their former order, so
    // an earlier sort on another column still shows among them.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in the keys, so no row is read again after it has been moved out.
    for (const auto& k : keys)
        sorted.append(std::move(rows[k.second]));
    rows = std::move(sorted);
}

namespace {

// Each byte's place in the order of case-folded text. The index files hold
// one Windows-1252 byte per character, and each folds to one UTF-16 unit:
// comparing the ranks of two byte strings compares their folded texts as
// QString does, without decoding them.
struct FoldRanks {
    std::array<quint8, 256> rank {};
    std::array<char16_t, 256> folded {};
};

const FoldRanks& foldRanks()
{
    // Built on the first call and shared from then on; the language makes this first call safe
    // from several threads at once, and nothing changes the table later.
    static const FoldRanks table = [] {
        FoldRanks t;
        QList<char16_t> units;
        for (int b = 0; b < 256; ++b) {
            const QString folded = platform::fromWindows1252(QByteArray(1, char(b))).toCaseFolded();
            t.folded[b] = folded.isEmpty() ? char16_t(0) : folded[0].unicode();
            units << t.folded[b];
        }
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
        // Bytes that fold to the same unit, such as "A" and "a", get the same rank. There are at
        // most 256 different units, so ranks run from 0 to 255 and fit a byte.
        for (int b = 0; b < 256; ++b)
            t.rank[b] = quint8(std::lower_bound(units.begin(), units.end(), t.folded[b]) - units.begin());
        return t;
    }();
    return table;
}

// Field `i` of a line split at `separator`; `present` false when the line
// has fewer.
QByteArrayView fieldOf(QByteArrayView line, char separator, int i, bool* present = nullptr)
{
    // For "a:b:c" and field 1 the loop steps past the first colon and the result ends at the
    // second: "b". The view points into the line and lives no longer than its bytes.
    const char* at = line.data();
    const char* end = at + line.size();
    for (int k = 0; k < i; ++k) {
        const void* next = std::memchr(at, separator, size_t(end - at));
        if (!next) {
            // A missing field and an empty one both come back as an empty view; only `present`
            // tells them apart.
            if (present)
                *present = false;
            return {};
        }
        at = static_cast<const char*>(next) + 1;
    }
    const void* stop = std::memchr(at, separator, size_t(end - at));
    if (present)
        *present = true;
    return QByteArrayView(at, stop ? static_cast<const char*>(stop) : end);
}

qsizetype fieldCount(QByteArrayView line, char separator)
{
    // Counts as split does: 11 separators make 12 fields, and a line without any is one field.
    return qsizetype(std::count(line.begin(), line.end(), separator)) + 1;
}

void appendWithout(QByteArray& out, QByteArrayView field, char dropped)
{
    for (char c : field)
        if (c != dropped)
            out += c;
}

// The bytes of the text column 0 or 5 of a line's row shows (as rowOfLine
// builds it), appended to `out`.
void cellBytes(Grid grid, QByteArrayView line, int column, QByteArray& out)
{
    // Any column but 0 takes the second branch of its grid. The text is added to what `out`
    // already holds, so callers empty it first. If these bytes part from the cells the row
    // builders make, sort order and file name matches no longer agree with what is shown.
    switch (grid) {
    case Grid::Inbox:
        if (column == 0) {
            out += fieldOf(line, ':', 10);
        } else {
            out += fieldOf(line, ':', 4);
            out += ':';
            out += fieldOf(line, ':', 5);
        }
        return;
    case Grid::SentItems:
        if (column == 0) {
            appendWithout(out, fieldOf(line, ';', 0), ':');
        } else {
            out += fieldOf(line, ';', 4);
            out += ' ';
            out += fieldOf(line, ';', 5);
        }
        return;
    case Grid::Egc:
        if (column == 0) {
            appendWithout(out, fieldOf(line, ':', 11), ' ');
        } else {
            const QByteArrayView date = fieldOf(line, ':', 5);
            out += date;
            if (date != QByteArrayView("Unknown")) {
                out += ':';
                out += fieldOf(line, ':', 6);
            }
        }
        return;
    }
}

// A line's sort text as fold ranks: the first sixteen packed into two
// numbers (zeros after a short text, which rank 0 also stands for, so equal
// numbers only say "look further"), the rest of a longer text in a shared
// buffer (`at` + 16 is where it begins there).
struct SortKey {
    quint64 high = 0;
    quint64 low = 0;
    qsizetype at = 0;
    qint32 length = 0;
    qint32 index = 0;
};

int compareKeys(const SortKey& a, const SortKey& b, const QByteArray& ranks)
{
    // The first rank sits in the highest byte, so one comparison of numbers settles eight
    // characters, the leftmost difference deciding.
    if (a.high != b.high)
        return a.high < b.high ? -1 : 1;
    if (a.low != b.low)
        return a.low < b.low ? -1 : 1;
    // Beyond sixteen only the shared part is compared: lengths 20 and 30 compare 4 more bytes.
    // memcmp takes bytes as unsigned, as the ranks are.
    const qint32 common = std::min(a.length, b.length);
    if (common > 16) {
        const int c = std::memcmp(ranks.constData() + a.at + 16, ranks.constData() + b.at + 16, size_t(common - 16));
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    // With all shared characters equal the shorter text is the smaller. This also separates a
    // short text's filling zeros from real characters of rank 0.
    return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
}

} // namespace

QList<LineSpan> lineSpans(Grid grid, const QByteArray& bytes)
{
    QList<LineSpan> lines;
    lines.reserve(qsizetype(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    for (const char* at = begin; at < end;) {
        const void* found = std::memchr(at, '\n', size_t(end - at));
        const char* stop = found ? static_cast<const char*>(found) : end;
        qsizetype length = stop - at;
        if (length > 0 && at[length - 1] == '\r')
            --length;
        const QByteArrayView line(at, length);
        // Leaves out what rowsOf leaves out, empty lines and short EGC lines, so each span kept
        // here yields a row.
        if (length > 0 && (grid != Grid::Egc || fieldCount(line, ':') >= 12))
            lines.append({at - begin, length});
        // After a last line without a line end this lies beyond `end`, which ends the loop.
        at = stop + 1;
    }
    return lines;
}

Row rowOfLine(Grid grid, QByteArrayView line)
{
    const QString text = platform::fromWindows1252(line.toByteArray());
    switch (grid) {
    case Grid::Inbox: return inboxRow(text);
    case Grid::SentItems: return sentItemRow(text);
    // The empty row is for an EGC line with too few fields; spans from lineSpans never lead to it.
    case Grid::Egc: return egcRow(text).value_or(Row {});
    }
    return {};
}

void sortDescending(Grid grid, const QByteArray& bytes, QList<LineSpan>& lines, int column)
{
    const FoldRanks& fold = foldRanks();
    // Only the texts longer than sixteen characters are kept whole.
    QByteArray ranks;
    QByteArray cell;
    std::vector<SortKey> keys;
    keys.reserve(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SortKey k;
        k.index = qint32(i);
        // Emptied by resizing rather than clearing, so the buffer is used again for the next line.
        cell.resize(0);
        cellBytes(grid, QByteArrayView(bytes.constData() + lines[i].offset, lines[i].length), column, cell);
        k.length = qint32(cell.size());
        char* r = cell.data();
        for (qint32 j = 0; j < k.length; ++j)
            r[j] = char(fold.rank[quint8(r[j])]);
        // Character 0 goes to the top byte of `high` (shift 56), character 7 to its lowest, and
        // character 8 to the top of `low`. Ranks 1 and 2 alone make `high` 0x0102000000000000.
        for (qint32 j = 0; j < 16 && j < k.length; ++j)
            (j < 8 ? k.high : k.low) |= quint64(quint8(r[j])) << (8 * (7 - j % 8));
        if (k.length > 16) {
            // The position is stored 16 too low because compareKeys adds 16 again. With 4 bytes
            // already in the buffer `at` is -12, and -12 + 16 finds the rest at 4.
            k.at = ranks.size() - 16;
            ranks.append(r + 16, k.length - 16);
        }
        keys.push_back(k);
    }
    // Newest first; equal texts keep their order. An index is written
    // oldest first or already newest first: one pass tells either, and the
    // lines are then reversed run by run of equal texts or left as they are.
    bool descending = true;
    bool ascending = true;
    for (size_t i = 1; i < keys.size() && (descending || ascending); ++i) {
        const int c = compareKeys(keys[i - 1], keys[i], ranks);
        descending = descending && c >= 0;
        ascending = ascending && c <= 0;
    }
    // Also taken for no lines, one line, or lines that are all equal, since equal neighbours clear
    // neither flag.
    if (descending)
        return;
    QList<LineSpan> sorted;
    sorted.reserve(lines.size());
    if (ascending) {
        // Runs are taken from the end, each copied forwards: texts A, A, B at 0, 1, 2 come out as
        // 2, 0, 1. Plain reversal would give 2, 1, 0 and swap the equal ones.
        for (size_t end = keys.size(); end > 0;) {
            size_t begin = end - 1;
            while (begin > 0 && compareKeys(keys[begin - 1], keys[begin], ranks) == 0)
                --begin;
            for (size_t i = begin; i < end; ++i)
                sorted.append(lines[keys[i].index]);
            end = begin;
        }
        lines = std::move(sorted);
        return;
    }
    // std::sort does not keep equal elements in order, so the former index breaks ties. shownLines
    // relies on this when it sorts twice.
    std::sort(keys.begin(), keys.end(), [&ranks](const SortKey& a, const SortKey& b) {
        const int c = compareKeys(a, b, ranks);
        return c != 0 ? c > 0 : a.index < b.index;
    });
    for (const SortKey& k : keys)
        sorted.append(lines[k.index]);
    lines = std::move(sorted);
}

QList<LineSpan> shownLines(Grid grid, const QByteArray& bytes, bool reload)
{
    QList<LineSpan> lines = lineSpans(grid, bytes);
    // Worked out here, off the window's thread: a delete finds its rows by
    // them without reading a million lines on it.
    for (LineSpan& l : lines)
        l.nameKey = fileNameKey(grid, QByteArrayView(bytes.constData() + l.offset, l.length));
    switch (grid) {
    case Grid::Inbox: sortDescending(grid, bytes, lines, 5); break;
    case Grid::SentItems:
        // The name sort comes first and the date sort second, so items of equal date and time stay
        // in descending order of name. On a reload the order by name alone remains.
        sortDescending(grid, bytes, lines, 0);
        if (!reload)
            sortDescending(grid, bytes, lines, 5);
        break;
    case Grid::Egc: sortDescending(grid, bytes, lines, 0); break;
    }
    return lines;
}

bool fileNameIs(Grid grid, QByteArrayView line, const QString& folded)
{
    // One buffer per thread saves an allocation per call and keeps calls on different threads out
    // of each other's text.
    thread_local QByteArray cell;
    cell.resize(0);
    cellBytes(grid, line, 0, cell);
    // Lengths can be compared before anything is folded, as one byte stands for one UTF-16 unit.
    // `folded` must already be case-folded, since only the line's side is folded here.
    if (cell.size() != folded.size())
        return false;
    const FoldRanks& fold = foldRanks();
    for (qsizetype i = 0; i < cell.size(); ++i)
        if (fold.folded[quint8(cell[i])] != folded[i].unicode())
            return false;
    return true;
}

namespace {

// FNV-1a over the folded UTF-16 units, 0 made 1 (0 stands for "no key").
struct NameKey {
    quint32 hash = 2166136261u;
    void add(char16_t unit)
    {
        // Unsigned arithmetic wraps around, which the hash counts on. Both fileNameKey overloads
        // go through here, so a name from a line and the same name as folded text get the same
        // key.
        hash = (hash ^ quint32(unit)) * 16777619u;
        hash = (hash ^ quint32(unit >> 8)) * 16777619u;
    }
    quint32 value() const { return hash == 0 ? 1 : hash; }
};

} // namespace

quint32 fileNameKey(Grid grid, QByteArrayView line)
{
    thread_local QByteArray cell;
    cell.resize(0);
    cellBytes(grid, line, 0, cell);
    const FoldRanks& fold = foldRanks();
    NameKey key;
    for (char c : std::as_const(cell))
        key.add(fold.folded[quint8(c)]);
    // Different names can share a 32-bit key, so an equal key only marks a candidate and
    // fileNameIs decides.
    return key.value();
}

quint32 fileNameKey(const QString& folded)
{
    // The text must come case-folded: nothing is folded here, and a capital letter would give a
    // key that no line has.
    NameKey key;
    for (QChar c : folded)
        key.add(c.unicode());
    return key.value();
}

bool selectedTextRed(Grid grid, const QStringList& cells)
{
    // Works from the cells shown, not from the index line, so the numbers below follow the cell
    // order of the row builders: priority is cell 3 in the inbox and cell 4 for EGC.
    auto cell = [&](int i) { return i < cells.size() ? cells[i] : QString(); };
    switch (grid) {
    case Grid::Inbox: return cell(3) == QLatin1String("Distress") || cell(3) == QLatin1String("Urgent");
    case Grid::Egc: return cell(4) == QLatin1String("Distress") || cell(4) == QLatin1String("Urgent");
    case Grid::SentItems: return cell(1) == QLatin1String("SEARCH & RESCUE");
    }
    return false;
}

qint32 gridIndex(int columns, int row, int col)
{
    // Cells are numbered row by row: with 10 columns, row 2 and column 3 give 23.
    return qint32(columns) * row + col;
}

QString widthKey(Grid grid)
{
    switch (grid) {
    case Grid::Inbox: return QStringLiteral("INBOXGRID");
    case Grid::SentItems: return QStringLiteral("SENTITEMSGRID");
    case Grid::Egc: return QStringLiteral("EGCGRID");
    }
    return {};
}

QString defaultWidths(Grid grid)
{
    // Each text has one number per column, 9 for the inbox and 10 for the others, in the form
    // parseWidths reads.
    switch (grid) {
    case Grid::Inbox: return QStringLiteral(" 1155: 1350: 405: 795: 1155: 1305: 705: 705: 1005");
    case Grid::SentItems: return QStringLiteral(" 1380: 2325: 1350: 630: 1560: 795: 600: 705: 1005: 1005");
    case Grid::Egc: return QStringLiteral(" 1590: 1350: 600: 2880: 1020: 1005: 1620: 705: 705: 1005");
    }
    return {};
}

QList<int> parseWidths(const QString& value, int columns)
{
    const QList<QStringView> pieces = QStringView(value).split(QLatin1Char(':'));
    QList<int> widths;
    // The result has exactly `columns` entries: a missing piece or one without a number gives 0,
    // and further pieces are ignored. " 1155:x: 40.6" read for 4 columns gives 1155, 0, 41, 0.
    for (int i = 0; i < columns; ++i) {
        double v = 0;
        qsizetype end = 0;
        const bool number = i < pieces.size() && leadingValue(pieces[i], v, end);
        // The clamp comes before the cast because rounded can return values far beyond an int.
        widths << (number ? int(std::clamp<long long>(rounded(v), -1000000, 1000000)) : 0);
    }
    return widths;
}

QString formatWidths(const QList<int>& widths)
{
    QString value;
    // A blank takes the place of the minus sign, and every number is followed by a colon: 1155 and
    // -5 become " 1155:-5:". parseWidths does not mind the empty piece after the last colon.
    for (int w : widths)
        value += (w < 0 ? QString::number(w) : QLatin1Char(' ') + QString::number(w)) + kColon;
    return value;
}

bool isPlainFileName(const QString& name)
{
    // Two dots in a row are refused anywhere, so "a..b" is not plain either, while a single dot as
    // in "IN.001" is accepted.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

std::optional<QString> confirmationCommand(const QString& reference, const QString& les)
{
    static const QStringList notFromLes {QStringLiteral("<None>"), QStringLiteral("TX-Error"),
                                         QStringLiteral("EGC only"), QStringLiteral("-")};
    // These references yield no command. The listed words must match exactly, whereas "OUT." is
    // matched at the start in any case, so "out.12" is refused too.
    if (reference.isEmpty() || notFromLes.contains(reference)
        || reference.startsWith(QLatin1String("OUT."), Qt::CaseInsensitive))
        return std::nullopt;
    // Both parts are checked before joining, since blanks alone separate them in the command. When
    // they pass, reference "12345" and LES "102" give "co 12345 102".
    if (!CommandLineValues::isSafeToken(reference) || !CommandLineValues::isDigits(les))
        return std::nullopt;
    return QStringLiteral("co ") + reference + QLatin1Char(' ') + les;
}

} // namespace MailboxRows
