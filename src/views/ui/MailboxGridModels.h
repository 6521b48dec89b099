#pragma once
// The models behind the main window's four grids: the inbox, sent-items and
// EGC grids show the rows their index lines give (views/MailboxRows.h), the
// info-log grid the entries of the info log (views/InfoLogRows.h). A model
// holds its rows as texts with their marks; filling it whole is one reset, a
// row added later one insertion.
#include "views/InfoLogRows.h"
#include "views/MailboxRows.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QStyledItemDelegate>

class MailboxGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MailboxGridModel(MailboxRows::Grid grid, QObject* parent = nullptr);

    MailboxRows::Grid grid() const { return m_grid; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<MailboxRows::Row>& rows() const { return m_rows; }
    const MailboxRows::Row& row(int r) const { return m_rows[r]; }
    // The row's file name (column 0).
    QString fileName(int r) const;
    // The rows whose file name is `name` (no case), first to last.
    QList<int> rowsOf(const QString& name) const;

    void setRows(QList<MailboxRows::Row> rows);
    void insertRowAt(int at, MailboxRows::Row row);
    void removeRowAt(int at);
    void setBold(int r, bool bold);
    // The grid's font, of which unread rows show the bold form.
    void setBaseFont(const QFont& font);

private:
    MailboxRows::Grid m_grid;
    QList<MailboxRows::Row> m_rows;
    QStringList m_headers;
    QFont m_bold;
};

class InfoLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit InfoLogModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<InfoLogRows::Row>& rows() const { return m_rows; }
    void setRows(QList<InfoLogRows::Row> rows);
    void insertFirst(InfoLogRows::Row row);
    void sortBy(int column, bool ascending);

private:
    QList<InfoLogRows::Row> m_rows;
    QFont m_regular;
    QFont m_bold;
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
