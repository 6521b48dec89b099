// One fetched EGC ("ty EGC.<nnn>"): checked against its listing line and
// its log entry, stored as a dated ".egc" file with its "egc.idx" line and
// a row of the EGC view, and deleted on the transceiver. The steps are
// CEGC's own; CEGC.cpp reads the listing and the log that come before.
#include "safety/CEGC.h"

#include "core/ErrorHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Les.h"
#include "link/AnswerLayouts.h"
#include "link/DeveloperSwitches.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/RemoteConfigPackets.h"
#include "messaging/DatedFiles.h"
#include "messaging/FetchedFiles.h"
#include "messaging/InboxTransfer.h"
#include "messaging/MessageHandling_RxErrors.h"
#include "platform/Files.h"
#include "safety/EgcAlarm.h"
#include "safety/EgcIndex.h"

#include <QFile>
#include <QFileInfo>

using EgcIndex::indexPath;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNotSaved = QStringLiteral("Due to this error, Kestrova might not have saved the EGC.");
// Below this much free space (kB) on the EGC folder's drive, older EGCs go.
constexpr qint64 kLowSpaceKB = 32;
// Whole logs asked for, at most, to complete a line stored without log data.
constexpr int kRepairLogs = 3;

// The file is not there to be had (deleted since the listing, say): the
// answer is an ERROR line, or too short for the two header lines.
// `error` tells the transceiver's word that the file is gone.
bool isNoFile(const QString& reply, bool* error)
{
    const qsizetype echoEnd = reply.indexOf(kCrLf);
    *error = echoEnd >= 0 && QStringView(reply).mid(echoEnd + 2).startsWith(QLatin1String("ERROR"));
    return echoEnd < 0 || *error || reply.count(kCrLf) < 3;
}

// The body: after the echo and the two header lines, less the closing line
// end and prompt. A reply that ran on into the next one is cut back to the
// listed size first.
QString typedBody(QString& reply, qint32 listedSize)
{
    qsizetype at = reply.indexOf(kCrLf, 2);
    for (int i = 0; i < 2 && at >= 0; ++i)
        at = reply.indexOf(kCrLf, at + 2);
    if (at >= 0)
        reply = FetchedFiles::withoutRunOn(reply, at + 2, listedSize);
    if (at >= 0 && at + 2 <= reply.size() - 4)
        return reply.mid(at + 2, reply.size() - 4 - (at + 2));
    return QString();
}

// The stored text: after the echo and the header lines (one more line for
// 7-bit text), less the closing line end and prompt.
QString storedTextOf(const QString& reply, qint32 bits)
{
    const int crs = bits == 0 ? 4 : 3;
    qsizetype at = -1;
    for (int i = 0; i < crs; ++i) {
        at = reply.indexOf(QLatin1Char('\r'), at + 1);
        if (at < 0)
            return QString();
    }
    QString text = reply.mid(at + 2);
    if (text.size() > 3)
        text.chop(4);
    return text;
}

// The index line's date field: "yy-mm-dd hh" and the minute as the next
// field, or "Unknown:" for an EGC stored without a date.
QString indexDateField(const TEgcLogEntry& record)
{
    const bool dateKnown = record.Date != QLatin1String("Unknown");
    QString dateField = dateKnown ? FetchedFiles::indexField(record.Date) + QLatin1Char(' ') + record.Time
                                  : QStringLiteral("Unknown:");
    if (dateField.count(QLatin1Char(':')) != 1)
        dateField = FetchedFiles::indexField(dateField) + QLatin1Char(':');
    return dateField;
}

QString indexLesField(const TEgcLogEntry& record)
{
    QString les = QString::number(record.Les);
    return UsefullRoutines::FormatLesId(les);
}

// The index line of the EGC (the stored file's name aside when empty).
QString indexLineOf(const TEgcLogEntry& record, const QString& name, const QString& storedName)
{
    return QStringList {name,
                        indexLesField(record),
                        QString::number(record.Service),
                        QString::number(record.Priority),
                        QString::number(record.Bits),
                        indexDateField(record),
                        QString::number(record.Size),
                        QString::number(record.RefNo),
                        FetchedFiles::indexField(record.Routing),
                        QStringLiteral("No"),
                        storedName}
        .join(QLatin1Char(':'));
}

