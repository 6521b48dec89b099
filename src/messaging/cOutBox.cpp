#include "messaging/cOutBox.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "messaging/DatedFiles.h"
#include "core/FileHandling_DataFolders.h"
#include "link/LinkView.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <concepts>
#include <cstring>
#include <functional>
#include <string.h> // memmem
#include <vector>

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

namespace {

const QString kIndexName = QStringLiteral("OUT.IDX");
const QString kSideCopyName = QStringLiteral("OUT.BAK");
const QString kNotFound = QStringLiteral("not found");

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
    if (g_deferredDepth > 0)
        ErrorHandling::QueueProcedureError(procedure, number, description, path);
    else
        ErrorHandling::ShowProcedureError(procedure, number, description, path);
}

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

// Takes a complete OUT.BAK back as OUT.IDX when the index is missing.
void restoreIndex(const QString& dir)
{
    const QString index = platform::dataFile(dir, kIndexName);
    if (QFileInfo::exists(index))
        return;
    const QString side = platform::ownFile(dir, kSideCopyName);
    if (QFileInfo::exists(side) && sideCopyComplete(side))
        platform::restoreFromSideCopy(index, side);
}

// The index as read: missing (no entries), unreadable, or its bytes.
struct IndexRead {
    QString path;
    QByteArray bytes;
    bool missing = false;
    int error = 0;
};

IndexRead readIndex(const QString& dir)
{
    IndexRead r;
    restoreIndex(dir);
    r.path = platform::dataFile(dir, kIndexName);
    QFile f(r.path);
    if (!QFileInfo::exists(r.path)) {
        r.missing = true;
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = ErrorHandling::fileErrorNumber(f);
        return r;
    }
    r.bytes = f.readAll();
    ++g_access.reads;
    if (f.error() != QFileDevice::NoError)
        r.error = ErrorHandling::fileErrorNumber(f);
    return r;
}

// Calls `line` for every non-empty line of `bytes`; CR LF, lone CR and lone
// LF all end a line.
template <class F>
void forEachLine(const QByteArray& bytes, F&& line)
{
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && p[i] != '\r' && p[i] != '\n')
            continue;
        if (i > start) {
            if (!line(QByteArrayView(p + start, i - start)))
                return;
        }
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
}

using Fields = std::vector<QByteArrayView>;

