#pragma once
// Which sends may have lost the notice that names them.
//
// The transceiver names a message it takes for transmission only in its
// notice "INFO 82: Message stored as OUT.nnn for transmission", printed in
// its next answer to "st -l"; every later notice about that message names
// OUT.nnn alone. A notice naming an OUT.nnn no sent item holds yet belongs to
// the oldest send the transceiver took and has not named: true as long as no
// answer that could hold a naming notice was lost on the line. Once one was,
// the order no longer tells, and guessing would show one message's delivery
// or reference on another.
//
// So each "tx" line is followed here until an answer to "st -l" written
// after it is read whole. When a second "st -l" goes out first (the answer
// to the one before was cut, refused or never came), or an answer holds a
// notice that cannot be read, the send may have lost its naming notice: it
// is "uncertain". A notice that the order would give to an uncertain send
// while another send could own it too goes to none. When a whole answer has
// come after that, an uncertain send still unnamed is set aside: no later
// naming notice is taken for it (they are about the sends after it), and the
// operator is told that its status cannot be known.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace SendNotices {

// The pump wrote `line` to the transceiver ("tx <file> ..." and "st -l"
// count; other lines do nothing).
void lineSent(const QString& line);
// The last "st -l" lost its line end and ran into the one line written
// after it (`linesAfter` 1), or the line before it lost its own and ran
// into it (0): the transceiver echoed the two as one line and answered that
// with its prompt alone. It never answered the notice query, so no naming
// notice was lost with it.
// `queries`: 2 when the line before was "st -l" too (neither answered).
void noticeQueryRanOn(int linesAfter = 1, int queries = 1);
// The "st -l" written right after the send line of `file` ran into it (the
// send line lost its line end), and the transceiver answered the two as one
// line with its prompt alone: when no "st -l" went out since, that one was
// never answered, and no naming notice was lost with it.
void noticeQueryRanIntoSend(const QString& file);
// The last "st -l" was echoed as another line (characters lost on the way
// in or back) and answered with the prompt alone: it lost no naming notice.
void noticeQueryEchoedAsAnother(int queries = 1);
// The "st -l" lines written so far this run.
int queriesSent();
// An answer to "st -l" was read whole and its notices have acted. Returns the
// sends set aside now (uncertain and, for all this knows, still unnamed).
QStringList noticeAnswerRead();
// A notice in an answer could not be read: any send still waiting for its
// naming notice may have lost it, but for the newest sends the answer still
// names after it (see namingNoticesAhead): the transceiver names in order,
// so a naming notice lost there is older than theirs.
void noticeUnreadable();
// A notice went to none of `files` because it could be about any of them:
// each may have lost its naming notice (the one read may be its own).
void mayHaveLost(const QStringList& files);
// The sends a notice of the answer being read went to none for (see
// mayHaveLost), until the next "st -l" or the answer's end.
QStringList couldOwnInAnswer();
// A restart notice is held until the link knows whether it was the
// transceiver's: a send still waiting for its naming notice may have been
// cleared by it and never be named, so the order no longer tells of it.
void restartInDoubt();
// The notice held was a message's text: no restart cleared those sends,
// and the naming notices held for it (namingHeldForRestart) act now, each
// with the later notices about its file, in the order read. Where a restart
// right at the words reads alike, the sends are marked as having had it read
// so (restartReadAsText); `shown`: the bytes show that none was there.
void restartNotInDoubt(bool shown = false);
// A restart notice was read as a message's words where a restart cutting
// its copy there reads alike: the sends followed may have been cleared,
// which only an answer to "st -l" naming fewer of them can tell (see
// answerNamesOnly).
void restartReadAsText();
// The notices of an answer read, split one a block (`untrusted`: its fields
// cannot be trusted): each names a file the transceiver named, or tells of
// one it named before.
void noticesRead(const QStringList& blocks, const QList<bool>& untrusted);
// Whether a restart notice held in doubt may have cleared a send followed.
bool restartHeld();
// While one lives, the sends are read as if no restart notice were held in
// doubt.
class IgnoringHeldRestart {
public:
    IgnoringHeldRestart();
    ~IgnoringHeldRestart();
    IgnoringHeldRestart(const IgnoringHeldRestart&) = delete;
    IgnoringHeldRestart& operator=(const IgnoringHeldRestart&) = delete;
};
// The naming notice for `transceiverFile` went to none only because a
// restart notice was held in doubt: had that notice been the message's
// words, the answer would have told its send. `apply` gives it that send
// once the whole copy shows so; a restart forgets it.
void namingHeldForRestart(const QString& transceiverFile, std::function<bool()> apply);
// A later notice about `transceiverFile`: when its naming is held, `apply`
// is kept to act after it (true).
bool laterNoticeHeld(const QString& transceiverFile, std::function<void()> apply);
// The transceiver restarted: what it held is cleared, nothing is followed,
// but for the sends of `sentAfter`, whose line went out after its notice
// was printed (a notice the link held until it knew it the transceiver's):
// the restart cleared nothing of them, and they are followed as before.
void transceiverRestarted(const QStringList& sentAfter = {});

// The answer being read holds `count` naming notices ("INFO 82") still to
// act; each one that acts counts itself off. 0: not known (no answer read).
// `all`: they are all it names from here on; an answer a restart cut, or
// with a naming notice it could not read, may name more than it shows.
void namingNoticesAhead(qsizetype count, bool all = true);
// The answer to "st -l" being read names at least `count` sends: more than
// were sent since the "st -l" before, that one was never answered.
void answerNamesAtLeast(qsizetype count);
// A whole answer to "st -l", every notice in it read, names `count` sends.
// Fewer than it must name (sends asked once, taken for sure): the sends that
// went out before a restart notice read as a copy's words are in doubt
// again, that notice the only thing that clears a send unseen.
void answerNamesOnly(qsizetype count);
void namingNoticeActed();
// The naming notices left when they are all the answer names, else 0.
qsizetype namingAhead();
// The naming notices left in the answer, all or not: it names at least as
// many.
qsizetype namingAtLeast();

// The sends that may have lost their naming notice (set-aside ones included).
QStringList uncertain();
// The sends whose naming notice may have been lost other than by a restart
// held in doubt (an answer lost, a notice that could not be read or went to
// none). Such a restart clears every send that went out before it, or none.
QStringList lostOtherwise();
// The sends an "st -l" went out after, once, and none lost: the answer being
// read names each of them.
QStringList askedOnce();
// The sends an "st -l" went out after, once, and none lost, in doubt only for
// a restart notice held until the link knows it the transceiver's.
QStringList askedOnceButForHeldRestart();
// The sends followed that an "st -l" went out after, oldest first, in groups
// that went out with no "st -l" between them: an answer names all of a
// group's sends the transceiver took, or none.
QList<QStringList> sentTogether();
// A notice of the answer being read could not be read (it may have named a
// send).
bool unreadInAnswer();
// A notice after the one acting now in the answer being read cannot be
// read: it may name a send the naming count missed.
void unreadableAhead(bool unread);
bool unreadAhead();
// The sends set aside: no naming notice is taken for them any more.
QStringList setAside();
// The sends a whole answer to "st -l" came after, with no notice lost
// between: a send whose taking is not known (its line echoed garbled) and
// that such an answer did not name was not taken.
QStringList answeredWhole();

void reset();

} // namespace SendNotices