// Room on a full disk: older EGCs of the same or a lower priority go first.
// An EGC without a log entry may only displace routine ones.
void makeRoom(qint32 priority)
{
    const quint8 level = quint8(priority < 0 ? 0 : qMin<qint32>(priority, 3));
    for (;;) {
        const qint64 free = UsefullRoutines::GetFreeDiskSpaceKB(Module1::gEgcDir);
        if (free == UsefullRoutines::kFreeSpaceUnknown || free > kLowSpaceKB)
            break;
        if (!DiskCleanUp::CleanUp(level))
            break;
    }
}

// The file, then its index line; 0 or the error number.
int writeStored(const TEgcLogEntry& record, const QString& name, const QString& text, QString* storedName,
                QString* storedPath)
{
    *storedName = Module1::NewDatedFileName(Module1::gEgcDir, QStringLiteral("egc"));
    *storedPath = platform::ownFile(Module1::gEgcDir, storedName->isEmpty() ? QStringLiteral("?.egc") : *storedName);
    int error = storedName->isEmpty() ? ErrorHandling::fileErrorNumber(QFileDevice::OpenError, *storedPath) : 0;
    if (!error)
        error = FetchedFiles::writeStoredText(*storedPath, text);
    if (!error && !Module1::AppendLineToFile(indexPath(), indexLineOf(record, name, *storedName))) {
        // A file without its index line would never be shown or cleaned up.
        QFile::remove(*storedPath);
        error = QFileInfo(Module1::gEgcDir).isDir()
                    ? ErrorHandling::fileErrorNumber(QFileDevice::WriteError, indexPath())
                    : int(ErrorHandling::ErrPathNotFound);
    }
    return error;
}

} // namespace

void CEGC::reportStoreError(const QString& name, int number, const QString& storedPath)
{
    // An EGC that keeps failing is fetched again every cycle; the operator
    // hears of each failure once.
    if (!m_unstored.storeFailed(name, number))
        return;
    if (number == ErrorHandling::ErrDiskFull) {
        Module1::QueueMessageBox(ErrorHandling::diskFullText(QStringLiteral("EGC.Transfer"), kNotSaved),
                                 QStringLiteral("Error"));
        return;
    }
    ErrorHandling::QueueProcedureError(QStringLiteral("EGC.Transfer"), number, ErrorHandling::errorDescription(number),
                                       storedPath, kCrLf + kNotSaved);
}

std::optional<TEgcFile> CEGC::listedAs(const QString& name) const
{
    for (const TEgcFile& f : m_files) {
        if (f.FileName == name)
            return f;
    }
    return std::nullopt;
}

