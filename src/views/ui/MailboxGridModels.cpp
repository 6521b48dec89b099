#include "views/ui/MailboxGridModels.h"

#include "core/ResourceStrings.h"

#include <QColor>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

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
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MailboxGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : MailboxRows::columnCount(m_grid);
}

QVariant MailboxGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return {};
    const MailboxRows::Row& r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() < r.cells.size() ? r.cells[index.column()] : QString();
    case Qt::FontRole:
        return r.bold ? QVariant(m_bold) : QVariant();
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

QString MailboxGridModel::fileName(int r) const
{
    return r >= 0 && r < m_rows.size() && !m_rows[r].cells.isEmpty() ? m_rows[r].cells[0] : QString();
}

QList<int> MailboxGridModel::rowsOf(const QString& name) const
{
    QList<int> found;
    for (int r = 0; r < m_rows.size(); ++r)
        if (fileName(r).compare(name, Qt::CaseInsensitive) == 0)
            found << r;
    return found;
}

void MailboxGridModel::setRows(QList<MailboxRows::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void MailboxGridModel::insertRowAt(int at, MailboxRows::Row row)
{
    at = std::clamp(at, 0, int(m_rows.size()));
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, std::move(row));
    endInsertRows();
}

void MailboxGridModel::removeRowAt(int at)
{
    if (at < 0 || at >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), at, at);
    m_rows.removeAt(at);
    endRemoveRows();
}

void MailboxGridModel::setBold(int r, bool bold)
{
    if (r < 0 || r >= m_rows.size() || m_rows[r].bold == bold)
        return;
    m_rows[r].bold = bold;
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
    return parent.isValid() ? 0 : int(m_rows.size());
}

int InfoLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(InfoLogRows::ColumnCount);
}

QVariant InfoLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= InfoLogRows::ColumnCount)
        return {};
    const InfoLogRows::Row& r = m_rows[index.row()];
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
    if (role == Qt::DisplayRole)
        return ResourceStrings::text(323 + section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void InfoLogModel::setRows(QList<InfoLogRows::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void InfoLogModel::insertFirst(InfoLogRows::Row row)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prepend(std::move(row));
    endInsertRows();
}

void InfoLogModel::sortBy(int column, bool ascending)
{
    // No row of this grid is worth keeping selected across a sort.
    beginResetModel();
    InfoLogRows::sortRows(m_rows, column, ascending);
    endResetModel();
}

SelectedTextDelegate::SelectedTextDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void SelectedTextDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    const auto* model = qobject_cast<const MailboxGridModel*>(index.model());
    if (!model || index.row() >= model->rowCount())
        return;
    const bool red = MailboxRows::selectedTextRed(model->grid(), model->row(index.row()).cells);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        option->palette.setColor(g, QPalette::HighlightedText, red ? kRed : kBlack);
}
