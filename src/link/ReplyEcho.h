#pragma once
// How the link tells the transceiver's echo of a line from text that only
// looks like one. The transceiver echoes every line it reads; a message or
// an EGC carries whatever its sender wrote, echoes and prompts included, so
// text found inside other text proves nothing. What the link trusts: an echo
// that begins the reply of a link known to be in step, and the echo of a line
// no sender can know beforehand (the resync line, whose argument is drawn
// fresh each time it is sent).
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace ReplyEcho {

// The length of the echo of `line` standing at `at` in `text`: the line (its
// trailing blanks aside), any blanks, and a line end (CR LF, CR CR LF or a
// bare CR, as transceivers end their echoes). 0 when no echo of `line`
// stands there, or `line` is empty. `cs` says whether the letter case must
// match (it need not for an upload line, which a transceiver may echo in
// capitals).
qsizetype echoLengthAt(QStringView text, qsizetype at, QStringView line,
                       Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The length of the echo of `line` cut short at the start of `text`: a part
// of the line (not all of it) with the line end (CR LF or a bare CR) that
// follows it, or followed at once by other text (the line end is then not
// part of the length). 0 when `text` does not begin with a part of the line,
// holds all of its echo, or holds nothing after the part.
qsizetype cutEchoLength(QStringView text, QStringView line);

// Where the first echo of `line` stands at the start of `text`, at the start
// of a line or right behind a prompt (or, asked for, behind what is left
// alone on its line of a prompt that lost its colon or its blank); -1 when
// nowhere.
enum class LineStart { Strict, OrBehindBlanks };
qsizetype firstEchoStartingLine(QStringView text, QStringView line, Qt::CaseSensitivity cs,
                                LineStart start = LineStart::Strict);

// Where the last echo of `line` stands right behind a prompt (never at 0);
// -1 when nowhere.
qsizetype echoBehindPrompt(QStringView text, QStringView line);

// Where the first echo of `line` stands, wherever that is; -1 when nowhere.
// Only for a line no received text can hold.
qsizetype firstEcho(QStringView text, QStringView line);

// The text ends at a prompt: ": ", "> " or " >", but not inside a notice
// line the transceiver has not ended ("INFO 81: " before the rest of its
// line).
bool endsAtPrompt(QStringView text);

// Where the prompt closing `text` stands behind a line end that lost its CR
// or its LF ("...for trans" LF ": ", "mission" CR lost): the transceiver
// prompts only behind the last line of its answer, so it ended that line
// there, though the line may have lost more than its line end, whole lines
// maybe with it. The lone CR or LF's place; -1 when the text does not end so.
qsizetype promptBehindDamagedLineEnd(QStringView text);

// The last line of the text is a notice line ("INFO <n>: ...", "ERROR
// <n>: ...", or the start of its first word) without its line end yet: the
// transceiver ends a notice's line with CR LF, so the rest is still to come,
// whatever stop the serial line makes inside it.
bool endsInUnfinishedNotice(QStringView text);

// A file typed out by the transceiver ("ty", "type"): what it holds is
// stored, printed or carried out.
bool isTypedFile(QStringView text);

// A line whose answer decides what is stored, passed over or deleted: a typed
// file, and the listings and logs of the inbox and EGC transfers (their
// sizes, priorities and services). Its answer is taken only when it begins
// with its echo on a link that was in step when the line was sent.
bool needsStep(QStringView line);

// Text taken apart from a reply, up to where a typed file's echo begins in it
// (at its start, at the start of a line, or behind a prompt): what comes from
// there on is a file's text, which no row may take for the transceiver's own.
QStringView beforeTypedFile(QStringView text);

// Where what a stop left of the echo of `line` begins in `text`, which it
// ends (its blanks before the line end cut off): where it begins a line or
// stands behind a prompt, as the transceiver echoes a line, however little
// of it came; glued to noise on its line only when more than the line's
// command word came (noise may end in those letters). 0 when neither.
qsizetype cutEchoAt(QStringView text, QStringView line);

// The file a "tx <file> ..." line sends; empty for any other line.
QString transmittedFileOf(QStringView line);

// Where the line holding `at` in `text` begins (after the last CR or LF
// before `at`; 0 when none).
qsizetype lineStartBefore(QStringView text, qsizetype at);

// Where the first CR or LF stands in `text`; -1 when none does.
qsizetype firstLineEnd(QStringView text);

// What stands on the line holding `at` in `text`, before `at`.
QStringView onLineBefore(QStringView text, qsizetype at);

// `reply` is the whole echo of `line`, then an answer the transceiver
// printed behind it, closed by its prompt and by no other (a refusal or a
// listing, "del x" CR LF "File not found" CR LF ": "; never a typed file,
// whose text may hold prompts of its own). The transceiver echoes a line only
// at its prompt and prints nothing after closing the answer, so it owes
// nothing behind that prompt, as behind a prompt alone.
bool wholeAnswerClosedByItsPrompt(QStringView reply, QStringView line);

// `text` is the prompt ": " alone, whatever line ends stand around it (with
// `orUpload`, the upload's "> " too).
bool isPromptAlone(QStringView text, bool orUpload = false);

// A harmless line that carries a fresh unpredictable argument: a listing of a
// file name drawn from the system's random source (8 letters and digits).
// Its echo ends whatever the transceiver still had to say before it.
QString resyncLine();

// Draws the names from a generator seeded with `seed` from now on, so that a
// test's conversation comes out the same at every run; nullopt goes back to
// the system's random source.
void seedResyncNames(std::optional<quint32> seed);

} // namespace ReplyEcho
