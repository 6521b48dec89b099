/*
 * Feeds table views from index and log bytes through two models that keep a list of small entries
 * and build a row's texts on demand. A data() call goes from row number to entry, then to a
 * 64-slot cache, and on a miss to made(), which parses the line's bytes or copies a row added
 * whole. Sorting and removing touch the entries alone and inserting appends to the added rows, so
 * stored positions stay valid until setRows or setLines replaces the store. A delegate recolours
 * selected text from the mailbox model's rows.
 */
#include "views/ui/MailboxGridModels.h"

#include "core/ResourceStrings.h"
#include "platform/TextCodec.h"

#include <QColor>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The folded texts of the kinds, by kind number.
std::array<QString, 256> foldedKinds()
{
    // Built once per sort, so a line sorted by type needs only a pointer into this table and no
    // string of its own. EntryType indexes it unchecked and must stay below 256.
    std::array<QString, 256> kinds;
    for (int k = 0; k < 256; ++k)
        kinds[size_t(k)] = InfoLogRows::kindTextOnFill(k).toCaseFolded();
    return kinds;
}

// The text of a log line's row in `column` (not the number) to sort by, read
// where it lies: the kind's folded text in `kinds`, a stamp not kept as
// written made into `held`, the rest straight from the log's bytes.
InfoLogRows::SortText lineSortText(const QByteArray& bytes, const InfoLogLine& l, int column,
                                   const std::array<QString, 256>& kinds, std::vector<QString>& held)
{
    // The result points into `bytes`, `kinds` or `held` and owns nothing, so all three must
    // outlive the sort. The first pointer is for raw bytes, the second for QString characters; the
    // unused one is null.
    if (column == InfoLogRows::TypeColumn) {
        const QString& k = kinds[l.EntryType];
        return {nullptr, k.constData(), k.size()};
    }
    // Tests the stamp as InfoLogModel::made does, so the sort goes by the date text the grid
    // shows: the formatted stamp when valid, else the line's first 19 bytes.
    if (column == InfoLogRows::DateColumn && l.Stamp.isValid()) {
        held.push_back(InfoLogRows::stamp(l.Stamp).toCaseFolded());
        return {nullptr, held.back().constData(), held.back().size()};
    }
    if (column == InfoLogRows::DateColumn)
        return {bytes.constData() + l.Offset, nullptr, 19};
    return {bytes.constData() + l.TextAt, nullptr, l.TextLength};
}

} // namespace

MailboxGridModel::MailboxGridModel(MailboxRows::Grid grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
    , m_headers(MailboxRows::headers(grid))
{
    m_bold.setBold(true);
}

int MailboxGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int MailboxGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : MailboxRows::columnCount(m_grid);
}

// Builds the row afresh and lays the entry's bold mark over it. A negative length picks m_added;
// zero still counts as a line. Offsets are not checked here, so spans must lie inside m_bytes.
MailboxRows::Row MailboxGridModel::made(const Entry& e) const
{
    MailboxRows::Row r = e.length < 0 ? m_added[e.offset]
                                      : MailboxRows::rowOfLine(m_grid, QByteArrayView(m_bytes.constData() + e.offset,
                                                                                        e.length));
    if (e.bold >= 0)
        r.bold = e.bold != 0;
    return r;
}

// The reference points into a cache slot, which another row with the same slot overwrites: use it
// at once or copy it, as row() does.
const MailboxRows::Row& MailboxGridModel::cached(int r) const
{
    const Entry& e = m_entries[size_t(r)];
    // The odd multiplier spreads neighbouring offsets: modulo 64 it acts as 49, so offsets 0, 1
    // and 2 land in slots 0, 49 and 34.
    CacheSlot& slot = m_cache[size_t(quint64(e.offset) * 2654435761u % m_cache.size())];
    // Both fields are compared because added row 0 and a line at offset 0 share an offset and
    // differ only in length. An empty slot's length of -2 matches no entry.
    if (slot.offset != e.offset || slot.length != e.length) {
        slot.offset = e.offset;
        slot.length = e.length;
        // Cached without the bold mark, so setBold needs no cache update; readers lay the entry's
        // mark over the row themselves.
        slot.row = made(Entry {e.offset, e.length, -1, 0});
    }
    return slot.row;
}

