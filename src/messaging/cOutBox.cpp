#include "messaging/cOutBox.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "messaging/DatedFiles.h"
#include "messaging/NoticeOwnership.h"
#include "messaging/OutBoxIndexFile.h"
#include "messaging/OutBoxMatching.h"
#include "core/FileHandling_DataFolders.h"
#include "link/LinkView.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace Module1 {
SharedObject<cOutBox> gOutBox;
} // namespace Module1

namespace OutBox {

namespace {
int g_deferredDepth = 0;
IndexAccess g_access;
} // namespace

IndexAccess indexAccess()
{
    return g_access;
}

void resetIndexAccess()
{
    g_access = IndexAccess();
}

DeferredReports::DeferredReports()
{
    ++g_deferredDepth;
}

DeferredReports::~DeferredReports()
{
    --g_deferredDepth;
}

using OutBoxMatching::Criterion;
using OutBoxMatching::Fields;
using OutBoxMatching::LetterCase;
using OutBoxMatching::Matcher;

namespace {

const QString kSideCopyName = QStringLiteral("OUT.BAK");
const QString kNotFound = QStringLiteral("not found");

// A side copy is complete when it is empty or its last line has its line end:
// the rewrite writes whole lines only.
bool sideCopyComplete(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size == 0)
        return true;
    if (size < 2 || !f.seek(size - 2))
        return false;
    return f.read(2) == QByteArray("\r\n");
}

// True when every line of `bytes` ends in CR LF and none is empty: the form
// the rewrite writes, so unchanged spans can be copied as they stand.
bool canonicalLines(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (p == end)
        return true;
    if (end - p < 3 || end[-2] != '\r' || end[-1] != '\n' || *p == '\r' || *p == '\n')
        return false;
    // Every CR starts a CR LF that no line end follows at once (an empty
    // line), and every LF ends one.
    for (const char* c = p; (c = static_cast<const char*>(std::memchr(c, '\r', std::size_t(end - c))));) {
        if (c + 1 == end || c[1] != '\n' || (c + 2 < end && (c[2] == '\r' || c[2] == '\n')))
            return false;
        c += 2;
    }
    for (const char* c = p; (c = static_cast<const char*>(std::memchr(c, '\n', std::size_t(end - c))));) {
        if (c == p || c[-1] != '\r')
            return false;
        ++c;
    }
    return true;
}

// A matching line as the change leaves it.
QByteArray changedLine(QByteArrayView line, const QByteArray& newReference, const QByteArray& newStatus,
                       bool setReference)
{
    Fields fields;
    OutBoxMatching::splitFields(line, fields);
    if (setReference)
        fields[OutBoxLines::ReferenceField] = QByteArrayView(newReference);
    fields[OutBoxLines::StatusField] = QByteArrayView(newStatus);
    QByteArray out;
    out.reserve(line.size() + newReference.size() + newStatus.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ';';
        out.append(fields[i].data(), fields[i].size());
    }
    return out;
}

} // namespace

namespace detail {

QString folder()
{
    return Module1::gSentItemsDir;
}

void refreshGrid()
{
    linkView().reloadSentItems();
}

void reportFileError(const QString& procedure, int number, const QString& path)
{
    const QString description = ErrorHandling::errorDescription(number);
    // The file error text names the file for some numbers only (not for an
    // I/O error): the others name it here.
    const QString named = path.isEmpty() || !ErrorHandling::GetFileErrorText(number, path).isEmpty()
        ? QString()
        : QStringLiteral("File: '") + path + QStringLiteral("'.\r\n");
    if (g_deferredDepth > 0)
        ErrorHandling::QueueProcedureError(procedure, number, description, path, named);
    else
        ErrorHandling::ShowProcedureError(procedure, number, description, path, named);
}

void countRead()
{
    ++g_access.reads;
}

void countRewrite()
{
    ++g_access.rewrites;
}

void restoreIndex(const QString& dir)
{
    const QString index = platform::dataFile(dir, kIndexName);
    if (QFileInfo::exists(index))
        return;
    const QString side = platform::ownFile(dir, kSideCopyName);
    if (QFileInfo::exists(side) && sideCopyComplete(side))
        platform::restoreFromSideCopy(index, side);
}

FileIdentity identity(const struct stat& st)
{
    FileIdentity id;
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedSec = qint64(st.st_mtim.tv_sec);
    id.modifiedNsec = qint64(st.st_mtim.tv_nsec);
    id.mode = uint(st.st_mode & 07777);
    return id;
}

FileIdentity identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identity(st);
}

