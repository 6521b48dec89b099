/*
 * Turns semicolon-style index files into ordered rows of text spans, and turns index fields and
 * stored messages into escaped page text. A list can be built in two ways: readIndex decodes a
 * whole file and the first chooseRows cuts and orders its rows, or an IndexSnapshot supplies raw
 * bytes and the second chooseRows decodes only the rows it keeps. Both ways fill an IndexTable,
 * whose spans are offsets into its one text, and both finish with orderBy, which relies on the
 * rows already standing newest first. The two line splitters and the two "newest" orders must
 * therefore agree, so a change to one belongs in the other as well. A message page goes through a
 * name check, a check of the resolved path, and then decoding and escaping.
 */
#include "messaging/MailboxPages.h"

#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MailboxPages {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Texts compare character by character, capitals counting.
bool textLess(QStringView a, QStringView b)
{
    // UTF-16 values decide, not a locale: "Z" (0x5A) sorts before "a" (0x61).
    return a.compare(b, Qt::CaseSensitive) < 0;
}

// Looks at the text of the name only; links are dealt with by fileInside, so messagePage needs
// both checks before it reads.
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QChar(0) || c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// The path of `name` when it is a regular file lying directly in `folder`
// once every link is followed; "" otherwise.
QString fileInside(const QString& folder, const QString& name)
{
    // The folder has to be canonical too, because it is compared as text with the canonical parent
    // of the file below; a folder reached through a link would otherwise never match.
    const QString folderPath = QFileInfo(platform::resolveCaseInsensitive(folder)).canonicalFilePath();
    if (folderPath.isEmpty())
        return QString();
    const QFileInfo file(platform::dataFile(folderPath, name));
    const QString filePath = file.canonicalFilePath();
    // The parent must equal the folder exactly, so a link that leads into a subfolder is refused
    // just like one that leads outside.
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile() || QFileInfo(filePath).path() != folderPath)
        return QString();
    return filePath;
}

} // namespace

bool readIndex(const QString& folder, const QString& indexName, QChar separator, int fieldCount, int filterField,
               const QString& filterValue, IndexTable& table)
{
    // Emptied before the first early return, so rows of an earlier read cannot survive a failure.
    table = IndexTable();
    table.m_fieldCount = fieldCount;
    if (folder.trimmed().isEmpty() || fieldCount < 1)
        return false;
    const QString path = platform::dataFile(folder, indexName);
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        // A newly created index has no lines, so success here means true with an empty table.
        return created.open(QIODevice::WriteOnly);
    }
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err))
        return false;
    // Spans count characters of this text, so it must stay unchanged once the first span is
    // stored.
    table.m_text = platform::fromWindows1252(bytes);
    bytes.clear();

    const QChar* const text = table.m_text.constData();
    const qsizetype size = table.m_text.size();
    std::vector<IndexTable::Span> line(static_cast<std::size_t>(fieldCount));
    int kept = 0;
    qsizetype start = 0;
    // The last line counts even without a line feed. The start of the next line is fixed before a
    // CR is cut off, otherwise the scan would resume on the line feed and see an extra blank line.
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\n'))
            ++end;
        const qsizetype next = end + 1;
        if (end > start && text[end - 1] == QLatin1Char('\r'))
            --end;
        // The first fieldCount fields; the last of them ends at the next
        // separator or at the line's end.
        int fields = 0;
        qsizetype fieldStart = start;
        // The loop runs up to and including the line's end so that the last field gets closed
        // there. With two fields wanted, "a;b;c" gives spans (0,1) and (2,1) and drops "c", while
        // "a;" gives (0,1) and an empty (2,0). A blank line still yields one empty field, so it is
        // kept when fieldCount is 1.
        for (qsizetype i = start; i <= end && fields < fieldCount; ++i) {
            if (i == end || text[i] == separator) {
                line[std::size_t(fields)] = {fieldStart, i - fieldStart};
                ++fields;
                fieldStart = i + 1;
            }
        }
        start = next;
        if (fields < fieldCount)
            continue;
        // A filter column outside the field range means no filter, not an empty result.
        if (filterField >= 0 && filterField < fieldCount) {
            const IndexTable::Span& f = line[std::size_t(filterField)];
            if (QStringView(text + f.start, f.size) != filterValue)
                continue;
        }
        // Kept line n takes the entries from n * fieldCount onwards, which is how the table finds
        // a field; a line must add exactly fieldCount spans or all later rows shift.
        table.m_fields.insert(table.m_fields.end(), line.begin(), line.end());
        table.m_order.push_back(kept++);
    }
    return true;
}

