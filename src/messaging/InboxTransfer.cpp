#include "messaging/InboxTransfer.h"

#include "core/ErrorHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Les.h"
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
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <utility>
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
QString g_lastReceiveLog;
int g_logReadings = 0;
constexpr int kMaxLogReadings = 3;

QString listingNeedle(const QString& number)
{
    return QStringLiteral("IN") + QString(7, QLatin1Char(' ')) + number;
}

// Where the fields of an entry stand, counted from the "I" of its name.
constexpr qsizetype kNumberAt = 9;
constexpr qsizetype kMarkAt = 13;
constexpr qsizetype kSizeAt = 17;
constexpr qsizetype kSizeWidth = 5;

bool isFileNumber(const QString& number)
{
    bool digits = number.size() == 3;
    for (const QChar c : number)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return digits && number != QLatin1String("000");
}

// Where the line holding `at` begins, and where its line end begins.
qsizetype lineStart(const QString& listing, qsizetype at)
{
    while (at > 0 && listing.at(at - 1) != QLatin1Char('\n') && listing.at(at - 1) != QLatin1Char('\r'))
        --at;
    return at;
}
qsizetype lineEnd(const QString& listing, qsizetype at)
{
    while (at < listing.size() && listing.at(at) != QLatin1Char('\r') && listing.at(at) != QLatin1Char('\n'))
        ++at;
    return at;
}

// The entry whose name starts at `at`: mark and size stand in fixed columns
// of its line after the name; what follows the size is the transceiver's to
// lay out, after a blank or a tab. Nothing when a time follows the size (the
// date before it was lost, see inboxEntryDated), when the size column is cut
// short, runs on into what follows it (a longer number, or the date moved in
// when digits of the size were lost: "   26-12-14" is no size of 26) or holds
// anything but a plain count: the size the message is checked against would
// be a guess, and a copy cut at a wrong size would be stored short.
std::optional<ListingEntry> entryAt(const QString& listing, qsizetype at, const QString& number)
{
    const qsizetype end = lineEnd(listing, at);
    const qsizetype sizeEnd = at + kSizeAt + kSizeWidth;
    if (sizeEnd > end || (sizeEnd < end && listing.at(sizeEnd) != QLatin1Char(' ') && listing.at(sizeEnd) != QLatin1Char('\t')))
        return std::nullopt;
    ListingEntry e;
    e.number = number;
    e.mark = listing.at(at + kMarkAt);
    e.sizeText = listing.mid(at + kSizeAt, kSizeWidth);
    qint32 size = 0;
    if (!LinkText::readSize(e.sizeText, &size) || !LinkText::inboxEntryDated(QStringView(listing).mid(sizeEnd, end - sizeEnd)))
        return std::nullopt;
    e.size = size;
    return e;
}

// The listing's IN entries in number order, found in one pass over the
// listing: an entry is read where its name is found, and of a number listed
// twice the first one counts, as findListingEntry takes it. An entry that
// cannot be read is left out, with a line in the error log when `skipped`
// is given; the message stays on the transceiver.
std::map<QString, ListingEntry> listedEntries(const QString& listing, UnreadableLines* skipped = nullptr)
{
    std::map<QString, ListingEntry> entries;
    QSet<QString> seen;
    const QString name = listingNeedle(QString());
    for (qsizetype at = listing.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = listing.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const QString number = listing.mid(at + kNumberAt, 3);
        std::optional<ListingEntry> entry;
        if (isFileNumber(number)) {
            if (seen.contains(number))
                continue;
            seen.insert(number);
            entry = entryAt(listing, at, number);
        }
        if (entry) {
            entries.emplace(number, *entry);
        } else if (skipped) {
            // The time stamp after the size moves with the transceiver's
            // clock: the line is told apart by what comes before it.
            const qsizetype start = lineStart(listing, at);
            const qsizetype end = lineEnd(listing, at);
            skipped->skipped(QStringLiteral("inbox listing"), listing.mid(start, end - start),
                             listing.mid(start, qMin(end, at + kSizeAt + kSizeWidth) - start));
        }
    }
    return entries;
}

// True when a line of the listing may be an entry that could not be read: a
// line whose size lost bytes, or one that lost the start of its name ("IN"
// and its blanks) and is found by no search. Such a listing does not tell
// which message the line was. A line that holds no entry read from it is
// taken for one when it starts as an entry does or holds a time, as every
// entry's line does; a line of other text (a title, a total) is not.
bool hidesAnEntry(const QString& listing, const std::map<QString, ListingEntry>& entries)
{
    const QString name = listingNeedle(QString());
    const QString echo = QStringLiteral("ls in.*");
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]"));
    static const QRegularExpression entryShape(QStringLiteral("^in\\s|\\d:\\d"),
                                               QRegularExpression::CaseInsensitiveOption);
    bool first = true;
    for (const QString& piece : listing.split(lineEnds, Qt::SkipEmptyParts)) {
        QString line = piece;
        if (std::exchange(first, false) && line.startsWith(echo, Qt::CaseInsensitive))
            line = line.mid(echo.size());
        line = line.trimmed();
        if (!line.contains(entryShape))
            continue;
        bool read = false;
        for (qsizetype at = line.indexOf(name, 0, Qt::CaseInsensitive); at >= 0 && !read;
             at = line.indexOf(name, at + 1, Qt::CaseInsensitive))
            read = entries.count(line.mid(at + kNumberAt, 3)) > 0;
        if (!read)
            return true;
    }
    return false;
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

