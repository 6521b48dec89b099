// The restart notice at the end of a typed copy: the transceiver's, or the
// message's own words, told apart by the copy fetched again. And the notice
// glued to a fetch's echo it cut, before any copy began. The notices held
// and the copies kept until a copy fetched again tells.
#include "link/ReplyWhole.h"

#include "core/Logs.h"
#include "link/OwedRest.h"
#include "link/ReplyEcho.h"
#include "link/ReplyText.h"
#include "link/ReplyWholeState.h"
#include "link/SendNotices.h"
#include "link/TypedCopy.h"

#include <algorithm>
#include <optional>

namespace ReplyWhole {

using LinkText::kCrLf;
using TypedCopies::echoReadings;
using TypedCopies::isNoFileAnswer;
using TypedCopies::owedAfter;
using TypedCopies::TypedCopy;
using TypedCopies::typedCopy;

qsizetype pastLineEnds(QStringView text, qsizetype at)
{
    while (at < text.size() && (text.at(at) == QLatin1Char('\r') || text.at(at) == QLatin1Char('\n')))
        ++at;
    return at;
}

// The copy kept from the fetch before of `line` (to compare, as it held the
// restart notice) holds the notice where this copy of the same file, at `n`,
// has it, and is this copy byte for byte up to there: a restart never prints
// its notice twice at the same place of a file, a sender's text does. This
// copy's notice is the message's. Where what came before the words is not
// the kept copy's, the words standing at the same place tell nothing: bytes
// are lost on the line, never added, so two copies that differ before the
// words lost bytes there or hold bytes no text of the file put there (a
// restart's notice cutting one, and what followed it), and the whole copy
// fetched again tells which. The transceiver ends its notice with a line
// end: where one came behind the words here, the kept copy holds the notice
// at that place only with a line end behind its words too (which one is no
// matter: either may have lost a byte on the way). Where the kept copy's
// words run on into other text, the line end and prompt behind this copy's
// are no bytes of the file at that place: they close the transceiver's
// notice, a restart having cut the copy right before the message's words.
bool suspectCopyHoldsNoticeAt(const QString& buffer, const QString& line, qsizetype n)
{
    const QString* kept = st().suspectCopyOf(line);
    if (!kept)
        return false;
    const qsizetype copyStart = echoReadings(buffer, line).first();
    if (n < copyStart || !QStringView(*kept).mid(n - copyStart).startsWith(kRestartNotice, Qt::CaseInsensitive)
        || QStringView(*kept).left(n - copyStart) != QStringView(buffer).mid(copyStart, n - copyStart))
        return false;
    const auto lineEndAt = [](QStringView v, qsizetype at) {
        return at < v.size() && (v.at(at) == QLatin1Char('\r') || v.at(at) == QLatin1Char('\n'));
    };
    const qsizetype afterWords = n + kRestartNotice.size();
    return !lineEndAt(buffer, afterWords) || lineEndAt(*kept, afterWords - copyStart);
}

// The copy of the fetch `line` that did not come whole (the port opened
// again cut it, or its echo lost characters) ends in the restart notice at
// `n`. In the header lines or past the listed text it is the transceiver's
// and acts now; in the text it waits for the whole copy, which holds the
// words at that place when they are the message's (one kept from an earlier
// fetch tells at once). True when it acted.
bool noticeEndsCutCopy(const QString& buffer, const QString& line, qsizetype n)
{
    State& s = st();
    const qint32 listed = listedSize(line);
    const std::optional<TypedCopy> t = typedCopy(buffer, line, listed);
    if (!t) {
        // No listed size to read the copy by: as when the silence cuts it,
        // the notice acts at the next echo unless the file's rest comes.
        s.pendingNotice = buffer.mid(n);
        s.pendingHead.clear();
        return false;
    }
    if (noticeInHeaders(buffer, *t, listed) || n + kRestartNotice.size() > t->textStart + listed) {
        noticeActs(buffer, n);
        return true;
    }
    // What came of the copy before the notice tells it in the whole copy,
    // whichever end its echo is read by.
    QString head;
    if (const QList<qsizetype> echo = echoReadings(buffer, line); !echo.isEmpty() && echo.first() <= n)
        head = buffer.mid(echo.first(), n - echo.first());
    return holdRestNotice(line, buffer.mid(n), t->textStart + listed + 4 - n, head);
}

// Where the copy behind the fetch `line`'s echo that lost characters on
// the way (what is left of it on its own line) begins; -1 when the answer
// does not read so, or says there is no such file (no copy follows: what the
// transceiver says is its own). The echo's line end may have lost its CR or
// its LF with the characters. Noise may stand glued before what is left of
// the echo ("#+ty IN.001 -"); `echoAt`, when given, is set to where that
// begins.
qsizetype copyBehindShortenedEcho(const QString& buffer, const QString& line, qsizetype* echoAt)
{
    if (echoAt)
        *echoAt = 0;
    if (!ReplyEcho::isTypedFile(line))
        return -1;
    const qsizetype lineEnd = ReplyEcho::firstLineEnd(buffer);
    if (lineEnd < 0)
        return -1;
    const auto shortenedFrom = [&](qsizetype at) {
        return isShortenedLine(QStringView(buffer).mid(at, lineEnd - at).trimmed(), line);
    };
    qsizetype from = 0;
    for (qsizetype at = 1; at < lineEnd && !shortenedFrom(from); ++at) {
        if (ReplyEcho::isTypedFile(QStringView(buffer).mid(at)) && shortenedFrom(at))
            from = at;
    }
    if (echoAt)
        *echoAt = from;
    if (!shortenedFrom(from)) {
        // Or the echo lost its end and its line end with the head of the
        // first header line, which names the file ("ty IN.003 -bage IN.003
        // from LES 102"): the copy begins with what is left of that line.
        // The echo may have come whole and lost its line end alone, the
        // first header line right behind it ("ty IN.003 -b -kMessage IN.003
        // from LES 102").
        qsizetype echo = ReplyEcho::cutEchoLength(buffer, line);
        if (echo <= 0 && buffer.startsWith(line) && buffer.size() > line.size()
            && !buffer.at(line.size()).isSpace())
            echo = line.size();
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (echo <= 0 || echo >= lineEnd || words.size() < 2
            || !QStringView(buffer).mid(echo, lineEnd - echo).contains(words.at(1), Qt::CaseInsensitive))
            return -1;
        return echo;
    }
    qsizetype copyStart = lineEnd;
    while (copyStart < buffer.size() && buffer.at(copyStart) == QLatin1Char('\r'))
        ++copyStart;
    if (copyStart < buffer.size() && buffer.at(copyStart) == QLatin1Char('\n'))
        ++copyStart;
    return isNoFileAnswer(buffer, copyStart) ? -1 : copyStart;
}

// The answer to the fetch `line`, sent on a link in step, whose echo lost
// characters on the way (what is left of it on its own line), ended by the
// restart notice: the copy's header lines and text stand behind that echo as
// behind a whole one, so the notice is read by where it stands in the copy.
// The copy is not taken. True when it was read so.
bool noticeEndsCopyBehindShortenedEcho(const QString& buffer, const QString& line)
{
    const qsizetype copyStart = copyBehindShortenedEcho(buffer, line);
    if (copyStart < 0)
        return false;
    const qsizetype last = buffer.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive);
    if (last < copyStart || !endsAtNotice(buffer, last))
        return false;
    // Read as if the echo had come whole.
    const QString copy = line + kCrLf + buffer.mid(copyStart);
    const qsizetype n = last - copyStart + line.size() + 2;
    if (!noticeEndsCutCopy(copy, line, n)) {
        // What the transceiver still owes of it, when the notice was the
        // message's, is that file's text.
        const qint32 listed = listedSize(line);
        owe(line, listed < 0 ? kOwedUnknown : owedAfter(copy, line, listed), copy);
    }
    return true;
}

