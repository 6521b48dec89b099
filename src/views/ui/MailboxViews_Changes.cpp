// The views' changes of an index: deleting the selected entries with their
// message files, marking them unread and the viewer's read mark, each made on
// the window's thread or, for a large index, through the background rewrites;
// and the failures of the views told to the operator.
#include "views/ui/MailboxViews.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/MessageBoxes.h"
#include "views/IndexRewrites.h"
#include "views/MailboxIndex.h"
#include "views/MessageText.h"
#include "views/ui/MailboxGridModels.h"
#include "views/ui/MailboxViewsPane.h"

#include <QFileInfo>
#include <QSet>
#include <QTableView>

#include <algorithm>
#include <functional>

using MailboxRows::Grid;

namespace {

// The answers of the three-button delete box.
constexpr int kYes = platform::MbResultYes;
constexpr int kYesToAll = 7;
constexpr int kNoToAll = 2;

const QString kEgcPathAdvice =
    QStringLiteral("Please set a valid path for EGC's in Options->Configuration->Routing and make sure you have write access.");

const QString kCrLf = QStringLiteral("\r\n");

// The file an error was on, for the errors whose file error text does not
// name it (an I/O error, say): every failure tells which file it was.
QString fileNamed(int number, const QString& file)
{
    if (file.isEmpty() || !ErrorHandling::GetFileErrorText(number, file).isEmpty())
        return QString();
    return QStringLiteral("File: '") + file + QStringLiteral("'.") + kCrLf;
}

// A delete or mark unread that was refused before anything changed: the
// general text of a full disk says a message was not saved and information
// lost, which is not so here.
QString refusedText(const QString& procedure, const QString& action, int number, const QString& file,
                    bool changedMeanwhile)
{
    QString text = QStringLiteral("(") + procedure + QStringLiteral(") Error '") + QString::number(number)
                   + QStringLiteral("': ") + ErrorHandling::errorDescription(number) + QStringLiteral(".") + kCrLf;
    text += changedMeanwhile ? QStringLiteral("The file '") + file
                                   + QStringLiteral("' was changed by another program each time it was about to be "
                                                    "rewritten.")
                             : QStringLiteral("Could not save the file '") + file
                                   + QStringLiteral("': there is not enough disk space.");
    text += kCrLf
            + (action == QLatin1String("delete") ? QStringLiteral("The delete was not done")
                                                 : QStringLiteral("The entry was not marked unread"))
            + QStringLiteral(": the message and its index entry are as they were, and nothing was lost.") + kCrLf;
    text += changedMeanwhile ? QStringLiteral("Please try again.")
                             : QStringLiteral("Please provide more space on the disk drive by removing unused files, "
                                              "then try again.");
    return text;
}

} // namespace

QString MailboxViews::indexPath(const Pane& p) const
{
    return platform::dataFile(p.folder(), p.indexName);
}

// A change of a large index is made off the window's thread, and so is any
// change asked for while one is: they are made in the order asked.
bool MailboxViews::rewriteOffThread(const Pane& p) const
{
    const QString index = indexPath(p);
    return m_rewrites->busy(index) || QFileInfo(index).size() >= MailboxViews::backgroundFillFrom();
}

bool MailboxViews::markReadOffThread(const QString& folder, const QString& fileName, MailboxMessageType type,
                                     std::function<void(int error, const QString& file)> failed)
{
    const Pane* p = type == MailboxMessageType::Inbox ? m_inbox.get()
                    : type == MailboxMessageType::Egc ? m_egc.get()
                                                      : nullptr;
    if (!p)
        return false;
    MailboxIndex::Files files = p->files();
    files.folder = folder;
    const QString index = platform::dataFile(folder, files.indexName);
    // A missing index is told at once, as on this thread.
    const QFileInfo info(index);
    if (!info.exists() || (!m_rewrites->busy(index) && info.size() < MailboxViews::backgroundFillFrom()))
        return false;
    m_rewrites->submit(files,
                       MailboxIndex::Edit {MailboxIndex::Edit::Kind::MarkRead, fileName,
                                           MailboxIndex::Match::LineEndsWithName, MessageText::readMarkField(type)},
                       this, [this, failed = std::move(failed)](const MailboxIndex::Outcome& outcome) {
                           // Told even when the viewer is closed by now, not as the window goes.
                           if (!m_closing && outcome.error && outcome.error != ErrorHandling::ErrDiskFull)
                               failed(outcome.error, outcome.errorFile);
                       });
    return true;
}

