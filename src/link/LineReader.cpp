#include "link/LineReader.h"

#include "link/LineGrammar.h"

#include <algorithm>
#include <iterator>

using State = LineReader::State;

namespace {
// Longer than any line the transceiver prints.
constexpr qsizetype kLongestLine = 4096;
// Longer than any copy the transceiver keeps: a rest awaited past it is
// given up.
constexpr qsizetype kLongestRest = 64 * 1024;
} // namespace
using Input = LineReader::Input;

// What each input does in each state. An input a state has no row for does
// nothing there. Every state has its way back: the prompt, the silence, a
// port opened again and the restart notice end whatever is in hand.
const LineReader::Row LineReader::kTable[] = {
    // clang-format off
    {State::InStep,       Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::InStep,       Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::InStep,       Input::Line,    Action::Stray,        State::OutOfStep},
    {State::InStep,       Input::Reopen,  Action::Cut,          State::OutOfStep},

    {State::AwaitingEcho, Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::AwaitingEcho, Input::Echo,    Action::BeginAnswer,  State::InAnswer},
    {State::AwaitingEcho, Input::LateEcho, Action::BeginLate,   State::InAnswer},
    {State::AwaitingEcho, Input::CopyHead, Action::HeadUnechoed, State::CopyHead},
    {State::AwaitingEcho, Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::AwaitingEcho, Input::Line,    Action::Stray,        State::AwaitingEcho},
    {State::AwaitingEcho, Input::Prompt,  Action::BareEnd,      State::InStep},
    {State::AwaitingEcho, Input::Silence, Action::GiveUp,       State::OutOfStep},
    {State::AwaitingEcho, Input::Reopen,  Action::Cut,          State::OutOfStep},

    {State::InAnswer,     Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::InAnswer,     Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::InAnswer,     Input::Line,    Action::AddLine,      State::InAnswer},
    {State::InAnswer,     Input::CopyHead, Action::HeadUnechoed, State::CopyHead},
    {State::InAnswer,     Input::Prompt,  Action::Close,        State::InStep},
    {State::InAnswer,     Input::Silence, Action::OweRest,      State::CopyOwed},
    {State::InAnswer,     Input::Reopen,  Action::Cut,          State::OutOfStep},

    // The header's lines, or a refusal in their place (the answer then runs
    // to its prompt); after the second, the literal.
    {State::CopyHead,     Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::CopyHead,     Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::CopyHead,     Input::Line,    Action::CopyHeadLine, State::CopyHead},
    {State::CopyHead,     Input::Prompt,  Action::Close,        State::InStep},
    {State::CopyHead,     Input::Silence, Action::OweRest,      State::CopyOwed},
    {State::CopyHead,     Input::Reopen,  Action::OweRest,      State::CopyOwed},

    // Inside the literal nothing is read; only the silence and the port end
    // it. Its rest may still come after the silence or a port opened again
    // (which loses bytes, not what the transceiver still sends): until it
    // has, or an echo ends it, it is the copy's text still.
    {State::InCopy,       Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::InCopy,       Input::Silence, Action::OweRest,      State::CopyOwed},
    {State::InCopy,       Input::Reopen,  Action::OweRest,      State::CopyOwed},

    {State::CopyOwed,     Input::Sent,    Action::Send,         State::CopyOwed},
    {State::CopyOwed,     Input::Reopen,  Action::ReopenOwed,   State::CopyOwed},

    {State::OwedClose,    Input::Sent,    Action::Send,         State::OwedClose},
    {State::OwedClose,    Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::OwedClose,    Input::Echo,    Action::BeginAnswer,  State::InAnswer},
    {State::OwedClose,    Input::LateEcho, Action::BeginLate,   State::InAnswer},
    {State::OwedClose,    Input::CopyHead, Action::HeadUnechoed, State::CopyHead},
    {State::OwedClose,    Input::Line,    Action::Stray,        State::OwedClose},
    {State::OwedClose,    Input::Prompt,  Action::RestClosed,   State::AwaitingEcho},
    {State::OwedClose,    Input::Silence, Action::GiveUp,       State::OutOfStep},
    {State::OwedClose,    Input::Reopen,  Action::Cut,          State::OutOfStep},

    {State::CopyClose,    Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::CopyClose,    Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::CopyClose,    Input::Line,    Action::CloseLine,    State::CopyClose},
    {State::CopyClose,    Input::Prompt,  Action::Close,        State::InStep},
    {State::CopyClose,    Input::Silence, Action::GiveUp,       State::OutOfStep},
    {State::CopyClose,    Input::Reopen,  Action::Cut,          State::OutOfStep},

    // A restarting transceiver reads nothing: a line sent meanwhile is lost,
    // and its silence gives it up.
    {State::Restarting,   Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::Restarting,   Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::Restarting,   Input::Line,    Action::Stray,        State::Restarting},
    {State::Restarting,   Input::Prompt,  Action::RestartDone,  State::InStep},
    {State::Restarting,   Input::Silence, Action::Ignore,       State::OutOfStep},
    {State::Restarting,   Input::Reopen,  Action::Cut,          State::OutOfStep},

    // Out of step, what comes is the rest of a line given up, or unasked: a
    // line's own echo puts it back in step.
    {State::OutOfStep,    Input::Sent,    Action::Send,         State::AwaitingEcho},
    {State::OutOfStep,    Input::Restart, Action::RestartCuts,  State::Restarting},
    {State::OutOfStep,    Input::LateEcho, Action::BeginLate,   State::InAnswer},
    {State::OutOfStep,    Input::CopyHead, Action::HeadUnechoed, State::CopyHead},
    {State::OutOfStep,    Input::Line,    Action::Stray,        State::OutOfStep},
    // clang-format on
};

