/*
 * Decides what a faulty serial line does to bytes on their way and keeps a record of what arrived
 * changed. Line draws its faults from one seeded generator, so the order of draws is part of its
 * behaviour. carry() plans changes against the positions of the sent bytes, then applies them in a
 * single pass that also records which sent byte an arrived one stands for. Carried uses that
 * record to map sent stretches to arrived ones, and Misses steps through the bytes an upload
 * loses. The Ledger stands apart and orders stretches by when they reached the program.
 */
#include "LineFaults.h"

#include <QtGlobal>

#include <algorithm>
#include <set>

namespace line_faults {

const QByteArray kReplacements =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 \r\n";

namespace {

// A run longer than this is a line gone, not a fault inside an answer (the
// one lost run of the conversation test is as long at most).
constexpr int kLongestRun = 12;
constexpr qint64 kShortestStopMs = 100;
constexpr qint64 kLongestStopMs = 3000;

} // namespace

QByteArray Kinds::names() const
{
    QByteArrayList on;
    if (replace)
        on << "replace";
    if (runs)
        on << "runs";
    if (noise)
        on << "noise";
    if (stops)
        on << "stops";
    if (upload)
        on << "upload";
    return on.join(',');
}

// Names only switch kinds on, so repeats do no harm and "replace,,all" gives all five. Unknown
// names are collected, trimmed and in lower case, and do not stop the reading.
KindsRead readKinds(const QByteArray& names)
{
    KindsRead read;
    for (const QByteArray& part : names.split(',')) {
        const QByteArray name = part.trimmed().toLower();
        if (name.isEmpty())
            continue;
        if (name == "all")
            read.kinds = Kinds {true, true, true, true, true};
        else if (name == "replace")
            read.kinds.replace = true;
        else if (name == "runs")
            read.kinds.runs = true;
        else if (name == "noise")
            read.kinds.noise = true;
        else if (name == "stops")
            read.kinds.stops = true;
        else if (name == "upload")
            read.kinds.upload = true;
        else
            read.unknown << QString::fromLatin1(name);
    }
    return read;
}

KindsRead kindsFromEnvironment()
{
    return readKinds(qgetenv("KESTROVA_LINE_FAULTS"));
}

// Noise has source -1 and so never matches a sent place. With sources {0, 3, -1, -1, 4, 5}, sent
// byte 1 was lost and gives index 1, where sent byte 3 came.
qsizetype Carried::arrivedAt(qsizetype sentAt) const
{
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] >= sentAt)
            return qsizetype(i);
    return bytes.size();
}

// With sources {0, 3, -1, -1, 4, 5}, the stretch [4, 6) begins at index 2, behind sent byte 3, and
// ends at 6, so it takes in the noise before sent byte 4. A stretch lost without noise in its
// place comes out empty.
StretchCame Carried::came(Stretch sent) const
{
    StretchCame c;
    for (const Change& ch : changes)
        if (ch.inside(sent.from, sent.to)) {
            ++c.changes;
            c.replacedOnly = c.replacedOnly && ch.what == Change::Replaced;
        }
    // From behind the last byte that came for one before it: noise at its
    // edges comes in its place.
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] >= 0 && source[i] < sent.from)
            c.from = qsizetype(i) + 1;
    c.to = std::max(c.from, arrivedAt(sent.to));
    c.bytes = bytes.mid(c.from, c.to - c.from);
    return c;
}

QByteArray describe(const Change& change)
{
    switch (change.what) {
    case Change::Replaced:
        return "replaced byte " + QByteArray::number(change.at) + " by \"" + change.bytes + "\"";
    case Change::Lost:
        return "lost " + QByteArray::number(change.count) + " bytes at " + QByteArray::number(change.at)
               + " (one of runs)";
    case Change::Added:
        break;
    }
    return "noise \"" + change.bytes + "\" before byte " + QByteArray::number(change.at);
}

// The index returned stays good as a handle because entries are only ever appended.
size_t Ledger::add(const QString& key, const QByteArray& asItCame, bool changed)
{
    m_entries.push_back({key, asItCame, changed, 0});
    return m_entries.size() - 1;
}

// Counts up before storing, so the first order is 1 and 0 keeps its meaning of not reached.
void Ledger::reached(size_t entry)
{
    m_entries[entry].order = ++m_reached;
}

// m_reached is not lowered, so a later arrival still gets a higher order than those before it.
void Ledger::unread(size_t entry)
{
    m_entries[entry].order = 0;
}