QVariant MailboxGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const MailboxRows::Row& r = cached(index.row());
    const qint8 boldMark = m_entries[size_t(index.row())].bold;
    const bool bold = boldMark < 0 ? r.bold : boldMark != 0;
    switch (role) {
    case Qt::DisplayRole:
        // A line with fewer cells than the grid has columns shows blanks in the rest.
        return index.column() < r.cells.size() ? r.cells[index.column()] : QString();
    case Qt::FontRole:
        // An empty value leaves the view's own font in use, so only bold rows depend on m_bold.
        return bold ? QVariant(m_bold) : QVariant();
    case Qt::ForegroundRole:
        // The EGC grid's other rows keep the grid's own text colour.
        if (r.red)
            return kRed;
        return m_grid == MailboxRows::Grid::Egc ? QVariant() : QVariant(kBlack);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant MailboxGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

// Goes round the cache, since a walk over every row would push out the rows being painted.
QList<MailboxRows::Row> MailboxGridModel::rows() const
{
    QList<MailboxRows::Row> all;
    all.reserve(qsizetype(m_entries.size()));
    for (const Entry& e : m_entries)
        all.append(made(e));
    return all;
}

MailboxRows::Row MailboxGridModel::row(int r) const
{
    if (r < 0 || r >= rowCount())
        return {};
    MailboxRows::Row made = cached(r);
    if (m_entries[size_t(r)].bold >= 0)
        made.bold = m_entries[size_t(r)].bold != 0;
    return made;
}

QString MailboxGridModel::fileName(int r) const
{
    if (r < 0 || r >= rowCount())
        return {};
    const MailboxRows::Row& made = cached(r);
    return made.cells.isEmpty() ? QString() : made.cells[0];
}

QList<int> MailboxGridModel::rowsOf(const QString& name) const
{
    // Read from the lines themselves: a million rows are not made for this.
    // The lines of another name's key are passed over unread: the fill
    // worked the keys out off the window's thread.
    const QString folded = name.toCaseFolded();
    // The key can only rule a line out. Equal keys still get the name comparison, and a key of 0
    // means unknown, so such a line is read as well.
    const quint32 key = MailboxRows::fileNameKey(folded);
    QList<int> found;
    for (int r = 0; r < rowCount(); ++r) {
        const Entry& e = m_entries[size_t(r)];
        if (e.length >= 0 && e.nameKey != 0 && e.nameKey != key)
            continue;
        const bool same = e.length < 0
            ? (!m_added[e.offset].cells.isEmpty() && m_added[e.offset].cells[0].compare(name, Qt::CaseInsensitive) == 0)
            : MailboxRows::fileNameIs(m_grid, QByteArrayView(m_bytes.constData() + e.offset, e.length), folded);
        if (same)
            found << r;
    }
    return found;
}

// The names must come in already case-folded, because they are looked up as they are against each
// row's folded name.
QList<int> MailboxGridModel::rowsOfAny(const QSet<QString>& folded) const
{
    QList<int> found;
    if (folded.isEmpty())
        return found;
    QSet<quint32> keys;
    for (const QString& name : folded)
        keys.insert(MailboxRows::fileNameKey(name));
    for (int r = 0; r < rowCount(); ++r) {
        const Entry& e = m_entries[size_t(r)];
        if (e.length >= 0 && e.nameKey != 0 && !keys.contains(e.nameKey))
            continue;
        // Reached only by added rows, lines without a key and lines whose key matches, so few rows
        // are made when the keys are known.
        if (folded.contains(fileName(r).toCaseFolded()))
            found << r;
    }
    return found;
}

void MailboxGridModel::setRows(QList<MailboxRows::Row> rows)
{
    beginResetModel();
    m_bytes.clear();
    m_entries.clear();
    m_added = std::move(rows);
    m_entries.reserve(size_t(m_added.size()));
    for (qsizetype i = 0; i < m_added.size(); ++i)
        m_entries.push_back(Entry {i, -1, -1, 0});
    // Positions start again from 0 after a refill, so an old slot for added row 0 would otherwise
    // pass for the new row 0.
    m_cache = {};
    endResetModel();
}

void MailboxGridModel::setLines(QByteArray bytes, QList<MailboxRows::LineSpan> lines)
{
    beginResetModel();
    m_bytes = std::move(bytes);
    m_added.clear();
    m_entries.clear();
    m_entries.reserve(size_t(lines.size()));
    for (const MailboxRows::LineSpan& l : lines)
        m_entries.push_back(Entry {l.offset, l.length, -1, l.nameKey});
    m_cache = {};
    endResetModel();
}

void MailboxGridModel::insertRowAt(int at, MailboxRows::Row row)
{
    // Clamped before the views are told, so they hear the true position: -1 becomes 0, and
    // anything past the end appends.
    at = std::clamp(at, 0, rowCount());
    beginInsertRows(QModelIndex(), at, at);
    m_added.append(std::move(row));
    // The row's data goes to the end of m_added wherever the row is shown, which keeps the indexes
    // in the other entries right.
    m_entries.insert(m_entries.begin() + at, Entry {m_added.size() - 1, -1, -1, 0});
    endInsertRows();
}

int MailboxGridModel::insertSorted(MailboxRows::Row row, int column)
{
    // The rows are in that order already (each fill sorts them so, a
    // deletion keeps it): the new row goes after every row whose text is not
    // below its own, as a stable sort of the rows with it last would put it.
    const QString key = row.cells.value(column).toCaseFolded();
    // Binary search for the first row below the key in descending order. With c, b, b, a and key
    // b: mid 2 is b, so low becomes 3; mid 3 is a, so high becomes 3, and the row goes in at 3,
    // after its equals.
    int low = 0;
    int high = rowCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (cached(mid).cells.value(column).toCaseFolded() >= key)
            low = mid + 1;
        else
            high = mid;
    }
    insertRowAt(low, std::move(row));
    return low;
}