void LineReader::sent(const QString& line, qsizetype literal, bool unforgeable)
{
    if (line.startsWith(QLatin1String("tx "), Qt::CaseInsensitive)) {
        const QString file = line.section(QLatin1Char(' '), 1, 1);
        for (HeldCopy& h : m_heldCopies)
            h.sentAfter << file;
    }
    feed(Input::Sent, line);
    m_literal = LineGrammar::asksForCopy(line) ? literal : -1;
    m_unforgeable = unforgeable;
}

void LineReader::received(const QString& text)
{
    m_stream += text;
    readStream();
}

void LineReader::silence()
{
    feed(Input::Silence);
}

// What was read before stays: opening the port loses what the port held
// unread, not what the link had read. A notice split by the reopening is
// still read whole where its line end comes.
void LineReader::reopened()
{
    m_reopening = true;
    feed(Input::Reopen);
    m_reopening = false;
}

// Takes what the stream holds, line by line, as far as it reads.
void LineReader::readStream()
{
    for (;;) {
        if (m_state == State::InCopy || m_state == State::CopyOwed) {
            const State was = m_state;
            was == State::InCopy ? readLiteral() : readOwedRest();
            if (m_state == was)
                return;
            continue;
        }
        const qsizetype end = LineGrammar::lineEndAt(m_stream, 0);
        // No line is this long: bytes that never bring a line end are read
        // as a line, so that nothing grows without end.
        if (end < 0 && m_stream.size() > kLongestLine) {
            feed(classify(m_stream), std::exchange(m_stream, QString()));
            continue;
        }
        if (end < 0) {
            // The transceiver prints nothing behind its prompt until it reads a
            // line: a prompt now standing alone is whole.
            if (LineGrammar::isPrompt(m_stream)) {
                m_stream.clear();
                feed(Input::Prompt);
            }
            return;
        }
        qsizetype length = LineGrammar::lineEndLength(m_stream, end);
        // A CR at the end of what came may be the first of CR LF or CR CR LF.
        if (end + length == m_stream.size() && m_stream.back() == QLatin1Char('\r'))
            return;
        // An echo may end CR CR LF; an answer line ends CR LF: a lone CR
        // stands in both, so a following LF belongs to it.
        QString line = m_stream.left(end);
        m_lineEnd = m_stream.mid(end, length);
        m_stream.remove(0, end + length);
        // The header ends behind its time: what runs on behind it (a line
        // end lost) is the copy's text, with the line end; two header lines
        // run into one are the whole header.
        if (m_state == State::CopyHead && !(m_headLines == 0 && LineGrammar::isRefusal(line))) {
            const qsizetype headEnd = LineGrammar::copyHeadEnd(line);
            if (headEnd > 0) {
                if (!QStringView(line).mid(headEnd).trimmed().isEmpty()) {
                    m_stream.prepend(line.mid(headEnd) + QLatin1String("\r\n"));
                    line.truncate(headEnd);
                }
                m_headLines = 1;
                feed(Input::Line, line);
                continue;
            }
        }
        Input input = classify(line);
        // The echo begins the line and more runs on behind it: its line end
        // was lost, and what follows is the answer's first line.
        if (input == Input::Line && m_state == State::AwaitingEcho && !m_inFlight.isEmpty()) {
            if (const qsizetype echo = LineGrammar::beginningLength(line, m_inFlight); echo > 0) {
                m_stream.prepend(line.mid(echo) + QLatin1String("\r\n"));
                line.truncate(echo);
                input = Input::Echo;
            }
        }
        feed(input, line);
    }
}

