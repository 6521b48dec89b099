// The answer to a fetch of a listed file: the file's copy, taken only when
// the transceiver ended it, or asked again.
#include "link/ReplyWhole.h"

#include "core/Logs.h"
#include "link/OwedRest.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyEcho.h"
#include "link/ReplyText.h"
#include "link/ReplyWholeState.h"
#include "link/SendNotices.h"
#include "link/TypedCopy.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace ReplyWhole {

using TypedCopies::echoReadings;
using TypedCopies::hasListedSize;
using TypedCopies::isNoFileAnswer;
using TypedCopies::owedAfter;
using TypedCopies::runsPastText;
using TypedCopies::TypedCopy;

namespace {

// Where `earlier` agrees with `copy` up to a restart notice that `copy` does
// not hold there and goes on past, and holds nothing from it on but notices,
// each closed by its line end (its prompt behind it or not): -1 where it
// does not. A message's text goes on after its words; restarts, the first
// cutting the copy and the next coming before the transceiver typed anything
// more, do not.
qsizetype restartsEndCopyAt(const QString& earlier, const QString& copy)
{
    for (qsizetype at = noticeAt(earlier, 0); at >= 0; at = noticeAt(earlier, at + 1)) {
        if (copy.size() <= at || QStringView(copy).left(at) != QStringView(earlier).left(at))
            return -1;
        if (QStringView(copy).mid(at).startsWith(kRestartNotice, Qt::CaseInsensitive))
            continue;
        for (qsizetype i = at; i < earlier.size();) {
            const QStringView rest = QStringView(earlier).mid(i);
            if (!rest.startsWith(kRestartNotice, Qt::CaseInsensitive))
                return -1;
            const QStringView after = rest.mid(kRestartNotice.size());
            qsizetype lineEnd = 0;
            if (after.startsWith(QLatin1String("\r\n")))
                lineEnd = 2;
            else if (after.startsWith(QLatin1Char('\r')) || after.startsWith(QLatin1Char('\n')))
                lineEnd = 1;
            if (lineEnd == 0)
                return -1;
            i += kRestartNotice.size() + lineEnd;
            if (after.mid(lineEnd).startsWith(QLatin1String(": ")))
                i += 2;
        }
        return at;
    }
    return -1;
}

// The notice a kept copy holds at `at` acts: the sends whose line went out
// after that copy came are not its.
void keptNoticeActs(const State::SuspectCopy& kept, qsizetype at)
{
    State& s = st();
    s.heldNoticeSentAfter = kept.sentAfter;
    const auto acted = qScopeGuard([&s] { s.heldNoticeSentAfter.clear(); });
    noticeActs(kept.copy, at);
}

// `copy` is `earlier` with characters lost inside the restart notice's words
// that `earlier` holds, and nowhere else: bytes are lost on the line, never
// added, so the words stood at that place of this copy too, and it tells
// nothing of whose they were.
bool lostInsideNotice(const QString& earlier, const QString& copy)
{
    const qsizetype lost = earlier.size() - copy.size();
    const qsizetype words = kRestartNotice.size();
    if (lost <= 0 || lost >= words)
        return false;
    for (qsizetype at = noticeAt(earlier, 0); at >= 0; at = noticeAt(earlier, at + 1)) {
        if (QStringView(copy).left(at) != QStringView(earlier).left(at)
            || QStringView(copy).mid(at + words - lost) != QStringView(earlier).mid(at + words))
            continue;
        // What is left of the words in this copy is the words with
        // characters missing.
        const QStringView left = QStringView(copy).mid(at, words - lost);
        qsizetype i = 0;
        for (const QChar ch : kRestartNotice) {
            if (i < left.size() && left.at(i).toLower() == ch.toLower())
                ++i;
        }
        if (i == left.size())
            return true;
    }
    return false;
}

// Where the characters of `head` (a cut copy of the same file, which may
// have lost some of its own) end at the earliest when read in their order in
// `copy`; -1 where `copy` does not hold them so.
qsizetype endInOrder(QStringView copy, QStringView head)
{
    qsizetype at = 0;
    for (const QChar ch : head) {
        while (at < copy.size() && copy.at(at) != ch)
            ++at;
        if (at == copy.size())
            return -1;
        ++at;
    }
    return at;
}

// `copy` holds the characters of `head` in their order, and the restart
// notice's words somewhere behind them.
bool holdsInOrder(QStringView copy, QStringView head)
{
    const qsizetype at = endInOrder(copy, head);
    return at >= 0 && copy.mid(at).contains(kRestartNotice, Qt::CaseInsensitive);
}

// The answer to the fetch `line` whose copy `afterEcho` stands behind its
// echo, as the transceiver may print it at any fetch: it ends its echo
// otherwise at each one (blanks before the line end, CR CR LF, a lone CR),
// so the echo is given every such end at once, room for `blanks` blanks:
// what came of an answer holds in order only what any of them printed.
static QString withAnyEchoEnd(const QString& line, QStringView afterEcho, qsizetype blanks)
{
    return line + QString(blanks, QLatin1Char(' ')) + QStringLiteral("\r\r\n") + afterEcho.toString();
}

// `earlier` (a copy kept to compare, as the transceiver closed it) ends in the
// restart notice, and `copy` (a later copy closed at the same size, ended by
// no notice of its own) does not hold what came before that notice, in its
// order, with the words somewhere behind it: bytes are lost on the line,
// never added, so the earlier copy's bytes there were no text of the file,
// whatever words `copy` holds elsewhere. A restart cut that copy, its notice
// making up the size (after bytes lost before it). Where that notice stands
// in `earlier`; -1 when the two do not read so.
qsizetype noticeAddedToCopy(const QString& earlier, const QString& copy)
{
    const qsizetype last = earlier.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
    if (last < 0 || !endsAtNotice(earlier, last))
        return -1;
    if (const qsizetype own = copy.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
        own >= 0 && endsAtNotice(copy, own))
        return -1;
    // The transceiver ends a fetch's echo otherwise at each fetch: the line
    // ends that begin a copy are no text of it.
    const qsizetype from = std::min(pastLineEnds(earlier), last);
    const QStringView head = QStringView(earlier).mid(from, last - from);
    return holdsInOrder(QStringView(copy).mid(pastLineEnds(copy)), head) ? -1 : last;
}

// `head` (what came of a cut copy before its notice) is the copy's two
// header lines and nothing more, each with no byte but those of the header
// line the whole copy `raw` (read as `t`) has there, in their order: bytes
// lost inside header lines move no text, so the cut copy's text began right
// where the notice stood, as the whole copy's text begins.
bool headerLinesOnly(QStringView head, const QString& raw, const TypedCopy& t)
{
    if (t.textStart < 0 || t.echoLength < 0 || t.textStart <= t.echoLength)
        return false;
    const QLatin1String lineEnd("\r\n");
    QStringView whole = QStringView(raw).mid(t.echoLength, t.textStart - t.echoLength);
    for (int i = 0; i < 2; ++i) {
        const qsizetype headEnd = head.indexOf(lineEnd);
        const qsizetype wholeEnd = whole.indexOf(lineEnd);
        if (headEnd < 0 || wholeEnd < 0 || endInOrder(whole.left(wholeEnd), head.left(headEnd)) < 0)
            return false;
        head = head.mid(headEnd + 2);
        whole = whole.mid(wholeEnd + 2);
    }
    return head.isEmpty() && whole.isEmpty();
}

// The copy's echo can be read by two ends (`readings` of it in `raw`). An
// echo that ends in a bare CR with another CR alone after it lost a line
// feed on the way: where its text begins is as much in doubt.
bool echoReadTwoWays(const QString& raw, const QList<qsizetype>& readings)
{
    const QStringView afterEcho = QStringView(raw).mid(readings.first());
    return readings.size() > 1
        || (afterEcho.startsWith(QLatin1Char('\r')) && !afterEcho.startsWith(QLatin1String("\r\n"))
            && !QStringView(raw).left(readings.first()).endsWith(QLatin1String("\r\n")));
}

// `notice` (held with all that followed it up to the copy's close, the
// count from that close putting it at `at` of the whole copy `raw`) is the
// words `raw` holds further in, with what follows them there, bytes lost
// behind the words: bytes are lost on the line, never added, so a rest that
// lost bytes puts the count short of the words, and where that rest holds
// text past the notice's own line end and prompt, in its order in what
// follows the words, the file's text went on there as a restart's notice
// never does. A notice with nothing behind its line end and prompt tells
// nothing so: any words further in read alike.
bool heldWithBytesLost(const QString& raw, const TypedCopy& t, const QString& notice, qsizetype at,
                       bool cameWithLineEnd)
{
    const qsizetype words = kRestartNotice.size();
    if (!cameWithLineEnd || t.textStart < 0 || at <= t.textStart)
        return false;
    QStringView tail = QStringView(notice).mid(words);
    tail = tail.mid(tail.startsWith(QLatin1String("\r\n")) ? 2 : 1);
    if (tail.startsWith(QLatin1String(": ")))
        tail = tail.mid(2);
    if (std::none_of(tail.cbegin(), tail.cend(), [](QChar ch) { return ch.isLetterOrNumber(); }))
        return false;
    const qsizetype p = raw.lastIndexOf(kRestartNotice, at - 1, Qt::CaseInsensitive);
    if (p < t.textStart)
        return false;
    const QStringView after = QStringView(raw).mid(p + words, t.exactEnd - p - words);
    return (after.startsWith(QLatin1Char('\r')) || after.startsWith(QLatin1Char('\n')))
        && endInOrder(after, QStringView(notice).mid(words)) >= 0;
}

} // namespace