// Descending order swaps the arguments of the comparison instead of reversing the result, so rows
// with equal texts keep their previous order in both directions.
void IndexTable::orderBy(int sortColumn, bool ascending)
{
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        return ascending ? textLess(text(a, sortColumn), text(b, sortColumn))
                         : textLess(text(b, sortColumn), text(a, sortColumn));
    });
}

void chooseRows(IndexTable& table, int fileNameColumn, int items, int sortColumn, bool ascending)
{
    std::vector<int>& order = table.m_order;
    // Also keeps a negative count from becoming a huge one in the conversion to size_t below.
    if (items < 1) {
        order.clear();
        return;
    }
    // The line number settles equal names, so no two rows ever tie and the unstable sorts below
    // still give one definite order.
    const auto newestFirst = [&](int a, int b) {
        const int c = table.text(a, fileNameColumn).compare(table.text(b, fileNameColumn), Qt::CaseSensitive);
        return c != 0 ? c > 0 : a > b;
    };
    // Only the rows that will be shown need sorting; the rest are cut off.
    if (std::size_t(items) < order.size()) {
        std::partial_sort(order.begin(), order.begin() + items, order.end(), newestFirst);
        order.resize(std::size_t(items));
    } else {
        std::sort(order.begin(), order.end(), newestFirst);
    }
    table.orderBy(sortColumn, ascending);
}

namespace {

// The character each byte of an index stands for, and its place in the order
// of those characters: comparing the ranks of two byte strings compares
// their texts as QString does (character by character, capitals counting)
// without decoding them.
struct ByteOrder {
    std::array<char16_t, 256> unit {};
    std::array<quint8, 256> rank {};
};

// Built on first use; the language guarantees a single initialisation even when several threads
// arrive together, which matters as pages may be built off the window's thread.
const ByteOrder& byteOrder()
{
    static const ByteOrder table = [] {
        ByteOrder t;
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString decoded = platform::fromWindows1252(all);
        std::vector<char16_t> units;
        for (int b = 0; b < 256; ++b) {
            // Relies on the decoder giving one character for each byte, so that position b of the
            // text belongs to byte b.
            t.unit[std::size_t(b)] = decoded[b].unicode();
            units.push_back(t.unit[std::size_t(b)]);
        }
        // Byte order is not character order in Windows-1252: byte 0x80 is U+20AC and must rank
        // above byte 0xFF, which is U+00FF. Bytes that decode to the same character share a rank,
        // and at most 256 distinct characters keep the highest rank at 255, within a quint8.
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
        for (int b = 0; b < 256; ++b)
            t.rank[std::size_t(b)]
                = quint8(std::lower_bound(units.begin(), units.end(), t.unit[std::size_t(b)]) - units.begin());
        return t;
    }();
    return table;
}

// A line of an index that a list may show: where it lies in the bytes (its
// line end left out) and where its file name lies.
struct KeptLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype name = 0;
    qsizetype nameSize = 0;
};