int readFileStart(int fd, qint64 size, std::vector<char>& memory, const QString& path)
{
    try {
        if (memory.capacity() < std::size_t(size))
            memory.reserve(std::size_t(size + size / 8 + (qint64(1) << 16)));
        if (memory.size() < std::size_t(size))
            memory.resize(std::size_t(size));
    } catch (const std::exception&) {
        // No memory for the buffer: this read fails, the program goes on.
        return ErrorHandling::fileErrorNumberFromErrno(ENOMEM, path);
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, memory.data() + done, std::size_t(std::min<qint64>(size - done, qint64(1) << 30)),
                                  off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ErrorHandling::fileErrorNumberFromErrno(errno, path);
        if (n == 0)
            return ErrorHandling::ErrDeviceIo;
        done += n;
    }
    return 0;
}

void IndexRead::read(const QString& dir)
{
    restoreIndex(dir);
    path = platform::dataFile(dir, kIndexName);
    if (!QFileInfo::exists(path)) {
        missing = true;
        return;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = ErrorHandling::fileErrorNumber(file);
        return;
    }
    ++g_access.reads;
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0) {
        error = ErrorHandling::fileErrorNumberFromErrno(errno, path);
        return;
    }
    seen = identity(st);
    error = readFileStart(file.handle(), seen.size, memory, path);
    if (error == 0)
        bytes = QByteArray::fromRawData(memory.data(), qsizetype(seen.size));
}

bool readIndexToUse(const QString& dir, const QString& procedure, IndexRead& in)
{
    in.read(dir);
    if (in.missing)
        return false;
    if (in.error != 0) {
        reportFileError(procedure, in.error, in.path);
        return false;
    }
    return true;
}

// The message file of the entry the first of `changes` that finds one
// would change; empty when none does.
QString firstEntryFile(const QByteArray& index, const QList<Change>& changes)
{
    for (const Change& c : changes) {
        const std::vector<OutBoxMatching::Line> lines = OutBoxMatching::matchedLines(index, c.matches, false);
        if (!lines.empty()) {
            Fields fields;
            OutBoxMatching::splitFields(QByteArrayView(index).sliced(lines[0].start, lines[0].end - lines[0].start),
                                        fields);
            return QString::fromLatin1(OutBoxMatching::trimBlanks(fields[OutBoxLines::FileNameField]));
        }
    }
    return QString();
}

Applied applied(const QByteArray& bytes, const Change& change)
{
    Applied r;
    std::vector<OutBoxMatching::Line> matched = OutBoxMatching::matchedLines(bytes, change.matches, change.updateAll);
    r.count = int(matched.size());
    if (r.count == 0)
        return r;
    const QByteArray newReference = platform::toWindows1252(OutBoxLines::fieldText(change.newReference));
    const QByteArray newStatus = platform::toWindows1252(OutBoxLines::fieldText(change.newStatus));
    const bool setReference = !change.newReference.isEmpty();
    const QByteArrayView all(bytes);
    // The matched lines that change. When none does (a count, a status set
    // again) nothing else of the index is looked at: the start-up's count
    // reads only the lines the search found.
    struct Changed {
        const OutBoxMatching::Line* line;
        QByteArray now;
    };
    std::vector<Changed> changes;
    for (const OutBoxMatching::Line& m : matched) {
        const QByteArrayView line = all.sliced(m.start, m.end - m.start);
        QByteArray now = changedLine(line, newReference, newStatus, setReference);
        if (QByteArrayView(now) != line)
            changes.push_back({&m, std::move(now)});
    }
    if (changes.empty())
        return r;
    r.changed = true;
    if (canonicalLines(bytes)) {
        qsizetype at = 0;
        for (Changed& c : changes) {
            r.pieces.push_back(all.sliced(at, c.line->start - at));
            r.lines.push_back(std::move(c.now));
            r.pieces.push_back(QByteArrayView(r.lines.back()));
            at = c.line->end;
        }
        r.pieces.push_back(all.sliced(at));
        return r;
    }
    // Every line anew: the changed ones as changed.
    QByteArray& out = r.lines.emplace_back();
    out.reserve(bytes.size() + 64);
    auto next = changes.begin();
    OutBoxMatching::forEachLine(all, [&](QByteArrayView line) {
        if (next != changes.end() && line.data() == all.data() + next->line->start) {
            out += next->now;
            ++next;
        } else {
            out.append(line.data(), line.size());
        }
        out += "\r\n";
        return true;
    });
    r.pieces.push_back(QByteArrayView(out));
    return r;
}

} // namespace detail