// The whole copy `raw` of the fetch `line` (`t` is how it reads, its text
// of its `listed` size closed by the transceiver), wherever it came, tells
// each restart notice held for that fetch whether it was the transceiver's:
// it acts where this copy does not hold it at its place. `holdsNotice`: this
// copy holds the notice's words itself; `agreed`: it is the copy an earlier
// fetch kept to compare, so the two are the file.
void tellHeldNotices(const QString& raw, const QString& line, const TypedCopy& t, qint32 listed, bool holdsNotice,
                     bool agreed)
{
    State& s = st();
    const QList<qsizetype> readings = echoReadings(raw, line);
    if (readings.isEmpty())
        return;
    const bool twoReadings = echoReadTwoWays(raw, readings);
    const auto heldFor = [&s, &line] {
        return std::find_if(s.restNotices.cbegin(), s.restNotices.cend(),
                            [&line](const State::HeldRestNotice& h) { return h.line == line; });
    };
    // Notices this copy, its echo read by two ends, cannot tell of: the copy
    // fetched again to compare, when the two agree, does.
    QList<State::HeldRestNotice> untold;
    // Oldest first: a cut copy fetched again may be cut in its turn further
    // on, and each notice tells by its own place.
    for (auto held = heldFor(); held != s.restNotices.cend(); held = heldFor()) {
        // A whole copy without the notice where the rest of the copy before
        // had it: that one was the transceiver's, which restarted then.
        const State::HeldRestNotice taken = *held;
        s.restNotices.erase(held);
        const QString& notice = taken.notice;
        const qsizetype fromEnd = taken.fromEnd;
        const QString& head = taken.head;
        const QStringList& sentAfter = taken.sentAfter;
        // The transceiver ends its notice with a line end: the copy holds
        // it at that place only with a line end after the words, where one
        // came after them (the words running on into other text there are
        // the message's, and what came was not). Which line end is no
        // matter: either may have lost a byte on the way.
        const qsizetype words = kRestartNotice.size();
        const auto lineEndAt = [](QStringView v, qsizetype at) {
            return at < v.size() && (v.at(at) == QLatin1Char('\r') || v.at(at) == QLatin1Char('\n'));
        };
        const bool cameWithLineEnd = notice.startsWith(kRestartNotice, Qt::CaseInsensitive) && lineEndAt(notice, words);
        const auto holdsAsPrinted = [&](QStringView v) {
            return v.startsWith(kRestartNotice, Qt::CaseInsensitive) && (!cameWithLineEnd || lineEndAt(v, words));
        };
        bool atThatPlace = holdsNotice;
        if (holdsNotice && fromEnd >= 0 && t.exactEnd >= 0) {
            const qsizetype at = t.exactEnd - fromEnd;
            atThatPlace = (at >= 0 && holdsAsPrinted(QStringView(raw).mid(at)))
                || heldWithBytesLost(raw, t, notice, at, cameWithLineEnd);
        }
        // Begun as the copy the notice ended, this one tells by its bytes
        // whatever end its echo is read by.
        const QStringView afterItsEcho = QStringView(raw).mid(readings.first());
        const bool sameHead = !head.isEmpty() && afterItsEcho.size() > head.size() && afterItsEcho.startsWith(head);
        // Or, its echo read by two ends, its text by the end that makes it
        // whole begins as the cut copy's text did: header lines are read by
        // their line ends, so bytes lost inside them on the way (in either
        // copy) move no text, and the place is as well known.
        const QStringView textHead = textBehindHeaderLines(head);
        const QStringView text = t.exactEnd >= 0 ? QStringView(raw).mid(t.textStart) : QStringView();
        // Cut right behind its header lines, the cut copy had no text: the
        // whole one's text begins where the notice stood.
        const bool sameText = twoReadings && !sameHead && t.exactEnd >= 0
            && (textHead.isEmpty() ? headerLinesOnly(head, raw, t)
                                   : text.size() > textHead.size() && text.startsWith(textHead));
        // This copy does not hold what came before the notice, in its order,
        // with the words somewhere behind it.
        const QStringView wholeFromEcho =
            t.exactEnd >= 0 ? QStringView(raw).mid(readings.last(), t.exactEnd - readings.last()) : QStringView();
        // Where the cut copy's echo was cut, what came of its answer before
        // the notice is compared with this whole answer from its echo on.
        const QString& answerHead = taken.answerHead;
        const bool byAnswer = head.isEmpty() && !answerHead.isEmpty();
        const bool notInOrder = t.exactEnd >= 0
            && !(byAnswer ? holdsInOrder(withAnyEchoEnd(line, wholeFromEcho, answerHead.size()), answerHead)
                          : holdsInOrder(wholeFromEcho, head));
        // Or what came before the notice, whatever bytes it lost, can have
        // come of this copy only up to the very place its words stand: the
        // notice stood where the message's own words do. A restart right
        // there reads alike; no byte tells, and the words are read as the
        // message's (the operator hears of it).
        const qsizetype headEnd = head.isEmpty() ? -1 : endInOrder(wholeFromEcho, head);
        const bool endsAtTheWords = !sameHead && !sameText && headEnd >= 0 && !atThatPlace
            && holdsAsPrinted(wholeFromEcho.mid(headEnd));
        // The cut copy with all of its rest up to its close, the notice and
        // what followed it, is this copy byte for byte: two fetches agree on
        // the words at that place and on the file's text typed on past them,
        // which a restart there ends. No restart was there.
        // (The words with only a line end and prompt behind them end the
        // file where a restart's own would stand: that reads alike.)
        constexpr qsizetype kLineEndAndPrompt = 4;
        bool copiesAgree = false;
        if (sameHead) {
            atThatPlace = holdsAsPrinted(afterItsEcho.mid(head.size()));
            copiesAgree = atThatPlace && t.exactEnd >= 0 && fromEnd == notice.size()
                && notice.size() > words + kLineEndAndPrompt
                && afterItsEcho.left(t.exactEnd - readings.first()) == QString(head + notice);
        } else if (sameText) {
            atThatPlace = holdsAsPrinted(text.mid(textHead.size()));
        } else if (endsAtTheWords) {
            atThatPlace = true;
            Module1::gErrorLog->AddLine(
                QStringLiteral("Copy of \"%1\" was cut by the restart notice's words where the whole copy holds "
                               "them: read as the message's text; had the transceiver restarted there, sent items "
                               "in transit were not marked \"MES Cleared\"")
                    .arg(line));
        } else if (!twoReadings && !head.isEmpty() && readings.first() + head.size() + words > t.textStart + listed) {
            // Bytes are lost on the line, never added: had the words been
            // the file's rest, they would stand in this copy at least as far
            // in as what came before them. They would run past its text: the
            // count they were held by was misread (a header line lost bytes)
            // and they were the transceiver's. (Where this copy's text may
            // begin a header line earlier, its end is as much in doubt.)
            atThatPlace = false;
        } else if ((!head.isEmpty() || byAnswer) && notInOrder) {
            // Bytes are lost on the line, never added: had the words been
            // the message's, this copy would hold what came before them, in
            // its order, and the words somewhere behind it. Where the count
            // from the copy's end meets the words only because the cut copy
            // lost bytes, they were the transceiver's.
            atThatPlace = false;
        }
        // Where neither its head nor its text lines up with the cut copy's,
        // the file two fetches agree on tells as far as bytes lost can: it
        // does not hold what came before the notice, in its order, with the
        // words behind it.
        const bool fileTells = agreed && notInOrder;
        // The cut copy is this one up to a notice this one does not hold
        // there, and from it on only notices: restarts cut it there (the
        // held one the last of them), whatever end this copy's echo is read
        // by.
        const bool restartsCutIt = !sameHead && !sameText && !head.isEmpty() && t.exactEnd >= 0
            && restartsEndCopyAt(head + notice, afterItsEcho.toString()) >= 0;
        if (restartsCutIt)
            atThatPlace = false;
        if (t.exactEnd >= 0 && !atThatPlace && (!twoReadings || sameHead || sameText || fileTells || restartsCutIt)) {
            s.heldNoticeSentAfter = sentAfter;
            const auto acted = qScopeGuard([&s] { s.heldNoticeSentAfter.clear(); });
            dispatchUnasked(notice);
        } else if (t.exactEnd >= 0 && atThatPlace && s.restNotices.isEmpty()) {
            // The message's words; a notice still held for another file
            // keeps the sends in doubt.
            SendNotices::restartNotInDoubt(copiesAgree);
        } else if (t.exactEnd >= 0 && !atThatPlace && !agreed) {
            untold.append(taken);
        }
    }
    s.restNotices.append(untold);
}


