#pragma once
// The faults of a real RS-232 line beyond the one lost run the conversation
// test always makes: a byte replaced (noise, a framing error), two or three
// runs lost in one answer, noise bytes of any value added, short stops, and
// bytes of an upload's text the transceiver misses on the way in.
//
// This knows bytes and time only. It never reads what the bytes say: the
// modelled transceiver hands it what it prints, asks what the line did
// inside the stretches it knows (a notice, a copy's text, an echo) and works
// out what that means; the ledger keeps, by the model's own keys, what came
// changed in place and whether it reached the program.
//
// KESTROVA_LINE_FAULTS names the kinds that are on ("replace,stops", "all").
// While it is unset no kind is on, and nothing here draws a number: the
// conversations are those of a line without these faults.
#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <random>
#include <vector>

namespace line_faults {

struct Kinds {
    bool replace = false; // one byte on its way to the program replaced
    bool runs = false;    // two or three separate runs lost in one answer
    bool noise = false;   // bytes of any value added, inside and between answers
    bool stops = false;   // the line stands still 0.1-3 s, several times an answer
    bool upload = false;  // 1-2 bytes of an upload's text missed by the transceiver

    bool any() const { return replace || runs || noise || stops || upload; }
    QByteArray names() const; // "replace,stops"
};

struct KindsRead {
    Kinds kinds;
    QStringList unknown; // names given that are no kind
};
// "replace,runs,noise,stops,upload" in any order and case, blanks allowed,
// or "all"; empty for none.
KindsRead readKinds(const QByteArray& names);
KindsRead kindsFromEnvironment();

// One change the line made to bytes on their way, placed in the bytes as
// they were sent.
struct Change {
    enum What { Replaced, Lost, Added };
    What what = Lost;
    qsizetype at = 0;    // the first byte it took, or the byte it came before (Added)
    qsizetype count = 0; // bytes it took: 1 replaced, 1-12 lost, 0 added
    QByteArray bytes;    // what came instead (Replaced) or in between (Added)

    qsizetype end() const { return at + count; }
    // Whether it changed anything of the sent bytes [from, to): took one of
    // them, or came in between two of them.
    bool inside(qsizetype from, qsizetype to) const
    {
        return what == Added ? at > from && at < to : at < to && end() > from;
    }
};

// A stretch of the bytes sent, and what the line did inside it.
struct Stretch {
    qsizetype from = 0;
    qsizetype to = 0;
};
struct StretchCame {
    int changes = 0;          // changes inside it
    bool replacedOnly = true; // all of them replacements
    // What came in its place, noise at its edges too (which changes nothing
    // inside it), and where among the bytes that came.
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArray bytes;
};

// The line stood still for `ms` before the arrived byte `before`.
struct Stop {
    qsizetype before = 0;
    qint64 ms = 0;
};

// Bytes as the line brought them.
struct Carried {
    QByteArray bytes;
    std::vector<Change> changes; // by position
    std::vector<Stop> stops;     // by position in `bytes`
    // For each byte that came, the sent byte it stands for (a replacement for
    // the one it replaced), or -1 for noise the line added.
    std::vector<qsizetype> source;

    // Where the sent byte `sentAt` came, or what came in its place: the
    // first arrived byte standing for it or a later one (bytes.size() when
    // none did).
    qsizetype arrivedAt(qsizetype sentAt) const;
    StretchCame came(Stretch sent) const;
};

// Where a byte sent at `p` stands once `count` bytes at `at` were lost (an
// `at` of -1: none were).
inline qsizetype afterLoss(qsizetype p, qsizetype at, qsizetype count)
{
    return at < 0 || p < at ? p : p >= at + count ? p - count : at;
}

// One change in words, for a transcript.
QByteArray describe(const Change& change);

// Stretches of answers that may have reached the program changed in place,
// and what it may have taken from them (a copy's text, a reference), in the
// order they reached it. A stretch counts once its last byte reached the
// program and was read.
class Ledger {
public:
    // What a stretch of `key` came as; `changed` when the line changed it.
    size_t add(const QString& key, const QByteArray& asItCame, bool changed);
    void reached(size_t entry);
    void unread(size_t entry);
    // `value` reached the program changed for `key`, and no stretch of
    // `key` reached it unchanged after it.
    bool cameChangedLast(const QString& key, const QByteArray& value) const;

private:
    struct Entry {
        QString key;
        QByteArray value;
        bool changed = false;
        qint64 order = 0; // 0: never reached the program
    };
    std::vector<Entry> m_entries;
    qint64 m_reached = 0;
};

// The bytes of an upload's text the transceiver misses, by their place among
// those the program writes after the "tr" line: its count then completes
// with the bytes that come next.
class Misses {
public:
    Misses() = default;
    explicit Misses(std::vector<qsizetype> at)
        : m_at(std::move(at))
    {
    }
    // The next byte offered, `taken` of them in the file already, is missed.
    bool missesNext(qsizetype taken);
    // How many of `count` bytes offered go into the file before the next miss.
    qsizetype takenBefore(qsizetype taken, qsizetype count) const;

private:
    std::vector<qsizetype> m_at;
    qsizetype m_missed = 0;
};

// The chance of each kind, drawn for each conversation: per answer, per
// restart notice (stops) or per upload. A replacement comes at the rate the
// caller gives (that of the one lost run).
struct Odds {
    double runs = 0;
    double noise = 0;
    double stops = 0;
    double noticeStops = 0;
    double upload = 0;
};

class Line {
public:
    Line(Kinds kinds, unsigned seed);

    bool on() const { return m_kinds.any(); }
    const Kinds& kinds() const { return m_kinds; }
    Odds odds;
    // This conversation's odds for the kinds that are on.
    void drawOdds();
    // No more faults (the conversation settles).
    void quiet();

    // An answer on its way to the program, a byte replaced at `replaceRate`.
    Carried carry(const QByteArray& sent, double replaceRate);
    // Stops alone, for bytes nothing else may change (a restart notice).
    std::vector<Stop> noticeStops(qsizetype size);
    // Noise on the line after an answer, or nothing; `afterMs` says when.
    QByteArray noiseAfter(qint64* afterMs);
    // Which of the `size` bytes of an upload's text the transceiver misses
    // (1 or 2 of them), or none.
    Misses uploadMisses(qsizetype size);

    QByteArray describe() const; // the odds, for the transcript

private:
    int pick(int low, int high);
    bool chance(double p);
    std::vector<Stop> stopsIn(qsizetype size);

    Kinds m_kinds;
    std::mt19937 m_rng;
};

// What a replaced byte becomes: letters, digits, blank, CR, LF.
extern const QByteArray kReplacements;

} // namespace line_faults