// The strict comparison also rules out changed entries not yet read: their order 0 is never above
// lastUnchanged. Changed at 1 and whole at 2 gives false; once the whole one is unread, 1 > 0
// gives true.
bool Ledger::cameChangedLast(const QString& key, const QByteArray& value) const
{
    qint64 lastUnchanged = 0;
    for (const Entry& e : m_entries)
        if (e.key == key && !e.changed)
            lastUnchanged = std::max(lastUnchanged, e.order);
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry& e) {
        return e.key == key && e.changed && e.order > lastUnchanged && e.value == value;
    });
}

Line::Line(Kinds kinds, unsigned seed)
    : m_kinds(kinds)
    // Apart from the test's two generators (seed, seed * 7919 + 1).
    , m_rng(seed * 104729u + 17u)
{
}

void Line::drawOdds()
{
    // Drawn whichever kinds are on, so that a seed has the same odds for a
    // kind alone and for all of them.
    const double runs = 0.01 * pick(1, 4);
    const double noise = 0.01 * pick(1, 4);
    const double stops = 0.02 * pick(1, 4);
    const double upload = 0.05 * pick(1, 4);
    // Odds of 0 make chance() return without a draw, so a kind that is off leaves the generator
    // alone from here on.
    odds.runs = m_kinds.runs ? runs : 0;
    odds.noise = m_kinds.noise ? noise : 0;
    odds.stops = m_kinds.stops ? stops : 0;
    // Restart notices are few: every other one stops somewhere.
    odds.noticeStops = m_kinds.stops ? 0.5 : 0;
    odds.upload = m_kinds.upload ? upload : 0;
}

// The kinds stay as they were, so on() does not change. Replacements follow the rate handed to
// carry(), not these odds.
void Line::quiet()
{
    odds = {};
}

Carried Line::carry(const QByteArray& sent, double replaceRate)
{
    Carried c;
    const qsizetype n = sent.size();
    std::vector<Change> changes;
    if (m_kinds.runs && n >= 4 && chance(odds.runs)) {
        // Starts at least two apart, so that a byte comes between two runs.
        std::vector<qsizetype> starts;
        // If 20 attempts find no three starts far enough apart, two are tried; if that fails as
        // well, nothing is lost.
        for (int runs = pick(2, 3); runs >= 2 && starts.empty(); --runs) {
            for (int attempt = 0; attempt < 20 && starts.empty(); ++attempt) {
                // The set sorts the starts and folds duplicates, which the size check below then
                // turns down.
                std::set<qsizetype> drawn;
                for (int i = 0; i < runs; ++i)
                    drawn.insert(pick(0, int(n) - 1));
                std::vector<qsizetype> sorted(drawn.begin(), drawn.end());
                bool apart = int(sorted.size()) == runs;
                for (size_t i = 1; apart && i < sorted.size(); ++i)
                    apart = sorted[i] - sorted[i - 1] >= 2;
                if (apart)
                    starts = std::move(sorted);
            }
        }
        for (size_t i = 0; i < starts.size(); ++i) {
            // Leaves one byte standing before the next run: starts 5 and 9 give room 9 - 1 - 5 =
            // 3, so the first run ends at byte 7 at the latest and byte 8 survives. The last run
            // may reach the end.
            const qsizetype room = (i + 1 < starts.size() ? starts[i + 1] - 1 : n) - starts[i];
            const int count = pick(1, int(std::min<qsizetype>(kLongestRun, room)));
            changes.push_back({Change::Lost, starts[i], count, {}});
        }
    }
    if (m_kinds.replace && n > 0 && chance(replaceRate)) {
        const qsizetype at = pick(0, int(n) - 1);
        QByteArray choices = kReplacements;
        // Without the sent byte among the choices, a replacement always differs from what it
        // replaces.
        if (const qsizetype same = choices.indexOf(sent.at(at)); same >= 0)
            choices.remove(same, 1);
        const char to = choices.at(pick(0, int(choices.size()) - 1));
        // Only lost runs are in the list so far. A replacement that falls into one is dropped,
        // though its draws are already made.
        const bool alreadyLost = std::any_of(changes.cbegin(), changes.cend(),
                                             [&](const Change& ch) { return ch.at <= at && at < ch.end(); });
        if (!alreadyLost)
            changes.push_back({Change::Replaced, at, 1, QByteArray(1, to)});
    }
    if (m_kinds.noise && chance(odds.noise)) {
        // Anywhere from before the first byte to after the last, inside a
        // lost run too (where it comes in place of what was lost).
        for (int places = pick(1, 2); places > 0; --places) {
            QByteArray bytes;
            for (int i = pick(1, 3); i > 0; --i)
                bytes += char(pick(0, 255));
            changes.push_back({Change::Added, pick(0, int(n)), 0, bytes});
        }
    }
    // The pass below places noise ahead of the byte at the same position, and the list reports it
    // in that order. Being stable, the sort keeps two noises at one place in the order drawn,
    // which is also how they come out.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.at != b.at ? a.at < b.at : (a.what == Change::Added && b.what != Change::Added);
    });
    // Runs one step past the last byte so that noise placed at n still goes out.
    for (qsizetype i = 0; i <= n; ++i) {
        const Change* took = nullptr;
        for (const Change& ch : changes) {
            if (ch.what == Change::Added && ch.at == i) {
                c.bytes += ch.bytes;
                c.source.insert(c.source.end(), size_t(ch.bytes.size()), -1);
            } else if (ch.what != Change::Added && ch.at <= i && i < ch.end()) {
                took = &ch;
            }
        }
        if (i == n)
            break;
        // A lost byte enters neither branch and leaves no entry in bytes or source. The two must
        // grow together, since arrivedAt() and came() use an index in one as a place in the other.
        if (!took) {
            c.bytes += sent.at(i);
            c.source.push_back(i);
        } else if (took->what == Change::Replaced) {
            c.bytes += took->bytes;
            c.source.push_back(i);
        }
    }
    // Moved only after the pass, because `took` points into this list.
    c.changes = std::move(changes);
    // Stops are placed among the bytes that arrived, so they are drawn last, when losses and noise
    // have settled the size.
    if (m_kinds.stops && c.bytes.size() >= 2 && chance(odds.stops))
        c.stops = stopsIn(c.bytes.size());
    return c;
}

