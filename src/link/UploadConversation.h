#pragma once
// The link's conversation of an upload: from the "tr " line to the
// transceiver's answer after the file's text. The link pump hands it its
// turn of the line; it borrows the pump's buffer, port and clock
// (LinkPumpLine).
//
// After a "tr " line the transceiver takes whatever reaches it as the file's
// text, so nothing else is written until that line's echo comes (in any
// letter case, however late); only after 15 s without it is the transceiver
// given up as lost. An upload it did not take whole (no echo, a garbled one,
// a restart before its text, the text cut short or missing, no answer at its
// prompt after the text) has its send closed out (UnsentUploads): the file is
// never listed, printed or sent. The transceiver may still wait for that
// file's text: blanks of the missing length and a line end go out before any
// other line (a line of blanks to a transceiver that does not wait), and the
// file they make is deleted once it answers at its prompt again.
//
// Nothing here blocks: the transceiver needs 0.5 s after a "tr " line before
// its echo is read and 0.1 s before the first piece of an upload; both are
// deadlines on platform::clock(). The upload's 100-character pieces then go
// out back to back, keeping the port's output queue fed.
#include <QString>

namespace UploadConversation {

// `head`, a queued line with its line end, goes out now: what to write. A
// "tr " line is written with CR alone, and the wait for its echo begins.
QString lineGoesOut(const QString& head);

// The "tr " line in flight still waits for its echo: nothing else is written,
// and the receive ticks are this wait's (awaitEcho).
bool awaitingEcho();
void awaitEcho();
// The echo was taken for the reply being processed (asked once): the
// transceiver waits for the text, which must follow.
bool takeEchoTaken();
// The transceiver took the upload line, yet its text does not follow (the
// terminal window owned the reply).
void textNotGoingOut();
// The transceiver was given up as lost from outside (the pump is no longer
// in the state of the step under way): while the "tr " line waited for its
// echo, or between two pieces of the text.
void lostWhileAwaitingEcho();
void lostWhileSendingText();

// One tick of the text going out (the pump's uploading state).
void stepUploading();
// The transceiver did not answer at its prompt after the text's last
// character, within the silence.
void unansweredAfterText();

// Blanks are due before any other line: the transceiver may still wait for a
// given-up file's text.
bool fillerDue();
void writeFiller();
// The answer to the blanks is being collected; then taken (it answers no
// line).
bool fillerInFlight();
void takeFillerReply();
// The transceiver answered at its prompt: the files the blanks made can go.
void transceiverAnswered();
// The answer to `line` (as it came, `raw`) was taken: a deletion of such a
// file whose echo came garbled is sent again.
void settleFillerDelete(const QString& line, const QString& raw);

// When the next step of a wait is due (the echo read, the first piece), or -1
// while none runs; `linkState` is the pump's state.
qint64 dueAt(int linkState);
// Nothing of an upload is under way or due.
bool idle();
// Data came while nothing was in flight: no "tr " line is answered by it.
void nothingInFlight();

void reset();

} // namespace UploadConversation