bool CEGC::recordOf(const QString& name, const TEgcFile& listed, TEgcLogEntry* record, RecordSource* source)
{
    // What the listing tells; the rest unknown.
    TEgcLogEntry unknown;
    unknown.Routing = QStringLiteral("Unknown");
    unknown.FileName = name;
    unknown.Date = listed.Date;
    unknown.Time = AnswerLayouts::minuteOf(listed.Time);
    unknown.Size = listed.Size;
    // Readings of the log that ran out undecided: what two of them gave
    // alike. Its line is completed by the listed date and time when a later
    // log names it, as for one the log does not name: taken only from a
    // line two listings running gave alike.
    if (storedByReadings(name)) {
        if (!listedTwice(listed)) {
            waitForAgreeingListing(name);
            return false;
        }
        *record = m_entryReadings.alike(name, unknown);
        *source = RecordSource::Readings;
        return true;
    }
    const TEgcLogEntry* logEntry = nullptr;
    if (!m_logLoaded) {
        m_updateEgcLog = true;
        Module1::QueueCommand(QStringLiteral("st -e"), true, true);
    } else {
        for (const TEgcLogEntry& e : std::as_const(m_log)) {
            if (e.FileName == name) {
                logEntry = &e;
                break;
            }
        }
    }
    // Without a whole log (none read yet, or the last one cut short) the
    // EGC's line may only have been lost: stored with unknown fields, a
    // distress EGC would never alarm and an ENID download would be kept. It
    // stays on the transceiver and is fetched again next cycle, whatever
    // newer EGCs are stored meanwhile.
    if (!logEntry && !m_logWhole) {
        waitForWholeLog(name);
        return false;
    }
    // An entry the last two readings of the log do not agree on may be
    // another EGC's fields under this one's name (a line that lost one
    // line's length): stored by it, a distress EGC could pass as routine.
    if (readingsOf(name, nullptr) == LogReadings::Disagree) {
        waitForAgreeingLog(name);
        return false;
    }
    // One a whole log does not name is stored with what the listing tells;
    // the rest is completed once a log names it, found by the listed date
    // and time: a line whose time lost bytes would never be found. That is
    // taken only from a line two listings running gave alike.
    if (!logEntry && !listedTwice(listed)) {
        waitForAgreeingListing(name);
        return false;
    }
    *record = logEntry ? *logEntry : unknown;
    *source = logEntry ? RecordSource::Log : RecordSource::Listing;
    return true;
}

qint32 CEGC::alarmPriority(const TEgcLogEntry& record, RecordSource source) const
{
    if (source != RecordSource::Readings)
        return record.Priority;
    return qMax(record.Priority, m_entryReadings.highestPriority(record.FileName));
}

CEGC::TypedSize CEGC::checkTypedSize(qint32 loggedSize, bool fromLog, const TEgcFile& listed, const QString& number,
                                     const QString& body, QString& reply)
{
    if (FetchedFiles::isModelWithoutSizeCheck())
        return TypedSize::Right;
    const QString name = listed.FileName;
    // A listing line that lost bytes may still read as a whole line of
    // another size ("     20" without its blanks and first digit reads 0):
    // a copy checked against it would be stored cut, or read again until
    // kept as it came. Where the log, read alike twice, gives another size,
    // the listed one is taken only once two listings running give it alike.
    if (fromLog && loggedSize != listed.Size && !listedTwice(listed)) {
        if (m_unstored.leftWaiting(name))
            Module1::gErrorLog->AddLine(name + QStringLiteral(" not saved yet: the EGC log and the listing give it "
                                                              "different sizes; asked for again next cycle"));
        return TypedSize::Wait;
    }
    // A size that differs from the listing is read again, at most ten times.
    const qint32 expected = listed.Size + (DeveloperSwitches::simulateEgcRxError() ? 1 : 0);
    bool numeric = false;
    const int fileNumber = number.toInt(&numeric);
    if (expected == body.size()) {
        forgetWrongSizeCopies(name);
        if (numeric)
            MessageHandling::ClearRxErrorCount(MessageHandling::kRxErrorKindEgc, qint16(fileNumber));
        Module1::HandleCommEvent();
        return TypedSize::Right;
    }
    if (!numeric) {
        // No number to count its readings by: a copy of the wrong size is
        // never kept, and the EGC stays on the transceiver.
        Module1::gErrorLog->AddLine(name + QStringLiteral(" not saved: not the size listed"));
        return TypedSize::Wait;
    }
    const quint8 count = MessageHandling::GetRxErrorCount(MessageHandling::kRxErrorKindEgc, qint16(fileNumber));
    if (count < MessageHandling::kMaxRxErrorRetries) {
        MessageHandling::IncRxErrorCount(MessageHandling::kRxErrorKindEgc, qint16(fileNumber));
        m_wrongSizeCopies.append(WrongSizeCopy {name, body, reply});
        Module1::QueueCommand(QStringLiteral("ty ") + name + QStringLiteral(" -b -k"), false, true);
        return TypedSize::ReadAgain;
    }
    Module1::QueueMessageBox(QStringLiteral("The EGC message '%1' was attempted received %2 times, but was "
                                            "received with errors.")
                                 .arg(name)
                                 .arg(count),
                             QStringLiteral("Info"));
    MessageHandling::ClearRxErrorCount(MessageHandling::kRxErrorKindEgc, qint16(fileNumber));
    // Bytes lost on the line make a copy of their own: the one kept is the
    // one two readings gave alike, this last one or an earlier one, never a
    // copy no other reading confirms.
    QList<WrongSizeCopy> copies;
    for (const WrongSizeCopy& c : std::as_const(m_wrongSizeCopies)) {
        if (c.name == name)
            copies.append(c);
    }
    forgetWrongSizeCopies(name);
    copies.append(WrongSizeCopy {name, body, reply});
    for (qsizetype i = copies.size() - 1; i > 0; --i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (copies[j].body == copies[i].body) {
                reply = copies[i].reply;
                Module1::HandleCommEvent();
                return TypedSize::Right;
            }
        }
    }
    Module1::gErrorLog->AddLine(name + QStringLiteral(" not saved: no two readings gave the same copy; "
                                                      "asked for again next cycle"));
    m_unstored.leftWaiting(name);
    return TypedSize::Wait;
}

