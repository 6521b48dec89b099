#pragma once
// What the transceiver still owes of a typed file whose copy was cut short
// (by a pause, by the port opened again, or where one of two echo ends made
// it look whole). That rest comes before the echo of any later line and is
// the file's text, never a notice, an echo or another line's answer: no row
// reads it, the copy it is the rest of keeps it when kept for a second
// fetch, and a restart notice that reaches past it is the transceiver's own.
// A notice that ended such a copy at the silence waits here until the rest
// comes (it was the message's) or a later echo does (it was the
// transceiver's, and acts).
#include <QString>
#include <QStringView>

namespace ReplyWhole {

// `copySoFar`: what came of a copy that stopped before its text began, from
// its echo on; once its header lines have come, its listed size tells where
// it ends.
void owe(const QString& line, qsizetype owed, const QString& copySoFar = QString());

// The transceiver has echoed a later line: what it still owed of a copy cut
// short came before that echo, or is not coming.
void owedRestEnds();

// Takes from the front of `text` what the transceiver still owed of a typed
// file cut short: that file's text, which no row reads; the copy kept for a
// second fetch to compare keeps it too when the rest is that copy's own (a
// later fetch's copy cut short owes its own rest). Returns what follows it.
QString takeOwedRest(const QString& text);

// The same for text with no echo to check; `closed` tells whether it came
// with no line in flight, all of it the rest up to the prompt that closes
// the copy, no line written since the copy was cut: the transceiver echoes
// a line only at its prompt, so that prompt closed the last answer it owed,
// and the next line's answer is the first thing it says.
QString takeOwedRestAlone(const QString& text, bool& closed);

// `text`, the silence ending it, is all owed and reads as the start of the
// echo of `line`, the line in flight (all of it but its line end, too): the
// transceiver's echo cut by a pause, or the file's rest. It is kept (true)
// until the next text tells.
bool holdCutEcho(const QString& text, const QString& line);

// The next text after one held by holdCutEcho: joined to it, the echo of
// that line whole ends what was owed (a notice that ended the copy acts);
// else the held text is taken as the file's rest. Returns `text`, to be
// read as any text.
QString joinHeldEcho(const QString& text);

// `text`, the silence ending it, ends in what is left of the echo of the
// fetch `line`, alone at the front of text taken apart from a reply or
// behind noise glued before it on its line (too little of it, the command
// word at most, to tell from noise ending in those letters): held, as the
// rest of that echo is the first thing the transceiver says.
void holdCutFetchEcho(QStringView text, const QString& line);

// The next text after such a stop: when its front, joined to what was held,
// is the whole echo of that fetch with its line end (or of what is left of
// it with a resync written since, the one line the transceiver took the two
// for), what was held was the echo's, and what follows is that file's copy,
// however late: returns the text with the echo whole, to be read as a copy
// outside its answer is (by its listed size, its bytes never the
// transceiver's own words). Else `text` as it came. Any text ends the wait.
QString joinCutFetchEcho(const QString& text);

// What is held of a fetch's echo a stop cut, and its end: the next reply
// that holds text ends the wait for what was held before it
// (cutFetchEchoEnds with what this gave before that reply).
QString cutFetchEchoHeld();
void cutFetchEchoEnds(const QString& heldBefore);

} // namespace ReplyWhole
