#pragma once
// The link's shared state: the command queue, the pump's state, the pending
// uploads and the request flags by which menus ask the reply side to act.
// Everything runs on the GUI thread; none of this is locked.
#include <QList>
#include <QString>
#include <QtGlobal>

namespace Module1 {

// ---- Command queue ---------------------------------------------------------
// All pending lines in sending order, each ended by CR LF. An empty line is a
// bare CR LF (it confirms or leaves an interactive prompt of the transceiver).
// Only the link pump removes lines. The send line ("tx"), the terminal window
// and the answers to interactive prompts write this string directly.
extern QString gCommandQueue;
// True while a writer rewrites gCommandQueue.
extern bool gCommandQueueBusy;
// Set once a close request is confirmed; while it is true the queue takes only
// the commands of a running inbox or EGC transfer.
extern bool gClosingDown;

// Adds one line (given without its line end). Put first makes the queue begin
// with an empty line and then the line. Refused (false): closing-down gate,
// a duplicate (substring of the queue, case-sensitive) unless allowed, or an
// empty line at the end.
bool QueueCommand(const QString& commandLine, bool allowDuplicate, bool putFirst);
// Queues "del <name>" (duplicates allowed, at the end). A name that is not a
// single word is not queued.
void QueueDeleteTransceiverFile(const QString& fileName);
// True when `text` occurs anywhere in the queue, letter case ignored.
bool IsCommandQueued(const QString& text);

// ---- Link pump -------------------------------------------------------------
// 0 idle, 1 receiving, 2 reply complete (processing), 3 uploading.
enum LinkStateValue : int { LinkIdle = 0, LinkReceiving = 1, LinkReplyComplete = 2, LinkUploading = 3 };
extern int gLinkState;
// platform::clock().monotonicMs() of the last received data; the pump's
// 4-second silence limit counts from here. The terminal window sets it on
// every key press so typing keeps the link from timing out.
extern qint64 gLastRxTime;
// Terminal mode has been asked for: the pump shows the terminal window
// whenever nothing is queued.
extern bool gTerminalModeActive;
// Debug mode (the main window's debug labels are visible).
extern bool gDebugMode;
// The Help menu's Logging item is checked: the pump copies the raw traffic to
// CommLog.txt.
extern bool gCommLogging;

// ---- Request flags (set by menus, read and cleared on the reply side) -------
extern bool gShowTransceiverStatus;   // "st -w" shows TransceiverStatusForm
extern bool gShowGpsStatus;           // "ru -g" shows GPSStatusForm
extern bool gPositionInfoRequested;   // "se -p" shows/refreshes PositionForm
extern bool gLatestDistressRequested; // "st -a" shows the latest distress alert
extern int gSetPcTimeMode;            // 0 ask, 1 do not set, 2 set the PC clock
extern int gPosReportKind;            // 1 ADS, 2 PU
// A LES-services request ("status -n") is under way. Set by whoever queues
// that request; the reply dispatch acts on an "at Frequency" reply only while
// it is set, and clears it once it has.
extern bool gLesServicesRequested;

// ---- Uploads ("tr" + the text, then "ls" to check the size) ----------------
// The texts to print on the transceiver's printer, one for each pending
// "tr kestprnt.txt" line, in the order those lines stand in the queue: the
// pump takes the first when it sends such a line and uploads it after the
// echo, so two prints asked before the first upload each print their own
// text. Whoever queues such a line puts its text here at the same place
// (front or end). A message's "tr" line never takes one.
extern QStringList gPrintUploadTexts;
// The transceiver's name of the printer file.
inline const QString kPrintFileName = QStringLiteral("kestprnt.txt");

// One announced upload: the 12-character name given to the transceiver and
// the size it must report.
struct PendingUpload {
    QString fileName;
    qint32 length = 0;
};
// Every upload queued and not yet checked, oldest first. Each "ls <name>"
// reply is checked against its own entry.
extern QList<PendingUpload> gPendingUploads;

// Records an upload that has just been queued (the send pipeline calls it
// right after queuing the "tr" line).
void AddPendingUpload(const QString& fileName, qint32 length);
// True while at least one upload is waiting for its check.
bool IsTransferPending();
// The oldest pending upload of that name, or nullptr.
const PendingUpload* FindPendingUpload(const QString& fileName);
// Drops the entry of that name (the oldest when there are several).
void RemovePendingUpload(const QString& fileName);
// Forgets every pending upload; true when there was at least one. Called on a
// lost connection.
bool ClearPendingUploads();

// ---- Logs --------------------------------------------------------------------
// Appends `text` (Windows-1252), plus CR LF when `withLineEnd`, to the file of
// that name in the data folder. Every failure is swallowed.
void AppendToLogFile(const QString& text, const QString& fileName, bool withLineEnd);

} // namespace Module1

namespace UsefullRoutines {
// The closing-down gate of QueueCommand.
bool IsCommandAllowedWhileClosing(const QString& commandLine);
} // namespace UsefullRoutines