using namespace detail;

namespace {

// Whether the index read is still the file at its path and unchanged since it
// was opened (its size and modification time; another program cutting it
// short or writing it in place changes them). Only then are the spans the
// kernel copies from it the bytes the change was made on, and only then does
// the new index replace the one it was made from.
bool stillAsRead(const IndexRead& in)
{
    struct stat st {};
    return ::fstat(in.file.handle(), &st) == 0 && identity(st) == in.seen && identityOf(in.path).sameFile(in.seen);
}

// Field `wanted` (blanks removed) of the first entry of at least 8 fields
// whose field `keyField`, blanks removed, equals `key`; "not found" without one.
QString lookUp(const QByteArray& bytes, int keyField, const Criterion& key, int wanted)
{
    const std::vector<OutBoxMatching::Line> found =
        OutBoxMatching::matchedLines(bytes, OutBoxMatching::keyField(keyField, key), false);
    if (found.empty())
        return kNotFound;
    Fields fields;
    OutBoxMatching::splitFields(QByteArrayView(bytes).sliced(found[0].start, found[0].end - found[0].start), fields);
    if (std::size_t(wanted) >= fields.size())
        return kNotFound;
    return platform::fromWindows1252(OutBoxMatching::trimBlanks(fields[std::size_t(wanted)]).toByteArray());
}

// Reads the index once and applies the first of the changes that `plan`
// gives (from what was read) that matches any entry; the index is rewritten
// at most once. Returns the number of entries that change matched.
int rewriteIndex(cOutBox& box, std::vector<char>& memory, const QString& procedure,
                 const std::function<QList<Change>(const QByteArray&)>& plan)
{
    // The start-up's mark first: no change may be made to an index whose
    // entries of the last run still read as unsent.
    box.FinishPcClearedMark();
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    IndexRead in(memory);
    if (!readIndexToUse(dir, procedure, in))
        return 0;
    Applied result;
    for (const Change& change : plan(in.bytes)) {
        result = applied(in.bytes, change);
        if (result.count > 0)
            break;
    }
    const int count = result.count;
    if (count == 0)
        return 0;
    // A change that leaves every byte as it was (counting, or a status set
    // again) needs no rewrite.
    if (result.changed) {
        const QString side = platform::ownFile(dir, kSideCopyName);
        ++g_access.rewrites;
        // A full disk, else the side copy could not be written or renamed
        // (no access, a folder in its place).
        auto sideCopyFailed = [&] {
            const int number = ErrorHandling::fileErrorNumber(QFileDevice::WriteError, side);
            reportFileError(procedure,
                            number == ErrorHandling::ErrDiskFull ? number : int(ErrorHandling::ErrPathFileAccess),
                            side);
            return count;
        };
        // The unchanged spans are copied from the index by the kernel.
        const platform::PieceSource source {in.file.handle(), in.bytes.constData(), in.bytes.size()};
        if (!platform::writeSideCopy(in.path, result.pieces, side, nullptr, source))
            return sideCopyFailed();
        if (!stillAsRead(in)) {
            // Another program changed the index meanwhile: the copy may hold
            // some of its bytes beside the ones read, and the change is not
            // made, as on an index that cannot be read.
            QFile::remove(side);
            reportFileError(procedure, ErrorHandling::ErrDeviceIo, in.path);
            return 0;
        }
        if (!platform::renameOver(side, in.path)) {
            QFile::remove(side);
            return sideCopyFailed();
        }
        refreshGrid();
    }
    return count;
}

int rewriteIndex(cOutBox& box, std::vector<char>& memory, const QString& procedure, const Change& change)
{
    return rewriteIndex(box, memory, procedure, [&](const QByteArray&) { return QList<Change> {change}; });
}

} // namespace

QString indexPath()
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : platform::dataFile(dir, kIndexName);
}

QString sideCopyPath()
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : platform::ownFile(dir, kSideCopyName);
}

} // namespace OutBox

using namespace OutBox;
using namespace OutBox::detail;

cOutBox::cOutBox() = default;

int cOutBox::UpdateOutBox(const QString& strLesNo, const QString& strRefNo, const QString& strStatus,
                          const QString& strNewRefNo, const QString& strNewStatus, bool bUpdateAll)
{
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"),
                        Change {strNewRefNo, strNewStatus, bUpdateAll, OutBoxMatching::entries(strLesNo, strRefNo, strStatus)});
}