// A copy begins with its first header line: the notice's words where that
// line stands, only line ends between them and the echo, are no text of the
// file, whatever size it was listed at (or none). The transceiver restarted
// before it typed any of it.
bool restartBeforeTheCopyBegan(QString& buffer, const QString& line, qsizetype echoEnd)
{
    if (!ReplyEcho::isTypedFile(line))
        return false;
    const qsizetype n = pastLineEnds(buffer, echoEnd);
    if (!QStringView(buffer).mid(n).startsWith(kRestartNotice, Qt::CaseInsensitive)
        || !endsAtNotice(buffer, buffer.lastIndexOf(kRestartNotice, -1, Qt::CaseInsensitive)))
        return false;
    noticeActs(buffer, n);
    dropCutAnswer(buffer, line, QStringLiteral("cut short by a restart of the transceiver"));
    return true;
}

bool restartCutTheEcho(const QString& buffer, const QString& line)
{
    // Line ends and blanks before the echo (noise, or what is left of the
    // last prompt) begin no copy: the echo the restart cut stands behind them.
    qsizetype lead = 0;
    while (lead < buffer.size()
           && (buffer.at(lead) == QLatin1Char(' ') || buffer.at(lead) == QLatin1Char('\r')
               || buffer.at(lead) == QLatin1Char('\n')))
        ++lead;
    if (lead > 0 && lead < buffer.size())
        return restartCutTheEcho(buffer.mid(lead), line);
    qsizetype cut = ReplyEcho::cutEchoLength(buffer, line);
    if (cut == 0)
        cut = echoWithoutLineEnd(buffer, line);
    // The line's next characters may be the notice's first ones ("ls 47VB3"
    // of "ls 47VB3SHH", "Starting ..." glued to it): read as the echo's, they
    // would leave the notice without its head. A cut echo may end anywhere;
    // the notice is whole.
    for (qsizetype back = 1; back < cut; ++back) {
        if (QStringView(buffer).mid(cut - back).startsWith(kRestartNotice, Qt::CaseInsensitive)) {
            cut -= back;
            break;
        }
    }
    // The line lost characters on the way in and the transceiver echoed
    // what it read ("ty IN03 -b -k"), the notice glued to that echo before
    // its line end: no copy begins before the echo's line end.
    if (const qsizetype n = noticeAt(buffer, 0); n > cut && ReplyEcho::firstLineEnd(QStringView(buffer).left(n)) < 0) {
        QStringView echo = QStringView(buffer).left(n);
        while (echo.endsWith(QLatin1Char(' ')))
            echo.chop(1);
        if (isShortenedLine(echo, line))
            cut = n;
    }
    if (cut == 0)
        return false;
    const QString after = buffer.mid(cut);
    // Lost bytes make an echo look cut as well, the header lines following:
    // only the notice right behind the cut (and its line ends) is taken.
    qsizetype at = pastLineEnds(after, 0);
    // A second restart may have cut the first notice's head there ("Sta"):
    // the whole notice behind it acts.
    qsizetype from = 0;
    if (const qsizetype n = noticeAt(after, at);
        n > at && kRestartNotice.startsWith(QStringView(after).mid(at, n - at), Qt::CaseInsensitive))
        at = from = n;
    // Or the echo lost its line end with the head of the first header line
    // ("ty IN.004 -b sage IN.004 f" and the notice): the notice stands on the
    // echo's own line, where no file's text is typed.
    if (const qsizetype n = noticeAt(after, 0); at == 0 && n > 0 && !buffer.left(cut + n).contains(QLatin1Char('\r'))
                                               && !buffer.left(cut + n).contains(QLatin1Char('\n')))
        at = from = n;
    if (!QStringView(after).mid(at).startsWith(kRestartNotice, Qt::CaseInsensitive))
        return false;
    qsizetype end = ReplyEcho::firstEchoStartingLine(after, line, Qt::CaseSensitive);
    if (end < 0)
        end = after.size();
    const QString own = after.mid(from, end - from);
    if (noticeAt(own, 0) < 0)
        return false;
    dispatchUnasked(own);
    return true;
}

