#pragma once
// The line reader: one machine that reads the transceiver's stream by the
// grammar (LineGrammar.h) and says, for each exchange, what came of it. It
// is fed what the link wrote and read, the silence that gave a line up and a
// port opened again, and it gives events: an answer (the line it answers, its
// text, what closed it), a restart, unsolicited text.
//
// It reads the stream, never one reply at a time: a notice split by stops,
// or cut by the silence of a line given up, is read whole once its line end
// comes, wherever its pieces fell.
//
// Its states, and what each input does in each, are one table (LineReader.cpp,
// kTable): a newcomer reads that table first.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class LineReader {
public:
    enum class State {
        InStep,      // nothing owed: the transceiver waits at its prompt
        AwaitingEcho, // a line went out; its echo is still to come
        InAnswer,    // the echo came; the answer's lines up to the prompt
        CopyHead,    // a fetch's echo came; its two header lines
        InCopy,      // a copy's text: a literal of its listed size
        CopyClose,   // the literal came; its line end and the prompt
        CopyOwed,    // a copy's text stopped short: its rest may still come
        OwedClose,   // that rest came: its line end and the prompt
        Restarting,  // the restart notice came; its prompt is still to come
        OutOfStep,   // a line was given up: what comes may be anyone's
    };
    enum class Input {
        Sent,     // a line went out
        Echo,     // a line that ends in the echo of the line in flight
        LateEcho, // a line that ends in the echo of a line given up on
        CopyHead, // the first header of the copy in flight, its echo lost
        Restart,  // a line that ends in the restart notice
        Line,     // any other line
        Prompt,   // the prompt, alone behind a line end
        Silence,  // the link gave the line in flight up (its silence)
        Reopen,   // the port was opened again
    };
    enum class Closed { Prompt, Silence, Restart, Reopen };

    struct Event {
        enum Kind { Answer, Restart, Unsolicited, HeldRestart };
        Kind kind = Answer;
        QString line;   // the line answered (Answer, HeldRestart), or cut (Restart)
        QString text;   // the answer after its echo, or the text itself
        Closed closed = Closed::Prompt;
        bool copyCut = false; // a copy's text did not come to its listed size
    };

    // A line went out (without its line end). `literal`: the listed size of
    // the copy it fetches, -1 when it fetches none or the size is unknown.
    // `unforgeable`: the line names what no text on the line can hold (the
    // resync line's random name), so its echo ends whatever came before it.
    void sent(const QString& line, qsizetype literal = -1, bool unforgeable = false);
    // Bytes came, as the link read them.
    void received(const QString& text);
    // The link gave the line in flight up after its silence.
    void silence();
    // The port was opened again: bytes on their way may be lost.
    void reopened();

    // A restart to act on: its notice, and the files whose send line went
    // out after the notice came (the transceiver took them after it).
    struct Restart {
        QString notice;
        QStringList sentAfter;
    };
    // The restarts read since the last call, in the order they came: those
    // read where they stood and those a copy fetched again showed were the
    // transceiver's.
    std::vector<Restart> takeRestarts() { return std::exchange(m_pendingRestarts, {}); }

    State state() const { return m_state; }
    // The events since the last call (the latest kKeptEvents at most).
    std::vector<Event> takeEvents() { return std::exchange(m_events, {}); }
    const std::vector<Event>& events() const { return m_events; }
    static constexpr size_t kKeptEvents = 256;
    // Every restart read so far, held ones counted when a copy cut by a
    // silence holds the notice where its text stopped.
    int restarts() const { return m_restarts; }
    int heldRestarts() const { return m_heldRestarts; }

private:
    enum class Action {
        Ignore,        // nothing to do
        BeginAnswer,   // the echo came: its answer (or a copy's header) follows
        BeginLate,     // a line given up on is answered after all
        HeadUnechoed,  // a copy's header with no echo before it
        AddLine,       // a line of the answer in hand
        CopyHeadLine,  // a header line of a copy, or the refusal in its place
        CloseLine,     // a line where the copy's close was due
        Close,         // the prompt closes the answer in hand
        GiveUp,        // the silence ends the answer in hand
        OweRest,       // the silence cut a copy's text: its rest may come
        RestClosed,    // the prompt behind the rest of a cut copy
        ReopenOwed,    // the port reopened while a copy's rest was owed
        Cut,           // the port reopened under the answer in hand
        Stray,         // unsolicited text
        RestartCuts,   // the restart notice: whatever was in hand is cut
        RestartDone,   // the prompt behind the restart notice
        Send,          // a line went out
        BareEnd,       // the prompt with no echo before it
    };
    struct Row {
        State state;
        Input input;
        Action action;
        State next;
    };
    static const Row kTable[];

    void feed(Input input, const QString& text = QString());
    void act(Action action, const QString& text);
    void readStream();
    void readLiteral();
    void readOwedRest();
    void holdIfNoticeIn(QStringView text, const QString& fetch, bool cut = true);
    void judgeHeldCopy(const QString& fetch, QStringView literal);
    Input classify(const QString& line) const;
    qsizetype owedEchoIn(const QString& line) const;
    qsizetype joinedFetchIn(const QString& prefix) const;
    void closeAnswer(Closed closed);

    State m_state = State::OutOfStep;
    QString m_stream;      // read, not yet taken
    QString m_lineEnd;     // the line end of the line last taken
    QString m_inFlight;    // the line in flight
    qsizetype m_literal = -1; // the listed size of the copy it fetches
    QString m_answer;      // the answer in hand, its echo left out
    qsizetype m_copyTextAt = -1; // where the copy's text begins in m_answer
    int m_headLines = 0;
    bool m_unforgeable = false; // the line in flight is the resync line
    // Lines given up on before their echo came: the transceiver may still
    // answer them, late; their answers are read as theirs.
    struct Owed {
        QString line;
        qsizetype literal = -1;
    };
    std::vector<Owed> m_owedLines;
    // The line in flight while a late answer is read.
    Owed m_waiting;
    bool m_late = false;
    qsizetype m_owed = 0;       // bytes of a cut copy's text still to come; -1: up to an echo
    QString m_owedRest;         // what came of them
    bool m_reopening = false;   // the input being fed is a reopened port
    QString m_owedFetch;        // the fetch whose copy's rest is owed
    bool m_owedFromHead = false; // that copy was cut in its header
    // Copies cut short holding the notice's words where they stopped, until
    // the copy fetched again whole tells whose words they were.
    struct HeldCopy {
        QString file;
        QString text;
        QStringList sentAfter; // send lines written since
    };
    std::vector<HeldCopy> m_heldCopies;
    std::vector<Restart> m_pendingRestarts;
    mutable bool m_closeOdd = false; // text stood where the copy's close was due
    std::vector<Event> m_events;
    int m_restarts = 0;
    int m_heldRestarts = 0;

    void record(Event e);
};