std::vector<Stop> Line::noticeStops(qsizetype size)
{
    if (m_kinds.stops && size >= 2 && chance(odds.noticeStops))
        return stopsIn(size);
    return {};
}

// `afterMs` is written only when noise comes; with an empty result it keeps the caller's value.
QByteArray Line::noiseAfter(qint64* afterMs)
{
    if (!m_kinds.noise || !chance(odds.noise))
        return {};
    *afterMs = pick(50, 1500);
    QByteArray bytes;
    for (int i = pick(1, 4); i > 0; --i)
        bytes += char(pick(0, 255));
    return bytes;
}

Misses Line::uploadMisses(qsizetype size)
{
    if (!m_kinds.upload || size <= 0 || !chance(odds.upload))
        return Misses();
    // Two draws of the same place make one miss, and the set hands over the places in the rising
    // order Misses relies on.
    std::set<qsizetype> at;
    for (int i = pick(1, 2); i > 0; --i)
        at.insert(pick(0, int(size) - 1));
    return Misses({at.begin(), at.end()});
}

// Places count the bytes offered, which are those taken plus those missed. With misses at 3 and 5,
// the first falls at taken 3 and the second at taken 4, as 4 + 1 = 5. A true result uses up the
// miss, so ask once for each byte offered.
bool Misses::missesNext(qsizetype taken)
{
    if (m_at.empty() || m_at.front() != taken + m_missed)
        return false;
    m_at.erase(m_at.begin());
    ++m_missed;
    return true;
}

// Gives 0 when the very next byte is to be missed, so missesNext() has to be asked first for the
// caller to get on.
qsizetype Misses::takenBefore(qsizetype taken, qsizetype count) const
{
    return m_at.empty() ? count : std::min(count, m_at.front() - taken - m_missed);
}

QByteArray Line::describe() const
{
    return "line faults " + m_kinds.names() + ": runs " + QByteArray::number(odds.runs) + " noise "
           + QByteArray::number(odds.noise) + " stops " + QByteArray::number(odds.stops) + " (restart notices "
           + QByteArray::number(odds.noticeStops) + ") upload " + QByteArray::number(odds.upload)
           + ", a byte replaced at the rate of the lost run";
}

// Both ends are included, and `low` must not be above `high`.
int Line::pick(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(m_rng);
}

bool Line::chance(double p)
{
    return p > 0 && std::uniform_real_distribution<double>(0, 1)(m_rng) < p;
}

// Needs a size of at least 2, or the range of places would be empty; both callers check this.
// Equal draws fold in the set, so three draws may leave fewer stops.
std::vector<Stop> Line::stopsIn(qsizetype size)
{
    // Apart from one another by a byte at least, so that two stops never
    // add up to a pause the link would give up on; none before the first
    // byte, where the delay before an answer already is.
    std::set<qsizetype> at;
    for (int i = pick(1, 3); i > 0; --i)
        at.insert(pick(1, int(size) - 1));
    std::vector<Stop> stops;
    for (const qsizetype before : at)
        stops.push_back({before, pick(int(kShortestStopMs), int(kLongestStopMs))});
    return stops;
}

} // namespace line_faults