// Negative, zero or positive like QString::compare. When one text is the start of the other, the
// shorter comes first: "ab" before "abc".
int compareBytes(const ByteOrder& order, const char* a, qsizetype aSize, const char* b, qsizetype bSize)
{
    // Equal bytes are equal characters: only where the bytes differ do
    // their characters' places decide.
    const qsizetype common = std::min(aSize, bSize);
    for (qsizetype i = 0; i < common; ++i) {
        // Jumps to the next differing byte. If the two bytes there have the same rank, the loop
        // steps past them and searches on.
        i = std::mismatch(a + i, a + common, b + i).first - a;
        if (i == common)
            break;
        const quint8 ra = order.rank[quint8(a[i])];
        const quint8 rb = order.rank[quint8(b[i])];
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    return aSize == bSize ? 0 : (aSize < bSize ? -1 : 1);
}

bool sameText(const ByteOrder& order, const char* bytes, qsizetype size, const QString& text)
{
    // Byte count and character count can be compared directly because each byte stands for one
    // character.
    if (size != text.size())
        return false;
    for (qsizetype i = 0; i < size; ++i)
        if (order.unit[quint8(bytes[i])] != text[i].unicode())
            return false;
    return true;
}

} // namespace

// Works in three passes: find the line and name positions in the raw bytes, pick the newest lines
// by number, then decode and split just those into the table.
void chooseRows(const QByteArray& bytes, const ListChoice& choice, IndexTable& table)
{
    table = IndexTable();
    table.m_fieldCount = choice.fieldCount;
    if (choice.items < 1 || choice.fieldCount < 1)
        return;
    const ByteOrder& order = byteOrder();
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();
    // Clamped so that one field of every accepted line supplies the name used for ordering.
    const int nameField = std::clamp(choice.fileNameColumn, 0, choice.fieldCount - 1);
    const bool filtered = choice.filterField >= 0 && choice.filterField < choice.fieldCount;

    // The lines of enough fields (and the filter's value), each with its file
    // name; and whether their names already stand oldest first.
    std::vector<KeptLine> kept;
    bool oldestFirst = true;
    for (qsizetype start = 0; start < size;) {
        const void* found = std::memchr(data + start, '\n', std::size_t(size - start));
        qsizetype end = found ? static_cast<const char*>(found) - data : size;
        const qsizetype next = end + 1;
        if (end > start && data[end - 1] == '\r')
            --end;
        KeptLine line {start, end, 0, 0};
        qsizetype fieldStart = start;
        bool enough = true;
        bool passes = !filtered;
        for (int k = 0; k < choice.fieldCount; ++k) {
            // The last wanted field is not required to have a separator after it, so the search is
            // left out here and made separately below. For "a;b;c" with two fields, the first ends
            // at 1, and the separator at 3 then ends "b".
            const void* sep = k + 1 < choice.fieldCount
                ? std::memchr(data + fieldStart, choice.separator, std::size_t(end - fieldStart))
                : nullptr;
            if (!sep && k + 1 < choice.fieldCount) {
                enough = false;
                break;
            }
            // The last field ends at the next separator or at the line's end.
            qsizetype fieldEnd = sep ? static_cast<const char*>(sep) - data : end;
            if (!sep) {
                const void* more = std::memchr(data + fieldStart, choice.separator, std::size_t(end - fieldStart));
                if (more)
                    fieldEnd = static_cast<const char*>(more) - data;
            }
            if (k == nameField) {
                line.name = fieldStart;
                line.nameSize = fieldEnd - fieldStart;
            }
            if (filtered && k == choice.filterField)
                passes = sameText(order, data + fieldStart, fieldEnd - fieldStart, choice.filterValue);
            // A separator lies before the line's end, so the next field starts at the end at the
            // latest and the lengths passed to memchr never go negative.
            fieldStart = fieldEnd + 1;
        }
        start = next;
        if (!enough || !passes)
            continue;
        // Comparing neighbours is enough to prove the whole run ordered. Equal names still count
        // as oldest first, since the later line is the newer one; after the first step backwards
        // no more names are compared.
        if (oldestFirst && !kept.empty()) {
            const KeptLine& last = kept.back();
            oldestFirst = compareBytes(order, data + last.name, last.nameSize, data + line.name, line.nameSize) <= 0;
        }
        kept.push_back(line);
    }

    // The newest first; of equal names the later line.
    const std::size_t count = std::min(kept.size(), std::size_t(choice.items));
    std::vector<int> newest;
    newest.reserve(oldestFirst ? count : kept.size());
    if (oldestFirst) {
        for (std::size_t i = 0; i < count; ++i)
            newest.push_back(int(kept.size() - 1 - i));
    } else {
        for (std::size_t i = 0; i < kept.size(); ++i)
            newest.push_back(int(i));
        // Must give the same order as newestFirst in the other chooseRows, including the later
        // line winning among equal names.
        const auto newer = [&](int a, int b) {
            const KeptLine& la = kept[std::size_t(a)];
            const KeptLine& lb = kept[std::size_t(b)];
            const int c = compareBytes(order, data + la.name, la.nameSize, data + lb.name, lb.nameSize);
            return c != 0 ? c > 0 : a > b;
        };
        // The newest set apart first, then only they are sorted: a list of
        // nearly every line costs a sort, not a heap's sort.
        const auto cut = newest.begin() + qsizetype(count);
        if (cut != newest.end())
            std::nth_element(newest.begin(), cut, newest.end(), newer);
        std::sort(newest.begin(), cut, newer);
        newest.resize(count);
    }

    // Only those lines decoded and split, as readIndex splits a line.
    qsizetype textSize = 0;
    for (const int i : newest)
        textSize += kept[std::size_t(i)].end - kept[std::size_t(i)].start;
    // One character per byte makes this the exact final size, so the pointer taken next stays
    // valid while the text is filled.
    table.m_text = QString(textSize, Qt::Uninitialized);
    QChar* const text = table.m_text.data();
    table.m_fields.reserve(count * std::size_t(choice.fieldCount));
    table.m_order.reserve(count);
    const QChar separator = QLatin1Char(choice.separator);
    qsizetype at = 0;
    // The chosen lines are written one after another with nothing between them; only the spans
    // tell where a line or field ends.
    for (const int i : newest) {
        const KeptLine& line = kept[std::size_t(i)];
        const qsizetype lineStart = at;
        for (qsizetype b = line.start; b < line.end; ++b)
            text[at++] = QChar(order.unit[quint8(data[b])]);
        int fields = 0;
        qsizetype fieldStart = lineStart;
        // The test for the end comes before the character is read, because after the last line
        // that position lies past the text.
        for (qsizetype c = lineStart; c <= at && fields < choice.fieldCount; ++c) {
            if (c == at || text[c] == separator) {
                table.m_fields.push_back({fieldStart, c - fieldStart});
                ++fields;
                fieldStart = c + 1;
            }
        }
        // Rows are stored newest first, so the order starts as 0, 1, 2 and so on, and the stable
        // sort below keeps that order among equal sort texts.
        table.m_order.push_back(int(table.m_order.size()));
    }
    table.orderBy(choice.sortColumn, choice.ascending);
}

