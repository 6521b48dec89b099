#pragma once
// How a typed file of a listed size stands in what came of it: its echo, the
// transceiver's two header lines, the text of the size the last listing gave,
// then the transceiver's line end and prompt. The readers here are the
// file's own shape; whose a copy is and what becomes of it is the link's.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace TypedCopies {

// What is still owed of a copy that stopped before its text began: unknown.
constexpr qsizetype kTextNotBegun = std::numeric_limits<qsizetype>::max();

// How a typed file of a listed size stands in the buffer, read with an echo
// `echoLength` characters long: echo, two header lines, the text, then the
// transceiver's line end and prompt.
struct TypedCopy {
    qsizetype echoLength = 0;
    qsizetype textStart = -1; // -1: not even the header lines have come
    // The text's listed size has arrived, and after it the transceiver's
    // line end (any empty lines) and prompt stand exactly: where that ends.
    qsizetype exactEnd = -1;
};

// The copy in `buffer` read by an echo of that length.
TypedCopy readTypedCopy(const QString& buffer, qsizetype echoLength, qint32 listed);

// "ty IN.<nnn> ..." or "ty EGC.<nnn> ...": a fetch of a listed file.
bool isListedFetch(const QString& line, QString* kind, QString* number);

// An inbox listing line: "IN", seven blanks and the number; the size stands
// in five columns 17 characters after the name's start.
qint32 inboxSize(const QString& listing, const QString& number);

// An EGC listing line: "EGC", the number, the size, date and time, blank
// separated.
qint32 egcSize(const QString& listing, const QString& number);

// The readings of the echo of `line` at the start of the buffer, longest
// first: an echo ending CR followed by CR LF is either one ending CR CR LF
// or one ending in a bare CR before an empty line.
QList<qsizetype> echoReadings(const QString& buffer, const QString& line);

// The typed file of the fetch `line` in the buffer, when the line asks for a
// listed file and the buffer begins with its echo: of the echo's readings,
// the one whose text has its listed size, else the first.
std::optional<TypedCopy> typedCopy(const QString& buffer, const QString& line, qint32 listed);

// How much of the typed file of `line` the transceiver still owes after
// `copy`, by the longest of its echo's readings: a rest of the file's text
// must never pass for the transceiver's own words. kTextNotBegun when the
// copy stopped before its text began.
qsizetype owedAfter(const QString& copy, const QString& line, qint32 listed);

// How many characters the typed file of `line` still lacks at the end of
// `copy` (negative: how many came after its end), by its listed size and,
// where it closes exactly, its prompt; kTextNotBegun when its text has not
// begun.
qsizetype charactersAfterCopy(const QString& copy, const QString& line, qint32 listed);

// What came of the typed file of `line` in `copy` goes on past its listed
// text with something other than the transceiver's line end and prompt, by
// every reading of its echo: no rest of that file can follow it.
bool runsPastText(const QString& copy, const QString& line, qint32 listed);

// The text of a typed file read as beginning at `textStart` goes on past its
// `listed` size with something other than the transceiver's line end and
// prompt.
bool textRunsPast(const QString& copy, qsizetype textStart, qint32 listed);

// The transceiver has no such file to type: an error line in place of the
// headers.
bool isNoFileAnswer(const QString& buffer, qsizetype echoLength);

// Where such an answer ends: past its error line's line end and the prompt
// behind it, when that line came whole with no restart notice in it; else
// at `echoLength`, so a notice a restart printed there is read as its own.
qsizetype noFileAnswerEnd(const QString& buffer, qsizetype echoLength);

// The typed file has all of its listed size (and what closes it).
bool hasListedSize(const QString& buffer, const TypedCopy& t, qint32 listed);

} // namespace TypedCopies
