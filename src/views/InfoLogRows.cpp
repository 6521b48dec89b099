#include "views/InfoLogRows.h"

#include "platform/TextCodec.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace InfoLogRows {

namespace {
const QChar kStx(2);
}

bool highlighted(qint64 number, const QString& text)
{
    static const QSet<qint64> alertNumbers {20, 21, 22, 160, 161, 162, 233, 313, 325, 363, 473, 552, 553};
    return alertNumbers.contains(number) || text.contains(QLatin1String("SEARCH&RESCUE"), Qt::CaseInsensitive);
}

QString kindTextOnFill(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Info");
    case 2: return QStringLiteral("Error");
    case 4: return QStringLiteral("Kestrova info");
    default: return QStringLiteral("Unknown");
    }
}

QString kindTextLive(const QString& kindDigits)
{
    if (kindDigits == QLatin1String("1"))
        return QStringLiteral("Info");
    if (kindDigits == QLatin1String("2"))
        return QStringLiteral("Error");
    if (kindDigits == QLatin1String("4"))
        return QStringLiteral("Kestrova Info");
    return QStringLiteral("Unknown");
}

QString stamp(const QDateTime& time)
{
    // Written by hand: the format string is parsed anew on every call, and
    // a log of a million lines calls it a million times.
    const QDate d = time.date();
    const QTime t = time.time();
    if (!time.isValid() || d.year() < 1 || d.year() > 9999)
        return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
        out += digits;
    };
    auto sep = [&out](char16_t c) { *out++ = QChar(c); };
    put(d.year(), 4);
    sep(u'-');
    put(d.month(), 2);
    sep(u'-');
    put(d.day(), 2);
    sep(u' ');
    put(t.hour(), 2);
    sep(u':');
    put(t.minute(), 2);
    sep(u':');
    put(t.second(), 2);
    return text;
}

Row fromEntry(const InfoLogEntry& entry)
{
    return {stamp(entry.Stamp), kindTextOnFill(entry.EntryType), QString::number(entry.Number), entry.Text,
            highlighted(entry.Number, entry.Text)};
}

QString lineOf(const QDateTime& time, int kind, qint64 number, const QString& text)
{
    return stamp(time) + kStx + QString::number(kind) + kStx + QString::number(number) + kStx
        + InfoHandler::CleanInfoText(text);
}

std::optional<Row> fromLine(const QString& line)
{
    const QStringList f = line.split(kStx);
    if (f.size() != 4)
        return std::nullopt;
    return Row {f[0], kindTextLive(f[1]), f[2], f[3], highlighted(f[2].trimmed().toLongLong(), f[3])};
}

namespace {

// A text's sort key: its case-folded form, whose first sixteen units (those
// below 255; the first other one as 255 and nothing after it) are packed
// into two numbers that decide most comparisons without touching the texts.
// Equal numbers only say "compare the folded texts".
struct TextKey {
    quint64 high = 0;
    quint64 low = 0;
    QString folded;
};

TextKey textKey(const QString& text)
{
    TextKey k;
    k.folded = text.toCaseFolded();
    const qsizetype n = std::min<qsizetype>(16, k.folded.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = k.folded[i].unicode();
        const quint64 v = std::min<char16_t>(u, 255);
        (i < 8 ? k.high : k.low) |= v << (8 * (7 - i % 8));
        if (u >= 255)
            break;
    }
    return k;
}

int compareKeys(const TextKey& a, const TextKey& b)
{
    if (a.high != b.high)
        return a.high < b.high ? -1 : 1;
    if (a.low != b.low)
        return a.low < b.low ? -1 : 1;
    return a.folded.compare(b.folded, Qt::CaseSensitive);
}

} // namespace

void sortRows(QList<Row>& rows, int column, bool ascending)
{
    // Each row's key is taken once, not once per comparison: a million
    // rows sort in a fraction of a second. Equal keys keep their order.
    std::vector<qsizetype> order(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[size_t(i)] = i;
    if (column == NumberColumn) {
        std::vector<qint64> numbers;
        numbers.reserve(order.size());
        for (const Row& r : rows)
            numbers.push_back(r.number.trimmed().toLongLong());
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return ascending ? numbers[size_t(a)] < numbers[size_t(b)] : numbers[size_t(b)] < numbers[size_t(a)];
        });
    } else {
        auto text = [column](const Row& r) -> const QString& {
            switch (column) {
            case DateColumn: return r.date;
            case TypeColumn: return r.type;
            default: return r.text;
            }
        };
        std::vector<TextKey> keys;
        keys.reserve(order.size());
        for (const Row& r : rows)
            keys.push_back(textKey(text(r)));
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int c = compareKeys(keys[size_t(a)], keys[size_t(b)]);
            return ascending ? c < 0 : c > 0;
        });
    }
    QList<Row> sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
}