// The answer to "ty EGC.<nnn>" is read by what the transceiver is bound to
// print: the echo of the program's own line (the name stands in it), two
// header lines, the EGC's text and the line end and prompt that close it;
// a file it no longer holds is answered by an "ERROR" line, or by fewer
// lines than the headers take. The header lines' words are
// the transceiver's own and are not read: only their number counts, where
// the text starts. Bytes lost on the line show as a text whose length is
// not the size the listing gave (read again), and a reply run on into the
// next is cut back to that size.
void CEGC::Transfer(QString& reply)
{
    // Which file this is.
    if (reply.size() > 11) {
        Module1::gFetchedEgcName = reply.mid(3, 7);
        Module1::gTransferFileNumber = Module1::gFetchedEgcName.right(3);
    }
    const QString name = Module1::gFetchedEgcName;
    const QString number = Module1::gTransferFileNumber;
    const auto wait = [&] {
        reply.clear();
        endCycleIfIdle();
    };

    // The body and the stored text are cut by counting line ends after the
    // echo: the echo's own end counts as one, however it came.
    reply = FetchedFiles::withEchoEndedByCrLf(reply);

    // Nothing is stored, read again or deleted of a file not there.
    bool error = false;
    if (isNoFile(reply, &error)) {
        // The transceiver's word that the file is gone: nothing to retry.
        if (error)
            forgetRetry(name);
        return wait();
    }

    // Only an EGC of this run's listing was asked for: any other typed EGC
    // (a late answer to a fetch of an earlier run, say) has no listed size
    // to be checked against, and is neither stored, carried out nor deleted.
    const std::optional<TEgcFile> listed = listedAs(name);
    if (!listed) {
        Module1::gErrorLog->AddLine(name + QStringLiteral(" not saved: no fetch of this EGC was asked for"));
        return wait();
    }
    const QString body = typedBody(reply, listed->Size);

    // A remote-configuration packet is carried out, never stored.
    if (remoteConfigPackets().consume(body, name, RemoteConfigPackets::Source::Egc)) {
        Module1::QueueCommand(QStringLiteral("del ") + name, false, false);
        forgetRetry(name);
        reply.clear();
        return;
    }

    // The header data from the log and the listing.
    TEgcLogEntry record;
    RecordSource source = RecordSource::Listing;
    if (!recordOf(name, *listed, &record, &source))
        return wait();
    const QString dateTime = record.Date + QLatin1Char(' ') + record.Time;

    // An ENID download changes the transceiver's ENIDs and is not kept; nor
    // is an EGC already in the index (stored before a crash or an unplug
    // kept its "del" and the new-file marks from the transceiver; without a
    // date it cannot be told from another EGC of that number, so it is
    // stored). Done with it without storing it: the new-file marks move on
    // and it is deleted on the transceiver.
    if (record.Service == 33)
        UsefullRoutines::ShowStatus(QStringLiteral("New ENID Downloaded"));
    if (record.Service == 33 || isIndexed(record, name)) {
        moveMarks(number, dateTime);
        Module1::QueueCommand(QStringLiteral("del ") + name, true, false);
        deleteSent(*listed);
        forgetRetry(name);
        reply.clear();
        return;
    }

    // The alarm starts now: neither a re-read nor a failed store may hold
    // it back. Each EGC raises it once, not at every reading.
    const qint32 alarmed = alarmPriority(record, source);
    if ((alarmed == 2 || alarmed == 3) && m_unstored.firstAlarm(name))
        egcAlarm().raise(qint16(alarmed));

    const TypedSize size = checkTypedSize(record.Size, source != RecordSource::Listing, *listed, number, body, reply);
    if (size == TypedSize::ReadAgain)
        return;
    if (size == TypedSize::Wait)
        return wait();
    storeTyped(record, *listed, number, source, reply);
}