// What a whole line is, in the state it came in.
LineReader::Input LineReader::classify(const QString& line) const
{
    if (m_state == State::InAnswer && m_copyTextAt >= 0) {
        m_closeOdd = m_closeOdd || LineGrammar::restartNoticeAt(line) >= 0;
        return Input::Line;
    }
    if (LineGrammar::restartNoticeAt(line) >= 0)
        return Input::Restart;
    const bool echoDue = m_state == State::AwaitingEcho || m_state == State::OwedClose;
    if (echoDue && m_inFlight.isEmpty() && line.trimmed().isEmpty())
        return Input::Echo;
    if (m_state == State::AwaitingEcho && LineGrammar::isCopyHeadOf(line, m_inFlight))
        return Input::CopyHead;
    // The first line of an answer is a copy's header: the transceiver took
    // a fetch given up on and the line behind it as one line, whose echo
    // came (a fetch's line end lost on its way).
    if (m_state == State::InAnswer && m_answer.isEmpty())
        for (const Owed& o : m_owedLines)
            if (LineGrammar::isCopyHeadOf(line, o.line))
                return Input::CopyHead;
    if (echoDue || m_state == State::OutOfStep)
        for (const Owed& o : m_owedLines)
            if (LineGrammar::isCopyHeadOf(line, o.line))
                return Input::CopyHead;
    if (echoDue || m_state == State::OutOfStep) {
        QStringList candidates;
        if (echoDue && !m_inFlight.isEmpty())
            candidates << m_inFlight;
        for (const Owed& o : m_owedLines)
            candidates << o.line;
        const qsizetype nearest = LineGrammar::echoAmong(line, candidates);
        if (nearest >= 0)
            return echoDue && !m_inFlight.isEmpty() && nearest == 0 ? Input::Echo : Input::LateEcho;
    }
    return Input::Line;
}

// Of the fetches given up on, the one whose line `prefix` begins as: its
// fetch word and file, whatever the line lost of the rest.
qsizetype LineReader::joinedFetchIn(const QString& prefix) const
{
    const QString head = prefix.trimmed();
    for (size_t i = 0; i < m_owedLines.size(); ++i) {
        const QString& line = m_owedLines[i].line;
        if (!LineGrammar::asksForCopy(line))
            continue;
        const QString fetchHead = line.section(QLatin1Char(' '), 0, 1);
        if (head.startsWith(fetchHead, Qt::CaseInsensitive))
            return qsizetype(i);
    }
    if (const qsizetype i = owedEchoIn(prefix); i >= 0 && LineGrammar::asksForCopy(m_owedLines[size_t(i)].line))
        return i;
    return -1;
}

qsizetype LineReader::owedEchoIn(const QString& line) const
{
    QStringList candidates;
    for (const Owed& o : m_owedLines)
        candidates << o.line;
    return LineGrammar::echoAmong(line, candidates);
}

void LineReader::readLiteral()
{
    const qsizetype owed = m_literal - (m_answer.size() - m_copyTextAt);
    const qsizetype take = std::min(owed, m_stream.size());
    m_answer += m_stream.left(take);
    m_stream.remove(0, take);
    if (take == owed)
        m_state = State::CopyClose;
}