namespace {

// Each Windows-1252 byte's case-folded character: every one folds to one
// UTF-16 unit.
const std::array<char16_t, 256>& foldedBytes()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t {};
        for (int b = 0; b < 256; ++b) {
            const QString folded = platform::fromWindows1252(QByteArray(1, char(b))).toCaseFolded();
            t[size_t(b)] = folded.isEmpty() ? char16_t(0) : folded[0].unicode();
        }
        return t;
    }();
    return table;
}

// TextKey's packed numbers for a text read where it lies; `clean` when
// none of its first sixteen units was cut to 255, so equal numbers mean
// equal first sixteen units.
struct SourceKey {
    quint64 high = 0;
    quint64 low = 0;
    SortText text;
    qint32 index = 0;
    bool clean = true;
};

char16_t unitAt(const SortText& t, qsizetype i, const std::array<char16_t, 256>& fold)
{
    return t.bytes ? fold[quint8(t.bytes[i])] : t.folded[i].unicode();
}

int compareFrom(const SortText& a, const SortText& b, qsizetype from, const std::array<char16_t, 256>& fold)
{
    const qsizetype common = std::min(a.size, b.size);
    for (qsizetype i = from; i < common; ++i) {
        const char16_t x = unitAt(a, i, fold);
        const char16_t y = unitAt(b, i, fold);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
}

} // namespace

std::vector<qint32> sortedOrder(const std::vector<SortText>& texts, bool ascending)
{
    const std::array<char16_t, 256>& fold = foldedBytes();
    // A log is kept newest first: opened by its stamps, it is in order
    // already, and one pass over the texts says so without building keys.
    bool inOrder = true;
    for (size_t n = 1; inOrder && n < texts.size(); ++n) {
        const int c = compareFrom(texts[n - 1], texts[n], 0, fold);
        inOrder = ascending ? c <= 0 : c >= 0;
    }
    if (inOrder) {
        std::vector<qint32> order(texts.size());
        for (size_t n = 0; n < order.size(); ++n)
            order[n] = qint32(n);
        return order;
    }
    std::vector<SourceKey> keys(texts.size());
    for (size_t n = 0; n < texts.size(); ++n) {
        SourceKey& k = keys[n];
        k.text = texts[n];
        k.index = qint32(n);
        const qsizetype count = std::min<qsizetype>(16, k.text.size);
        for (qsizetype i = 0; i < count; ++i) {
            const char16_t u = unitAt(k.text, i, fold);
            const quint64 v = std::min<char16_t>(u, 255);
            (i < 8 ? k.high : k.low) |= v << (8 * (7 - i % 8));
            if (u >= 255) {
                k.clean = false;
                break;
            }
        }
    }
    const auto before = [&fold, ascending](const SourceKey& a, const SourceKey& b) {
        int c = 0;
        if (a.high != b.high)
            c = a.high < b.high ? -1 : 1;
        else if (a.low != b.low)
            c = a.low < b.low ? -1 : 1;
        else
            c = compareFrom(a.text, b.text, a.clean && b.clean ? 16 : 0, fold);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        return a.index < b.index;
    };
    std::sort(keys.begin(), keys.end(), before);
    std::vector<qint32> order;
    order.reserve(keys.size());
    for (const SourceKey& k : keys)
        order.push_back(k.index);
    return order;
}

std::vector<qint32> sortedOrder(const std::vector<qint64>& numbers, bool ascending)
{
    std::vector<qint32> order(numbers.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qint32(i);
    std::stable_sort(order.begin(), order.end(), [&](qint32 a, qint32 b) {
        return ascending ? numbers[size_t(a)] < numbers[size_t(b)] : numbers[size_t(b)] < numbers[size_t(a)];
    });
    return order;
}

bool SortMarks::click(int column)
{
    const bool ascending = !m_descendingNext[column];
    m_descendingNext[column] = ascending;
    return ascending;
}

} // namespace InfoLogRows