struct IndexSnapshot::File {
    int fd = -1;
    qint64 size = 0;
    ~File()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

IndexSnapshot IndexSnapshot::open(const QString& folder, const QString& indexName)
{
    IndexSnapshot snapshot;
    if (folder.trimmed().isEmpty())
        return snapshot;
    const QString path = platform::dataFile(folder, indexName);
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly))
            return snapshot;
    }
    // The descriptor goes straight into its owner, so the early return below closes it as well.
    auto file = std::make_shared<File>();
    file->fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Only a regular file has a size that can serve as the limit for later reads.
    if (file->fd < 0 || ::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode))
        return snapshot;
    file->size = qint64(st.st_size);
    snapshot.m_file = std::move(file);
    return snapshot;
}

// The output is emptied first and filled only at the end, so a failed read leaves no partial
// bytes.
bool IndexSnapshot::read(QByteArray* bytes) const
{
    bytes->clear();
    if (!m_file)
        return false;
    QByteArray out(qsizetype(m_file->size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < out.size()) {
        // pread takes its own offset and leaves the shared file position alone, so copies of a
        // snapshot can read at the same time on different threads. It may return fewer bytes than
        // asked for, hence the loop.
        const ssize_t n = ::pread(m_file->fd, out.data() + done, std::size_t(out.size() - done), off_t(done));
        // A signal interrupted the call before any byte arrived; the same position is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break; // cut short since: what is there
        done += n;
    }
    // Removes the uninitialised tail when the file ended early; that case still counts as a
    // successful read.
    out.truncate(done);
    *bytes = std::move(out);
    return true;
}

QString styleBlock(bool inboxRows)
{
    QString s = QStringLiteral("<style type=\"text/css\">"
                               "<!--"
                               "A:link { COLOR: black; TEXT-DECORATION: none; font-weight: normal }"
                               "A:visited { COLOR: black; TEXT-DECORATION: none; font-weight: normal }"
                               "A:active { COLOR: black; TEXT-DECORATION: none }"
                               "A:hover { COLOR: blue; TEXT-DECORATION: none; font-weight: none }");
    // These rules must stay between the opening and closing comment marks, which both kinds of
    // list share.
    if (inboxRows) {
        s += QStringLiteral("tr { foreground-color: #DDDDDD}"
                            ".initial { foreground-color: #DDDDDD; color:#000000 }"
                            ".normal { foreground-color: #CCCCCC }"
                            ".highlight { foreground-color: #8888FF }");
    }
    s += QStringLiteral("-->"
                        "</style>");
    return s;
}

// Each source character is looked at once, so the "&" of an inserted reference is not escaped
// again: "a<b" becomes "a&lt;b". With both quote characters replaced, the result can also stand
// inside a quoted attribute.
void appendEscaped(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
            break;
        }
    }
}