QStringView textBehindHeaderLines(QStringView head)
{
    for (int i = 0; i < 2 && !head.isEmpty(); ++i) {
        const qsizetype lineEnd = head.indexOf(QLatin1String("\r\n"));
        head = lineEnd < 0 ? QStringView() : head.mid(lineEnd + 2);
    }
    return head;
}

bool endsAtNotice(const QString& text, qsizetype n)
{
    QString after = text.mid(n + kRestartNotice.size());
    // The transceiver ends its notice with one line end before its prompt:
    // two there ("\r\n\r\n: ") are a text's own line end and the prompt
    // that closes the text.
    const qsizetype colon = after.indexOf(QLatin1Char(':'));
    const QStringView lineEnd = QStringView(after).left(colon < 0 ? after.size() : colon);
    if (lineEnd.count(QLatin1Char('\n')) > 1 || lineEnd.contains(QLatin1String("\n\r")))
        return false;
    after.remove(QLatin1Char('\r'));
    after.remove(QLatin1Char('\n'));
    return after.isEmpty() || after == QLatin1String(": ");
}

bool noticeInHeaders(const QString& buffer, const TypedCopy& t, qint32 listed)
{
    const qsizetype n = noticeAt(buffer, t.echoLength);
    if (n < 0 || t.textStart < 0)
        return n >= 0;
    if (n >= t.textStart)
        return false;
    // Glued to a header line the restart cut ("Rec" and the notice), the
    // notice's own line end reads as that line's: the text seems to begin
    // behind it, yet the notice stands before it. Not so when a line ended
    // before it on that line (a line end that lost its CR or LF on the way):
    // the text began there, and the words may be the message's.
    const qsizetype lineStart = std::max(t.echoLength, buffer.lastIndexOf(QLatin1String("\r\n"), n - 1) + 2);
    const QStringView before = QStringView(buffer).mid(lineStart, n - lineStart);
    const qsizetype lineEnd = std::max(before.lastIndexOf(QLatin1Char('\r')), before.lastIndexOf(QLatin1Char('\n')));
    if (lineEnd < 0)
        return true;
    // Read so, the text that runs on past its listed size without the
    // transceiver closing it is no message's either.
    return TypedCopies::textRunsPast(buffer, lineStart + lineEnd + 1, listed);
}