int cOutBox::UpdateOutBoxFile(const QString& strFileName, const QString& strNewRefNo, const QString& strNewStatus,
                              bool bUpdateAll)
{
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBoxFile"),
                        Change {strNewRefNo, strNewStatus, bUpdateAll, OutBoxMatching::messageFile(strFileName)});
}

int cOutBox::MarkMesCleared(const QStringList& spared, const QStringList& sentAfter)
{
    // One pass does what three passes by status would: a line has one status.
    Matcher pending = OutBoxMatching::statuses(
        {QStringLiteral("Initiated"), QStringLiteral("Sending"), QStringLiteral("ConfReq")});
    if (!sentAfter.isEmpty()) {
        pending.test = [test = std::move(pending.test), files = fileCriteria(sentAfter)](const OutBoxMatching::Fields& f) {
            return test(f) && !fileAmong(f, files);
        };
    }
    if (!spared.isEmpty()) {
        // The transceiver gets these after its restart: it has lost nothing
        // of them, and its notices about them are still to come.
        std::vector<Criterion> files;
        for (const QString& name : spared)
            files.emplace_back(name, LetterCase::Ignored);
        const Criterion initiated(OutBoxLines::kInitiated);
        pending.test = [test = std::move(pending.test), files, initiated](const OutBoxMatching::Fields& f) {
            if (!test(f))
                return false;
            if (!initiated.equals(f[OutBoxLines::StatusField]))
                return true;
            for (const Criterion& file : files) {
                if (file.equals(f[OutBoxLines::FileNameField]))
                    return false;
            }
            return true;
        };
    }
    // A send whose line went out after the notice was printed came after
    // the restart: the restart ended nothing of it, unconfirmed or not.
    QStringList ended;
    QStringList afterIt;
    for (const QString& file : std::as_const(m_unconfirmedSends))
        (sentAfter.contains(file, Qt::CaseInsensitive) ? afterIt : ended) << file;
    if (!ended.isEmpty()) {
        // A send the transceiver echoed garbled and never reported: whatever
        // it did with it, the restart ended it.
        pending.needles.push_back({QByteArray(";<None>;Failed;"), false});
        pending.test = [test = std::move(pending.test), files = fileCriteria(ended),
                        failed = Criterion(QStringLiteral("Failed")),
                        none = Criterion(OutBoxLines::kNoReference)](const OutBoxMatching::Fields& f) {
            return test(f)
                || (failed.equals(f[OutBoxLines::StatusField]) && none.equals(f[OutBoxLines::ReferenceField])
                    && fileAmong(f, files));
        };
    }
    m_unconfirmedEndedByRestart = ended;
    m_unconfirmedSends = afterIt;
    // The restarted transceiver holds none of the files it named.
    m_named.clear();
    m_namedNone.clear();
    m_namedCleared.clear();
    m_clearedByRestart = rewriteIndex(*this, m_indexMemory, QStringLiteral("MarkOutboxMesCleared"),
                                      Change {QString(), QStringLiteral("MES Cleared"), true, std::move(pending)});
    return m_clearedByRestart;
}

int cOutBox::MarkFileMesCleared(const QString& fileName)
{
    Matcher file = OutBoxMatching::messageFile(fileName);
    const Criterion initiated(OutBoxLines::kInitiated);
    file.test = [test = std::move(file.test), initiated](const OutBoxMatching::Fields& f) {
        return test(f) && initiated.equals(f[OutBoxLines::StatusField]);
    };
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("MarkOutboxMesCleared"),
                        Change {QString(), QStringLiteral("MES Cleared"), true, std::move(file)});
}

int cOutBox::CountUnsentEntries()
{
    return UpdateOutBox(QString(), OutBoxLines::kNoReference, OutBoxLines::kInitiated, OutBoxLines::kNoReference,
                        OutBoxLines::kInitiated, true);
}

int cOutBox::MarkUnsentEntriesPcCleared()
{
    return UpdateOutBox(QString(), OutBoxLines::kNoReference, OutBoxLines::kInitiated, OutBoxLines::kNoReference,
                        QStringLiteral("PC Cleared"), true);
}