void MailboxViews::reportFailure(Pane& p, const QString& action, int number, const QString& file,
                                 bool changedMeanwhile)
{
    const QString description = ErrorHandling::errorDescription(number);
    const QString named = fileNamed(number, file);
    const bool pathMissing = number == ErrorHandling::ErrPathNotFound;
    if (action == QLatin1String("create")) {
        // The sent-items index cannot be made: the grid stays empty and the
        // operator is told how the settings may be mended.
        const QString data = UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath);
        const QString product = Definitions::gProductName;
        const QString crlf = QStringLiteral("\r\n");
        Module1::QueueMessageBox(
            QStringLiteral("Default Sent Items Directory (") + data + QStringLiteral("SentItems\\ and index file not found!")
                + crlf + crlf + QStringLiteral("This might be because the ") + product
                + QStringLiteral(".ini file is from an older ") + product + QStringLiteral(" installation.") + crlf
                + crlf + QStringLiteral("Please delete ") + (data + product + QStringLiteral(".ini")).toUpper()
                + QStringLiteral(" and restart ") + product + QStringLiteral("."),
            QStringLiteral("Sent Items directory warning!"), platform::MbCritical);
        return;
    }
    if (action == QLatin1String("fill") || action == QLatin1String("reload")) {
        QString procedure;
        QString advice;
        switch (p.grid) {
        case Grid::Inbox:
            procedure = QStringLiteral("MainForm.InboxButton_Click");
            advice = QStringLiteral("Please set a valid Inbox path in Options->Configuration->Routing and make sure "
                                    "you have write access.");
            break;
        case Grid::SentItems:
            procedure = QStringLiteral("MainForm.OutboxButton_Click");
            advice = QStringLiteral("Please set a valid Sent Items path in Options->Configuration->Routing and make "
                                    "sure you have write access.");
            break;
        case Grid::Egc:
            procedure = QStringLiteral("MainForm.EGCButton_Click");
            advice = kEgcPathAdvice;
            break;
        }
        const QString closing = named + (pathMissing ? advice : QString());
        if (p.grid == Grid::Egc || action == QLatin1String("reload"))
            ErrorHandling::QueueProcedureError(procedure, number, description, file, closing);
        else
            ErrorHandling::ShowProcedureError(procedure, number, description, file, closing);
        return;
    }
    // Delete and mark unread: reported later, the index left whole.
    const bool deleting = action == QLatin1String("delete");
    const QString procedure = p.grid == Grid::Egc
        ? (deleting ? QStringLiteral("MainForm.EGCDelete_Click") : QStringLiteral("MainForm.EGCMarkUnread_Click"))
        : p.grid == Grid::SentItems ? QStringLiteral("MainForm.SentItemsDeleteMessage_Click")
        : deleting                  ? QStringLiteral("MainForm.InboxDeleteMessage_Click")
                                    : QStringLiteral("MainForm.InboxMarkUnread_Click");
    if (number == ErrorHandling::ErrDiskFull || changedMeanwhile) {
        Module1::QueueMessageBox(refusedText(procedure, action, number, file, changedMeanwhile),
                                 QStringLiteral("Error ") + QString::number(number));
        return;
    }
    if (p.grid == Grid::Egc) {
        if (deleting)
            ErrorHandling::QueueProcedureError(procedure, number, description, file, named + kEgcPathAdvice);
        else
            ErrorHandling::QueueProcedureError(procedure, number, description, file,
                                               named + (pathMissing ? kCrLf + kEgcPathAdvice : QString()));
        return;
    }
    ErrorHandling::QueueProcedureError(procedure, number, description, file, named);
}

// ---- Deleting and marking ------------------------------------------------

void MailboxViews::deleteSelected(Pane& p)
{
    if (p.rows() == 0)
        return;
    // The names are taken first: rows move when a new message or EGC arrives
    // while a box is open.
    QStringList names;
    for (int r : selectedRowsLastFirst(p))
        names << p.model->fileName(r);
    bool ask = true;
    QSet<QString> done;
    for (const QString& name : names) {
        if (done.contains(name.toCaseFolded()))
            continue;
        done.insert(name.toCaseFolded());
        const QList<int> at = p.model->rowsOf(name);
        if (at.isEmpty())
            continue;
        const int result = deleteEntry(p, at, ask);
        if (result == kNoToAll)
            break;
        if (result == kYesToAll)
            ask = false;
    }
}

