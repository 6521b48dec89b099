#pragma once
// The link pump: the only code that reads or writes the serial line. The main
// window's 60 ms timer (Timer1) calls tick(); each tick steps the four-state
// machine in Module1::gLinkState (0 idle, 1 receiving, 2 reply complete,
// 3 uploading). It sends the first queued line, collects the reply until it
// ends at a prompt (or after 4 s of silence), hands it to the reply dispatch
// and writes the announced file after a "tr " echo.
//
// Whether a reply is whole and whose answer it is (the echo, the link in
// step, the resync line) is ReplyWhole's to say; the pump moves the bytes and
// keeps the time.
//
// A reply is complete at the first tick that reads nothing more (its quiet
// tick): a prompt-like ": " inside a reply that is still arriving must not end
// it. That same tick processes the reply and sends the next queued line, so a
// command follows its prompt within two ticks.
//
// The turn of the line after a "tr " line (the wait for its echo, the file's
// text, the give-ups and the blanks that free the transceiver) is
// UploadConversation's; it borrows the pump's buffer, port and clock.
//
// Nothing here blocks: every wait is a deadline on platform::clock(). Bytes on
// the line are Windows-1252; the port is LinkPort::device().
#include <QString>
#include <QStringList>

class LineReader;

namespace LinkPump {

// One 60 ms tick (MainForm::Timer1_Timer forwards here). Never re-entered.
void tick();
// The serial device's communication event (MainForm::MSComm1_OnComm): a
// receive event while idle starts collecting at once. CommEventPortGone (the
// port closed itself on a line error) puts a connected transceiver into the
// disconnected state at once ("Mobile not connected"), so sends get their
// not-connected answer instead of being taken for sent.
void OnComm(int event);

// Milliseconds until one of the transceiver's waits ends (the 0.5 s before a
// "tr " echo is read, the 0.1 s before an upload's text), 0 when such a wait
// is over and its step not yet taken, or -1 while none runs. The main window
// times its next tick to it where that comes sooner than the usual 60 ms, so
// the step after the wait is not held back by up to a tick. An upload's text
// is due 0.6 s after its "tr " line, however late the echo was found
// complete.
qint64 msUntilDue();

// The closing reply of an upload has data waiting: a tick now completes it
// and sends the next line (the main window ticks at once on the receive
// event rather than at the next 60 ms).
bool tickDueNow();

// Nothing to do until something happens: idle with nothing queued, no wait
// running, no upload, no terminal window or debug labels to serve. The main
// window lets its tick rest then and wakes it, in step with the ticks it
// would have had, when a line is queued or the serial line raises an event.
bool isQuiet();

// The port was opened (again): what the transceiver still had to say on the
// line before is unknown, so the link is out of step.
void portOpened();
// The grammar's reading of the same stream, beside the link's own: only its
// restarts act, and only with ReplyDispatch::readerActsOnRestarts().
const LineReader& reader();

// The reply collected so far, until the dispatch takes it.
QString replyBuffer();
// The line whose answer is being collected and not yet taken, without its
// line end; empty when none (idle, unsolicited text, an upload's closing
// reply).
QString lineInFlight();
// The files whose "tx" line went out after the last restart notice (or piece
// of one) came over the line: a restart notice acted on now is older than
// their sends.
QStringList sentAfterLastNotice();
// Puts the pump back to its start-up state: idle, empty buffer, no upload,
// no deadlines (start-up and tests).
void reset();

} // namespace LinkPump