bool cOutBox::SaveMessage(const QString& strMsg, const QString& DiskFileName)
{
    const QString dir = folder();
    // Only a bare name: the file must land in the sent-items folder.
    if (dir.isEmpty() || DiskFileName.isEmpty() || DiskFileName.contains(QLatin1Char('/'))
        || DiskFileName.contains(QLatin1Char('\\')) || DiskFileName == QLatin1String("..")) {
        ErrorHandling::QueueProcedureError(QStringLiteral("Outbox.SaveMessage"), ErrorHandling::ErrBadFileName,
                                           ErrorHandling::errorDescription(ErrorHandling::ErrBadFileName));
        return false;
    }
    const QString path = platform::ownFile(dir, DiskFileName);
    QFile f(path);
    const QByteArray bytes = platform::toWindows1252(strMsg);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ok = ok && f.write(bytes) == bytes.size() && f.flush();
    if (ok)
        return true;
    const int number = ErrorHandling::fileErrorNumber(f);
    f.close();
    // A half-written message file is worth nothing; its name stays free.
    QFile::remove(path);
    if (number == ErrorHandling::ErrDiskFull) {
        Module1::QueueMessageBox(ErrorHandling::diskFullText(QStringLiteral("OutBox.SaveMessage"),
                                                             QStringLiteral("Due to this error, ")
                                                                 + Definitions::gProductName
                                                                 + QStringLiteral(" can not save the message.")),
                                 QStringLiteral("Error"));
    } else {
        ErrorHandling::QueueProcedureError(QStringLiteral("Outbox.SaveMessage"), number,
                                           ErrorHandling::errorDescription(number));
    }
    return false;
}

qint16 cOutBox::AddDistressAlert(quint8 Status)
{
    const QDateTime now = platform::clock().now();
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    const QString name = Module1::NewDatedFileName(dir, QStringLiteral("out"));
    if (name.isEmpty())
        return 0;
    const int les = Module1::gConfiguration->GetDistressGenLes(Module1::gSession->CurrentOcean());
    if (!SaveMessage(QStringLiteral("Distress Alert"), name))
        return 0;
    const bool appended = AppendDistressAlertIdx(name, les, now, Status);
    if (linkView().sentItemsShown())
        linkView().showSentItems();
    return appended ? -1 : 0;
}

bool cOutBox::AppendDistressAlertIdx(const QString& fileName, int les, const QDateTime& now, quint8 status)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return false;
    restoreIndex(dir);
    return Module1::AppendLineToFile(platform::dataFile(dir, kIndexName),
                                     OutBoxLines::joinFields(OutBoxLines::distressFields(fileName, les, status, now)));
}

bool cOutBox::AppendMessageLine(const OutBoxLines::MessageEntry& entry)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return false;
    restoreIndex(dir);
    const QString line = OutBoxLines::joinFields(OutBoxLines::messageFields(entry, platform::clock().now()));
    if (!Module1::AppendLineToFile(platform::dataFile(dir, kIndexName), line))
        return false;
    refreshGrid();
    return true;
}

quint8 cOutBox::GetIndexValue(quint8 RefIndex, const QString& RefNo, quint8 Index, QString& strData)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    // A missing or unreadable index has no entry to give; the caller's next
    // change of the index reports an unreadable one.
    IndexRead in(m_indexMemory);
    in.read(dir);
    strData = lookUp(in.bytes, RefIndex, Criterion(RefNo), Index);
    return 0;
}

int cOutBox::DistressAlertResult(bool acknowledged)
{
    const Matcher alertSending = OutBoxMatching::entries(QString(), QStringLiteral("-"), QStringLiteral("Sending"));
    return rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"),
                        acknowledged ? Change {QString(), QStringLiteral("Conf.Ok"), true, alertSending}
                                     : Change {QString(), QStringLiteral("Failed"), false, alertSending});
}

int cOutBox::TransferFailed(const QString& transceiverFile, const NoticeOwners& owners)
{
    const QString failed = QStringLiteral("Failed");
    m_couldOwn.clear();
    const bool none = namedNone(transceiverFile);
    const bool named = none || !namedEntry(transceiverFile).isEmpty();
    const int changed = rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), [&](const QByteArray& index) {
        const QList<Change> own {
            {transceiverFile, failed, true,
             OutBoxMatching::entries(QString(), transceiverFile, QStringLiteral("Sending"), LetterCase::Ignored)}};
        if (named)
            return own;
        return own
            + ownerless(index, QString(), transceiverFile, failed, owners, false, m_unconfirmedSends, m_couldOwn,
                        transceiverFile);
    });
    if (none)
        return afterNamedNone(changed, transceiverFile);
    return named ? afterNamedNotice(changed, transceiverFile) : afterOwnerless(changed, transceiverFile);
}

