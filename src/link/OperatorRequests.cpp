#include "link/OperatorRequests.h"

#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/LinkState.h"
#include "link/WholeFields.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace OperatorRequests {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Awaited {
    Line line;
    // Its first turn ended without a whole answer and it went out again.
    bool askedAgain = false;
};

struct Request {
    // The lines whose whole answer has not come yet.
    QList<Awaited> lines;
    // Every line it asked, answered or not.
    QStringList asked;
    QString what;
    // Cleared when it is given up (see ask).
    bool* windowAwaits = nullptr;
    // Run once every line came whole (see askTogether).
    std::function<void()> answered;
};

struct State {
    QList<Request> awaited;
    // The requested line whose turn runs now; empty when the line in
    // flight is none of them.
    QString inFlight;
    // Requests whose last answer came whole: their windows come up once its
    // turn is over, when its rows have read it.
    QList<Request> due;
};

State& st()
{
    static State s;
    return s;
}

// The place of `line` in `r`; -1 when `r` does not await it.
qsizetype indexIn(const Request& r, const QString& line)
{
    for (qsizetype l = 0; l < r.lines.size(); ++l) {
        if (r.lines.at(l).line.line == line)
            return l;
    }
    return -1;
}

// The first request that awaits `line`; -1 when none does.
qsizetype requestAwaiting(const QString& line)
{
    const QList<Request>& awaited = st().awaited;
    for (qsizetype r = 0; r < awaited.size(); ++r) {
        if (indexIn(awaited.at(r), line) >= 0)
            return r;
    }
    return -1;
}

QString withEmptyLinesBehind(const Line& l)
{
    return l.line + kCrLf.repeated(l.emptyLinesBehind);
}

// The operator is not left waiting behind a box nothing will close.
void giveUp(const Request& r, const QString& line)
{
    Module1::gErrorLog->AddLine(
        QStringLiteral("No whole answer to \"%1\" after asking again: the operator is told").arg(line));
    if (r.windowAwaits)
        *r.windowAwaits = false;
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    Module1::QueueMessageBox(notAnsweredText(r.what), QStringLiteral("Info"));
}

// The turn of `line` ended without its whole answer: every request that
// awaits it has it asked once more, and gives up when that was its second
// turn. The line goes out again once, whoever awaits it.
void notAnswered(const QString& line)
{
    QList<Request>& awaited = st().awaited;
    bool again = false;
    bool queued = false;
    for (qsizetype r = 0; r < awaited.size();) {
        const qsizetype l = indexIn(awaited.at(r), line);
        if (l < 0) {
            ++r;
            continue;
        }
        Awaited& a = awaited[r].lines[l];
        if (!a.askedAgain) {
            a.askedAgain = true;
            // Put first: the empty line in front of it leaves whatever
            // prompt a restarted transceiver may be sitting in.
            if (!again) {
                again = true;
                queued = Module1::QueueCommand(withEmptyLinesBehind(a.line), true, true);
                if (queued)
                    Module1::gErrorLog->AddLine(QStringLiteral("No whole answer to \"%1\": asked again").arg(line));
            }
            if (queued) {
                ++r;
                continue;
            }
        }
        giveUp(awaited.takeAt(r), line);
    }
}

bool sameLines(const QList<Awaited>& a, const QList<Line>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).line.line != b.at(i).line)
            return false;
    }
    return true;
}

// Asked again before an answer: one answer serves both, the later asker's
// words and window.
void await(const QList<Line>& lines, const QString& what, bool* windowAwaits, std::function<void()> answered)
{
    for (Request& r : st().awaited) {
        if (sameLines(r.lines, lines)) {
            r.what = what;
            r.windowAwaits = windowAwaits;
            r.answered = std::move(answered);
            return;
        }
    }
    Request r {{}, {}, what, windowAwaits, std::move(answered)};
    for (const Line& l : lines) {
        r.lines.append({l, false});
        r.asked << l.line;
    }
    st().awaited.append(std::move(r));
}

} // namespace