// The rest of a copy the silence cut: bytes up to its listed size, then its
// close. The echo of the resync line ends it sooner: the transceiver had no
// more to say of it (a restart cut it, and the notice may stand in what came).
//
// A copy cut before its text began owes a rest of no known length: it ends
// only at the echo of the next line sent, any line (what stands before that
// echo is the copy's, whatever it says).
void LineReader::readOwedRest()
{
    const bool unknown = m_owed < 0;
    qsizetype take = unknown ? m_stream.size() : std::min(m_owed, m_stream.size());
    qsizetype echoAt = -1;
    if ((m_unforgeable || unknown) && !m_inFlight.isEmpty())
        echoAt = m_stream.indexOf(m_inFlight, 0, Qt::CaseInsensitive);
    if (echoAt >= 0 && echoAt <= take)
        take = echoAt;
    // Where an echo ends the rest: what came last may be the start of that
    // echo, still arriving.
    else if ((m_unforgeable || unknown) && !m_inFlight.isEmpty())
        take = std::min(take, std::max<qsizetype>(0, m_stream.size() - m_inFlight.size()));
    m_owedRest += m_stream.left(take);
    m_stream.remove(0, take);
    if (!unknown)
        m_owed -= take;
    if ((unknown || m_owed > 0) && echoAt < 0 && m_owedRest.size() <= kLongestRest)
        return;
    holdIfNoticeIn(std::exchange(m_owedRest, QString()), m_owedFetch);
    m_owed = 0;
    if (echoAt >= 0)
        m_state = State::AwaitingEcho;
    else
        m_state = State::OwedClose;
}

namespace {

// The file a fetch asks for ("IN.001" of "ty IN.001 -b -k").
QString fetchedFile(const QString& fetch)
{
    return fetch.section(QLatin1Char(' '), 1, 1).toUpper();
}

// Where in `text` the last notice stands that ends its line, by the
// grammar's rule (the transceiver ends its notice with a line end); -1 when
// none does.
qsizetype noticeIn(QStringView text)
{
    qsizetype found = -1;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = LineGrammar::lineEndAt(text, from);
        const qsizetype lineEnd = end < 0 ? text.size() : end;
        if (const qsizetype at = LineGrammar::restartNoticeAt(text.mid(from, lineEnd - from)); at >= 0)
            found = from + at;
        if (end < 0)
            break;
        from = end + std::max<qsizetype>(1, LineGrammar::lineEndLength(text, end));
    }
    return found;
}

// Where the notices that end `text` begin: a line ending in the notice,
// behind which stand only more notices (a restart may cut the last one),
// line ends and prompts. -1 when the text does not end so.
qsizetype restartTailAt(QStringView text)
{
    qsizetype tail = -1;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype end = LineGrammar::lineEndAt(text, from);
        const QStringView line = text.mid(from, end < 0 ? -1 : end - from);
        const QStringView bare = line.trimmed();
        const qsizetype at = LineGrammar::restartNoticeAt(line);
        const QStringView ahead = at > 0 ? line.left(at).trimmed() : QStringView();
        if (at >= 0) {
            // Text of the copy before it: the tail begins here.
            if (tail < 0 || !(ahead.isEmpty() || ahead == LineGrammar::kPromptText))
                tail = from + at;
        } else if (!(bare.isEmpty() || LineGrammar::isPrompt(line) || bare == LineGrammar::kPromptText
                   || (tail >= 0 && LineGrammar::kRestartNotice.startsWith(bare.mid(bare.startsWith(u": ") ? 2 : 0),
                                                                           Qt::CaseInsensitive))))
            tail = -1;
        if (end < 0)
            break;
        from = end + std::max<qsizetype>(1, LineGrammar::lineEndLength(text, end));
    }
    return tail;
}

} // namespace

