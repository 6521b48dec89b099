#pragma once
// What the transceiver prints, stated once: each notion has one definition
// here and one matcher, with one rule for how much of a damaged reading must
// survive to be taken for it. The line reader (LineReader.h) reads the
// stream by these and nothing else.
//
// The stream, as the transceiver prints it:
//  - a line ends with CR LF; an echo of a line sent may end with blanks and
//    CR LF, CR alone or CR CR LF;
//  - the prompt is ": " (or "> " or " >" while it takes a file) standing
//    first on its line, with nothing behind it until the next line comes;
//  - every line the transceiver reads is echoed first, then its answer
//    lines, then the prompt;
//  - a numbered notice line is "INFO <n>: <text>" or "ERROR <n>: <text>",
//    its continuation lines behind it up to the next notice or the prompt;
//  - the restart notice is "Starting application program." and a line end,
//    printed wherever the restart cut what was being printed;
//  - a copy ("ty IN.<n>", "ty EGC.<n>") is its echo, two header lines
//    ("Message IN.001 from LES 102" or "EGC EGC.001 from LES 112", then
//    "Received <date> <time>"), its text of the listed size, a line end and
//    the prompt. The text is a literal: its bytes are the sender's and are
//    never read as anything else;
//  - everything else is unsolicited text.
//
// A real line loses bytes, adds noise, replaces a byte and stands still. A
// reading is taken for the text it should be when it survives: at most a
// quarter of that text's characters lost, changed or added (and at least one
// allowed), in order. Where two texts could be meant (the echoes of two lines
// still owed an answer), the reading is the nearest one's, and neither's on
// a tie.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace LineGrammar {

inline constexpr QStringView kRestartNotice = u"Starting application program.";
// The prompt without its blank.
inline constexpr QStringView kPromptText = u":";

// Characters to change, add or drop to turn `a` into `b` (letter case
// ignored). Stops counting at `limit` + 1.
int editsBetween(QStringView a, QStringView b, int limit);
// How many edits a reading of `expected` may show and still be taken for it.
int editsAllowed(QStringView expected);
// `reading` is `expected` as a real line may have brought it.
bool survives(QStringView reading, QStringView expected);

// Where the line that starts at `from` ends: the index of its first CR or
// LF, -1 when it has none yet.
qsizetype lineEndAt(QStringView text, qsizetype from);
// The length of the line end at `at` (CR LF, CR, LF, CR CR LF); 0 when none
// stands there.
qsizetype lineEndLength(QStringView text, qsizetype at);

// `rest` (what stands after the last line end) is the prompt alone.
bool isPrompt(QStringView rest);

// Where the reading of `expected` that ends `line` (a line without its line
// end) begins: what stands before it on the line is other text (noise, the
// rest of what a restart or a lost line end ran into it). -1 when no ending
// of the line survives as `expected`. Blanks at the line's end are not read.
qsizetype endingAt(QStringView line, QStringView expected);
// The edits of that reading (a large number when there is none).
int endingEdits(QStringView line, QStringView expected);

// Where in `line` the restart notice that ends it begins; -1 when the line
// does not end in it.
qsizetype restartNoticeAt(QStringView line);

// Where the echo of `sent` that ends `line` begins; -1 when it does not.
qsizetype echoAt(QStringView line, QStringView sent);
// The length of the reading of `expected` that begins `line` with more
// behind it: a line end lost there ran the next line into it. -1 when no
// beginning of the line survives as `expected`.
qsizetype beginningLength(QStringView line, QStringView expected);
// Of `candidates` (lines owed an answer), the one whose echo ends `line`: the
// nearest reading; -1 when none, or when two are as near.
qsizetype echoAmong(QStringView line, const QStringList& candidates);

// A numbered notice's head at the start of `line`.
struct NoticeHead {
    bool error = false; // "ERROR" rather than "INFO"
    int number = 0;
    qsizetype textAt = 0; // where its text begins in the line
};
std::optional<NoticeHead> noticeHead(QStringView line);

// The fetch `sent` asks for a copy ("ty IN.001 -b -k", "ty EGC.004 -b -k",
// "type ..."): its text is a literal.
bool asksForCopy(QStringView sent);
// `line` is the first header line of the copy `fetch` asks for ("Message
// IN.001 from LES 102" for "ty IN.001 -b -k", "EGC EGC.004 from LES 112"):
// it tells the copy has begun where the fetch's echo did not survive, or ran
// into the header with its line end lost.
bool isCopyHeadOf(QStringView line, QStringView fetch);
// Where a copy's header ends in `line`: behind the time of its second line
// ("Received 26-12-14  09:01"). Bytes lost on the line may have run the two
// header lines into one, or the text into the second. -1 when the line
// holds no such time.
qsizetype copyHeadEnd(QStringView line);

// `line`, behind a fetch's echo, refuses it ("ERROR 3: File not found",
// "File not found") where a copy's header would stand.
bool isRefusal(QStringView line);

} // namespace LineGrammar