bool CEGC::isIndexed(const TEgcLogEntry& record, const QString& name) const
{
    if (record.Date == QLatin1String("Unknown"))
        return false;
    QByteArray index;
    int readError = 0;
    return platform::readWholeFile(indexPath(), &index, &readError)
           && FetchedFiles::indexHoldsSameFile(index, indexLineOf(record, name, QString()), {5, 6, 8});
}

void CEGC::storeTyped(const TEgcLogEntry& record, const TEgcFile& listed, const QString& number, RecordSource source,
                      QString& reply)
{
    const QString name = listed.FileName;
    const QString text = storedTextOf(reply, record.Bits);
    makeRoom(record.Priority);

    QString storedName;
    QString storedPath;
    if (const int error = writeStored(record, name, text, &storedName, &storedPath)) {
        // The EGC stays on the transceiver and is fetched again next cycle,
        // newer EGCs stored meanwhile or not.
        reportStoreError(name, error, storedPath);
        endCycleIfIdle();
        return;
    }

    // The new row on top of the EGC view, shown or not.
    const qint32 alarmed = alarmPriority(record, source);
    egcViewRows().addEgcRow(QStringList {storedName, name, indexLesField(record), ConvertEGCServiceNo(record.Service),
                                         ConvertEGCPriorityNo(record.Priority), ConvertEGCLanguage(record.Bits),
                                         indexDateField(record), QString::number(record.Size),
                                         ConvertEGCData(record.RefNo), record.Routing},
                            alarmed == 2 || alarmed == 3);
    const int readings = m_entryReadings.count(name);

    // The new-file marks move on; the transceiver's copy goes.
    moveMarks(number, record.Date + QLatin1Char(' ') + record.Time);
    Module1::QueueCommand(QStringLiteral("del ") + name, true, false);
    deleteSent(listed);
    forgetRetry(name);
    // Stored without its log line (the log was read before the transceiver
    // logged it): the log is asked for again at once, ahead of the deletion,
    // so that its line is completed, and its alarm raised, while the
    // transceiver still holds it.
    if (source == RecordSource::Listing) {
        m_updateEgcLog = true;
        Module1::QueueCommand(QStringLiteral("st -e"), false, true);
        // Should that answer not name it (or not come whole), the next
        // polls ask again.
        m_repairLogsOwed = kRepairLogs;
    }

    // Stored by readings that never gave its line alike: the operator is
    // told which fields stand unknown in the EGC view. The log is asked for
    // no more than at the usual polls.
    if (source == RecordSource::Readings) {
        if ((alarmed == 2 || alarmed == 3) && record.Les < 0)
            m_alarmedUnk.insert(alarmKey(name, record.Date, record.Time), alarmed);
        const QString notice = name
                               + QStringLiteral(" was stored with log fields that could not be read alike in %1 "
                                                "readings of the EGC log; fields left unknown show \"Unknown\"")
                                     .arg(readings);
        Module1::gErrorLog->AddLine(notice);
        Module1::QueueMessageBox(notice, QStringLiteral("Info"));
    }

    // Printed on the PC printer where the installation asks for it.
    FetchedFiles::printIfAsked(QStringLiteral("PrintEgcs"), text);
    reply = text;
}
