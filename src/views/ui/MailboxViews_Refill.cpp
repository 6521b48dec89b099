// The views' fills of a grid from its index: read on the window's thread or,
// for a large index, off it (and after a change of the index being made off
// it); the operator's selection kept over a refill they did not ask for; a
// fill read again when the index changed under it.
#include "views/ui/MailboxViews.h"

#include "core/ErrorHandling.h"
#include "platform/Files.h"
#include "views/IndexRewrites.h"
#include "views/ui/MailboxGridModels.h"
#include "views/ui/MailboxViewsPane.h"

#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTableView>

#include <cstdlib>

#include <optional>
#include <utility>

using MailboxRows::Grid;

// An index as a fill reads it: its bytes and its lines in the grid's order.
struct MailboxViews::IndexSnapshot {
    bool read = false;
    int readErrno = 0;
    QByteArray bytes;
    QList<MailboxRows::LineSpan> lines;
};

// Reads the pane's index into its grid; the index is created empty when
// missing. `reload` is the sent items' refill after a change of the index,
// which may come from the link: its failures go through the deferred queue.
// False when it failed at once; a large index is read off the window's
// thread, and a failure to read it is told when it ends.
bool MailboxViews::fill(Pane& p, bool reload, bool keepSelection)
{
    // A refill that supersedes a fill the operator asked for still ends as
    // that one would.
    if (p.pending.active() && !p.pending.keepSelection)
        keepSelection = false;
    p.pending.drop();
    const QString folder = p.folder();
    QString index = platform::dataFile(folder, p.indexName);
    // A missing index is made in the folder as it is spelled on disk (the
    // settings may spell it in another case), in the index's own spelling.
    if (!QFileInfo::exists(index))
        index = platform::ownFile(folder, p.indexName);
    // Read now, the index would still hold the rows of a delete under way.
    if (m_rewrites->busy(index)) {
        p.pending.awaitingRewrite = true;
        p.pending.reload = reload;
        p.pending.keepSelection = keepSelection;
        const quint64 mine = p.pending.generation;
        m_rewrites->whenIdle(index, this, [this, &p, mine, reload, keepSelection] {
            if (m_closing || mine != p.pending.generation || !p.pending.awaitingRewrite)
                return;
            p.pending.awaitingRewrite = false;
            const std::optional<int> row = p.pending.selectAfter;
            fill(p, reload, keepSelection);
            if (row)
                selectAfterFill(p, *row);
        });
        return true;
    }
    // An index that cannot be made: the sent items say how to mend the settings.
    auto notCreated = [&](int number) {
        if (p.grid != Grid::SentItems)
            return failFill(p, reload, number, index);
        p.model->setRows({});
        emit filled(viewOf(p.grid));
        reportFailure(p, QStringLiteral("create"), number, index);
        return false;
    };
    if (folder.isEmpty() || !QFileInfo(platform::resolveCaseInsensitive(folder)).isDir())
        return notCreated(ErrorHandling::ErrPathNotFound);
    if (!QFileInfo::exists(index)) {
        QFile f(index);
        if (!f.open(QIODevice::WriteOnly))
            return notCreated(ErrorHandling::fileErrorNumber(f));
    }
    // The model keeps the bytes and where each line lies, and makes a row
    // only when it is shown.
    auto read = [grid = p.grid, index, reload] {
        IndexSnapshot s;
        s.read = platform::readWholeFile(index, &s.bytes, &s.readErrno);
        if (s.read)
            s.lines = MailboxRows::shownLines(grid, s.bytes, reload);
        return s;
    };
    auto put = [this, &p, reload, keepSelection, index](IndexSnapshot s) {
        if (!s.read)
            return failFill(p, reload, ErrorHandling::fileErrorNumberFromErrno(s.readErrno, index), index);
        install(p, reload, keepSelection, std::move(s));
        return true;
    };
    if (QFileInfo(index).size() < backgroundFillFrom())
        return put(read());
    p.pending.reload = reload;
    p.pending.keepSelection = keepSelection;
    p.pending.start<IndexSnapshot>(this, std::move(read), std::move(put));
    return true;
}