// `rowsOfName` are the rows of the entry's name, the first one selected.
int MailboxViews::deleteEntry(Pane& p, const QList<int>& rowsOfName, bool ask)
{
    const int row = rowsOfName.first();
    const int rowsBefore = p.rows();
    selectWholeRow(p, row);
    const QString name = p.model->fileName(row);
    int result = kYesToAll;
    if (ask) {
        result = platform::msgBox(QStringLiteral("Delete ") + UsefullRoutines::AddBackslash(p.folder()) + name
                                      + QStringLiteral(" ?"),
                                  platform::MbYesYesToAllNoToAll, QString());
        if (result != kYes && result != kYesToAll)
            return kNoToAll;
    }
    const MailboxIndex::Match match =
        p.grid == Grid::SentItems ? MailboxIndex::Match::FirstFieldIsName : MailboxIndex::Match::LineEndsWithName;
    if (rewriteOffThread(p)) {
        // The index's lines go off the window's thread and the rows now; the
        // message file once the index without its lines is in place, the
        // window closing or not. Should the index not be rewritten, the file
        // stays and the rows come back as the index still holds them.
        m_rewrites->submit(p.files(), MailboxIndex::Edit {MailboxIndex::Edit::Kind::Delete, name, match}, this,
                           [this, &p, files = p.files(), name](const MailboxIndex::Outcome& outcome) {
                               if (!outcome.error) {
                                   const MailboxIndex::Outcome removed = MailboxIndex::deleteMessageFile(files, name);
                                   if (removed.error && !m_closing)
                                       reportFailure(p, QStringLiteral("delete"), removed.error, removed.errorFile);
                                   return;
                               }
                               if (m_closing)
                                   return;
                               reportFailure(p, QStringLiteral("delete"), outcome.error, outcome.errorFile,
                                             outcome.changedMeanwhile);
                               fill(p, false);
                           });
        // The rows found before the box, unless rows came or went while it
        // was open: looking through a million rows again takes a while.
        auto stillThere = [&] {
            if (p.rows() != rowsBefore)
                return false;
            for (int r : rowsOfName)
                if (p.model->fileName(r).compare(name, Qt::CaseInsensitive) != 0)
                    return false;
            return true;
        };
        QList<int> rows = name.isEmpty() ? QList<int> {row} : stillThere() ? rowsOfName : p.model->rowsOf(name);
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int r : rows)
            p.model->removeRowAt(r);
        refillIfPending(p);
        selectAfterFill(p, row);
        return result;
    }
    const MailboxIndex::Outcome outcome = MailboxIndex::deleteEntry(p.files(), name, match);
    if (outcome.error) {
        reportFailure(p, QStringLiteral("delete"), outcome.error, outcome.errorFile, outcome.changedMeanwhile);
        // Its rows go only when its lines did (the file alone could not).
        if (outcome.linesChanged == 0)
            return p.grid == Grid::Egc ? 0 : result;
    }
    const int noted = row;
    // An entry without a name is its row alone.
    QList<int> rows = name.isEmpty() ? QList<int> {row} : p.model->rowsOf(name);
    if (rows.contains(0)) {
        fill(p, false);
    } else {
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int r : rows)
            p.model->removeRowAt(r);
        refillIfPending(p);
    }
    selectAfterFill(p, noted);
    return result;
}

void MailboxViews::markSelectedUnread(Pane& p)
{
    if (p.rows() == 0)
        return;
    const int noted = p.currentRow();
    const QList<int> rows = selectedRowsLastFirst(p);
    bool changed = false;
    for (int r : rows) {
        p.model->setBold(r, true);
        const QString name = p.model->fileName(r);
        if (rewriteOffThread(p)) {
            if (!MailboxIndex::hasMessageFile(p.files(), name))
                continue;
            m_rewrites->submit(p.files(),
                               MailboxIndex::Edit {MailboxIndex::Edit::Kind::MarkUnread, name,
                                                   MailboxIndex::Match::LineEndsWithName,
                                                   MessageText::readMarkField(p.type)},
                               this, [this, &p](const MailboxIndex::Outcome& outcome) {
                                   if (m_closing)
                                       return;
                                   if (outcome.error)
                                       reportFailure(p, QStringLiteral("unread"), outcome.error, outcome.errorFile);
                                   else if (outcome.linesChanged > 0 && p.grid == Grid::Inbox) {
                                       // Read once the index is written, the current row kept.
                                       const int at = p.currentRow();
                                       fill(p, false);
                                       if (at >= 0)
                                           selectAfterFill(p, at);
                                   } else if (outcome.linesChanged > 0)
                                       refillIfPending(p);
                               });
            continue;
        }
        const MailboxIndex::Outcome outcome =
            MailboxIndex::markUnread(p.files(), name, MessageText::readMarkField(p.type));
        if (outcome.error)
            reportFailure(p, QStringLiteral("unread"), outcome.error, outcome.errorFile, outcome.changedMeanwhile);
        else if (outcome.linesChanged > 0)
            changed = true;
    }
    // The inbox shows the index as it now reads; the EGC rows stay in place.
    if (changed && p.grid == Grid::Inbox)
        fill(p, false);
    else if (changed)
        refillIfPending(p);
    selectAfterFill(p, noted);
}