void MailboxGridModel::removeRowAt(int at)
{
    if (at < 0 || at >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), at, at);
    // Drops the entry alone. A removed added row stays in m_added until the next refill, as
    // erasing it would shift the indexes other entries hold.
    m_entries.erase(m_entries.begin() + at);
    endRemoveRows();
}

void MailboxGridModel::setBold(int r, bool bold)
{
    // Compares with the bold state as shown, mark or line, so a call that changes nothing neither
    // stores a mark nor causes a repaint.
    if (r < 0 || r >= rowCount() || row(r).bold == bold)
        return;
    m_entries[size_t(r)].bold = bold ? 1 : 0;
    emit dataChanged(index(r, 0), index(r, columnCount() - 1), {Qt::FontRole});
}

void MailboxGridModel::setBaseFont(const QFont& font)
{
    m_bold = font;
    m_bold.setBold(true);
}

InfoLogModel::InfoLogModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_regular(QStringLiteral("MS Sans Serif"), 8)
    , m_bold(m_regular)
{
    m_bold.setBold(true);
}

int InfoLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int InfoLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(InfoLogRows::ColumnCount);
}

// Ids below zero count back from -1: -1 is m_added[0], -3 is m_added[2]. Other ids index m_lines,
// whose offsets must lie inside m_bytes.
InfoLogRows::Row InfoLogModel::made(Id id) const
{
    if (id < 0)
        return m_added[-1 - id];
    // As InfoLogRows::fromEntry makes the row of the entry ReadInfoLog gives.
    const InfoLogLine& l = m_lines[size_t(id)];
    InfoLogRows::Row r;
    r.date = l.Stamp.isValid() ? InfoLogRows::stamp(l.Stamp)
                               : QString::fromLatin1(m_bytes.constData() + l.Offset, 19);
    r.type = InfoLogRows::kindTextOnFill(l.EntryType);
    r.number = QString::number(l.Number);
    r.text = platform::fromWindows1252(m_bytes.mid(l.TextAt, l.TextLength));
    r.highlighted = InfoLogRows::highlighted(l.Number, r.text);
    return r;
}

const InfoLogRows::Row& InfoLogModel::cached(int r) const
{
    const Id id = m_order[size_t(r)];
    CacheSlot& slot = m_cache[size_t(quint64(quint32(id)) * 2654435761u % m_cache.size())];
    // The filled flag is needed because id 0 is a real line and also the id of an unused slot.
    if (!slot.filled || slot.id != id) {
        slot.id = id;
        slot.filled = true;
        slot.row = made(id);
    }
    return slot.row;
}