void splitFields(QByteArrayView line, Fields& out)
{
    out.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == ';') {
            out.push_back(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(line.sliced(start));
}

// A criterion text as the bytes the file would hold; `exact` is false when the
// text has a character the file cannot hold, so nothing can equal it.
// Transceiver file names ("OUT.123") compare without regard to letter case:
// the transceiver writes them in either.
enum class LetterCase { Counts, Ignored };

struct Criterion {
    QByteArray bytes;
    bool exact = true;
    LetterCase letterCase = LetterCase::Counts;
    explicit Criterion(const QString& text, LetterCase c = LetterCase::Counts)
        : bytes(platform::toWindows1252(text))
        , exact(platform::fromWindows1252(bytes) == text)
        , letterCase(c)
    {
    }
    bool equals(QByteArrayView field) const
    {
        if (!exact || field.size() != bytes.size())
            return false;
        if (bytes.isEmpty())
            return true;
        if (letterCase == LetterCase::Ignored)
            return QByteArrayView(bytes).compare(field, Qt::CaseInsensitive) == 0;
        return std::memcmp(field.data(), bytes.constData(), std::size_t(bytes.size())) == 0;
    }
};

// The numeric value of a LES text: its leading number, blanks skipped
// anywhere, a text without one counting 0 (so "102" and "0102" are equal).
double lesValue(QByteArrayView text)
{
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    bool fraction = false;
    double scale = 1;
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (fraction) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    return negative ? -value : value;
}

// One change of the index: `matches` decides for each examined line of at
// least 10 fields; a matching line gets the new reference (when not empty)
// and status.
//
// `needle`, when not empty, is bytes that every matching line holds as they
// stand (a reference or file name compared exactly): only lines that hold it
// are split into fields, which on a large index is a few lines instead of all.
struct Matcher {
    std::function<bool(const Fields&)> test;
    QByteArray needle;

    template <class F>
        requires(!std::same_as<std::decay_t<F>, Matcher>)
    Matcher(F f, QByteArray bytes = QByteArray())
        : test(std::move(f))
        , needle(std::move(bytes))
    {
    }
    bool operator()(const Fields& f) const { return test(f); }
};

// What `needle` can be for a field that must equal `c`: nothing when the
// comparison ignores case or the criterion is empty.
QByteArray needleFor(const Criterion& c)
{
    return c.exact && c.letterCase == LetterCase::Counts ? c.bytes : QByteArray();
}

struct Change {
    QString newReference;
    QString newStatus;
    bool updateAll = true;
    Matcher matches;
};

// Calls `candidate` with every line of `bytes` that holds `needle`, in file
// order, until it returns false. Lines end at CR or LF as in forEachLine.
template <class F>
void forEachLineHolding(const QByteArray& bytes, const QByteArray& needle, F&& candidate)
{
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    // A field holds no separator and no line end, so such a needle is in no
    // matching line.
    if (needle.contains(';') || needle.contains('\r') || needle.contains('\n'))
        return;
    qsizetype from = 0;
    while (from < n) {
        const void* hit = ::memmem(p + from, std::size_t(n - from), needle.constData(), std::size_t(needle.size()));
        if (!hit)
            return;
        const qsizetype at = static_cast<const char*>(hit) - p;
        qsizetype start = at;
        while (start > 0 && p[start - 1] != '\r' && p[start - 1] != '\n')
            --start;
        qsizetype end = at + needle.size();
        while (end < n && p[end] != '\r' && p[end] != '\n')
            ++end;
        if (!candidate(start, end))
            return;
        from = end;
    }
}

// True when every line of `bytes` ends in CR LF and none is empty: the form
// the rewrite writes, so unchanged spans can be copied as they stand.
bool canonicalLines(const QByteArray& bytes)
{
    const char* p = bytes.constData();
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
QByteArray changedLine(Fields& fields, const QByteArray& newReference, const QByteArray& newStatus,
                       bool setReference)
{
    if (setReference)
        fields[OutBoxLines::ReferenceField] = QByteArrayView(newReference);
    fields[OutBoxLines::StatusField] = QByteArrayView(newStatus);
    QByteArray out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ';';
        out.append(fields[i].data(), fields[i].size());
    }
    return out;
}

// The result of a change: `count` lines matched; `out` is the new index and
// `changed` says whether it differs from what was read (when nothing matched,
// `out` is not built).
struct Applied {
    int count = 0;
    bool changed = false;
    QByteArray out;
};

// The change applied line by line: empty lines dropped, every line end
// written CR LF. For any index; the fast path below covers the usual one.
Applied appliedByLines(const QByteArray& bytes, const Change& change)
{
    const QByteArray newReference = platform::toWindows1252(OutBoxLines::fieldText(change.newReference));
    const QByteArray newStatus = platform::toWindows1252(OutBoxLines::fieldText(change.newStatus));
    Applied r;
    r.out.reserve(bytes.size() + 64);
    Fields fields;
    forEachLine(bytes, [&](QByteArrayView line) {
        if (change.updateAll || r.count == 0) {
            splitFields(line, fields);
            if (fields.size() >= 10 && change.matches(fields)) {
                ++r.count;
                r.out += changedLine(fields, newReference, newStatus, !change.newReference.isEmpty());
                r.out += "\r\n";
                return true;
            }
        }
        r.out.append(line.data(), line.size());
        r.out += "\r\n";
        return true;
    });
    if (r.count > 0)
        r.changed = r.out != bytes;
    return r;
}

// The index with `change` applied to the bytes read. When the matcher names
// bytes every match holds, only the lines holding them are split and nothing
// is copied when none matches; when the index is in the written form already,
// the unchanged spans between matches are copied whole.
Applied applied(const QByteArray& bytes, const Change& change)
{
    if (change.matches.needle.isEmpty())
        return appliedByLines(bytes, change);
    const QByteArray newReference = platform::toWindows1252(OutBoxLines::fieldText(change.newReference));
    const QByteArray newStatus = platform::toWindows1252(OutBoxLines::fieldText(change.newStatus));
    struct Edit {
        qsizetype start, end;
        QByteArray line;
    };
    std::vector<Edit> edits;
    Applied r;
    Fields fields;
    forEachLineHolding(bytes, change.matches.needle, [&](qsizetype start, qsizetype end) {
        const QByteArrayView line(bytes.constData() + start, end - start);
        splitFields(line, fields);
        if (fields.size() < 10 || !change.matches(fields))
            return true;
        ++r.count;
        QByteArray now = changedLine(fields, newReference, newStatus, !change.newReference.isEmpty());
        if (QByteArrayView(now) != line)
            edits.push_back({start, end, std::move(now)});
        return change.updateAll;
    });
    if (r.count == 0)
        return r;
    // An index with other line ends or empty lines is written anew whole,
    // in the form the rewrite writes.
    if (!canonicalLines(bytes))
        return appliedByLines(bytes, change);
    if (edits.empty())
        return r;
    r.changed = true;
    qsizetype size = bytes.size();
    for (const Edit& e : edits)
        size += e.line.size() - (e.end - e.start);
    r.out.reserve(size);
    qsizetype at = 0;
    for (const Edit& e : edits) {
        r.out.append(bytes.constData() + at, e.start - at);
        r.out += e.line;
        at = e.end;
    }
    r.out.append(bytes.constData() + at, bytes.size() - at);
    return r;
}

// Blanks (only) removed at both ends.
QByteArrayView trimBlanks(QByteArrayView v)
{
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v.chop(1);
    return v;
}

// Field `wanted` (blanks removed) of the first entry of at least 8 fields
// whose field `keyField`, blanks removed, equals `key`; "not found" without one.
// Only the lines that hold the key's bytes are split when the key compares
// exactly.
QString lookUp(const QByteArray& bytes, int keyField, const Criterion& key, int wanted)
{
    QString value = kNotFound;
    Fields fields;
    auto examine = [&](QByteArrayView line) {
        splitFields(line, fields);
        if (fields.size() < 8 || std::size_t(keyField) >= fields.size()
            || !key.equals(trimBlanks(fields[std::size_t(keyField)])))
            return true;
        if (std::size_t(wanted) < fields.size())
            value = platform::fromWindows1252(trimBlanks(fields[std::size_t(wanted)]).toByteArray());
        return false;
    };
    const QByteArray needle = needleFor(key);
    if (needle.isEmpty())
        forEachLine(bytes, examine);
    else
        forEachLineHolding(bytes, needle, [&](qsizetype start, qsizetype end) {
            return examine(QByteArrayView(bytes.constData() + start, end - start));
        });
    return value;
}

// Reads the index once and applies the first of the changes that `plan`
// gives (from what was read) that matches any entry; the index is rewritten
// at most once. Returns the number of entries that change matched.
int rewriteIndex(const QString& procedure, const std::function<QList<Change>(const QByteArray&)>& plan)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    const IndexRead in = readIndex(dir);
    if (in.missing)
        return 0;
    if (in.error != 0) {
        reportFileError(procedure, in.error, in.path);
        return 0;
    }
    Applied result;
    for (const Change& change : plan(in.bytes)) {
        result = applied(in.bytes, change);
        if (result.count > 0)
            break;
    }
    const int count = result.count;
    if (count == 0)
        return 0;
    const QByteArray& out = result.out;
    // A change that leaves every byte as it was (counting, or a status set
    // again) needs no rewrite.
    if (result.changed) {
        const QString side = platform::ownFile(dir, kSideCopyName);
        ++g_access.rewrites;
        if (!platform::replaceFileAtomically(in.path, out, side)) {
            // A full disk, else the side copy could not be written or renamed
            // (no access, a folder in its place).
            const int number = ErrorHandling::fileErrorNumber(QFileDevice::WriteError, side);
            reportFileError(procedure,
                            number == ErrorHandling::ErrDiskFull ? number : int(ErrorHandling::ErrPathFileAccess),
                            side);
            return count;
        }
        refreshGrid();
    }
    return count;
}