int cOutBox::Delivered(const QString& transceiverFile, const QString& reference, const NoticeOwners& owners)
{
    m_couldOwn.clear();
    const bool none = namedNone(transceiverFile);
    const bool named = none || !namedEntry(transceiverFile).isEmpty();
    const int changed = rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), [&](const QByteArray& index) {
        // A delivery confirmation asked for when the message was sent (field 9
        // of the entry the transceiver names) waits for one.
        const bool confirmationAsked =
            lookUp(index, OutBoxLines::ReferenceField, Criterion(transceiverFile, LetterCase::Ignored),
                   OutBoxLines::ConfirmationField)
            == QLatin1String("1");
        const QString status = confirmationAsked ? QStringLiteral("ConfReq") : QStringLiteral("Delivered");
        QList<Change> changes {{reference, status, true,
                                OutBoxMatching::entries(QString(), transceiverFile, QStringLiteral("Sending"),
                                                        LetterCase::Ignored)}};
        if (named)
            return changes;
        // An entry never seen "Sending" (its INFO 82 lost) goes by its own
        // field 9: it still waits for the confirmation it asked for.
        for (Change& c : ownerless(index, QString(), reference, QStringLiteral("Delivered"), owners, false,
                                   m_unconfirmedSends, m_couldOwn, transceiverFile)) {
            const std::vector<OutBoxMatching::Line> owner = OutBoxMatching::matchedLines(index, c.matches, false);
            if (!owner.empty()) {
                Fields fields;
                OutBoxMatching::splitFields(
                    QByteArrayView(index).sliced(owner[0].start, owner[0].end - owner[0].start), fields);
                if (fields.size() > std::size_t(OutBoxLines::ConfirmationField)
                    && OutBoxMatching::trimBlanks(fields[OutBoxLines::ConfirmationField]) == QByteArrayView("1"))
                    c.newStatus = QStringLiteral("ConfReq");
            }
            changes.push_back(std::move(c));
        }
        return changes;
    });
    if (none)
        return afterNamedNone(changed, transceiverFile);
    return named ? afterNamedNotice(changed, transceiverFile) : afterOwnerless(changed, transceiverFile);
}

int cOutBox::HandedOver(const QString& transceiverFile, const NoticeOwners& owners)
{
    m_couldOwn.clear();
    QString entryNamed;
    bool namesNoneWaiting = false;
    const int changed = rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), [&](const QByteArray& index) {
        const QList<Change> changes = ownerless(index, QString(), transceiverFile, QStringLiteral("Sending"), owners,
                                                true, m_unconfirmedSends, m_couldOwn, QString(), &namesNoneWaiting);
        // The entry the first change finds is the one that takes the name.
        entryNamed = firstEntryFile(index, changes);
        return changes;
    });
    if (changed > 0 && readsAsTransceiverFile(transceiverFile) && !entryNamed.isEmpty())
        m_named.insert(transceiverFile.toUpper(), entryNamed);
    // The answer holds more naming notices from this one on than there are
    // entries waiting for one, or none waits but those whose lines are still
    // to go: it names a send the program no longer counts as waiting
    // (cleared, or given up), so the later notices about that file are that
    // send's too.
    if (changed == 0 && namesNoneWaiting && readsAsTransceiverFile(transceiverFile)) {
        m_namedNone.insert(transceiverFile.toUpper());
        if (m_clearedByRestart > 0) {
            --m_clearedByRestart;
            m_namedCleared.insert(transceiverFile.toUpper());
        }
    }
    return afterOwnerless(changed, transceiverFile);
}

QString cOutBox::OwnerOfNaming(const QString& transceiverFile, const NoticeOwners& owners)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return QString();
    // Only read: an unreadable index names no owner, and the next change
    // of it reports it.
    IndexRead in(m_indexMemory);
    in.read(dir);
    QStringList couldOwn;
    return firstEntryFile(in.bytes, ownerless(in.bytes, QString(), transceiverFile, QStringLiteral("Sending"), owners,
                                              true, m_unconfirmedSends, couldOwn));
}

int cOutBox::TakeNaming(const QString& transceiverFile, const QString& messageFile)
{
    Change naming {transceiverFile, QStringLiteral("Sending"), false, OutBoxMatching::messageFile(messageFile)};
    naming.matches.test = [test = std::move(naming.matches.test),
                           pending = Criterion(OutBoxLines::kNoReference)](const Fields& f) {
        return test(f) && pending.equals(f[OutBoxLines::ReferenceField]);
    };
    const int changed = rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"),
                                     [&](const QByteArray&) { return QList<Change> {naming}; });
    if (changed > 0) {
        m_named.insert(transceiverFile.toUpper(), messageFile);
        m_clearedByRestart = std::max(0, m_clearedByRestart - changed);
        Module1::gErrorLog->AddLine(QStringLiteral("Message %1: no restart cleared it after all; the notice naming "
                                                   "it as %2 was its own")
                                        .arg(messageFile, transceiverFile));
    }
    return changed;
}