void LineReader::holdIfNoticeIn(QStringView text, const QString& fetch, bool cut)
{
    // The rest of a copy cut in its header begins with the header's rest: the
    // text is what follows the header's time. A notice ending a line before
    // that time stood where no text of the copy can: the transceiver's.
    if (std::exchange(m_owedFromHead, false)) {
        for (qsizetype from = 0; from < text.size();) {
            const qsizetype end = LineGrammar::lineEndAt(text, from);
            const QStringView line = text.mid(from, end < 0 ? -1 : end - from);
            if (const qsizetype headEnd = LineGrammar::copyHeadEnd(line); headEnd >= 0) {
                const qsizetype after = from + headEnd;
                text = text.mid(after + LineGrammar::lineEndLength(text, after));
                break;
            }
            if (const qsizetype at = LineGrammar::restartNoticeAt(line); at >= 0) {
                ++m_restarts;
                m_pendingRestarts.push_back({line.mid(at).toString(), {}});
                record({Event::Restart, fetch, line.mid(at).toString()});
                return;
            }
            if (end < 0)
                break;
            from = end + std::max<qsizetype>(1, LineGrammar::lineEndLength(text, end));
        }
    }
    if (noticeIn(text) < 0)
        return;
    if (cut) {
        ++m_heldRestarts;
        record({Event::HeldRestart, fetch, text.toString(), Closed::Silence, true});
    }
    const QString file = fetchedFile(fetch);
    std::erase_if(m_heldCopies, [&](const HeldCopy& h) { return h.file == file; });
    constexpr size_t kHeldKept = 8;
    if (m_heldCopies.size() >= kHeldKept)
        m_heldCopies.erase(m_heldCopies.begin());
    m_heldCopies.push_back({file, text.toString(), {}});
}

// A copy came whole: where a cut one of the same file held the notice's
// words, it is the transceiver's notice when the cut copy is the whole one
// up to the words and not from there on (the restart cut the text there and
// printed its notice). A cut copy that is the whole one's beginning shows
// the sender's words; one that differs before the words was damaged, and
// tells nothing.
void LineReader::judgeHeldCopy(const QString& fetch, QStringView literal)
{
    // A cut copy that lost bytes ran on into the copy's close: the whole
    // copy is compared with its close.
    const QString closed = literal.toString() + QLatin1String("\r\n: ");
    const QStringView text(closed);
    const QString file = fetchedFile(fetch);
    const auto it = std::find_if(m_heldCopies.begin(), m_heldCopies.end(),
                                 [&](const HeldCopy& h) { return h.file == file; });
    if (it == m_heldCopies.end())
        return;
    const HeldCopy held = std::move(*it);
    m_heldCopies.erase(it);
    // The restart stopped the copy where it printed its notice: the cut copy
    // ends in the notice (and any later restart's), line ends and prompts.
    // Text of the copy behind them shows they were the sender's words.
    const QStringView cut(held.text);
    const qsizetype at = restartTailAt(cut);
    if (at < 0)
        return;
    // Where the cut copy's text before the words stands in the whole copy:
    // by its last characters, at the same place or the nearest to it where
    // bytes lost earlier moved it.
    constexpr qsizetype kAnchor = 8;
    constexpr qsizetype kShift = 40;
    const QStringView before = cut.left(at).right(kAnchor);
    const qsizetype expected = at - before.size();
    qsizetype found = -1;
    for (qsizetype d = 0; d <= kShift && found < 0; ++d) {
        for (const qsizetype p : {expected - d, expected + d})
            if (found < 0 && p >= 0 && text.mid(p, before.size()) == before)
                found = p;
    }
    if (found < 0)
        return;
    const qsizetype atWhole = found + before.size();
    const QStringView words = cut.mid(at);
    // Words that came whole are the sender's only where the whole copy has
    // the same bytes; words the line damaged, where it has the words at all.
    if (words.startsWith(LineGrammar::kRestartNotice, Qt::CaseInsensitive)) {
        if (text.mid(atWhole, words.size()) == words)
            return;
    } else if (LineGrammar::survives(text.mid(atWhole, LineGrammar::kRestartNotice.size()), LineGrammar::kRestartNotice)) {
        return;
    }
    ++m_restarts;
    m_pendingRestarts.push_back({words.toString(), held.sentAfter});
    record({Event::Restart, fetch, words.toString()});
}

void LineReader::record(Event e)
{
    if (m_events.size() >= kKeptEvents)
        m_events.erase(m_events.begin(), m_events.begin() + qsizetype(kKeptEvents / 2));
    m_events.push_back(std::move(e));
}

void LineReader::feed(Input input, const QString& text)
{
    for (const Row& row : kTable) {
        if (row.state != m_state || row.input != input)
            continue;
        m_state = row.next;
        act(row.action, text);
        return;
    }
}

