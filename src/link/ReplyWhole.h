#pragma once
// When a reply is whole, and whose it is. The link pump moves the bytes and
// keeps the time; this unit is fed what was collected for the line in flight
// and says whether it is complete, whose answer it is, and what becomes of
// what is not the line's answer.
//
// A reply belongs to the line in flight from that line's echo on (the
// transceiver echoes every line; an echo may carry trailing blanks and end in
// CR LF, CR or CR CR LF): what came before the echo, the late answer to a
// line given up on or sent before the program was last started, is not
// taken for it, and a typed file ("ty", "type") that the line in flight did
// not ask for reaches no parser. Such text is dropped with a line in the
// error log; the rows that act on text wherever it stands (the restart
// notice) still see it.
//
// A message's text can hold anything, echoes and prompts included. So the
// answer to a line that decides what is stored, passed over or deleted (a
// typed file, the inbox and EGC listings and logs) is taken only when it
// begins with its echo on a link in step: every answer to the lines before
// it has come. The link starts out of step, and falls out of step whenever
// something else comes (a line given up on after its silence, text before an
// echo, text unasked). Before such a line it gets back in step with a
// listing of a random file name, whose echo ends whatever the transceiver
// still had to say and which no sender can know beforehand; an answer that
// was not taken is asked for again after it.
#include <QString>
#include <QStringList>

namespace ReplyWhole {

// What was collected for the line in flight.
struct Collected {
    // The line, without its line end; empty for unsolicited text, an empty
    // line and an upload's closing reply.
    QString line;
    // Ended by silence, not at a prompt.
    bool endedBySilence = false;
    // The closing reply of an upload (it carries no echo).
    bool closingReply = false;
    // The port was opened again while it was collected: bytes may be lost.
    bool cutByReopen = false;
};

// What became of the reply collected for the line in flight.
enum class Taken {
    Reply,  // the buffer holds the line's reply, its echo as sent: dispatch it
    NotYet, // its answer is still to come: collect on
    Done,   // nothing to dispatch (the resync's reply, an answer refused)
};

// The reply is complete at this tick. `quiet`: nothing more arrived in it (a
// prompt-like ": " inside a reply still arriving must not end it). An
// upload's closing reply is complete as soon as its prompt arrives. A typed
// file of a listed size is not complete before that size has arrived, a
// prompt inside it notwithstanding: it ends at its length, or at the silence.
bool isComplete(const QString& buffer, bool quiet, const Collected& c);
// The buffer ends at a prompt the transceiver is ready behind (the link is
// connected).
bool endsAtPrompt(const QString& buffer);
// The buffer is a typed file cut short of its listed size that ends at a
// prompt: the transceiver is there, only the file did not come whole.
bool cutShortAtPrompt(const QString& buffer, const Collected& c);

// The listed size of the file a fetch ("ty IN.<nnn> ...", "ty EGC.<nnn> ...")
// asks for, from the last inbox or EGC listing taken; -1 when unknown.
qint32 listedSize(const QString& line);

// The line to write for `head`, the first queued line (without its line
// end): the line itself, or the resync line when the line needs the link in
// step and it is not. In the second case the line stays queued. While the
// operator types (`terminal`) every line goes as it is.
QString lineToSend(const QString& head, bool terminal);
// `line` went out (the head or the resync line chosen by lineToSend).
void sent(const QString& line);
// While a restart notice the link held until a whole copy showed it the
// transceiver's acts: the files whose "tx" line went out after it came. The
// transceiver took them after its restart; what they show came after it.
// Empty at any other time.
QStringList sentAfterHeldNoticeActing();
// The line in flight is the resync line.
bool resyncInFlight();

// Takes the reply collected for `c.line` from `buffer`, leaving in it what
// the line's rows are to read.
Taken take(QString& buffer, const Collected& c);
// Text that answers no line the program awaits; the link is out of step.
void takeStray(const QString& text);
// As takeStray, late answers closed by their prompts read apart from a cut
// answer to "st -l" behind them.
void takeStrayByPrompt(const QString& text);

// The send line `line` ("tx <file> ...") was not echoed at all while its
// answer was awaited. Its whole echo, answered with the prompt alone, in
// text that comes later apart from a reply is the transceiver's word that
// it took the send.
void sendLineUnechoed(const QString& line);
// A stop cut the echo of the send line of `file` (only its start came before
// the silence): the rest of that echo is the first thing the transceiver
// says next, and an error right behind it refuses the send. `head`, what
// came of the echo while it read as the line's start: a rest that makes it
// the echo of another line, closed by the prompt alone, leaves the send
// perhaps not sent. Any later reply that holds text ends the wait
// (sendEchoCutEnds). `line`: the send line written.
void sendEchoCut(const QString& file, const QString& line, const QString& head = QString());
void sendEchoCutEnds();
// The port was opened again while that rest was still owed: the rest, and
// the refusal or prompt behind it, may be among the bytes it discarded. A
// rest that still comes tells; a reply with text and none ends the wait with
// the send put in doubt, where what came of the echo does not reach the
// file's name whole (no word tells whether the transceiver took it), and the
// operator is told.
void sendEchoCutReopened();
// The send of `file` is perhaps not sent: its echo was cut at `head` and
// the port opened again (`when` ends the error log's line). It shows
// "Failed" unless the transceiver reports it later; the operator is told.
void sendPerhapsNotSent(const QString& file, const QString& head, const QString& when);
// What a stop left of the late echoes of send lines given up on, held for
// the rest that may come (the send line and that head, each): the next
// reply that holds text ends the wait for those held before it
// (lateSendEchoCutEnds with what this gave before that reply).
QStringList lateSendEchoCuts();
void lateSendEchoCutEnds(const QStringList& heldBefore);
// `text` stands before the echo of the last line sent, on its line: true
// when it may be what is left of the line sent before that one, which lost
// its line end and ran into it (the transceiver took the two as one line).
// Text that holds none of that line's characters in their order is noise on
// the line.
bool mayBeLineBefore(QStringView text);
// `text`, the first line of the last line's answer, is the end of the line
// sent before that one (at least two characters, not all of it): the rest
// of its echo, which the silence cut.
bool endsLineBefore(QStringView text);

// Text arrived while nothing was in flight: it answers no line.
void unsolicited();
// The link no longer knows what the transceiver still has to say (the port
// opened again, the line lost, text unasked, the operator typing).
void outOfStep();
bool inStep();
// The port was opened again: out of step. Opened while idle on a link in
// step, or right after a line's whole answer closed by the prompt alone,
// the transceiver owed nothing: what begins the answer to the next line is
// that answer's, or the transceiver's own unasked words.
void portOpened(bool idle);

// Back to the start-up state: out of step, nothing refused or waiting.
void reset();

} // namespace ReplyWhole
