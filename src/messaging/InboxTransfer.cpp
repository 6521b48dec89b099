#include "messaging/InboxTransfer.h"

#include "core/ErrorHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Les.h"
#include "link/AnswerLayouts.h"
#include "link/CSession.h"
#include "link/DeveloperSwitches.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/RemoteConfigPackets.h"
#include "link/ReplyText.h"
#include "link/WholeFields.h"
#include "messaging/DatedFiles.h"
#include "messaging/FetchedFiles.h"
#include "messaging/MessageHandling_RxErrors.h"
#include "messaging/ReceivedMessageNotices.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>
#include <vector>

namespace Module1 {
QString gInboxListing;
QString gReceiveLog;
QString gTransferFileNumber;
QString gFetchFileName;
} // namespace Module1

namespace InboxTransfer {
namespace {

const QString kIndexName = QStringLiteral("in.idx");
const QString kSideCopyName = QStringLiteral("in.bak");
const QString kErrorLog = QStringLiteral("ErrorLog.txt");
const QString kCrLf = QStringLiteral("\r\n");

// Files read but not stored: alarmed once, fetched again at every poll until
// stored, each failure reported once.
FetchedFiles::UnstoredFiles g_unstored;
// Failures already written to the error log ("<number>|<size>"), so a file
// that keeps failing is reported once.
QSet<QString> g_logged;
// Listing lines skipped, each logged once.
UnreadableLines g_unreadable;
// The reading of the receive log before the current one (kept across polls),
// and how many readings this transfer has had. A log line is taken only when
// two readings agree on it.
int g_logReadings = 0;
constexpr int kMaxLogReadings = 3;
// Each listed file's readings of its log line, kept across polls until it is
// stored or no longer listed, and the index fields decided for a file whose
// fetch is asked.
std::map<QString, AnswerLayouts::LineReadings> g_readings;
std::map<QString, ReceiveLogLine> g_decided;
// Each listed file's readings of its listing entry (mark and size), and how
// many listings in a row were asked again for an entry no two agreed on.
std::map<QString, AnswerLayouts::LineReadings> g_listings;
int g_listingsInARow = 0;
// The files the listing before this one named, and whether it hid one.
QStringList g_lastListed;
bool g_lastListingHid = false;
// Readings of a line that never agree before its fields are taken one by one
// (three readings a poll at most: a minute at most after its first line).
constexpr int kReadingsBeforeFallback = 6;

// The listing's IN entries in number order; an entry that cannot be read is
// left out, with a line in the error log when `skipped` is given: the message
// stays on the transceiver.
std::map<QString, ListingEntry> listedEntries(const QString& listing, UnreadableLines* skipped = nullptr)
{
    QStringList unreadable;
    auto entries = AnswerLayouts::inboxEntries(listing, &unreadable);
    if (skipped) {
        // The time stamp after the size moves with the transceiver's clock.
        for (const QString& line : std::as_const(unreadable))
            skipped->skipped(QStringLiteral("inbox listing"), line, AnswerLayouts::inboxLineUpToSize(line));
    }
    return entries;
}

void endTransfer()
{
    g_logReadings = 0;
    Module1::gSession->setProcessingMsgs(false);
    LinkTimers::StopMessageWatchdog();
}

void logOnce(const ListingEntry& entry, const QString& text)
{
    const QString key = entry.number + QLatin1Char('|') + entry.sizeText;
    if (g_logged.contains(key))
        return;
    g_logged.insert(key);
    Module1::AppendToLogFile(text, kErrorLog, true);
}

// `file` is the file that could not be written (the message's or the index).
void reportWriteError(const QString& transceiverFile, int number, const QString& file)
{
    // A file that keeps failing is fetched again at every poll; the operator
    // hears of each failure once.
    if (!g_unstored.storeFailed(transceiverFile, number))
        return;
    if (number == ErrorHandling::ErrDiskFull) {
        Module1::QueueMessageBox(QStringLiteral("(TransferInToPC) Error: Not enough disk space.\r\n"
                                                "Due to this error, the message can not be saved."),
                                 QStringLiteral("Error"));
        return;
    }
    ErrorHandling::QueueProcedureError(QStringLiteral("Transfer_IN_To_PC"), number,
                                       ErrorHandling::errorDescription(number), file,
                                       kCrLf + QStringLiteral("Due to this error, Kestrova might not have saved the Message"));
}

// The index as it stands (empty when there is none yet); 0 or the error
// number. A rename cut short by a crash is finished first.
int readIndex(const QString& dir, QByteArray* bytes)
{
    const QString index = platform::dataFile(dir, kIndexName);
    const QString side = platform::ownFile(dir, kSideCopyName);
    if (!QFileInfo::exists(index))
        platform::restoreFromSideCopy(index, side);
    bytes->clear();
    if (!QFileInfo::exists(index))
        return 0;
    int err = 0;
    if (!platform::readWholeFile(index, bytes, &err))
        return ErrorHandling::fileErrorNumberFromErrno(err, index);
    return 0;
}

// The index read by readIndex with one more line, in one atomic rewrite
// through the side copy, so a crash leaves the old index or the new one. 0 or
// the error number.
int appendIndexLine(const QString& dir, QByteArray bytes, const QString& line)
{
    const QString index = platform::dataFile(dir, kIndexName);
    const QString side = platform::ownFile(dir, kSideCopyName);
    // A last line cut short keeps its own line: the new record never merges into it.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += "\r\n";
    else if (bytes.endsWith('\r'))
        bytes += '\n';
    bytes += platform::toWindows1252(line) + "\r\n";
    return FetchedFiles::replaceIndex(index, bytes, side);
}

// The file is done with: stored, carried out, or found stored before.
void forgetFile(const QString& transceiverFile)
{
    g_unstored.forget(transceiverFile);
    g_readings.erase(transceiverFile);
    g_decided.erase(transceiverFile);
    g_listings.erase(transceiverFile);
}

bool isAlarmPriority(const QString& priority)
{
    return priority == QLatin1String("2") || priority == QLatin1String("3");
}

// Urgent and distress messages have had their alarm when they were read.
void announce(const QString& priority)
{
    if (isAlarmPriority(priority))
        return;
    receivedMessageNotices().showNewMessageIcon();
    if (FetchedFiles::settingNumber(QStringLiteral("Settings"), QStringLiteral("NewMessageNotify"),
                                    QStringLiteral("1"))
        != 0)
        Module1::QueueMessageBox(QStringLiteral("New message received"), QStringLiteral("Info"));
}

void printIfAsked(const QString& text)
{
    FetchedFiles::printIfAsked(QStringLiteral("PrintIncomingMsg"), text);
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<ListingEntry> findListingEntry(const QString& listing, const QString& number)
{
    return AnswerLayouts::inboxEntry(listing, number);
}

bool isWholeReceiveLogLine(QStringView line, const QString& fileName)
{
    return AnswerLayouts::isWholeReceiveLogLine(line, fileName);
}

ReceiveLogLine receiveLogLine(const QStringList& fields)
{
    using namespace AnswerLayouts;
    const auto known = [&](int field, const QString& unknown) {
        return fields.value(field).isNull() ? unknown : FetchedFiles::indexField(fields.value(field));
    };
    ReceiveLogLine r;
    QString les = fields.value(LogLes);
    r.les = les.isNull() ? QStringLiteral("Unk") : FetchedFiles::indexField(UsefullRoutines::FormatLesId(les));
    r.priority = known(LogPriority, QStringLiteral("-"));
    r.presentation = known(LogPresentation, QStringLiteral("-"));
    // The one ":" kept is the one between hour and minute: an unknown date
    // and time still give the index line its two fields.
    r.dateTime = known(LogDateTime, QStringLiteral("Unknown:"));
    if (!fields.value(LogDateTime).isNull())
        r.dateTime[12] = QLatin1Char(':');
    r.reference = known(LogReference, QStringLiteral("Unknown"));
    r.routing = known(LogRouting, QStringLiteral("Unknown"));
    return r;
}

std::optional<ReceiveLogLine> findReceiveLogLine(const QString& log, const QString& fileName, QString* damagedLine,
                                                 QString* taken)
{
    std::optional<ReceiveLogLine> best;
    for (const QString& line : AnswerLayouts::receiveLogLinesNaming(log, fileName)) {
        if (AnswerLayouts::isAnotherFilesLine(line, fileName))
            continue;
        if (!isWholeReceiveLogLine(line, fileName)) {
            if (damagedLine)
                *damagedLine = line;
            return std::nullopt;
        }
        const ReceiveLogLine r = receiveLogLine(AnswerLayouts::receiveLogFields(line));
        if (!best || r.dateTime >= best->dateTime) {
            best = r;
            if (taken)
                *taken = line;
        }
    }
    return best;
}

namespace {

// How one reading of the receive log leaves a listed file.
enum class Reading { Decided, ReadAgain, NotLogged };

// Lost bytes can leave a log line whole in every field yet holding another
// file's fields (a line that lost just one line's length runs into the next);
// no two readings lose the same bytes. So a file's line is taken once two
// readings agree on its fixed fields. A line that is read differently every
// time (damaged anew at each reading) is taken field by field after
// kReadingsBeforeFallback readings, so the message is not left on the
// transceiver, its alarm unraised. `damaged` is the line naming the file out
// of its shape, when this reading has one.
Reading takeReading(const QString& name, QString& damaged)
{
    QString taken;
    const bool found = findReceiveLogLine(Module1::gReceiveLog, name, &damaged, &taken).has_value();
    if (!found && damaged.isNull())
        return Reading::NotLogged;
    AnswerLayouts::LineReadings& readings = g_readings[name];
    if (found) {
        readings.add(AnswerLayouts::receiveLogFields(taken), true);
    } else {
        // Bytes lost before a field move it, and what moved in may have any
        // shape: a damaged line's fields count only up to the first one out
        // of its shape. A line that names another file as well is two lines
        // run into one: none of its fields is known to be this file's.
        QStringList fields = AnswerLayouts::receiveLogFields(damaged);
        bool trusted = !AnswerLayouts::namesAnotherFile(damaged, name);
        for (QString& field : fields) {
            trusted = trusted && !field.isNull();
            if (!trusted)
                field = QString();
        }
        readings.add(fields, false);
    }
    if (const auto agreed = readings.agreed()) {
        ReceiveLogLine line = receiveLogLine(*agreed);
        line.alarmPriority = line.priority;
        g_decided[name] = line;
        return Reading::Decided;
    }
    if (readings.count() < kReadingsBeforeFallback)
        return Reading::ReadAgain;
    ReceiveLogLine line = receiveLogLine(readings.fieldsAlike(AnswerLayouts::LogFieldCount));
    for (const QString& priority : readings.valuesOf(AnswerLayouts::LogPriority))
        line.alarmPriority = qMax(line.alarmPriority, priority);
    if (!g_decided.count(name)) {
        const QString text = QStringLiteral("The receive log's line of %1 was read differently in %2 readings; the "
                                            "message is fetched with the fields that no two readings gave alike "
                                            "shown as unknown.")
                                 .arg(name)
                                 .arg(readings.count());
        Module1::AppendToLogFile(text, kErrorLog, true);
        Module1::QueueMessageBox(text, QStringLiteral("Info"));
    }
    g_decided[name] = line;
    return Reading::Decided;
}

} // namespace

namespace {

// Where the message text starts: after the echo and two header lines; -1
// when the reply has not that many lines.
qsizetype fetchTextStart(const QString& reply)
{
    qsizetype cr = -1;
    for (int i = 0; i < 3; ++i) {
        cr = reply.indexOf(QLatin1Char('\r'), cr + 1);
        if (cr < 0)
            return -1;
    }
    return cr + 2;
}

} // namespace

FetchReply parseFetchReply(const QString& reply)
{
    FetchReply f;
    f.fileName = reply.mid(3, 6);
    f.checkText = reply.size() >= 4 ? reply.left(reply.size() - 4) : QString();
    const qsizetype textStart = fetchTextStart(reply);
    if (textStart < 0)
        return f;
    // The transceiver answers a file it no longer has with an error line in
    // place of the headers.
    const qsizetype echoEnd = reply.indexOf(QLatin1Char('\r'));
    if (QStringView(reply).mid(echoEnd + 2).startsWith(QLatin1String("ERROR")))
        return f;
    if (textStart > reply.size() - 4)
        return f;
    f.text = reply.mid(textStart, reply.size() - 4 - textStart);
    f.available = true;
    return f;
}

QString indexLine(const QString& transceiverFile, const ReceiveLogLine& log, const QString& sizeText,
                  const QString& messageFile)
{
    return QStringList {transceiverFile,
                        log.les,
                        log.priority,
                        log.presentation,
                        log.dateTime,
                        FetchedFiles::indexField(sizeText.leftJustified(5, QLatin1Char(' '))),
                        log.reference,
                        log.routing,
                        QStringLiteral("No"),
                        messageFile}
        .join(QLatin1Char(':'));
}

void endIfIdle()
{
    if (!Module1::IsCommandQueued(QStringLiteral("del in.")) && !Module1::IsCommandQueued(QStringLiteral("ty in.")))
        endTransfer();
}

void reset()
{
    Module1::gInboxListing.clear();
    Module1::gReceiveLog.clear();
    Module1::gTransferFileNumber.clear();
    Module1::gFetchFileName.clear();
    g_logged.clear();
    g_unreadable.clear();
    g_unstored.clear();
    g_readings.clear();
    g_decided.clear();
    g_listings.clear();
    g_listingsInARow = 0;
    g_lastListed.clear();
    g_lastListingHid = false;
    g_logReadings = 0;
}

} // namespace InboxTransfer

namespace Module1 {

using namespace InboxTransfer;

void OnInboxListReply(const QString& reply)
{
    // The watchdog ended the last transfer while its fetches or deletions
    // were still queued: they finish it; this listing is not taken.
    if (IsCommandQueued(QStringLiteral("ty in.")) || IsCommandQueued(QStringLiteral("del in."))
        || IsCommandQueued(QStringLiteral("st -r")))
        return;
    // A listing cut short (a restart, a pause, a reopened port) may lack
    // messages or hold a line cut in two: nothing is fetched from it, and the
    // next poll lists again.
    if (!WholeFields::isWhole(reply)) {
        endTransfer();
        return;
    }
    gInboxListing = reply;
    const auto entries = listedEntries(reply, &g_unreadable);
    QStringList listed;
    for (const auto& [number, e] : entries)
        listed << QStringLiteral("IN.") + number;
    // A message whose store failed is fetched again, and its alarm is
    // remembered, while the transceiver lists it. A listing with a line it
    // could not read forgets nothing: the line may be that message's, and
    // its next fetch would alarm a second time.
    // Nor does one listing alone tell that a file is gone: bytes lost on the
    // line can run two entries into one line that reads as the first. A file
    // is forgotten once two listings in a row leave it out.
    const bool hides = AnswerLayouts::inboxListingHidesAnEntry(reply, entries);
    if (!hides && !g_lastListingHid) {
        const QStringList kept = listed + g_lastListed;
        g_unstored.keepListed(kept);
        // Readings of a file the transceiver no longer holds are of no use
        // to a later file of its number.
        std::erase_if(g_readings, [&](const auto& r) { return !kept.contains(r.first); });
        std::erase_if(g_decided, [&](const auto& r) { return !kept.contains(r.first); });
        std::erase_if(g_listings, [&](const auto& r) { return !kept.contains(r.first); });
    }
    g_lastListed = listed;
    g_lastListingHid = hides;
    bool anyToFetch = false;
    bool listAgain = false;
    for (const auto& [number, e] : entries) {
        if (e.mark == QLatin1Char('#'))
            continue;
        anyToFetch = true;
        AnswerLayouts::LineReadings& readings = g_listings[QStringLiteral("IN.") + number];
        readings.add({QString(e.mark), e.sizeText}, true);
        listAgain = listAgain || !readings.lastAgrees();
    }
    // Nothing new: the transfer ends now, so the next poll lists again.
    if (!anyToFetch) {
        endTransfer();
        return;
    }
    // The copy is read by its listed size: a size that lost digits on the
    // line ("   26" of a line whose date moved into the size's columns) would
    // cut the message short, and no column of the entry shows it. An entry
    // is taken once two listings agree on it: the listing is asked again at
    // once, three listings in a row at most, then at the next poll.
    if (listAgain && ++g_listingsInARow < kMaxLogReadings) {
        endTransfer();
        QueueCommand(QStringLiteral("ls in.*"), false, true);
        return;
    }
    g_listingsInARow = 0;
    QueueCommand(QStringLiteral("st -r"), false, true);
}

void OnReceiveLogReply(const QString& reply)
{
    // A log cut short lacks the lines behind the cut: a message among them
    // would be taken as unlogged (or stored with a wrong priority). Nothing
    // is fetched from it; the next poll reads the log again.
    if (!WholeFields::isWhole(reply)) {
        endTransfer();
        return;
    }
    gReceiveLog = reply;
    ++g_logReadings;
    QueueInboxTransfers();
}

void QueueInboxTransfers()
{
    const QString options = FetchedFiles::fetchOptions();
    std::vector<QString> toFetch;
    // Lines of this reading out of their shape, logged when the poll leaves
    // their messages unread.
    QStringList damagedLines;
    bool readAgain = false;
    for (const auto& [number, e] : listedEntries(gInboxListing)) {
        const QString name = QStringLiteral("IN.") + number;
        // Only an entry two listings agreed on is fetched (see OnInboxListReply).
        if (e.mark == QLatin1Char('#') || !g_listings[name].lastAgrees())
            continue;
        QString damaged;
        switch (takeReading(name, damaged)) {
        case Reading::Decided:
            toFetch.push_back(number);
            break;
        case Reading::ReadAgain:
            readAgain = true;
            if (!damaged.isNull())
                damagedLines << damaged;
            break;
        case Reading::NotLogged:
            // Without its log line a message has no priority (a distress
            // message would pass without its alarm) nor index fields: it
            // stays on the transceiver and is asked for again with the next
            // poll's log.
            logOnce(e, QStringLiteral("A message was received that was not found in the In Log"));
            break;
        }
    }
    if (readAgain && g_logReadings < kMaxLogReadings) {
        QueueCommand(QStringLiteral("st -r"), false, true);
        return;
    }
    g_logReadings = 0;
    for (const QString& line : std::as_const(damagedLines))
        g_unreadable.skipped(QStringLiteral("receive log"), line);
    for (const QString& number : toFetch) {
        gTransferFileNumber = number;
        QueueCommand(QStringLiteral("ty IN.") + number + options, true, false);
    }
    if (!IsCommandQueued(QStringLiteral("ty in.")))
        endTransfer();
}

void Transfer_IN_To_PC(const QString& received)
{
    // A reply that ran on into the next one is cut back to the listed file.
    QString reply = FetchedFiles::withEchoEndedByCrLf(received);
    const QString listedNumber = received.mid(6, 3);
    if (listedNumber.size() == 3 && allDigits(listedNumber)) {
        if (const auto listed = findListingEntry(gInboxListing, listedNumber))
            reply = FetchedFiles::withoutRunOn(reply, fetchTextStart(reply), listed->size);
    }
    const FetchReply fetch = parseFetchReply(reply);
    gFetchFileName = fetch.fileName;
    // The file is not there to be had: nothing to store, re-read or delete.
    if (!fetch.available) {
        endIfIdle();
        return;
    }
    const QString number = fetch.fileName.right(3);
    const QString transceiverFile = QStringLiteral("IN.") + number;

    // Only a message of the listing was asked for: any other is neither
    // stored, carried out nor deleted.
    gTransferFileNumber = number;
    const auto entry = findListingEntry(gInboxListing, number);
    if (!entry) {
        printIfAsked(fetch.checkText);
        endIfIdle();
        return;
    }

    if (remoteConfigPackets().consume(fetch.checkText, transceiverFile, RemoteConfigPackets::Source::Message)) {
        forgetFile(transceiverFile);
        QueueCommand(QStringLiteral("del ") + transceiverFile, false, false);
        endIfIdle();
        return;
    }
    QString damaged;
    std::optional<ReceiveLogLine> logLine;
    if (const auto decided = g_decided.find(transceiverFile); decided != g_decided.end())
        logLine = decided->second;
    else if ((logLine = findReceiveLogLine(gReceiveLog, transceiverFile, &damaged)))
        logLine->alarmPriority = logLine->priority;
    if (!logLine) {
        // Left on the transceiver; the next poll reads the log again and
        // fetches it once the log names it in a whole line.
        if (!damaged.isNull())
            g_unreadable.skipped(QStringLiteral("receive log"), damaged);
        else
            logOnce(*entry, QStringLiteral("A message was received that was not found in the In Log"));
        endIfIdle();
        return;
    }

    // A message already in the index (stored before a crash or an unplug
    // kept its "del" from the transceiver) is not stored again; its "del" is
    // sent again. The index is read once, for this check and the store.
    const QString line = indexLine(transceiverFile, *logLine, entry->sizeText, QString());
    QByteArray index;
    int error = readIndex(gInboxDir, &index);
    // Date, time and reference tell a stored copy; a line stored with them
    // unknown tells none.
    const bool told = logLine->dateTime != QLatin1String("Unknown:") && logLine->reference != QLatin1String("Unknown");
    if (!error && told && FetchedFiles::indexHoldsSameFile(index, line, {4, 5, 7})) {
        forgetFile(transceiverFile);
        QueueCommand(QStringLiteral("del ") + transceiverFile, false, false);
        endIfIdle();
        return;
    }

    // The alarm sounds as soon as text and priority are known: neither a
    // re-read nor a failed store may hold it back, and a message fetched
    // again after a failed store does not raise it a second time.
    if (isAlarmPriority(logLine->alarmPriority) && g_unstored.firstAlarm(transceiverFile))
        receivedMessageNotices().raiseAlarm(logLine->alarmPriority == QLatin1String("3"));

    if (allDigits(number)) {
        const qint16 fileNumber = qint16(number.toInt());
        const int listed = entry->size + (DeveloperSwitches::simulateMsgRxError() ? 1 : 0);
        if (listed == fetch.text.size()) {
            MessageHandling::ClearRxErrorCount(MessageHandling::kRxErrorKindMessage, fileNumber);
        } else {
            const quint8 count = MessageHandling::GetRxErrorCount(MessageHandling::kRxErrorKindMessage, fileNumber);
            if (count < MessageHandling::kMaxRxErrorRetries) {
                MessageHandling::IncRxErrorCount(MessageHandling::kRxErrorKindMessage, fileNumber);
                QueueCommand(QStringLiteral("ty ") + transceiverFile + FetchedFiles::fetchOptions(), false, true);
                return;
            }
            QueueMessageBox(QStringLiteral("The message '%1' was attempted received %2 times, but was received "
                                           "with errors.")
                                .arg(transceiverFile)
                                .arg(count),
                            QStringLiteral("Info"));
            MessageHandling::ClearRxErrorCount(MessageHandling::kRxErrorKindMessage, fileNumber);
        }
    }

    HandleCommEvent();
    const QString indexFile = platform::dataFile(gInboxDir, kIndexName);
    const QString messageFile = NewDatedFileName(gInboxDir, QStringLiteral("in"));
    // No free dated name: the folder is what could not take the message.
    const QString path = messageFile.isEmpty() ? gInboxDir : platform::ownFile(gInboxDir, messageFile);
    // The file the operator is told of when the message cannot be stored: the
    // index (read above) until the message's own file is written.
    QString unwritten = indexFile;
    if (!error) {
        unwritten = path;
        error = messageFile.isEmpty() ? int(ErrorHandling::fileErrorNumber(QFileDevice::OpenError))
                                      : FetchedFiles::writeStoredText(path, fetch.text);
    }
    if (!error) {
        unwritten = indexFile;
        error = appendIndexLine(gInboxDir, index, indexLine(transceiverFile, *logLine, entry->sizeText, messageFile));
        // An unindexed file would be stored twice when the message is fetched again.
        if (error)
            QFile::remove(path);
    }
    if (error) {
        // The message stays on the transceiver and is fetched again at the
        // next poll, until it is stored.
        reportWriteError(transceiverFile, error, unwritten);
        endIfIdle();
        return;
    }

    forgetFile(transceiverFile);
    receivedMessageNotices().addInboxRow(InboxRow {messageFile, transceiverFile, logLine->les, logLine->priority,
                                                   logLine->presentation, logLine->dateTime, entry->sizeText,
                                                   logLine->reference, logLine->routing});
    QueueCommand(QStringLiteral("del ") + transceiverFile, false, false);
    announce(logLine->alarmPriority);
    printIfAsked(fetch.text);
    endIfIdle();
}

} // namespace Module1
