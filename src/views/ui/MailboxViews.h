#pragma once
// The main window's mailbox views: the inbox, sent-items and EGC grids and
// the info-log grid ("InboxMSGrid", "OutboxMSGrid", "EGCMSGrid",
// "MessageGrid", found by object name). Each grid gets its model, whole-row
// selection with the red selected text of urgent and distress rows, its keys
// and its popup; the views open messages in the viewer and step through them,
// delete entries with their files, mark them unread and ask for delivery
// confirmations. For the window's lifetime it installs what the window, the
// viewer and the EGC store ask of the views: MailboxServices, MailboxSteps
// and EgcViewRows.
#include "views/InfoLogRows.h"
#include "views/MailboxRows.h"
#include "views/MailboxViewer.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class IndexRewrites;
class InfoLogModel;
class MailboxGridModel;
class QMenu;
class QTableView;
class QThreadPool;
class QWidget;

class MailboxViews : public QObject {
    Q_OBJECT
public:
    // Attaches the views to the window's grids, once per window; nullptr when
    // the window lacks one of them.
    static MailboxViews* attach(QWidget* mainWindow);
    // The views of the window in force, nullptr when none.
    static MailboxViews* current();
    ~MailboxViews() override;

    // The view just switched to (1 inbox, 2 sent items, 3 EGC, 4 info log),
    // filled whole. A large file is read, its lines found and sorted off the
    // window's thread: the grid keeps its rows until the new ones are put in
    // (`filled`), and a later fill of the same grid supersedes it.
    void fillView(int view);
    // Whether a fill of the view is still being read.
    bool fillPending(int view) const;
    // Files of at least this many bytes are read off the window's thread
    // (the smaller ones take no longer than a repaint).
    static void setBackgroundFillFrom(qint64 bytes);
    static qint64 backgroundFillFrom();
    // The threads those reads run on, and the index rewrites of a delete or
    // a mark unread (or the viewer's read mark) at or above that size.
    static QThreadPool* fillThreads();
    // Those rewrites, one queue per index.
    IndexRewrites& rewrites() const { return *m_rewrites; }
    // The viewer's read mark of `fileName` in the inbox or EGC index in
    // `folder`, made through those rewrites when the index is that large or
    // a change of it is queued: true then, and `failed` runs with the file
    // error number and the file once the rewrite fails (a full disk leaves the message
    // unread, told to nobody). False: the caller marks it on this thread.
    bool markReadOffThread(const QString& folder, const QString& fileName, MailboxMessageType type,
                           std::function<void(int error, const QString& file)> failed);

    // ---- Inbox --------------------------------------------------------
    void InboxButton_Click();
    bool OpenSelectedInboxMessage();
    void InboxDeleteMessage_Click();
    void InboxMarkUnread_Click();
    // A message stored while the inbox is shown: its row, the grid sorted again.
    void addInboxRow(const QString& indexLine);

    // ---- Sent items ---------------------------------------------------
    void OutboxButton_Click();
    // Fills the grid from the index after it changed (while it is shown).
    void LoadSentItemsGrid();
    bool OpenOutboxMessage();
    void SentItemsDeleteMessage_Click();
    // "Request Confirmation" of the current row.
    void ResubmitMessage_Click();

    // ---- EGC log ------------------------------------------------------
    void EGCButton_Click();
    bool OpenSelectedEgc();
    void EGCDelete_Click();
    void EGCMarkUnread_Click();
    // A stored EGC's row on top, shown or not (new rows are unread).
    void addEgcRow(const QStringList& cells, bool red);
    void refillEgcIfShown();

    // ---- Info log -----------------------------------------------------
    void mnuInfoLog_Click();
    // A new entry while the info log is shown becomes its first row.
    void AddMessageGridInfoEntry(const QDateTime& time, quint8 kind, qint16 number, const QString& text);
    // A line of four STX-separated fields as row 1 (kind 4 is the only one).
    void MessageGrid_AddLine(int row, const QString& line, int logType);
    // Header click on `column` (1-based): sorts, alternating per column.
    void MessageGrid_ColumnClick(int column);

    // ---- Shared ------------------------------------------------------
    // The viewer's Next and Prev.
    void GetNextMessage(MailboxMessageType type);
    void GetPrevMessage(MailboxMessageType type);
    // Columns x row + col of the grid (row 0 the header row).
    qint32 InboxGridIndex(int row, int col) const;
    qint32 OutboxGridIndex(int row, int col) const;
    qint32 EGCGridIndex(int row, int col) const;

    MailboxGridModel* model(MailboxRows::Grid grid) const;
    InfoLogModel* infoLogModel() const { return m_infoModel; }

signals:
    // The view's rows were put in (1 to 4, as fillView): those of its file,
    // or none when it could not be read.
    void filled(int view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pane;
    struct Seams;
    struct PendingFill;
    struct IndexSnapshot;
    struct InfoLogSnapshot;
    struct KeptSelection;
    explicit MailboxViews(QWidget* mainWindow);
    Pane& pane(MailboxRows::Grid grid) const;
    Pane* paneOf(const QObject* table) const;
    Pane& paneOf(MailboxMessageType type) const;
    void setUpPane(Pane& p, QTableView* table);
    void setUpInfoLog(QTableView* table);
    QMenu* makePopup(Pane& p);

    void beforeGridShown();

    // A grid's fills from its index (MailboxViews_Refill.cpp).
    // `keepSelection`: a refill the operator did not ask for (the index
    // changed under the view), which keeps their rows selected.
    bool fill(Pane& p, bool reload, bool keepSelection = false);
    void install(Pane& p, bool reload, bool keepSelection, IndexSnapshot snapshot);
    KeptSelection noteSelection(const Pane& p) const;
    // False when none of the rows is still listed (nothing selected then).
    bool restoreSelection(Pane& p, const KeptSelection& kept);
    bool failFill(Pane& p, bool reload, int number, const QString& file);
    void refillIfPending(Pane& p);
    void selectAfterFill(Pane& p, int row);

    void fillInfoLog();
    void installInfoLog(InfoLogSnapshot snapshot);
    void applyWidths(Pane& p);
    int viewWidth(const Pane& p) const;
    void fitToView(Pane& p, QList<int>& pixels);
    void saveWidths(Pane& p);
    void selectWholeRow(Pane& p, int row);
    void selectAll(Pane& p);
    QList<int> selectedRowsLastFirst(Pane& p) const;
    bool open(Pane& p);
    void step(Pane& p, int by);

    // The changes of an index and their failures (MailboxViews_Changes.cpp).
    void deleteSelected(Pane& p);
    int deleteEntry(Pane& p, const QList<int>& rowsOfName, bool ask);
    void markSelectedUnread(Pane& p);
    // `changedMeanwhile`: another program kept changing the index (a delete
    // or mark unread refused, MailboxIndex::Outcome).
    void reportFailure(Pane& p, const QString& action, int number, const QString& file,
                       bool changedMeanwhile = false);
    QString indexPath(const Pane& p) const;
    bool rewriteOffThread(const Pane& p) const;

    QWidget* m_window = nullptr;
    std::unique_ptr<Pane> m_inbox;
    std::unique_ptr<Pane> m_sent;
    std::unique_ptr<Pane> m_egc;
    QTableView* m_infoGrid = nullptr;
    InfoLogModel* m_infoModel = nullptr;
    InfoLogRows::SortMarks m_marks;
    std::unique_ptr<PendingFill> m_infoPending;
    std::unique_ptr<Seams> m_seams;
    std::unique_ptr<IndexRewrites> m_rewrites;
    bool m_closing = false;
};
