#pragma once
// Text that came outside any answer the program awaits: the late answer to
// a line given up on or sent before the program was last started, whatever
// came before the echo of the line in flight, and what the transceiver said
// unasked after a whole reply. The rows that act on text wherever it stands
// still see it (the restart notice, the notices in a late "st -l" answer);
// a typed file's copy in it is that file's bytes, read by its listed size,
// and no row reads them; what answers no command is dropped with a line in
// the error log. The link is out of step after it (takeStray in
// ReplyWhole.h).
#include <QString>

namespace ReplyWhole {

// Takes text apart from a reply as takeStray does. True when the restart
// notice acted in it.
bool takeStrayText(const QString& received);

// The notices in `text`, what followed the echo of an answer to "st -l"
// that did not come whole, that the transceiver ended (by its prompt or by
// the next notice) act; the answer is not read as whole. Returns the notice
// it did not end, from its line end on (all of `text` when none of it was
// ended, empty when a prompt closed it). `echoCame`: the echo before `text`
// was whole, so the answer names at least the sends those notices name.
QString readEndedNotices(const QString& text, bool echoCame = false);

// The answer to "st -l" the silence cut (`head`, from its echo on) gets no
// rest: the notices the transceiver ended in it act, not as a whole answer.
void noticeHeadLost(const QString& head);

// The same answer, when the echo of the next line sent came next: the
// transceiver had closed it. What ended at a line end in it (blanks left of
// the lost prompt behind it) acts as if its prompt had come, still not as a
// whole answer.
void noticeHeadClosed(const QString& head);

// `text` may go on with `head`, such an answer: up to its first prompt, or
// the restart notice before it (the transceiver restarted there; what it
// said before is still the answer's), it holds no other such echo. Text
// that begins with the restart notice does not go on with it.
bool continuesNoticeAnswer(const QString& head, const QString& text);

// The whole echo of a send line given up on with no echo at the start of
// `text` (or behind other text on lines of its own, no echo of `line` nor a
// typed copy before it), closed by the prompt alone, `line` (in flight)
// another: where it ends with the prompt; else 0. The transceiver took that
// send late, and what it says after the prompt answers the line in flight.
qsizetype lateSendEchoAhead(const QString& text, const QString& line);

// The rest of the echo of a send line a stop cut (sendEchoCut), at the start
// of `text`, then the transceiver's answer to that send line (its prompt
// alone, or its refusal and the prompt): where that answer ends; else 0.
// The rest is the first thing the transceiver says after the stop, so what
// it says after that prompt answers `line`, the line in flight, whose echo
// the rest must not be able to be.
qsizetype cutSendEchoRestAhead(const QString& text, const QString& line);
// Where the echo of `line` begins behind what cutSendEchoRestAhead reads,
// when the refusal lost its line end and the echo stands right behind its
// prompt ("... -v" CR LF "ERROR 3: File not found: st -l" CR LF); else 0.
qsizetype refusedSendEchoRestBeforeEcho(const QString& text, const QString& line);

// Late answers closed by their prompts, no typed copy among them, ahead of
// an answer to "st -l" whose echo came cut short, notices behind it: where
// that answer begins; else 0. The transceiver gives its notices to no other
// line.
qsizetype cutNoticeAnswerBehindPrompts(const QString& text);

} // namespace ReplyWhole