QVariant InfoLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= InfoLogRows::ColumnCount)
        return {};
    const InfoLogRows::Row& r = cached(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case InfoLogRows::DateColumn: return r.date;
        case InfoLogRows::TypeColumn: return r.type;
        case InfoLogRows::NumberColumn: return r.number;
        default: return r.text;
        }
    case Qt::FontRole:
        return r.highlighted ? m_bold : m_regular;
    case Qt::ForegroundRole:
        return r.highlighted ? kRed : kBlack;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant InfoLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= InfoLogRows::ColumnCount)
        return {};
    // The headings are consecutive resource strings in column order, so section 2 reads 325;
    // reordering the columns means reordering these too.
    if (role == Qt::DisplayRole)
        return ResourceStrings::text(323 + section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

// Rebuilds the shared m_all on each call, so the returned reference holds its contents only until
// the next call; copy the list to keep it.
const QList<InfoLogRows::Row>& InfoLogModel::rows() const
{
    m_all.clear();
    m_all.reserve(qsizetype(m_order.size()));
    for (Id id : m_order)
        m_all.append(made(id));
    return m_all;
}

InfoLogRows::Row InfoLogModel::row(int r) const
{
    return r >= 0 && r < rowCount() ? cached(r) : InfoLogRows::Row {};
}

void InfoLogModel::setRows(QList<InfoLogRows::Row> rows)
{
    beginResetModel();
    m_bytes.clear();
    m_lines.clear();
    m_added = std::move(rows);
    m_order.clear();
    m_order.reserve(size_t(m_added.size()));
    for (qsizetype i = 0; i < m_added.size(); ++i)
        m_order.push_back(Id(-1 - i));
    m_cache = {};
    endResetModel();
}

void InfoLogModel::setLines(QByteArray bytes, std::vector<InfoLogLine> lines)
{
    beginResetModel();
    m_bytes = std::move(bytes);
    m_lines = std::move(lines);
    m_added.clear();
    // Fills m_order with 0, 1, 2 and so on: the log shows in the order given, and newest first
    // needs the lines put through newestFirst beforehand.
    m_order.resize(m_lines.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = Id(i);
    m_cache = {};
    endResetModel();
}

std::vector<InfoLogLine> InfoLogModel::newestFirst(const QByteArray& bytes, std::vector<InfoLogLine> lines)
{
    const std::array<QString, 256> kinds = foldedKinds();
    std::vector<QString> held;
    std::vector<InfoLogRows::SortText> texts;
    texts.reserve(lines.size());
    for (const InfoLogLine& l : lines)
        texts.push_back(lineSortText(bytes, l, InfoLogRows::DateColumn, kinds, held));
    const std::vector<qint32> order = InfoLogRows::sortedOrder(texts, false);
    std::vector<InfoLogLine> sorted;
    sorted.reserve(lines.size());
    // Moving is possible here because the sort keys point into `bytes` and `held`, not into the
    // lines; each index must occur once in `order`, or a moved-from line would be taken again.
    for (qint32 i : order)
        sorted.push_back(std::move(lines[size_t(i)]));
    return sorted;
}

void InfoLogModel::insertFirst(InfoLogRows::Row row)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_added.append(std::move(row));
    // The size after the append gives the id directly: with three added rows the new one is
    // m_added[2], and -1 - 2 is -3.
    m_order.insert(m_order.begin(), Id(-m_added.size()));
    endInsertRows();
}

void InfoLogModel::sortBy(int column, bool ascending)
{
    // The keys are read straight from the log's bytes: a million rows are
    // not made for a sort.
    std::vector<qint32> order;
    // Numbers are compared as integers, so 9 comes before 10 when ascending. An added row's number
    // is text, and one that does not parse counts as 0.
    if (column == InfoLogRows::NumberColumn) {
        std::vector<qint64> numbers;
        numbers.reserve(m_order.size());
        for (Id id : m_order)
            numbers.push_back(id >= 0 ? m_lines[size_t(id)].Number : m_added[-1 - id].number.trimmed().toLongLong());
        order = InfoLogRows::sortedOrder(numbers, ascending);
    } else {
        // Folded texts the keys point into: each kind's text, the stamps
        // not kept as written, the rows added whole. A QString keeps its
        // characters where they are when the list of them grows.
        const std::array<QString, 256> kinds = foldedKinds();
        std::vector<QString> held;
        std::vector<InfoLogRows::SortText> texts;
        texts.reserve(m_order.size());
        held.reserve(m_added.size() + 16);
        for (Id id : m_order) {
            if (id < 0) {
                const InfoLogRows::Row& r = m_added[-1 - id];
                held.push_back((column == InfoLogRows::DateColumn ? r.date
                                : column == InfoLogRows::TypeColumn ? r.type
                                                                    : r.text)
                                   .toCaseFolded());
                texts.push_back({nullptr, held.back().constData(), held.back().size()});
                continue;
            }
            texts.push_back(lineSortText(m_bytes, m_lines[size_t(id)], column, kinds, held));
        }
        order = InfoLogRows::sortedOrder(texts, ascending);
    }
    // No row of this grid is worth keeping selected across a sort.
    beginResetModel();
    std::vector<Id> sorted;
    sorted.reserve(order.size());
    // `order` holds positions in the old m_order, not ids: with m_order 4, -1, 0 and order 2, 0, 1
    // the result is 0, 4, -1.
    for (qint32 i : order)
        sorted.push_back(m_order[size_t(i)]);
    m_order = std::move(sorted);
    m_cache = {};
    endResetModel();
}

SelectedTextDelegate::SelectedTextDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void SelectedTextDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base call comes first because it fills in the option from the model; the colour set
    // below then stands.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    // Works only with a view set directly on a MailboxGridModel; with another model, a proxy
    // included, the cast gives null and the palette stays as it was.
    const auto* model = qobject_cast<const MailboxGridModel*>(index.model());
    if (!model || index.row() >= model->rowCount())
        return;
    const bool red = MailboxRows::selectedTextRed(model->grid(), model->row(index.row()).cells);
    // Selected text is drawn in HighlightedText, so the model's foreground colour does not reach
    // it. Both groups are set to keep the colour when the window loses focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        option->palette.setColor(g, QPalette::HighlightedText, red ? kRed : kBlack);
}
