// Copies taken as their file. A file stays as it was while it is listed: a
// copy of it fetched again (its "del" lost) and cut by a restart notice that
// may be the file's own words is told by the copy already taken, as it would
// be by a whole copy fetched later. No later fetch may come: the file already
// stored is deleted, not fetched again.
#include "link/ReplyWholeState.h"

#include <algorithm>

namespace ReplyWhole {

void rememberTakenCopy(const QString& raw, const QString& line, const TypedCopies::TypedCopy& t, qint32 listed,
                       bool holdsNotice)
{
    if (t.exactEnd < 0 || listed < 0)
        return;
    State& s = st();
    s.takenCopies.removeIf([&line](const State::TakenCopy& c) { return c.line == line; });
    s.takenCopies.append({line, raw.left(t.exactEnd), t, listed, holdsNotice});
    // As many as the fetches remembered: a file fetched again after it was
    // taken is rare.
    constexpr qsizetype kCopiesKept = 8;
    if (s.takenCopies.size() > kCopiesKept)
        s.takenCopies.removeFirst();
}

void takenCopyTellsHeldNotices(const QString& line)
{
    const State& s = st();
    const auto taken = std::find_if(s.takenCopies.cbegin(), s.takenCopies.cend(),
                                    [&line](const State::TakenCopy& c) { return c.line == line; });
    // Listed at another size now, the name may be another file's.
    if (taken == s.takenCopies.cend() || listedSize(line) != taken->listed)
        return;
    const State::TakenCopy copy = *taken;
    const QList<qsizetype> readings = TypedCopies::echoReadings(copy.raw, line);
    if (readings.isEmpty())
        return;
    // Only a copy that begins with all that came of each cut one before its
    // notice is that file as far as they went: where the words stand behind
    // it tells. Bytes lost in either leave the notice held, as before.
    const QStringView afterEcho = QStringView(copy.raw).mid(readings.first());
    const auto beginsAsCut = [&](const State::HeldRestNotice& h) {
        return h.line != line
            || (!h.head.isEmpty() && afterEcho.size() > h.head.size() && afterEcho.startsWith(h.head));
    };
    const bool held = std::any_of(s.restNotices.cbegin(), s.restNotices.cend(),
                                  [&line](const State::HeldRestNotice& h) { return h.line == line; });
    if (!held || !std::all_of(s.restNotices.cbegin(), s.restNotices.cend(), beginsAsCut))
        return;
    tellHeldNotices(copy.raw, line, copy.copy, copy.listed, copy.holdsNotice, false);
}

} // namespace ReplyWhole
