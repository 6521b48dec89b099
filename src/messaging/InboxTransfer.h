#pragma once
// The inbox transfer: received messages move from the transceiver into the
// inbox folder. The poll's "ls in.*" listing starts it; "st -r" brings the
// receive log; each listed file is fetched with "ty IN.<nnn>", size-checked
// against the listing (re-read at most ten times), stored as a dated file
// with its "in.idx" line, deleted on the transceiver and announced.
//
// An urgent or distress message raises its alarm as soon as it is read,
// before it is stored, and once only. A message that could not be stored
// stays on the transceiver (no "del") and is fetched again at every poll until
// it is stored; each failure is reported once. A message already in "in.idx"
// (same transceiver name, reference, date and time: its "del" was lost to a
// crash or an unplug) is not stored again and its "del" is sent again. One
// without a receive-log line stays on the transceiver, unfetched, and is
// asked for again with the next poll's log; so does one whose log line is not
// whole (bytes lost on the line). A message is fetched once two readings of
// the log agree on its line's fixed fields: "st -r" is asked again at once
// (three readings in a transfer at most) when a line is new or does not agree
// with a reading before, since lost bytes can leave a line of every shape that
// holds another file's fields. A line read differently every time is taken
// field by field after six readings, the fields no two readings gave alike
// unknown, its alarm by the highest priority any reading gave, and the
// operator is told. A listing or log the transceiver did not
// finish (a restart, a pause or a reopened port cut it) is not taken: nothing
// is fetched from it and the next poll asks again.
#include "link/AnswerLayouts.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace Module1 {

// The last "ls in.*" reply and "st -r" reply, whole.
extern QString gInboxListing;
extern QString gReceiveLog;
// The three-digit number of the transceiver file being handled; the EGC
// transfer uses it for its own files too.
extern QString gTransferFileNumber;
// "IN.<nnn>" of the fetch reply being handled.
extern QString gFetchFileName;

void OnInboxListReply(const QString& reply);
void OnReceiveLogReply(const QString& reply);
// Queues one fetch per listed file that is to be fetched, in ascending number.
void QueueInboxTransfers();
void Transfer_IN_To_PC(const QString& reply);

} // namespace Module1

namespace InboxTransfer {

// A file in the "ls in.*" reply: "IN", seven blanks and the number, any case.
using ListingEntry = AnswerLayouts::InboxEntry;
// The first entry of that number; nothing when there is none, or when its
// size characters hold no count: such a message is neither fetched nor
// stored, and stays on the transceiver.
std::optional<ListingEntry> findListingEntry(const QString& listing, const QString& number);

// The receive-log fields of one file, as "in.idx" takes them. A field no
// reading could read is unknown: "Unk" for the LES, "-" for a code,
// "Unknown:" for the date and time, "Unknown" for the reference and routing.
struct ReceiveLogLine {
    QString les;           // columns 1-3, through FormatLesId
    QString priority;      // column 8
    QString presentation;  // column 10
    QString dateTime;      // columns 12-26: "yy-mm-dd  hh:mm"
    QString reference;     // columns 34-40
    QString routing;       // columns 45-51
    // The highest priority any reading gave: the alarm follows it.
    QString alarmPriority;
};
// The index fields of the fixed fields read from a log line (a null string
// where a field is unknown).
ReceiveLogLine receiveLogLine(const QStringList& fields);
// The line of `fileName` ("IN.<nnn>", any case, outside the fixed fields) in
// the receive log; of several, the one with the latest date and time (the
// last of equal ones), put in `taken` when given. Nothing when a line naming
// the file is not whole (bytes lost on the line put a fixed field out of its
// shape, or ran two lines into one); that line is then put in `damagedLine`
// when given. Another file's line whose reference holds the name is not
// this file's (AnswerLayouts::isAnotherFilesLine).
std::optional<ReceiveLogLine> findReceiveLogLine(const QString& log, const QString& fileName,
                                                 QString* damagedLine = nullptr, QString* taken = nullptr);
// `line` (without its line end) is a whole receive-log line of `fileName`.
bool isWholeReceiveLogLine(QStringView line, const QString& fileName);

// A "ty IN.<nnn> ..." reply taken apart.
struct FetchReply {
    QString fileName;   // characters 4-9: "IN.<nnn>"
    QString checkText;  // the reply less its last four characters
    QString text;       // the message: after the echo and two header lines, less the trailer
    bool available = false; // false: an "ERROR" answer, or too short for echo and headers
};
FetchReply parseFetchReply(const QString& reply);

// The "in.idx" line (without line end): eleven ":"-separated fields.
QString indexLine(const QString& transceiverFile, const ReceiveLogLine& log, const QString& sizeText,
                  const QString& messageFile);

// Ends the transfer when no "ty in." or "del in." line is pending.
void endIfIdle();
// Forgets the held files and the logged failures (a fresh start).
void reset();

} // namespace InboxTransfer