void keepStrayCopyHoldingNotice(const QString& raw, const QString& line, const TypedCopy& t)
{
    // A restart never prints its notice twice at the same place of a file,
    // a sender's text does: the next fetch tells whose the words were, as
    // it does for a copy taken as the answer. Where the echo reads by two
    // ends, or a copy is already kept for the fetch, the next fetch is
    // compared as before.
    const QList<qsizetype> readings = echoReadings(raw, line);
    if (t.exactEnd < 0 || readings.isEmpty() || echoReadTwoWays(raw, readings) || st().suspectCopyOf(line))
        return;
    keepSuspectCopy(line, raw.mid(readings.first(), t.exactEnd - readings.first()), {}, true);
}

// The answer to a fetch of a listed file, beginning with its echo on a link
// in step (`t` is how it reads). It is the file only when the transceiver
// ended it: its listed size came and its prompt followed, read by the one
// end its echo can have. Cut short by the transceiver restarting (it ends in
// the notice), it is asked again and the notice acts; short of its size
// otherwise (the silence ended it), its row's size check reads it again.
// The transceiver's line end and prompt close the text; anything after them
// is the transceiver speaking unasked. A copy that holds the restart notice,
// or that only one of two readings of its echo's end makes whole, is taken
// only when a second fetch gives the same bytes (with whatever rest came
// after the first): a restart never prints its notice twice at the same
// place of a file, a sender's text does, and a pause does not cut two copies
// where the second ends at the same prompt with the same rest. A copy cut
// short leaves the transceiver owing the rest, which no row reads.
Taken takeTypedFile(QString& buffer, const Collected& c, const TypedCopy& t, qint32 listed)
{
    State& s = st();
    const QString& line = c.line;
    if (isNoFileAnswer(buffer, t.echoLength)) {
        // The file went with the restart whose notice the copy held.
        if (const std::optional<State::SuspectCopy> kept = takeSuspectCopy(line)) {
            if (const qsizetype n = noticeAt(kept->copy, 0); n >= 0)
                keptNoticeActs(*kept, n);
        }
        // A refusal types no file: a restart notice behind it, glued to it
        // or not, is the transceiver's own and acts; the refusal it cut
        // short of its prompt is asked again.
        if (const qsizetype n = noticeAt(buffer, t.echoLength); n >= 0) {
            noticeActs(buffer, n);
            if (!ReplyEcho::endsAtPrompt(QStringView(buffer).left(n))) {
                dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
                return Taken::Done;
            }
            buffer.truncate(n);
        }
        takeEchoAtStart(buffer, line, t.echoLength);
        clearRefusal(line);
        return Taken::Reply;
    }
    if (c.endedBySilence && !hasListedSize(buffer, t, listed) && t.textStart >= 0
        && buffer.size() == t.textStart + listed + 3 && buffer.endsWith(QLatin1String("\r\n:"))
        && !QStringView(buffer).left(t.textStart + listed).endsWith(kRestartNotice, Qt::CaseInsensitive)) {
        // The listed text came whole, closed by the line end and the prompt
        // whose space was lost on the line: the transceiver ended the copy,
        // and it is read as a whole one (a restart notice held for the file
        // is told by it).
        buffer += QLatin1Char(' ');
        if (const std::optional<TypedCopy> whole = TypedCopies::typedCopy(buffer, line, listed);
            whole && whole->exactEnd == buffer.size())
            return takeTypedFile(buffer, c, *whole, listed);
        buffer.chop(1);
    }
    if (!hasListedSize(buffer, t, listed)) {
        // The notice that ends the copy, if one does: the last one (the
        // message's own text may hold the words before it).
        const qsizetype last = buffer.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
        const qsizetype n = last >= t.echoLength ? last : -1;
        // The notice's words end the listed text, the transceiver's prompt
        // right behind them, the line end before it short of its CR or LF
        // or of both; or the line end came whole and the prompt behind it
        // did not, or neither came (a restart's notice there and a text
        // ending in its words read alike).
        const QStringView close = t.textStart < 0 ? QStringView() : QStringView(buffer).mid(t.textStart + listed);
        const bool closedAtListedSize = n >= 0 && t.textStart >= 0 && n + kRestartNotice.size() == t.textStart + listed
            && (close == QLatin1String("\n: ") || close == QLatin1String("\r: ") || close == QLatin1String(": ")
                || close == QLatin1String("\r\n") || close == QLatin1String("\r\n:") || close.isEmpty());
        if (n >= 0 && endsAtNotice(buffer, n) && !suspectCopyHoldsNoticeAt(buffer, line, n)) {
            if (c.endedBySilence && !noticeInHeaders(buffer, t, listed)
                && (closedAtListedSize || !runsPastText(buffer, line, listed))) {
                // A restart, or a message that holds the notice before a
                // pause: told apart by whether the file's rest comes. Where
                // the notice's line end already runs past the listed text
                // without closing it, no rest can come: the notice is the
                // transceiver's.
                owe(line, owedAfter(buffer, line, listed), buffer);
                // The listed text came whole and ends in the notice with
                // its line end and prompt, only the line end and prompt
                // closing it did not come: no rest tells then, the whole
                // copy fetched again does.
                // So does a text of its listed size that the transceiver
                // closed there with its prompt, the line end before it short
                // of its CR or LF: the notice's words end the file's text.
                // So does a copy short of its listed size that ends in the
                // notice's line end with no prompt behind it: a restart
                // prints its prompt there, so bytes were lost right at the
                // end, and no rest coming tells nothing.
                constexpr qsizetype kLineEndAndPrompt = 4;
                const QStringView afterNotice = QStringView(buffer).mid(n + kRestartNotice.size());
                const bool promptLost = afterNotice == QLatin1String("\r\n") || afterNotice == QLatin1String("\r")
                    || afterNotice == QLatin1String("\n");
                if ((buffer.size() >= t.textStart + listed || promptLost)
                    && (n + kRestartNotice.size() + kLineEndAndPrompt <= t.textStart + listed || closedAtListedSize)) {
                    noticeEndsCutCopy(buffer, line, n);
                } else {
                    s.pendingNotice = buffer.mid(n);
                    const qsizetype echo = echoReadings(buffer, line).first();
                    s.pendingHead = buffer.mid(echo, n - echo);
                }
            } else if (c.endedBySilence) {
                // Its line end and prompt run past the listed text: no rest
                // comes. Where the words stand inside that text, a copy that
                // lost bytes before them reads alike, and the whole copy
                // fetched again tells (in the header lines or past the text
                // the notice acts now).
                noticeEndsCutCopy(buffer, line, n);
            } else {
                noticeActs(buffer, n);
            }
            dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
            return Taken::Done;
        }
        // Ending in the words where the copy before held them: read as the
        // message's, though a restart cutting the copy right there reads
        // alike (no byte of it tells them apart; the file's rest, should it
        // come, does). The operator hears of it.
        if (n >= 0 && endsAtNotice(buffer, n)) {
            Module1::gErrorLog->AddLine(
                QStringLiteral("Copy of \"%1\" ends in the restart notice's words where the copy before holds them: "
                               "read as the message's text; had the transceiver restarted there, sent items in "
                               "transit were not marked \"MES Cleared\"")
                    .arg(line));
        }
        // Ended by the silence short of its listed size: the file's row
        // checks the size and reads it again (a transceiver may list a size
        // its file does not have). The same copy again is not waited for.
        // What the transceiver still had to type of it comes later.
        s.shortLine = line;
        s.shortCopy = buffer;
        // Cut inside its headers, the copy's end is found once the rest
        // comes: only what belongs to it is taken for its text.
        owe(line, owedAfter(buffer, line, listed), buffer);
        // Ending in the words, it is read so until the rest tells.
        if (n >= 0 && endsAtNotice(buffer, n)) {
            if (s.owed > 0)
                s.owedPastWordsReadAsText = true;
            else
                SendNotices::restartReadAsText();
        }
        takeEchoAtStart(buffer, line, t.echoLength);
        s.inStep = false;
        return Taken::Reply;
    }
    if (t.exactEnd < 0) {
        // More than the listed size came, and not closed by the prompt
        // there (bytes lost, or the transceiver spoke into it): a restart
        // notice that ends the copy and reaches past the listed text is the
        // transceiver's own. Where more than the listed text and what
        // closes it came before the first words that reach past it, no
        // restart cut the file there (a copy never holds more of a file than
        // the file has): the listed size was misread (its listing line lost
        // bytes), and the words may be the message's; the copy is fetched
        // again to compare, as one that holds them.
        const qsizetype end = t.textStart + listed;
        qsizetype first = noticeAt(buffer, t.textStart);
        while (first >= 0 && first + kRestartNotice.size() <= end)
            first = noticeAt(buffer, first + 1);
        // A notice that the next restart cut short stands glued before the
        // next one ("Starting application pro" and the notice): that
        // restart cut the copy where the head begins.
        qsizetype cutAt = first;
        for (qsizetype k = kRestartNotice.size() - 1; first >= 0 && k > 0; --k) {
            if (first - k >= t.textStart
                && QStringView(buffer).mid(first - k, k).compare(kRestartNotice.left(k), Qt::CaseInsensitive) == 0) {
                cutAt = first - k;
                break;
            }
        }
        const bool cutInsideText = first >= 0
            && (first <= end || cutAt <= end || std::all_of(buffer.cbegin() + end, buffer.cbegin() + first, [](QChar ch) {
                    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char(':')
                        || ch == QLatin1Char(' ');
                }));
        if (const qsizetype n = buffer.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
            n >= t.textStart && n + kRestartNotice.size() > end && endsAtNotice(buffer, n) && cutInsideText) {
            noticeActs(buffer, n);
            dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
            return Taken::Done;
        }
    }
    const QString raw = buffer;
    // The listed text ends in the restart notice's words, the line end and
    // prompt right behind them as a restart prints them: a restart cutting
    // the copy right before the words prints the same bytes, its notice
    // making up the listed size, and however many fetches agree, no byte
    // tells the two apart. Read as the message's words, a send followed now
    // may have been cleared all the same: an answer to "st -l" naming fewer
    // sends than it must tells so.
    if (t.exactEnd >= 0 && QStringView(raw).left(t.textStart + listed).endsWith(kRestartNotice, Qt::CaseInsensitive)
        && QStringView(raw).mid(t.textStart + listed, t.exactEnd - t.textStart - listed) == QLatin1String("\r\n: "))
        SendNotices::restartReadAsText();
    const QList<qsizetype> readings = echoReadings(buffer, line);
    const bool twoReadings = echoReadTwoWays(raw, readings);
    // Compared as what follows the echo (read by its longest end): the
    // transceiver may end its echo otherwise at each fetch.
    QString copy = buffer.mid(readings.first());
    QString rest;
    if (t.exactEnd >= 0) {
        copy = buffer.mid(readings.first(), t.exactEnd - readings.first());
        rest = buffer.mid(t.exactEnd);
        buffer = buffer.left(t.textStart + listed) + QStringLiteral("\r\n: ");
    }
    takeEchoAtStart(buffer, line, t.echoLength);
    const bool holdsNotice = noticeAt(buffer, line.size() + 2) >= 0;
    // By the other reading of its echo this copy may go on past the prompt
    // it ends at: what follows, as far as the file may reach, is compared
    // too, as the earlier copy kept what followed it. A copy cut at that
    // prompt agrees with none that goes on.
    QString compared = copy;
    if (twoReadings && t.exactEnd >= 0)
        compared += rest.left(owedAfter(raw.left(t.exactEnd), line, listed));
    // Two fetches that agree are the file, whatever end its echo is read by.
    const QString* const keptCopy = s.suspectCopyOf(line);
    const bool agreed = twoReadings && t.exactEnd >= 0 && keptCopy && *keptCopy == compared;
    tellHeldNotices(raw, line, t, listed, holdsNotice, agreed);
    // What the next fetch of this file is compared with, if it is fetched
    // again.
    QString toCompare = copy;
    bool wordsLost = false;
    QStringList keptSentAfter;
    qsizetype keptClosedAt = -1;
    if (const std::optional<State::SuspectCopy> kept = takeSuspectCopy(line)) {
        const QString& earlier = kept->copy;
        if (earlier == compared && !kept->outsideAnswer) {
            rememberTakenCopy(raw, line, t, listed, holdsNotice);
            clearRefusal(line);
            takeRunOn(rest);
            return Taken::Reply;
        }
        if (earlier == compared) {
            // The same as a copy that came outside its answer: the words
            // stand at the same place in both, and this copy is compared
            // with the next fetch, as a first one is.
        } else if (!holdsNotice && lostInsideNotice(earlier, compared)) {
            // The earlier copy with bytes lost inside its notice's words (a
            // copy read whole by the other end of its echo): it tells
            // nothing, and the earlier one is still the one to compare with.
            wordsLost = true;
            toCompare = earlier;
            keptSentAfter = kept->sentAfter;
            keptClosedAt = kept->closedAt;
            // It ended where the earlier one did: what it compared of the
            // rest was its own, and nothing more is owed of it.
            rest = rest.mid(compared.size() - copy.size());
        } else if (const qsizetype n = noticeAt(earlier, 0); n >= 0 && !holdsNotice) {
            // Another copy without the notice: the earlier one's was the
            // transceiver's.
            keptNoticeActs(*kept, n);
        } else if (const qsizetype last = earlier.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
                   last >= 0 && endsAtNotice(earlier, last) && copy.size() > last
                   && QStringView(copy).left(last) == QStringView(earlier).left(last)
                   && !QStringView(copy).mid(last).startsWith(kRestartNotice, Qt::CaseInsensitive)) {
            // The earlier copy is this one up to the notice that ends it,
            // where this one goes on otherwise: a restart cut it there.
            keptNoticeActs(*kept, last);
        } else if (const qsizetype own = copy.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
                   own >= 0 && endsAtNotice(copy, own) && earlier.size() > own
                   && QStringView(earlier).left(own) == QStringView(copy).left(own)
                   && !QStringView(earlier).mid(own).startsWith(kRestartNotice, Qt::CaseInsensitive)) {
            // This copy is the earlier one up to the notice that ends it,
            // where the earlier one goes on otherwise: a restart cut this one
            // there (its notice making up the listed size). The earlier copy
            // is still the one the next fetch is compared with.
            noticeActs(copy, own);
            toCompare = earlier;
            keptClosedAt = kept->closedAt;
        } else if (const qsizetype cut = restartsEndCopyAt(earlier, copy); cut >= 0) {
            // The earlier copy is this one up to a notice, and then only
            // notices: restarts cut it there and made up its listed size.
            keptNoticeActs(*kept, cut);
        } else if (const qsizetype added =
                       t.exactEnd >= 0 ? noticeAddedToCopy(earlier.left(kept->closedAt), copy) : -1;
                   added >= 0) {
            // What came of the earlier copy before the notice that ends it
            // as the transceiver closed it is not this one's in its order
            // with the words behind it: the notice was the transceiver's.
            // (A rest taken for it since holds its notices on their own.)
            State::SuspectCopy closed = *kept;
            closed.copy.truncate(kept->closedAt);
            keptNoticeActs(closed, added);
        }
    }
    if (holdsNotice || twoReadings || wordsLost) {
        keepSuspectCopy(line, toCompare, keptSentAfter, false, keptClosedAt);
        buffer.clear();
        // By the other reading the copy may stop short of its end: what
        // follows is kept with it. What came of it is kept too: a restart
        // notice in that rest is told by the whole copy holding these bytes
        // in their order with the words behind them, as the message's words
        // would stand, or not. A count from the copy's end alone cannot
        // tell where this copy lost bytes.
        if (twoReadings && !wordsLost) {
            const QString soFar = raw.left(t.exactEnd >= 0 ? t.exactEnd : raw.size());
            owe(line, owedAfter(soFar, line, listed), soFar);
            s.owingKeptCopy = true;
        }
        takeRunOn(rest);
        refuseAnswer(line, holdsNotice
                               ? QStringLiteral("Copy of \"%1\" holds the restart notice, fetched again to compare").arg(line)
                           : wordsLost
                               ? QStringLiteral("Copy of \"%1\" lost bytes where the copy before holds the restart "
                                                "notice's words, fetched again to compare")
                                     .arg(line)
                               : QStringLiteral("Copy of \"%1\" read by one of two ends of its echo, fetched again to compare")
                                     .arg(line));
        return Taken::Done;
    }
    if (c.endedBySilence)
        s.inStep = false;
    rememberTakenCopy(raw, line, t, listed, holdsNotice);
    clearRefusal(line);
    takeRunOn(rest);
    return Taken::Reply;
}

} // namespace ReplyWhole
