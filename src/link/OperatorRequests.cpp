#include "link/OperatorRequests.h"

#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/LinkState.h"
#include "link/WholeFields.h"

#include <QList>

#include <utility>

namespace OperatorRequests {
namespace {

struct Request {
    QString line;
    QString what;
    // Its first turn ended without a whole answer and it went out again.
    bool askedAgain = false;
    // Cleared when it is given up (see ask).
    bool* windowAwaits = nullptr;
};

struct State {
    QList<Request> awaited;
    // The requested line whose turn runs now; empty when the line in
    // flight is none of them.
    QString inFlight;
};

State& st()
{
    static State s;
    return s;
}

qsizetype indexOf(const QString& line)
{
    const QList<Request>& awaited = st().awaited;
    for (qsizetype i = 0; i < awaited.size(); ++i) {
        if (awaited.at(i).line == line)
            return i;
    }
    return -1;
}

// The operator is not left waiting behind a box nothing will close.
void giveUp(const Request& r)
{
    Module1::gErrorLog->AddLine(
        QStringLiteral("No whole answer to \"%1\" after asking again: the operator is told").arg(r.line));
    if (r.windowAwaits)
        *r.windowAwaits = false;
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    Module1::QueueMessageBox(notAnsweredText(r.what), QStringLiteral("Info"));
}

// The turn of the request at `i` ended without its whole answer.
void notAnswered(qsizetype i)
{
    Request& r = st().awaited[i];
    if (!r.askedAgain) {
        r.askedAgain = true;
        // Put first: the empty line in front of it leaves whatever prompt a
        // restarted transceiver may be sitting in.
        if (Module1::QueueCommand(r.line, true, true)) {
            Module1::gErrorLog->AddLine(QStringLiteral("No whole answer to \"%1\": asked again").arg(r.line));
            return;
        }
    }
    const Request failed = st().awaited.takeAt(i);
    giveUp(failed);
}

} // namespace

bool ask(const QString& line, bool putFirst, const QString& what, bool allowDuplicate, bool* windowAwaits)
{
    if (!Module1::QueueCommand(line, allowDuplicate, putFirst))
        return false;
    State& s = st();
    // Asked twice before an answer: one answer serves both.
    if (const qsizetype i = indexOf(line); i >= 0) {
        s.awaited[i].what = what;
        s.awaited[i].windowAwaits = windowAwaits;
    } else {
        s.awaited.append({line, what, false, windowAwaits});
    }
    return true;
}

void lineSent(const QString& line)
{
    State& s = st();
    if (!s.inFlight.isEmpty()) {
        const QString ended = std::exchange(s.inFlight, QString());
        if (const qsizetype i = indexOf(ended); i >= 0)
            notAnswered(i);
    }
    if (!line.isEmpty() && indexOf(line) >= 0)
        s.inFlight = line;
}

void replyRead(const QString& reply)
{
    State& s = st();
    if (s.inFlight.isEmpty())
        return;
    const QString echo = s.inFlight + QStringLiteral("\r\n");
    if (!reply.startsWith(echo) || !WholeFields::isWhole(reply))
        return;
    if (const qsizetype i = indexOf(s.inFlight); i >= 0)
        s.awaited.removeAt(i);
    s.inFlight.clear();
}

void answeredWithNothing(const QString& line, const QString& what)
{
    Module1::gErrorLog->AddLine(
        QStringLiteral("Whole answer to \"%1\" held nothing to show: the operator is told").arg(line));
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    Module1::QueueMessageBox(nothingToShowText(what), QStringLiteral("Info"));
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