bool ask(const QString& line, bool putFirst, const QString& what, bool allowDuplicate, bool* windowAwaits)
{
    if (!Module1::QueueCommand(line, allowDuplicate, putFirst))
        return false;
    await({Line {line}}, what, windowAwaits, {});
    return true;
}

bool askTogether(const QList<Line>& lines, bool putFirst, const QString& what, std::function<void()> answered,
                 bool* windowAwaits)
{
    QStringList entry;
    for (const Line& l : lines)
        entry << withEmptyLinesBehind(l);
    if (lines.isEmpty() || !Module1::QueueCommand(entry.join(kCrLf), true, putFirst))
        return false;
    await(lines, what, windowAwaits, std::move(answered));
    return true;
}

void lineSent(const QString& line)
{
    State& s = st();
    for (const Request& r : std::exchange(s.due, {})) {
        if (r.answered)
            r.answered();
    }
    if (!s.inFlight.isEmpty())
        notAnswered(std::exchange(s.inFlight, QString()));
    if (!line.isEmpty() && requestAwaiting(line) >= 0)
        s.inFlight = line;
}

void replyRead(const QString& reply)
{
    State& s = st();
    if (s.inFlight.isEmpty())
        return;
    const qsizetype first = requestAwaiting(s.inFlight);
    if (first < 0)
        return;
    const Request& r = s.awaited.at(first);
    const WholeTest whole = r.lines.at(indexIn(r, s.inFlight)).line.whole;
    const QString echo = s.inFlight + QStringLiteral("\r\n");
    if (!reply.startsWith(echo) || !(whole ? whole(reply) : WholeFields::isWhole(reply)))
        return;
    // One answer serves every request that awaits the line.
    for (qsizetype i = 0; i < s.awaited.size();) {
        Request& each = s.awaited[i];
        if (const qsizetype l = indexIn(each, s.inFlight); l >= 0)
            each.lines.removeAt(l);
        if (each.lines.isEmpty())
            s.due.append(s.awaited.takeAt(i));
        else
            ++i;
    }
    s.inFlight.clear();
}

void answeredWithNothing(const QString& line, const QString& what)
{
    // Nothing comes of the request that asked it: no window from the other
    // answers it still awaits, and no second word when one of them is cut.
    State& s = st();
    for (QList<Request>* list : {&s.awaited, &s.due}) {
        list->removeIf([&line](const Request& r) {
            if (!r.asked.contains(line))
                return false;
            if (r.windowAwaits)
                *r.windowAwaits = false;
            return true;
        });
    }
    Module1::gErrorLog->AddLine(
        QStringLiteral("Whole answer to \"%1\" held nothing to show: the operator is told").arg(line));
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    Module1::QueueMessageBox(nothingToShowText(what), QStringLiteral("Info"));
}

bool askedWith(const QString& line, const QString& other)
{
    const State& s = st();
    for (const QList<Request>* list : {&s.awaited, &s.due}) {
        for (const Request& r : *list) {
            if (r.asked.contains(line) && r.asked.contains(other))
                return true;
        }
    }
    return false;
}

WholeTest wholeWithClosedFields(const QStringList& labels)
{
    return [labels](const QString& reply) {
        if (!WholeFields::isWhole(reply))
            return false;
        for (const QString& label : labels) {
            if (reply.contains(label, Qt::CaseInsensitive) && !WholeFields::stxField(reply, label))
                return false;
        }
        return true;
    };
}

QString nothingToShowText(const QString& what)
{
    return QStringLiteral("The transceiver's answer to the request for %1 held nothing to show. Please try again.")
        .arg(what);
}

QString notAnsweredText(const QString& what)
{
    return QStringLiteral("The transceiver did not answer the request for %1. Please try again.").arg(what);
}

void reset()
{
    st() = State{};
}

} // namespace OperatorRequests