void LineReader::closeAnswer(Closed closed)
{
    Event e;
    e.kind = Event::Answer;
    e.line = m_inFlight;
    e.text = std::exchange(m_answer, QString());
    e.closed = closed;
    e.copyCut = m_copyTextAt >= 0 && closed != Closed::Prompt;
    // A copy whose text stopped short (or ran on where its close was due)
    // holds the restart notice where it stopped: the notice may be the
    // transceiver's, cut into the text, or the sender's words. Only the copy
    // fetched again tells.
    // A whole copy holding the words is kept too: a restart may have cut the
    // text right where its notice and prompt filled the listed size, and
    // only the next reading, whole and different there, tells.
    if (m_copyTextAt >= 0 && m_owed == 0 && (e.copyCut || m_closeOdd)) {
        holdIfNoticeIn(QStringView(e.text).mid(m_copyTextAt), m_inFlight);
    } else if (m_copyTextAt >= 0 && closed == Closed::Prompt) {
        judgeHeldCopy(m_inFlight, QStringView(e.text).mid(m_copyTextAt));
        holdIfNoticeIn(QStringView(e.text).mid(m_copyTextAt), m_inFlight, false);
    }
    m_copyTextAt = -1;
    m_closeOdd = false;
    m_headLines = 0;
    record(e);
    // A line given up before its echo came may still be answered late.
    if (closed == Closed::Silence && m_state == State::OutOfStep && e.text.isEmpty() && !m_inFlight.isEmpty()
        && !m_late) {
        constexpr size_t kOwedKept = 4;
        if (m_owedLines.size() >= kOwedKept)
            m_owedLines.erase(m_owedLines.begin());
        m_owedLines.push_back({m_inFlight, m_literal});
    }
    // A line whose answer did not close at its prompt is given up: what
    // comes later is not taken for its answer.
    if (closed != Closed::Prompt)
        m_inFlight.clear();
    // A late answer read, the line in flight waits for its echo again.
    if (std::exchange(m_late, false)) {
        m_inFlight = m_waiting.line;
        m_literal = m_waiting.literal;
        if (closed == Closed::Prompt)
            m_state = m_inFlight.isEmpty() ? State::OutOfStep : State::AwaitingEcho;
    }
}