QString column(const QString& line, int first, int width)
{
    return line.mid(first - 1, width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

std::optional<ListingEntry> findListingEntry(const QString& listing, const QString& number)
{
    const qsizetype at = listing.indexOf(listingNeedle(number), 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return entryAt(listing, at, number);
}

namespace {

// A transceiver file name "IN.<nnn>" standing on its own at `at` of `line`:
// not the tail of a longer word, nor the head of a longer number.
bool isNameAt(QStringView line, qsizetype at, qsizetype size)
{
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'.'; };
    if (at > 0 && wordChar(line.at(at - 1)))
        return false;
    return at + size >= line.size() || !wordChar(line.at(at + size));
}

// Every "IN.<nnn>" standing on its own in `line`, upper case.
QStringList namesIn(QStringView line)
{
    QStringList names;
    for (qsizetype at = line.indexOf(QLatin1String("IN."), 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(QLatin1String("IN."), at + 1, Qt::CaseInsensitive)) {
        const QStringView number = line.mid(at + 3, 3);
        bool digits = number.size() == 3;
        for (QChar c : number)
            digits = digits && c >= u'0' && c <= u'9';
        if (digits && isNameAt(line, at, 6))
            names << line.mid(at, 6).toString().toUpper();
    }
    return names;
}

// The receive-log lines that name `fileName`, without their line ends.
QStringList linesNaming(const QString& log, const QString& fileName)
{
    QStringList lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = log.indexOf(kCrLf, start);
        if (end < 0)
            break;
        const QString line = log.mid(start, end - start);
        start = end + 2;
        if (namesIn(line).contains(fileName.toUpper()))
            lines << line;
    }
    return lines;
}

} // namespace

bool isWholeReceiveLogLine(QStringView line, const QString& fileName)
{
    // What the transceiver fixes of a log line (columns counted from 1): the
    // LES in 1-3, priority 8, presentation 10, "yy-mm-dd" in 12-19 and
    // "hh:mm" in 22-26, reference 34-40 and routing 45-51; and that the line
    // names its file. Everything else is its own to lay out: what stands in
    // the other columns, where the name stands, fields after it, trailing
    // blanks (a short line reads as blanks past its end). So only the fixed
    // columns are held to their shape; bytes lost or taken in before column
    // 27 move the date and time out of theirs. Lost bytes that keep every
    // shape (a line run into the next one at the same column) are caught by
    // the second reading of the log, which never agrees with them.
    const auto at = [&](int column) { return column <= line.size() ? line.at(column - 1) : QChar(u' '); };
    const auto digit = [&](int column) { return at(column) >= u'0' && at(column) <= u'9'; };
    if (line.size() < 26)
        return false;
    // One name, and this file's: two names are two lines run into one.
    const QStringList names = namesIn(line);
    if (names.size() != 1 || names.first() != fileName.toUpper())
        return false;
    // The name is no part of a fixed field: a name there moved in with lost bytes.
    const qsizetype nameAt = line.indexOf(fileName, 0, Qt::CaseInsensitive) + 1;
    const qsizetype nameEnd = nameAt + fileName.size() - 1;
    const auto overlaps = [&](int first, int last) { return nameAt <= last && nameEnd >= first; };
    if (overlaps(1, 26) || overlaps(34, 40) || overlaps(45, 51))
        return false;
    bool les = false;
    for (int c = 1; c <= 3; ++c) {
        if (digit(c))
            les = true;
        else if (at(c) != u' ')
            return false;
    }
    const bool dateTime = digit(12) && digit(13) && at(14) == u'-' && digit(15) && digit(16) && at(17) == u'-'
                          && digit(18) && digit(19) && digit(22) && digit(23) && at(24) == u':' && digit(25)
                          && digit(26);
    if (!les || !digit(8) || !digit(10) || !dateTime)
        return false;
    // Fixed fields hold text, never the line's control characters.
    for (int c : {20, 21}) {
        if (at(c) < u' ')
            return false;
    }
    for (int c = 34; c <= 51; ++c) {
        if (at(c) < u' ')
            return false;
    }
    return true;
}

std::optional<ReceiveLogLine> findReceiveLogLine(const QString& log, const QString& fileName, QString* damagedLine,
                                                 QString* taken)
{
    std::optional<ReceiveLogLine> best;
    for (const QString& line : linesNaming(log, fileName)) {
        if (!isWholeReceiveLogLine(line, fileName)) {
            if (damagedLine)
                *damagedLine = line;
            return std::nullopt;
        }
        ReceiveLogLine r;
        QString les = line.left(3);
        r.les = FetchedFiles::indexField(UsefullRoutines::FormatLesId(les));
        r.priority = FetchedFiles::indexField(column(line, 8, 1));
        r.presentation = FetchedFiles::indexField(column(line, 10, 1));
        // The one ":" kept is the one between hour and minute.
        r.dateTime = FetchedFiles::indexField(column(line, 12, 15));
        r.dateTime[12] = QLatin1Char(':');
        r.reference = FetchedFiles::indexField(column(line, 34, 7));
        r.routing = FetchedFiles::indexField(column(line, 45, 7));
        if (!best || r.dateTime >= best->dateTime) {
            best = r;
            if (taken)
                *taken = line;
        }
    }
    return best;
}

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
    g_lastReceiveLog.clear();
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
    if (!hidesAnEntry(reply, entries))
        g_unstored.keepListed(listed);
    bool anyToFetch = false;
    for (const auto& [number, e] : entries)
        anyToFetch = anyToFetch || e.mark != QLatin1Char('#');
    // Nothing new: the transfer ends now, so the next poll lists again.
    if (!anyToFetch) {
        endTransfer();
        return;
    }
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
    g_lastReceiveLog = gReceiveLog;
    gReceiveLog = reply;
    ++g_logReadings;
    QueueInboxTransfers();
}

void QueueInboxTransfers()
{
    const QString options = FetchedFiles::fetchOptions();
    // Each file to fetch with what this reading and the last one say of it.
    struct Logged {
        QString number;
        ListingEntry entry;
        bool found = false;  // a whole line names it
        QString damaged;     // a line naming it that is not whole
        bool agreed = false; // the last reading had the same line
    };
    std::vector<Logged> files;
    bool readAgain = false;
    for (const auto& [number, e] : listedEntries(gInboxListing)) {
        if (e.mark == QLatin1Char('#'))
            continue;
        const QString name = QStringLiteral("IN.") + number;
        Logged f;
        f.number = number;
        f.entry = e;
        QString line;
        QString lastLine;
        f.found = findReceiveLogLine(gReceiveLog, name, &f.damaged, &line).has_value();
        f.agreed = f.found && findReceiveLogLine(g_lastReceiveLog, name, nullptr, &lastLine) && lastLine == line;
        // Lost bytes can leave a line whole in every column yet holding
        // another file's fields (a line that lost just one line's length runs
        // into the next); no two readings lose the same bytes. A line new to
        // this reading, one the last reading did not have alike, or one out
        // of its shape is read once more first.
        readAgain = readAgain || (f.found && !f.agreed) || !f.damaged.isNull();
        files.push_back(f);
    }
    if (readAgain && g_logReadings < kMaxLogReadings) {
        QueueCommand(QStringLiteral("st -r"), false, true);
        return;
    }
    g_logReadings = 0;
    for (const Logged& f : files) {
        // Without its log line a message has no priority (a distress message
        // would pass without its alarm) nor index fields: it stays on the
        // transceiver and is asked for again with the next poll's log.
        if (!f.found) {
            // A line of the log that lost bytes is no line to store the
            // message by: the next poll reads the log again.
            if (!f.damaged.isNull())
                g_unreadable.skipped(QStringLiteral("receive log"), f.damaged);
            else
                logOnce(f.entry, QStringLiteral("A message was received that was not found in the In Log"));
            continue;
        }
        // Readings that never agreed: left for the next poll's.
        if (!f.agreed)
            continue;
        gTransferFileNumber = f.number;
        QueueCommand(QStringLiteral("ty IN.") + f.number + options, true, false);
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
        g_unstored.forget(transceiverFile);
        QueueCommand(QStringLiteral("del ") + transceiverFile, false, false);
        endIfIdle();
        return;
    }
    QString damaged;
    const auto logLine = findReceiveLogLine(gReceiveLog, transceiverFile, &damaged);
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
    if (!error && FetchedFiles::indexHoldsSameFile(index, line, {4, 5, 7})) {
        g_unstored.forget(transceiverFile);
        QueueCommand(QStringLiteral("del ") + transceiverFile, false, false);
        endIfIdle();
        return;
    }

    // The alarm sounds as soon as text and priority are known: neither a
    // re-read nor a failed store may hold it back, and a message fetched
    // again after a failed store does not raise it a second time.
    if (isAlarmPriority(logLine->priority) && g_unstored.firstAlarm(transceiverFile))
        receivedMessageNotices().raiseAlarm(logLine->priority == QLatin1String("3"));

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

    g_unstored.forget(transceiverFile);
    receivedMessageNotices().addInboxRow(InboxRow {messageFile, transceiverFile, logLine->les, logLine->priority,
                                                   logLine->presentation, logLine->dateTime, entry->sizeText,
                                                   logLine->reference, logLine->routing});
    QueueCommand(QStringLiteral("del ") + transceiverFile, false, false);
    announce(logLine->priority);
    printIfAsked(fetch.text);
    endIfIdle();
}

} // namespace Module1
