#include "messaging/cOutBox.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "messaging/DatedFiles.h"
#include "messaging/MessagingHooks.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SerialDevice.h"
#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace Module1 {
SharedObject<cOutBox> gOutBox;
} // namespace Module1

namespace OutBox {

namespace {
Hooks g_hooks;
int g_deferredDepth = 0;
} // namespace

Hooks& hooks()
{
    return g_hooks;
}

void resetHooks()
{
    g_hooks = Hooks();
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
    return MessagingHooks::sentItemsDir();
}

void refreshGrid()
{
    if (g_hooks.loadSentItemsGrid)
        g_hooks.loadSentItemsGrid();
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
    const QString side = platform::dataFile(dir, kSideCopyName);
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
struct Criterion {
    QByteArray bytes;
    bool exact = true;
    explicit Criterion(const QString& text)
        : bytes(platform::toWindows1252(text))
        , exact(platform::fromWindows1252(bytes) == text)
    {
    }
    bool equals(QByteArrayView field) const
    {
        return exact && field.size() == bytes.size()
            && (bytes.isEmpty() || std::memcmp(field.data(), bytes.constData(), std::size_t(bytes.size())) == 0);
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

// One rewrite pass: `matches` decides for each examined line of at least 10
// fields; a matching line gets the new reference (when not empty) and status.
struct Change {
    QString newReference;
    QString newStatus;
    bool updateAll = true;
};

template <class Match>
int rewriteIndex(const QString& procedure, const Change& change, Match&& matches)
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
    const QByteArray newReference = platform::toWindows1252(OutBoxLines::fieldText(change.newReference));
    const QByteArray newStatus = platform::toWindows1252(OutBoxLines::fieldText(change.newStatus));

    QByteArray out;
    out.reserve(in.bytes.size() + 64);
    int count = 0;
    Fields fields;
    forEachLine(in.bytes, [&](QByteArrayView line) {
        if (change.updateAll || count == 0) {
            splitFields(line, fields);
            if (fields.size() >= 10 && matches(fields)) {
                ++count;
                if (!change.newReference.isEmpty())
                    fields[OutBoxLines::ReferenceField] = QByteArrayView(newReference);
                fields[OutBoxLines::StatusField] = QByteArrayView(newStatus);
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    if (i > 0)
                        out += ';';
                    out.append(fields[i].data(), fields[i].size());
                }
                out += "\r\n";
                return true;
            }
        }
        out.append(line.data(), line.size());
        out += "\r\n";
        return true;
    });
    if (count == 0)
        return 0;
    // A change that leaves every byte as it was (counting, or a status set
    // again) needs no rewrite.
    if (out != in.bytes) {
        const QString side = platform::dataFile(dir, kSideCopyName);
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

} // namespace

QString indexPath()
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : platform::dataFile(dir, kIndexName);
}

QString sideCopyPath()
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : platform::dataFile(dir, kSideCopyName);
}

} // namespace OutBox

using namespace OutBox;

int cOutBox::UpdateOutBox(const QString& strLesNo, const QString& strRefNo, const QString& strStatus,
                          const QString& strNewRefNo, const QString& strNewStatus, bool bUpdateAll)
{
    const bool anyLes = strLesNo.isEmpty();
    const double les = anyLes ? 0 : lesValue(QByteArrayView(platform::toWindows1252(strLesNo)));
    const Criterion reference(strRefNo);
    const Criterion status(strStatus);
    const bool anyStatus = strStatus.isEmpty();
    return rewriteIndex(QStringLiteral("UpdateOutBox"), Change{strNewRefNo, strNewStatus, bUpdateAll},
                        [&](const Fields& f) {
                            return (anyLes || lesValue(f[OutBoxLines::LesField]) == les)
                                && reference.equals(f[OutBoxLines::ReferenceField])
                                && (anyStatus || status.equals(f[OutBoxLines::StatusField]));
                        });
}

int cOutBox::UpdateOutBoxFile(const QString& strFileName, const QString& strNewRefNo, const QString& strNewStatus,
                              bool bUpdateAll)
{
    const Criterion file(strFileName);
    return rewriteIndex(QStringLiteral("UpdateOutBoxFile"), Change{strNewRefNo, strNewStatus, bUpdateAll},
                        [&](const Fields& f) { return file.equals(f[OutBoxLines::FileNameField]); });
}

int cOutBox::MarkMesCleared()
{
    const Criterion initiated(QStringLiteral("Initiated"));
    const Criterion sending(QStringLiteral("Sending"));
    const Criterion confReq(QStringLiteral("ConfReq"));
    // One pass does what three passes by status would: a line has one status.
    return rewriteIndex(QStringLiteral("MarkOutboxMesCleared"), Change{QString(), QStringLiteral("MES Cleared"), true},
                        [&](const Fields& f) {
                            const QByteArrayView s = f[OutBoxLines::StatusField];
                            return initiated.equals(s) || sending.equals(s) || confReq.equals(s);
                        });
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
    const QString path = platform::dataFile(dir, DiskFileName);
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
    if (OutBox::hooks().isSentItemsViewShown && OutBox::hooks().isSentItemsViewShown() && OutBox::hooks().showSentItems)
        OutBox::hooks().showSentItems();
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

namespace {
// Blanks (only) removed at both ends.
QByteArrayView trimBlanks(QByteArrayView v)
{
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v.chop(1);
    return v;
}
} // namespace

quint8 cOutBox::GetIndexValue(quint8 RefIndex, const QString& RefNo, quint8 Index, QString& strData)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return 0;
    // A missing or unreadable index has no entry to give; the caller's next
    // change of the index reports an unreadable one.
    const IndexRead in = readIndex(dir);
    strData = kNotFound;
    const Criterion key(RefNo);
    Fields fields;
    forEachLine(in.bytes, [&](QByteArrayView line) {
        splitFields(line, fields);
        if (fields.size() < 8 || RefIndex >= fields.size() || !key.equals(trimBlanks(fields[RefIndex])))
            return true;
        if (Index < fields.size())
            strData = platform::fromWindows1252(trimBlanks(fields[Index]).toByteArray());
        return false;
    });
    return 0;
}

namespace Module1 {

void MarkOutboxMesCleared()
{
    gOutBox->MarkMesCleared();
}

void MarkOutboxPcCleared()
{
    // Marking reports how many it changed; with none, the index is not touched.
    if (gOutBox->MarkUnsentEntriesPcCleared() == 0)
        return;
    platform::SerialDevice& port = LinkPort::device();
    if (port.isOpen())
        port.close();
}

} // namespace Module1