void LineReader::act(Action action, const QString& text)
{
    switch (action) {
    case Action::Ignore:
        return;
    case Action::Send:
        if (!m_answer.isEmpty() || m_copyTextAt >= 0)
            closeAnswer(Closed::Silence);
        m_inFlight = text;
        m_answer.clear();
        return;
    case Action::BeginAnswer: {
        const qsizetype at = LineGrammar::echoAt(text, m_inFlight);
        // A fetch given up on whose line end was lost on its way: the
        // transceiver took it and this line as one, and answers the fetch.
        if (const qsizetype joined = at > 0 ? joinedFetchIn(text.left(at)) : -1; joined >= 0) {
            m_waiting = {};
            m_late = true;
            m_inFlight = m_owedLines[size_t(joined)].line;
            m_literal = m_owedLines[size_t(joined)].literal;
            m_owedLines.erase(m_owedLines.begin() + joined);
        } else if (at > 0) {
            record({Event::Unsolicited, QString(), text.left(at)});
        }
        // Nothing said before the resync line's echo is still to come.
        if (m_unforgeable && !m_late)
            m_owedLines.clear();
        m_answer.clear();
        if (LineGrammar::asksForCopy(m_inFlight))
            m_state = State::CopyHead;
        return;
    }
    case Action::BeginLate: {
        const qsizetype i = owedEchoIn(text);
        if (i < 0)
            return;
        m_waiting = {m_inFlight, m_literal};
        m_late = true;
        m_inFlight = m_owedLines[size_t(i)].line;
        m_literal = m_owedLines[size_t(i)].literal;
        m_owedLines.erase(m_owedLines.begin() + i);
        act(Action::BeginAnswer, text);
        return;
    }
    case Action::HeadUnechoed:
        // The header of a fetch given up on: its late answer begins.
        if (!LineGrammar::isCopyHeadOf(text, m_inFlight)) {
            for (size_t i = 0; i < m_owedLines.size(); ++i) {
                if (!LineGrammar::isCopyHeadOf(text, m_owedLines[i].line))
                    continue;
                m_waiting = {m_inFlight, m_literal};
                m_late = true;
                m_inFlight = m_owedLines[i].line;
                m_literal = m_owedLines[i].literal;
                m_owedLines.erase(m_owedLines.begin() + qsizetype(i));
                break;
            }
        }
        m_answer = text + QLatin1String("\r\n");
        m_headLines = 1;
        return;
    case Action::AddLine:
        m_answer += text + QLatin1String("\r\n");
        return;
    case Action::CopyHeadLine:
        // The two lines behind a fetch's echo are its header however the line
        // brought them; only a refusal stands in their place. No header line
        // is empty: an empty line is what is left of an echo's line end.
        if (text.isEmpty())
            return;
        m_answer += text + QLatin1String("\r\n");
        if (m_headLines == 0 && !LineGrammar::isRefusal(text)) {
            m_headLines = 1;
        } else if (m_headLines == 1) {
            m_copyTextAt = m_answer.size();
            // Of a size not known, the text runs to the prompt: no line
            // of it is read as the transceiver's.
            m_state = m_literal >= 0 ? State::InCopy : State::InAnswer;
            if (m_literal >= 0)
                readLiteral();
        } else {
            m_state = State::InAnswer;
        }
        return;
    case Action::CloseLine:
        // The literal's line end comes as an empty line, the copy's close and
        // not its text; anything else stands where the close was due (a
        // lone LF: the text took the CR, so bytes of it were lost).
        if (text.isEmpty()) {
            if (m_lineEnd != QLatin1String("\r\n"))
                m_closeOdd = true;
            return;
        }
        m_answer += text + QLatin1String("\r\n");
        m_closeOdd = true;
        return;
    case Action::Close:
        closeAnswer(Closed::Prompt);
        return;
    case Action::GiveUp:
        closeAnswer(Closed::Silence);
        return;
    case Action::ReopenOwed:
        // Bytes were lost: the rest is no longer counted, it runs to an echo.
        m_owed = -1;
        return;
    case Action::OweRest:
        // A copy owes the bytes to its listed size; cut in its header, or of
        // a size not known, all up to the next echo. What came of it is
        // judged with its rest. Any other answer is given up.
        if (!LineGrammar::asksForCopy(m_inFlight)) {
            m_state = State::OutOfStep;
            closeAnswer(Closed::Silence);
            return;
        }
        m_owed = m_copyTextAt >= 0 && m_literal >= 0 && !m_reopening ? m_literal - (m_answer.size() - m_copyTextAt)
                                                                      : -1;
        m_owedRest = m_copyTextAt >= 0 ? m_answer.mid(m_copyTextAt) : m_answer;
        m_owedFetch = m_inFlight;
        m_owedFromHead = m_copyTextAt < 0;
        closeAnswer(m_reopening ? Closed::Reopen : Closed::Silence);
        return;
    case Action::Cut:
        if (!m_answer.isEmpty() || m_copyTextAt >= 0)
            closeAnswer(Closed::Reopen);
        return;
    case Action::Stray:
        record({Event::Unsolicited, QString(), text});
        return;
    case Action::RestartCuts: {
        const qsizetype at = LineGrammar::restartNoticeAt(text);
        const QString cut = m_inFlight;
        if (at > 0)
            m_answer += text.left(at);
        if (!m_answer.isEmpty() || m_copyTextAt >= 0)
            closeAnswer(Closed::Restart);
        // A restart may cut the notice of the one before on the same line:
        // nothing was read between them, so they act as one.
        ++m_restarts;
        m_pendingRestarts.push_back({text.mid(at), {}});
        // The line it cut, if any: the transceiver lost it.
        record({Event::Restart, cut, text});
        m_inFlight.clear();
        return;
    }
    case Action::RestClosed:
        if (m_inFlight.isEmpty())
            m_state = State::InStep;
        return;
    case Action::RestartDone:
        m_inFlight.clear();
        return;
    case Action::BareEnd:
        closeAnswer(Closed::Prompt);
        return;
    }
}
