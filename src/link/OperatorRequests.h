#pragma once
// Requests the operator waits for behind the busy box (WaitForm): the link
// test result, the UTC time, the landmobile distress settings, the DNID list,
// the latest distress info, the distress test mode, the local time setting,
// the PU and ADS settings. Only the reply's own row closes that box, so an
// answer that never comes whole would leave it on top until the operator
// presses Esc.
//
// The link tells this unit when each line goes out and which whole replies it
// read. The turn of a requested line that ends without its whole answer (cut
// by the transceiver restarting, by a pause, by the port being opened again,
// or no answer at all) asks for it once more; when that turn ends without it
// too, the busy box closes and a box tells the operator that the transceiver
// did not answer.
//
// A window that needs the answers to several lines asks them together: it
// opens only once every one of them came whole, and a line given up gives
// up the whole request (one box, and no window from the answers that still
// come).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace OperatorRequests {

// Tells whether a reply beginning with its line's echo is whole.
using WholeTest = std::function<bool(const QString& reply)>;

// One line of a request asked together with others.
struct Line {
    QString line;
    // Empty lines that go out right behind it, also when it is asked again:
    // they answer a question the transceiver asks at the end of its answer.
    int emptyLinesBehind = 0;
    // Empty: the answer ends with the prompt on a line of its own.
    WholeTest whole = {};
};

// Queues `line` (at the front with `putFirst`; refused while the same line
// waits in the queue unless `allowDuplicate`) and awaits its whole answer.
// `what` names what was asked for in the operator's words, for the box ("the
// link test result"). `windowAwaits`, when given, is the flag that has the
// answer's row bring its window up: a request given up clears it, so that a
// later answer to the same line (asked by the program itself) opens no
// window the operator was told would not come. False when the queue refused
// it (closing down, or a duplicate: the line already queued keeps its own
// ask).
bool ask(const QString& line, bool putFirst, const QString& what, bool allowDuplicate = true,
         bool* windowAwaits = nullptr);

// Queues `lines` as one entry (duplicates allowed; at the front with
// `putFirst`), each followed by its empty lines, and awaits the whole answer
// of each. Once the last of them came whole and its rows have read it,
// `answered` runs (it brings the window up). A line whose turn ends without
// its whole answer is asked once more by itself; when it is given up, so is
// the request, `answered` never runs, and `windowAwaits`, when given, is
// cleared (see ask). False when the queue refused it.
bool askTogether(const QList<Line>& lines, bool putFirst, const QString& what, std::function<void()> answered,
                 bool* windowAwaits = nullptr);

// A request still awaiting its answers, or whose window is about to come up,
// asked `other` together with `line`.
bool askedWith(const QString& line, const QString& other);

// Whole as WholeFields::isWhole has it, and each of `labels` the reply holds
// (letter case ignored) opens a field with STX right behind it that ETX
// closes on its line. A label with nothing behind it was cut there, whatever
// the transceiver printed after its restart: its value is not blank.
WholeTest wholeWithClosedFields(const QStringList& labels);

// The link: `line` went out (empty for an empty line, and while nothing goes
// out and the link is idle). Either way the turn of the line before it is
// over.
void lineSent(const QString& line);
// The dispatch: a reply the link took as the answer to the line in flight,
// beginning with that line's echo.
void replyRead(const QString& reply);

// A reader: the whole answer to `line` held none of what its window shows.
// The busy box closes and the operator is told, as for an answer that never
// came; nothing is asked again (the transceiver did answer). A request that
// asked it with other lines gives up too: its window does not come.
void answeredWithNothing(const QString& line, const QString& what);

// What the operator is told when a request stays unanswered.
QString notAnsweredText(const QString& what);
// What the operator is told when the answer held nothing to show.
QString nothingToShowText(const QString& what);

// Nothing awaited (start-up, tests).
void reset();

} // namespace OperatorRequests