int cOutBox::Confirmed(const QString& les, const QString& reference, const QString& transceiverFile,
                       const QString& status, const NoticeOwners& owners)
{
    m_couldOwn.clear();
    const bool none = namedNone(transceiverFile);
    const bool named = none || !namedEntry(transceiverFile).isEmpty();
    const int changed = rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBox"), [&](const QByteArray& index) {
        const QList<Change> own {{reference, status, true, OutBoxMatching::entries(les, reference, QString())},
                                 {reference, status, true,
                                  OutBoxMatching::entries(les, transceiverFile, QString(), LetterCase::Ignored)}};
        if (named)
            return own;
        return own
            + ownerless(index, les, reference, status, owners, false, m_unconfirmedSends, m_couldOwn, transceiverFile);
    });
    if (none)
        return afterNamedNone(changed, transceiverFile);
    return named ? afterNamedNotice(changed, transceiverFile) : afterOwnerless(changed, transceiverFile);
}

QString cOutBox::namedEntry(const QString& transceiverFile) const
{
    return readsAsTransceiverFile(transceiverFile) ? m_named.value(transceiverFile.toUpper()) : QString();
}

// A line in the error log and the same news in a box, for what the
// transceiver's words could not tell.
static void tellOperator(const QString& logLine, const QString& boxText)
{
    Module1::gErrorLog->AddLine(logLine);
    Module1::QueueMessageBox(boxText);
}

// A notice about the transceiver's `file` that changed no sent item: the
// error log says why (`why`), the box tells the operator (`boxWhy`).
static void tellNoticeNotApplied(const QString& file, const QString& why, const QString& boxWhy)
{
    tellOperator(QStringLiteral("Notice about ") + file + QStringLiteral(" not applied: ") + why,
                 QStringLiteral("A notice from the transceiver about its file ") + file + QLatin1Char(' ') + boxWhy);
}

bool cOutBox::namedNone(const QString& transceiverFile) const
{
    return readsAsTransceiverFile(transceiverFile) && m_namedNone.contains(transceiverFile.toUpper());
}

// A notice about a file the transceiver named for a send no entry waits for
// any more: it goes to no entry, and the operator is told, since that send's
// entry (cleared or given up) no longer shows what the transceiver did.
int cOutBox::afterNamedNone(int changed, const QString& transceiverFile)
{
    if (changed > 0)
        return changed;
    if (m_namedCleared.contains(transceiverFile.toUpper())) {
        tellNoticeNotApplied(transceiverFile,
                             QStringLiteral("the transceiver named that file after its restart for a send the "
                                            "restart cleared (\"MES Cleared\"): it kept that send through the "
                                            "restart"),
                             QStringLiteral("could not be matched to a sent item: the transceiver named that file "
                                            "after its restart for a message the restart cleared (\"MES "
                                            "Cleared\"); it kept that message through the restart. The sent "
                                            "items keep the status they show."));
        return changed;
    }
    tellNoticeNotApplied(transceiverFile,
                         QStringLiteral("notices were lost on the line, and the transceiver named that file for a "
                                        "send no sent item waits for any more"),
                         QStringLiteral("could not be matched to a sent item: notices were lost on the line, and it "
                                        "named that file for a send that was cleared or given up. The sent items "
                                        "keep the status they show."));
    return changed;
}

// A notice that changed nothing because the entries it could be about could
// not be told apart: logged, and the operator told, once per notice.
int cOutBox::afterOwnerless(int changed, const QString& transceiverFile)
{
    if (changed > 0)
        m_couldOwn.clear();
    if (!m_couldOwn.isEmpty()) {
        const QString file = readsAsTransceiverFile(transceiverFile) ? transceiverFile
                                                                     : QStringLiteral("(name lost on the line)");
        tellNoticeNotApplied(file,
                             QStringLiteral("notices were lost on the line, so the sent item it is about cannot be "
                                            "known"),
                             QStringLiteral("could not be matched to a sent item: notices were lost on the line. The "
                                            "sent items it may be about keep the status they show."));
    }
    return changed;
}