void appendCell(QString& out, QStringView text)
{
    out += QLatin1String("<td>");
    appendEscaped(out, text);
    out += QLatin1String("</td>");
}

QString htmlEscape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

void appendPercentEncoded(QString& out, QStringView text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (const QChar c : text) {
        // Encodes the single Windows-1252 byte, not UTF-8: "é" becomes "%E9" and a space "%20".
        const auto b = static_cast<unsigned char>(platform::windows1252Byte(c));
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.' || b == '-'
            || b == '_') {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0x0F]);
        }
    }
}

bool messagePage(const QString& folder, QString& strFileName, QString& strMessage)
{
    // Keeps the requested name, because strFileName is overwritten with the display path before
    // the file is looked up.
    const QString name = strFileName;
    QString shown = name;
    // NULs are dropped for display only; the check below uses the name as requested, so a name
    // containing one is still refused.
    shown.remove(QChar(0));
    strFileName = UsefullRoutines::AddBackslash(folder) + shown;

    const QString path = !folder.trimmed().isEmpty() && isPlainName(name) ? fileInside(folder, name) : QString();
    if (path.isEmpty()) {
        // The path contains the requested name, so it is escaped before it becomes part of the
        // page.
        strMessage = QLatin1Char('\'') + htmlEscape(strFileName) + QStringLiteral("' Does not exist!") + kCrLf
            + QStringLiteral("The file might have been manually deleted by operator.");
        return false;
    }
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err))
        return false;
    // Escaping has to come before the line breaks are replaced, otherwise the inserted "<br>"
    // would itself be escaped and show as text.
    strMessage = htmlEscape(UsefullRoutines::NormalizeNewlines(platform::fromWindows1252(bytes)))
                     .replace(kCrLf, QStringLiteral("<br>"));
    return true;
}

} // namespace MailboxPages