// The fetch sent for the file a copy's echo names. An echo that lost bytes
// on the way ("ty EGC.004 -bC.004 from LES 112") still names its file, and
// only that fetch sent again can tell what came of the copy.
static QString sentFetchNaming(const QString& echoed)
{
    const State& s = st();
    QString kind;
    QString number;
    if (s.sentFetches.contains(echoed) || !TypedCopies::isListedFetch(echoed, &kind, &number))
        return echoed;
    for (auto it = s.sentFetches.crbegin(); it != s.sentFetches.crend(); ++it) {
        QString sentKind;
        QString sentNumber;
        if (TypedCopies::isListedFetch(*it, &sentKind, &sentNumber) && sentKind == kind && sentNumber == number)
            return *it;
    }
    return echoed;
}

// The copy kept from an earlier fetch of `line` (whole, kept to compare as
// it held the notice's words) begins with `head`, what came of a cut copy
// before its notice, and goes on there with other text than the words,
// before any words of its own (what follows those may be a restart's): bytes
// are lost on the line, never added, so the file holds that text where the
// cut copy's notice stood. A whole copy tells so whether it came before the
// cut one or after it.
static bool keptCopyHoldsOtherTextAt(const QString& line, const QString& head)
{
    const QString* kept = st().suspectCopyOf(line);
    if (!kept || head.isEmpty())
        return false;
    const QStringView copy = QStringView(*kept).mid(pastLineEnds(*kept, 0));
    if (!copy.startsWith(head))
        return false;
    qsizetype same = 0;
    while (same < kRestartNotice.size() && head.size() + same < copy.size()
           && copy.at(head.size() + same).toLower() == QChar(kRestartNotice.at(same)).toLower())
        ++same;
    const qsizetype differs = head.size() + same;
    if (same == kRestartNotice.size() || differs >= copy.size())
        return false;
    const qsizetype ownWords = copy.indexOf(kRestartNotice, 0, Qt::CaseInsensitive);
    return ownWords < 0 || ownWords > differs;
}