int rewriteIndex(const QString& procedure, const Change& change)
{
    return rewriteIndex(procedure, [&](const QByteArray&) { return QList<Change> {change}; });
}

// Entries by LES (any when `lesNo` is empty), reference and status (any when
// `status` is empty).
Matcher entryMatcher(const QString& lesNo, const QString& reference, const QString& status,
                     LetterCase referenceCase = LetterCase::Counts)
{
    const bool anyLes = lesNo.isEmpty();
    const double les = anyLes ? 0 : lesValue(QByteArrayView(platform::toWindows1252(lesNo)));
    const bool anyStatus = status.isEmpty();
    const Criterion ref(reference, referenceCase);
    return Matcher([anyLes, les, anyStatus, ref, st = Criterion(status)](const Fields& f) {
        return (anyLes || lesValue(f[OutBoxLines::LesField]) == les) && ref.equals(f[OutBoxLines::ReferenceField])
            && (anyStatus || st.equals(f[OutBoxLines::StatusField]));
    }, needleFor(ref));
}

// The oldest entry not handed to the transceiver yet.
Change oldestUnsent(const QString& les, const QString& newReference, const QString& newStatus)
{
    return Change {newReference, newStatus, false,
                   entryMatcher(les, OutBoxLines::kNoReference, OutBoxLines::kInitiated)};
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

int cOutBox::UpdateOutBox(const QString& strLesNo, const QString& strRefNo, const QString& strStatus,
                          const QString& strNewRefNo, const QString& strNewStatus, bool bUpdateAll)
{
    return rewriteIndex(QStringLiteral("UpdateOutBox"),
                        Change {strNewRefNo, strNewStatus, bUpdateAll, entryMatcher(strLesNo, strRefNo, strStatus)});
}

int cOutBox::UpdateOutBoxFile(const QString& strFileName, const QString& strNewRefNo, const QString& strNewStatus,
                              bool bUpdateAll)
{
    const Criterion file(strFileName);
    return rewriteIndex(QStringLiteral("UpdateOutBoxFile"),
                        Change {strNewRefNo, strNewStatus, bUpdateAll,
                                Matcher([file](const Fields& f) { return file.equals(f[OutBoxLines::FileNameField]); },
                                        needleFor(file))});
}

int cOutBox::MarkMesCleared()
{
    const Criterion initiated(QStringLiteral("Initiated"));
    const Criterion sending(QStringLiteral("Sending"));
    const Criterion confReq(QStringLiteral("ConfReq"));
    // One pass does what three passes by status would: a line has one status.
    return rewriteIndex(QStringLiteral("MarkOutboxMesCleared"),
                        Change {QString(), QStringLiteral("MES Cleared"), true, [=](const Fields& f) {
                                    const QByteArrayView s = f[OutBoxLines::StatusField];
                                    return initiated.equals(s) || sending.equals(s) || confReq.equals(s);
                                }});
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
    const IndexRead in = readIndex(dir);
    strData = lookUp(in.bytes, RefIndex, Criterion(RefNo), Index);
    return 0;
}

int cOutBox::DistressAlertResult(bool acknowledged)
{
    const Matcher alertSending = entryMatcher(QString(), QStringLiteral("-"), QStringLiteral("Sending"));
    return rewriteIndex(QStringLiteral("UpdateOutBox"),
                        acknowledged ? Change {QString(), QStringLiteral("Conf.Ok"), true, alertSending}
                                     : Change {QString(), QStringLiteral("Failed"), false, alertSending});
}

int cOutBox::TransferFailed(const QString& transceiverFile)
{
    const QString failed = QStringLiteral("Failed");
    return rewriteIndex(QStringLiteral("UpdateOutBox"), [&](const QByteArray&) {
        return QList<Change> {
            {transceiverFile, failed, true,
             entryMatcher(QString(), transceiverFile, QStringLiteral("Sending"), LetterCase::Ignored)},
            oldestUnsent(QString(), transceiverFile, failed)};
    });
}

int cOutBox::Delivered(const QString& transceiverFile, const QString& reference)
{
    return rewriteIndex(QStringLiteral("UpdateOutBox"), [&](const QByteArray& index) {
        // A delivery confirmation asked for when the message was sent (field 9
        // of the entry the transceiver names) waits for one.
        const bool confirmationAsked =
            lookUp(index, OutBoxLines::ReferenceField, Criterion(transceiverFile, LetterCase::Ignored),
                   OutBoxLines::ConfirmationField)
            == QLatin1String("1");
        const QString status = confirmationAsked ? QStringLiteral("ConfReq") : QStringLiteral("Delivered");
        return QList<Change> {
            {reference, status, true,
             entryMatcher(QString(), transceiverFile, QStringLiteral("Sending"), LetterCase::Ignored)},
            oldestUnsent(QString(), reference, status)};
    });
}

int cOutBox::HandedOver(const QString& transceiverFile)
{
    return rewriteIndex(QStringLiteral("UpdateOutBox"), oldestUnsent(QString(), transceiverFile, QStringLiteral("Sending")));
}

int cOutBox::Confirmed(const QString& les, const QString& reference, const QString& transceiverFile,
                       const QString& status)
{
    return rewriteIndex(QStringLiteral("UpdateOutBox"), [&](const QByteArray&) {
        return QList<Change> {{reference, status, true, entryMatcher(les, reference, QString())},
                              {reference, status, true,
                               entryMatcher(les, transceiverFile, QString(), LetterCase::Ignored)},
                              oldestUnsent(les, reference, status)};
    });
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
