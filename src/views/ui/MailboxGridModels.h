#pragma once
// The models behind the main window's four grids: the inbox, sent-items and
// EGC grids show the rows their index lines give (views/MailboxRows.h), the
// info-log grid the entries of the info log (views/InfoLogRows.h). A model
// keeps the file's bytes and where each line lies, and makes a row's texts
// only when the view asks for it, so a long index opens without building a
// million rows; filling it whole is one reset, a row added later one
// insertion.
#include "views/InfoLogRows.h"
#include "views/MailboxRows.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSet>
#include <QStyledItemDelegate>

#include <array>
#include <vector>

class MailboxGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MailboxGridModel(MailboxRows::Grid grid, QObject* parent = nullptr);

    MailboxRows::Grid grid() const { return m_grid; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every row, made whole (a grid of many lines makes its rows only as
    // they are shown; this is for a look at all of them).
    QList<MailboxRows::Row> rows() const;
    MailboxRows::Row row(int r) const;
    // The row's file name (column 0).
    QString fileName(int r) const;
    // The rows whose file name is `name` (no case), first to last.
    QList<int> rowsOf(const QString& name) const;
    // The rows whose file name, case-folded, is one of `folded`, first to
    // last, in one pass over the rows.
    QList<int> rowsOfAny(const QSet<QString>& folded) const;

    void setRows(QList<MailboxRows::Row> rows);
    // The rows of an index's lines, in the order given: `lines` lie in
    // `bytes` (MailboxRows::lineSpans), and each is made a row only when it
    // is asked for.
    void setLines(QByteArray bytes, QList<MailboxRows::LineSpan> lines);
    void insertRowAt(int at, MailboxRows::Row row);
    // A row placed where sorting every row again by `column`, newest first,
    // would place it, the others in the order they had.
    int insertSorted(MailboxRows::Row row, int column);
    void removeRowAt(int at);
    void setBold(int r, bool bold);
    // The grid's font, of which unread rows show the bold form.
    void setBaseFont(const QFont& font);

private:
    // A row: a line of the index (its place in m_bytes) or a row added whole
    // (its place in m_added), with the bold mark the views set on it.
    struct Entry {
        qsizetype offset = 0;
        qsizetype length = -1; // -1: offset is an index into m_added
        qint8 bold = -1;       // -1: as the line says
        quint32 nameKey = 0;   // MailboxRows::fileNameKey of the line; 0: not known
    };
    MailboxRows::Row made(const Entry& e) const;
    const MailboxRows::Row& cached(int r) const;

    MailboxRows::Grid m_grid;
    QByteArray m_bytes;
    std::vector<Entry> m_entries;
    QList<MailboxRows::Row> m_added;
    QStringList m_headers;
    QFont m_bold;
    // The rows last made, by entry: a painted row asks for every cell and
    // role in turn.
    struct CacheSlot {
        qsizetype offset = -1;
        qsizetype length = -2;
        MailboxRows::Row row;
    };
    mutable std::array<CacheSlot, 64> m_cache {};
};

class InfoLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit InfoLogModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Every row, made whole (a log of many lines makes its rows only as they
    // are shown; this is for a look at all of them).
    const QList<InfoLogRows::Row>& rows() const;
    InfoLogRows::Row row(int r) const;
    void setRows(QList<InfoLogRows::Row> rows);
    // The rows of the log's entries, in the order given: `lines` lie in
    // `bytes` (cInfoLog::ReadInfoLogLines), and each is made a row only when
    // it is asked for.
    void setLines(QByteArray bytes, std::vector<InfoLogLine> lines);
    // `lines` reordered as sortBy(DateColumn, descending) orders their rows:
    // touches nothing but its arguments, so it may run off the window's
    // thread.
    static std::vector<InfoLogLine> newestFirst(const QByteArray& bytes, std::vector<InfoLogLine> lines);
    void insertFirst(InfoLogRows::Row row);
    void sortBy(int column, bool ascending);

private:
    // A row: an entry of m_lines when 0 or more, else row -1 - id of m_added.
    using Id = qint32;
    InfoLogRows::Row made(Id id) const;
    const InfoLogRows::Row& cached(int r) const;

    QByteArray m_bytes;
    std::vector<InfoLogLine> m_lines;
    QList<InfoLogRows::Row> m_added;
    std::vector<Id> m_order;
    QFont m_regular;
    QFont m_bold;
    // The rows last made: a painted row asks for every cell and role in turn.
    struct CacheSlot {
        Id id = 0;
        bool filled = false;
        InfoLogRows::Row row;
    };
    mutable std::array<CacheSlot, 64> m_cache {};
    mutable QList<InfoLogRows::Row> m_all;
};

// The selected text of a mailbox grid's row in red when the row's key cell
// reads as the grid's rule says (an urgent or distress message, a distress
// alert), black otherwise.
class SelectedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SelectedTextDelegate(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