bool holdRestNotice(const QString& echoed, const QString& notice, qsizetype fromEnd, const QString& cameBefore,
                    const QString& answerHead)
{
    State& s = st();
    const QString line = sentFetchNaming(echoed);
    // A copy begins with its first header line: line ends before it are
    // its echo's end, which a pause may have split (its CR before the
    // silence, its LF with the rest) and which the transceiver ends
    // otherwise at each fetch. Kept, they would stand for the copy's own
    // bytes, and the whole copy, which lacks them, would seem to lack what
    // came before the notice.
    const QString head = cameBefore.mid(pastLineEnds(cameBefore, 0));
    // A copy fetched again and cut in its turn at notice words of its own
    // leaves the notice held for the copy before to be told by the whole
    // copy too, wherever it was cut: bytes are lost on the line, never
    // added, so which place each notice stood at (and whose it was) only
    // the whole copy tells. The same copy again holds the same notice.
    s.restNotices.removeIf([&](const State::HeldRestNotice& h) { return h.line == line && h.head == head; });
    if (keptCopyHoldsOtherTextAt(line, head)) {
        dispatchUnasked(notice);
        return true;
    }
    // What came of an answer from its echo on is told only by the answer
    // to that very line.
    s.restNotices.append({line, notice, fromEnd, head, line == echoed ? answerHead : QString(), {}});
    // As many as the fetches kept: a notice held longer is rare. One let go
    // is never told by its whole copy: the operator hears of it.
    constexpr qsizetype kNoticesKept = 8;
    if (s.restNotices.size() > kNoticesKept) {
        const QString letGo = s.restNotices.constFirst().line.trimmed();
        Module1::gErrorLog->AddLine(QStringLiteral("Restart notice in a cut copy (") + letGo
                                    + QStringLiteral(") not checked: too many copies waited to tell; sent items in "
                                                     "transit may have been cleared"));
        s.restNotices.removeFirst();
    }
    SendNotices::restartInDoubt();
    // A copy of the file taken before may tell now.
    takenCopyTellsHeldNotices(line);
    return false;
}

void keepSuspectCopy(const QString& line, const QString& copy, const QStringList& sentAfter, bool outsideAnswer,
                     qsizetype closedAt)
{
    State& s = st();
    s.suspectCopies.removeIf([&line](const State::SuspectCopy& kept) { return kept.line == line; });
    s.suspectCopies.append({line, copy, sentAfter, outsideAnswer, closedAt < 0 ? copy.size() : closedAt});
    // As many as the notices held: a copy waiting that long is rare. One let
    // go is never compared: the operator hears of it.
    constexpr qsizetype kCopiesKept = 8;
    if (s.suspectCopies.size() > kCopiesKept) {
        Module1::gErrorLog->AddLine(QStringLiteral("Copy of \"") + s.suspectCopies.constFirst().line
                                    + QStringLiteral("\" not compared: too many copies waited to tell; a restart "
                                                     "notice it held did not act"));
        s.suspectCopies.removeFirst();
    }
}

std::optional<State::SuspectCopy> takeSuspectCopy(const QString& line)
{
    State& s = st();
    for (qsizetype i = 0; i < s.suspectCopies.size(); ++i) {
        if (s.suspectCopies.at(i).line == line)
            return s.suspectCopies.takeAt(i);
    }
    return std::nullopt;
}

QStringList sentAfterHeldNoticeActing()
{
    return st().heldNoticeSentAfter;
}

} // namespace ReplyWhole
