#include "messaging/NoticeOwnership.h"

#include "messaging/OutBoxLines.h"

#include <algorithm>
#include <iterator>

namespace OutBox::detail {

using OutBoxMatching::Criterion;
using OutBoxMatching::Fields;
using OutBoxMatching::LetterCase;
using OutBoxMatching::Matcher;

// The oldest entry not handed to the transceiver yet.
static Change oldestUnsent(const QString& les, const QString& newReference, const QString& newStatus)
{
    return Change {newReference, newStatus, false,
                   OutBoxMatching::entries(les, OutBoxLines::kNoReference, OutBoxLines::kInitiated)};
}

// Whether the message file of `f` is one of `files` (capitals ignored).
bool fileAmong(const Fields& f, const std::vector<Criterion>& files)
{
    for (const Criterion& file : files) {
        if (file.equals(f[OutBoxLines::FileNameField]))
            return true;
    }
    return false;
}

std::vector<Criterion> fileCriteria(const QStringList& names)
{
    std::vector<Criterion> files;
    for (const QString& name : names)
        files.emplace_back(name, LetterCase::Ignored);
    return files;
}

// The sends the transceiver echoed garbled (`unconfirmed`), shown "Failed"
// with "<None>".
static Matcher garbledSends(const QString& les, const QStringList& unconfirmed)
{
    Matcher garbled = OutBoxMatching::entries(les, OutBoxLines::kNoReference, QStringLiteral("Failed"));
    garbled.test = [test = std::move(garbled.test), files = fileCriteria(unconfirmed)](const Fields& f) {
        return test(f) && fileAmong(f, files);
    };
    return garbled;
}

// The message files (field 0) of `lines` of `index`.
static QStringList messageFilesOf(QByteArrayView index, const std::vector<OutBoxMatching::Line>& lines)
{
    QStringList files;
    Fields fields;
    for (const OutBoxMatching::Line& line : lines) {
        OutBoxMatching::splitFields(index.sliced(line.start, line.end - line.start), fields);
        files << QString::fromLatin1(OutBoxMatching::trimBlanks(fields[OutBoxLines::FileNameField]));
    }
    return files;
}

// Whether `name` reads as a transceiver file name: "OUT." and three
// characters, as the transceiver names the messages it holds.
bool readsAsTransceiverFile(const QString& name)
{
    return name.size() == 7 && name.startsWith(QLatin1String("OUT."), Qt::CaseInsensitive);
}

// An entry a notice may be about: where its line stands in the index, and
// its message file.
struct Candidate {
    OutBoxMatching::Line line;
    QString file;
};

static std::vector<Candidate> candidatesOf(QByteArrayView index, const std::vector<OutBoxMatching::Line>& lines)
{
    const QStringList files = messageFilesOf(index, lines);
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < lines.size(); ++i)
        candidates.push_back({lines[i], files[qsizetype(i)]});
    return candidates;
}

static QStringList filesOf(const std::vector<Candidate>& candidates)
{
    QStringList files;
    for (const Candidate& c : candidates)
        files << c.file;
    return files;
}

// The change that gives the entry of `c` (still without a reference) the
// notice's reference and status.
static Change entryOf(const Candidate& c, const QString& newReference, const QString& newStatus)
{
    Change only {newReference, newStatus, false, OutBoxMatching::messageFile(c.file)};
    only.matches.test = [test = std::move(only.matches.test),
                         pending = Criterion(OutBoxLines::kNoReference)](const Fields& f) {
        return test(f) && pending.equals(f[OutBoxLines::ReferenceField]);
    };
    return only;
}