// A notice about a file the transceiver named to an entry before that fits
// neither the entry's name nor its reference (the reference lost bytes or
// ran into the next line): it goes to no other entry, and the operator is
// told.
int cOutBox::afterNamedNotice(int changed, const QString& transceiverFile)
{
    if (changed > 0)
        return changed;
    const QString entry = namedEntry(transceiverFile);
    tellNoticeNotApplied(transceiverFile,
                         QStringLiteral("notices were lost on the line, and it does not fit what the transceiver "
                                        "said before of the sent item ")
                             + entry + QStringLiteral(", which it gave that name"),
                         QStringLiteral("does not fit what it said before of the sent item '") + entry
                             + QStringLiteral("', which it gave that name: notices were lost on the line. The sent "
                                              "item keeps the status it shows."));
    return changed;
}

bool cOutBox::NoticesLost(const QString& fileName)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return false;
    IndexRead in(m_indexMemory);
    in.read(dir);
    // The tracked name is the one the send line wrote; the entry may spell it
    // in other capitals.
    const Criterion file(fileName, LetterCase::Ignored);
    const QString status = lookUp(in.bytes, OutBoxLines::FileNameField, file, OutBoxLines::StatusField);
    const QString reference = lookUp(in.bytes, OutBoxLines::FileNameField, file, OutBoxLines::ReferenceField);
    if (status != OutBoxLines::kInitiated || reference != OutBoxLines::kNoReference)
        return false;
    tellOperator(QStringLiteral("Message ") + fileName
                     + QStringLiteral(": the transceiver's notice naming it was lost on the line; its status stays "
                                      "\"Initiated\""),
                 QStringLiteral("The transceiver's notice about the message '") + fileName
                     + QStringLiteral("' was lost on the line: its status in the sent items cannot be known and "
                                      "stays \"Initiated\"."));
    return true;
}

int cOutBox::SendNotConfirmed(const QString& fileName)
{
    Matcher file = OutBoxMatching::messageFile(fileName);
    const Criterion initiated(OutBoxLines::kInitiated);
    const Criterion none(OutBoxLines::kNoReference);
    file.test = [test = std::move(file.test), initiated, none](const Fields& f) {
        return test(f) && initiated.equals(f[OutBoxLines::StatusField]) && none.equals(f[OutBoxLines::ReferenceField]);
    };
    const int changed = rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBoxFile"),
                                     Change {QString(), QStringLiteral("Failed"), true, std::move(file)});
    if (changed > 0 && !m_unconfirmedSends.contains(fileName, Qt::CaseInsensitive))
        m_unconfirmedSends << fileName;
    return changed;
}

int cOutBox::SendEchoedLate(const QString& fileName)
{
    const auto sameFile = [&](const QString& f) { return f.compare(fileName, Qt::CaseInsensitive) == 0; };
    const bool unconfirmed = m_unconfirmedSends.removeIf(sameFile) > 0;
    // Echoed after the notice of the restart that ended it: the transceiver
    // took the send after it restarted, so the restart ended nothing of it.
    const bool endedByRestart = !unconfirmed && m_unconfirmedEndedByRestart.removeIf(sameFile) > 0;
    if (!unconfirmed && !endedByRestart)
        return 0;
    Matcher file = OutBoxMatching::messageFile(fileName);
    const Criterion shown(unconfirmed ? QStringLiteral("Failed") : QStringLiteral("MES Cleared"));
    const Criterion none(OutBoxLines::kNoReference);
    file.test = [test = std::move(file.test), shown, none](const Fields& f) {
        return test(f) && shown.equals(f[OutBoxLines::StatusField]) && none.equals(f[OutBoxLines::ReferenceField]);
    };
    const int changed = rewriteIndex(*this, m_indexMemory, QStringLiteral("UpdateOutBoxFile"),
                                     Change {QString(), OutBoxLines::kInitiated, true, std::move(file)});
    const QString when = unconfirmed ? QStringLiteral("late") : QStringLiteral("late, after it restarted");
    if (changed > 0)
        Module1::gErrorLog->AddLine(QStringLiteral("Message ") + fileName
                                    + QStringLiteral(": the transceiver echoed its send line %1; it took the send, "
                                                     "which follows its notices again.")
                                          .arg(when));
    return changed;
}

namespace Module1 {

void MarkOutboxMesCleared()
{
    gOutBox->MarkMesCleared();
}

int MarkOutboxPcCleared()
{
    return gOutBox->MarkUnsentEntriesPcCleared();
}

} // namespace Module1