bool MailboxViews::failFill(Pane& p, bool reload, int number, const QString& file)
{
    p.model->setRows({});
    emit filled(viewOf(p.grid));
    reportFailure(p, reload ? QStringLiteral("reload") : QStringLiteral("fill"), number, file);
    return false;
}

void MailboxViews::install(Pane& p, bool reload, bool keepSelection, IndexSnapshot snapshot)
{
    // Noted from the rows shown until now: the operator may have moved on
    // while a large index was read.
    const bool keep = keepSelection && p.currentRow() >= 0;
    const KeptSelection kept = keep ? noteSelection(p) : KeptSelection {};
    p.table->setUpdatesEnabled(false);
    p.model->setLines(std::move(snapshot.bytes), std::move(snapshot.lines));
    applyWidths(p);
    p.table->setUpdatesEnabled(true);
    // A first fill makes the newest entry current, the sent items' refill
    // after a change the operator made the oldest. A refill the operator did
    // not ask for leaves their rows selected: a Delete pressed just after it
    // must still mean the entries they chose.
    if (!keep || !restoreSelection(p, kept))
        selectWholeRow(p, keep ? kept.currentRow : reload ? p.rows() - 1 : 0);
    if (const std::optional<int> row = std::exchange(p.pending.selectAfter, std::nullopt))
        selectWholeRow(p, *row);
    emit filled(viewOf(p.grid));
}

// The index changed under a fill that may have read it before: it is read
// again.
void MailboxViews::refillIfPending(Pane& p)
{
    if (!p.pending.active())
        return;
    const std::optional<int> row = p.pending.selectAfter;
    fill(p, p.pending.reload, p.pending.keepSelection);
    if (row)
        selectAfterFill(p, *row);
}

MailboxViews::KeptSelection MailboxViews::noteSelection(const Pane& p) const
{
    KeptSelection k;
    k.currentRow = p.currentRow();
    k.current = p.model->fileName(k.currentRow).toCaseFolded();
    const QItemSelection selection = p.table->selectionModel()->selection();
    // By name even when every row is selected: an entry that came meanwhile
    // was not chosen, and a Delete with "Yes to all" must not take it.
    for (const QItemSelectionRange& range : selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            k.names.insert(p.model->fileName(r).toCaseFolded());
    if (k.names.isEmpty() && k.currentRow >= 0)
        k.names.insert(k.current);
    return k;
}

bool MailboxViews::restoreSelection(Pane& p, const KeptSelection& kept)
{
    if (p.rows() == 0)
        return false;
    const QList<int> rows = p.model->rowsOfAny(kept.names);
    int current = -1;
    for (int r : rows) {
        if (p.model->fileName(r).toCaseFolded() == kept.current) {
            current = r;
            break;
        }
    }
    if (current < 0 && !kept.current.isEmpty() && !kept.names.contains(kept.current)) {
        const QList<int> at = p.model->rowsOf(kept.current);
        if (!at.isEmpty())
            current = at.first();
    }
    if (rows.isEmpty() && current < 0)
        return false;
    // The current entry gone, the selected one nearest its place.
    if (current < 0) {
        current = rows.first();
        for (int r : rows)
            if (std::abs(r - kept.currentRow) < std::abs(current - kept.currentRow))
                current = r;
    }
    QItemSelection selection;
    const int lastColumn = p.model->columnCount() - 1;
    for (qsizetype i = 0; i < rows.size();) {
        // Runs of neighbouring rows as one range each.
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.append(QItemSelectionRange(p.model->index(rows[i], 0), p.model->index(rows[j], lastColumn)));
        i = j + 1;
    }
    if (rows.isEmpty())
        selection.append(QItemSelectionRange(p.model->index(current, 0), p.model->index(current, lastColumn)));
    QItemSelectionModel* model = p.table->selectionModel();
    model->setCurrentIndex(p.model->index(current, 0), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    return true;
}

// Selects `row` now, or once the rows of the fill under way are in.
void MailboxViews::selectAfterFill(Pane& p, int row)
{
    if (p.pending.active())
        p.pending.selectAfter = row;
    else
        selectWholeRow(p, row);
}