// The entry a notice that names no entry of its own is about, if the
// transceiver's words tell. It can be about a send the transceiver took and
// has not named: an entry "Initiated" with "<None>" whose lines are not
// still to go (`owners.notTakenYet`), or a send whose line it echoed garbled
// (`unconfirmed`, shown "Failed" with "<None>") that a whole answer did not
// pass without naming it, oldest first.
//
// The transceiver names its sends ("INFO 82", `handOver`) in the order it
// took them, so a naming notice is the oldest candidate's unless that one is
// in doubt: its own naming notice may have been lost (`owners.uncertain`),
// or its taking is not known (garbled). It is still the oldest's when it is
// the only candidate, or when the answer holds one naming notice for each
// candidate from this one on (`owners.namingAhead`), and it is the oldest
// of the sends asked once's (`owners.askedOnce`) when the notices left are as
// many as those sends, all newer than the ones in doubt (such a send's
// notice is in this answer, the first whole one after its line). A set-aside
// send takes no naming notice. Any other notice naming a file no entry holds is about a
// send whose naming notice was not read: the one in doubt, else the oldest
// (a loss the link did not see); a notice that lost the name of its file
// goes nowhere while a named send could own it. Where that leaves more than
// one entry, the notice goes to none and `couldOwn` names them all.
QList<Change> ownerless(QByteArrayView index, const QString& les, const QString& newReference,
                        const QString& newStatus, const NoticeOwners& owners, bool handOver,
                        const QStringList& unconfirmed, QStringList& couldOwn, const QString& transceiverFile,
                        bool* namesNoneWaiting)
{
    Change oldest = oldestUnsent(les, newReference, newStatus);
    // A send a whole answer passed without naming it was not taken (or its
    // naming notice was lost where nothing showed it): no later naming
    // notice is its own.
    const QStringList passedOver =
        handOver ? owners.notTakenYet + owners.setAside + owners.answeredWhole : owners.notTakenYet;
    if (!passedOver.isEmpty()) {
        oldest.matches.test = [test = std::move(oldest.matches.test),
                               files = fileCriteria(passedOver)](const Fields& f) {
            return test(f) && !fileAmong(f, files);
        };
    }
    std::vector<OutBoxMatching::Line> lines = OutBoxMatching::matchedLines(index, oldest.matches, true);
    // A send whose taking is not known and that a whole answer did not name
    // was not taken: no notice is its own.
    QStringList maybeTaken = unconfirmed;
    maybeTaken.removeIf([&](const QString& file) {
        return owners.answeredWhole.contains(file, Qt::CaseInsensitive)
            || (handOver && owners.setAside.contains(file, Qt::CaseInsensitive));
    });
    if (!maybeTaken.isEmpty()) {
        for (const OutBoxMatching::Line& line : OutBoxMatching::matchedLines(index, garbledSends(les, maybeTaken), true))
            lines.push_back(line);
        std::sort(lines.begin(), lines.end(),
                  [](const OutBoxMatching::Line& a, const OutBoxMatching::Line& b) { return a.start < b.start; });
    }
    std::vector<Candidate> could = candidatesOf(index, lines);
    const std::vector<Candidate> nameLost =
        handOver ? std::vector<Candidate> {}
                 : candidatesOf(index, OutBoxMatching::matchedLines(
                                           index,
                                           OutBoxMatching::entries(les, OutBoxLines::kNoReference,
                                                                   QStringLiteral("Sending")),
                                           true));
    if (could.empty() && nameLost.empty()) {
        // No entry waits for a naming notice but those whose lines are
        // still to go: this one names a send the program no longer counts
        // as waiting (cleared, or given up). A send a whole answer passed
        // over may still be named late, so then it is not known.
        if (handOver && namesNoneWaiting) {
            Change taken = oldestUnsent(les, newReference, newStatus);
            taken.matches.test = [test = std::move(taken.matches.test),
                                  files = fileCriteria(owners.notTakenYet)](const Fields& f) {
                return test(f) && !fileAmong(f, files);
            };
            *namesNoneWaiting = OutBoxMatching::matchedLines(index, taken.matches, true).empty()
                && OutBoxMatching::matchedLines(index, garbledSends(les, unconfirmed), true).empty();
        }
        return {};
    }
    const auto among = [](const QStringList& files, const Candidate& c) {
        return files.contains(c.file, Qt::CaseInsensitive);
    };
    const auto inDoubt = [&](const Candidate& c) {
        return among(owners.uncertain, c) || among(unconfirmed, c) || among(filesOf(nameLost), c);
    };
    // Taken for sure, and an "st -l" went out once after their line with
    // nothing lost: the answer being read names them.
    // A send shown "Sending" under a name lost on the line was named already.
    const auto askedOnce = [&](const Candidate& c) {
        return among(owners.askedOnce, c) && !among(unconfirmed, c) && !among(filesOf(nameLost), c);
    };
    if (handOver) {
        // More naming notices left in the answer than sends waiting for one:
        // the first are about sends the program no longer counts as waiting
        // (cleared, or given up), and the last ones name the waiting sends.
        if (owners.namingAhead > qsizetype(could.size())) {
            if (namesNoneWaiting)
                *namesNoneWaiting = true;
            return {};
        }
        // The transceiver names in one answer every send it took since the
        // last answer it gave, in order: sends that went out with no "st -l"
        // between them are named in the same answer, and the sends taken
        // after one are named behind it. A send is not named by this notice
        // when more sends surely taken went out after it with no "st -l"
        // between than the naming notices left (and no notice after this
        // one could not be read), or when fewer sends went
        // out after it at all than the answer still shows naming notices
        // after this one; a send whose taking is not known is not when a
        // send surely taken went out before it with no "st -l" between them
        // and no notice before this one could not be read, or went to none
        // while it could be that send's (it may have named that send). Where
        // that leaves one send, the notice is its.
        const auto groupOf = [&](const Candidate& c) {
            for (const QStringList& group : owners.sentTogether) {
                if (group.contains(c.file, Qt::CaseInsensitive))
                    return group;
            }
            return QStringList {};
        };
        const auto taken = [&](const Candidate& c) { return !among(unconfirmed, c); };
        std::vector<Candidate> named;
        for (auto c = could.cbegin(); c != could.cend(); ++c) {
            const QStringList group = groupOf(*c);
            const auto takenWith = [&](const Candidate& o) { return taken(o) && among(group, o); };
            // A send surely taken went out before this one with no "st -l"
            // between them, its naming notice in doubt only for a restart
            // held until the link knows it the transceiver's: such a
            // restart clears both or neither, so the answer names it first.
            const auto namedFirst = [&](const Candidate& o) {
                return takenWith(o) && !among(owners.lostOtherwise, o);
            };
            const auto namedBefore = [&](const Candidate& o) {
                return takenWith(o) && !among(owners.couldOwnInAnswer, o);
            };
            const bool sureBefore = !owners.unreadBefore
                && (among(unconfirmed, *c) ? std::any_of(could.cbegin(), c, namedBefore)
                                           : std::any_of(could.cbegin(), c, namedFirst));
            const auto sureAfter = std::count_if(c + 1, could.cend(), takenWith);
            const auto after = std::distance(c + 1, could.cend());
            if (!sureBefore && (owners.namingAhead == 0 || owners.unreadAfter || sureAfter < owners.namingAhead)
                && after + 1 >= owners.namingAtLeast)
                named.push_back(*c);
        }
        if (named.size() == 1)
            return {entryOf(named.front(), newReference, newStatus)};
        if (could.size() == 1 || qsizetype(could.size()) == owners.namingAhead || !inDoubt(could.front()))
            return {entryOf(could.front(), newReference, newStatus)};
        // A send not in doubt was named in this answer for sure, after the
        // sends in doubt that came before it: when the naming notices left
        // are just as many as those sends (and no notice after this one
        // could not be read: it may name a send too), this one is the first
        // of them. A garbled send after it, if taken, would be named in this answer
        // too, after it: the count leaves no naming notice for that one.
        std::vector<Candidate> sure;
        std::copy_if(could.cbegin(), could.cend(), std::back_inserter(sure), askedOnce);
        if (!sure.empty() && qsizetype(sure.size()) == owners.namingAhead && !owners.unreadAfter
            && std::all_of(could.cbegin(), could.cend(), [&](const Candidate& c) {
                   return !inDoubt(c) || c.line.start < sure.front().line.start || among(unconfirmed, c);
               }))
            return {entryOf(sure.front(), newReference, newStatus)};
        // The sends from the first one asked once on are named by the last
        // notices of the answer: where more naming notices follow this one
        // than there are such sends, it is none of theirs, and they have
        // lost nothing.
        if (!sure.empty() && owners.namingAhead > 0) {
            const auto from = std::find_if(could.cbegin(), could.cend(), [&](const Candidate& c) {
                return c.line.start == sure.front().line.start;
            });
            if (owners.namingAhead - 1 >= qsizetype(std::distance(from, could.cend())))
                could.erase(from, could.cend());
        }
        // Where the order leaves more than one send, the notice is one of
        // theirs: the others lost no naming notice by it (were they put in
        // doubt, a later naming notice the order gives them would go to
        // none).
        if (named.size() > 1)
            std::erase_if(could, [&](const Candidate& c) {
                return std::none_of(named.cbegin(), named.cend(),
                                    [&](const Candidate& n) { return n.line.start == c.line.start; });
            });
        couldOwn << filesOf(could);
        return {};
    }
    if (!readsAsTransceiverFile(transceiverFile)) {
        // The notice lost the name of the file it is about: a send already
        // named could own it as well as one still unnamed.
        const std::vector<OutBoxMatching::Line> named =
            OutBoxMatching::matchedLines(index, OutBoxMatching::statuses({QStringLiteral("Sending")}), true);
        if (!named.empty()) {
            couldOwn << messageFilesOf(index, named) << filesOf(could);
            return {};
        }
    }
    // A send the transceiver took under a name lost on the line ("Sending"
    // with "<None>") may own a file no entry holds as well: it is in doubt.
    if (!nameLost.empty()) {
        could.insert(could.end(), nameLost.cbegin(), nameLost.cend());
        std::sort(could.begin(), could.end(),
                  [](const Candidate& a, const Candidate& b) { return a.line.start < b.line.start; });
    }
    // Sends asked once are named further on in this answer when it still
    // holds a naming notice for each: a notice before their naming is about
    // another send. An answer a restart cut names at least the ones it
    // shows, and that is enough here. A send echoed garbled and asked once
    // counts too while no send was named under a lost name: taken, it is
    // named further on like the others; not taken, no notice is its.
    // A send asked once, in doubt only for a restart notice held, counts as
    // well: were that notice the transceiver's, the restart cleared the send
    // (no notice after it is its) or came before the transceiver took it;
    // taken, the answer names it further on. Either way a notice before its
    // naming is not its own.
    const auto askedOnceButForRestart = [&](const Candidate& c) {
        return among(owners.askedOnceButForHeldRestart, c) && !among(unconfirmed, c) && !among(filesOf(nameLost), c);
    };
    const auto namedFurtherOn = [&](const Candidate& c) {
        return askedOnce(c) || askedOnceButForRestart(c) || (nameLost.empty() && among(owners.askedOnce, c));
    };
    if (owners.namingAtLeast > 0
        && std::count_if(could.cbegin(), could.cend(), namedFurtherOn) <= owners.namingAtLeast) {
        std::erase_if(could, namedFurtherOn);
        if (could.empty())
            return {};
    }
    std::vector<Candidate> lost;
    std::copy_if(could.cbegin(), could.cend(), std::back_inserter(lost), inDoubt);
    if (lost.size() > 1) {
        couldOwn << filesOf(lost);
        return {};
    }
    return {entryOf(lost.empty() ? could.front() : lost.front(), newReference, newStatus)};
}

} // namespace OutBox::detail
