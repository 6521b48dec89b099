#include "link/SendNotices.h"

#include "link/ReplyEcho.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace SendNotices {
namespace {

struct Send {
    QString file;
    // How many "st -l" went out since the "tx" line: a second one means the
    // answer to the one before did not come whole.
    int asks = 0;
    // Its naming notice may have been lost otherwise.
    bool lost = false;
    // The last "st -l" counted for it.
    bool askedByLast = false;
    // A restart notice held until the link knows whose it is may have
    // cleared it.
    bool restartDoubt = false;
    // The "st -l" lines written before its "tx" line: sends with the same
    // count went out with no notice query between them (-1: not known).
    int queriesBefore = 0;
    // A restart notice held in doubt was read since as a copy's own words
    // (its whole copy held them at that place).
    bool restartReadAsText = false;
    // The transceiver files named before the copy read so (see
    // restartReadAsText()): a later notice about one shows that no restart
    // came there.
    QStringList namedBeforeCopy;
    // Which copy read so marked it (counted from 1).
    int copyReadAsText = 0;

    bool asked() const { return asks > 0; }
    bool uncertain() const;
};

std::vector<Send> g_sends;
// The copies read so far whose restart notice's words were read as the
// message's where a restart reads alike.
int g_copiesReadAsText = 0;
QStringList g_setAside;
// Sends a whole answer came after, with no notice lost before it.
QStringList g_answered;
// Set-aside sends are remembered for the run, the newest this many.
constexpr qsizetype kSetAsideKept = 64;
qsizetype g_namingAhead = 0;
// Whether those are all the answer names from here on.
bool g_namingAll = true;
// Lines written since the last "st -l".
int g_linesSinceQuery = 0;
// The "st -l" lines written so far.
int g_queries = 0;
// A notice of the answer being read could not be read.
bool g_unreadInAnswer = false;
// The sends a notice of the answer being read went to none for.
QStringList g_couldOwnInAnswer;
// One after the notice acting now cannot be read.
bool g_unreadAhead = false;
// The sends are read as if no restart notice were held in doubt.
bool g_ignoringHeldRestart = false;
// The transceiver files named ("Message stored as OUT.nnn") since the last
// restart, the newest this many.
QStringList g_named;
constexpr qsizetype kNamedKept = 64;

// A naming notice that went to none for a restart notice held in doubt,
// and the notices about its file read since.
struct HeldNaming {
    QString file;
    std::function<bool()> apply;
    QList<std::function<void()>> later;
};
QList<HeldNaming> g_heldNamings;

bool heldRestart(const Send& s)
{
    return s.restartDoubt && !g_ignoringHeldRestart;
}

} // namespace

bool Send::uncertain() const
{
    return asks > 1 || lost || heldRestart(*this);
}

void lineSent(const QString& line)
{
    if (const QString file = ReplyEcho::transmittedFileOf(line); !file.isEmpty()) {
        std::erase_if(g_sends, [&](const Send& s) { return s.file.compare(file, Qt::CaseInsensitive) == 0; });
        const auto same = [&](const QString& f) { return f.compare(file, Qt::CaseInsensitive) == 0; };
        g_setAside.removeIf(same);
        g_answered.removeIf(same);
        Send send {file, 0, false, false, false, 0, false, {}, 0};
        send.queriesBefore = g_queries;
        g_sends.push_back(send);
        ++g_linesSinceQuery;
        return;
    }
    if (const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        words.size() == 2 && words.at(0).compare(QLatin1String("st"), Qt::CaseInsensitive) == 0
        && words.at(1).compare(QLatin1String("-l"), Qt::CaseInsensitive) == 0) {
        // A second one: the answer to the "st -l" before did not come whole,
        // and a naming notice in it is lost.
        for (Send& s : g_sends) {
            ++s.asks;
            s.askedByLast = true;
        }
        g_linesSinceQuery = 0;
        ++g_queries;
        g_unreadInAnswer = false;
        g_couldOwnInAnswer.clear();
        return;
    }
    ++g_linesSinceQuery;
}

void noticeQueryRanOn(int linesAfter, int queries)
{
    if (g_linesSinceQuery == linesAfter)
        noticeQueryEchoedAsAnother(queries);
}

void noticeQueryRanIntoSend(const QString& file)
{
    // Counted once, by the query right after its line: no query went out
    // since that one.
    const auto send = std::find_if(g_sends.cbegin(), g_sends.cend(), [&](const Send& s) {
        return s.file.compare(file, Qt::CaseInsensitive) == 0;
    });
    if (send != g_sends.cend() && send->asks == 1 && send->askedByLast)
        noticeQueryEchoedAsAnother(1);
}

void noticeQueryEchoedAsAnother(int queries)
{
    for (Send& s : g_sends) {
        if (s.askedByLast) {
            s.asks = std::max(s.asks - queries, 0);
            s.askedByLast = false;
        }
    }
}

int queriesSent()
{
    return g_queries;
}

QStringList noticeAnswerRead()
{
    g_unreadInAnswer = false;
    g_couldOwnInAnswer.clear();
    QStringList now;
    std::erase_if(g_sends, [&](const Send& s) {
        if (!s.asked())
            return false;
        if (s.uncertain())
            now << s.file;
        else
            g_answered << s.file;
        return true;
    });
    g_setAside << now;
    while (g_setAside.size() > kSetAsideKept)
        g_setAside.removeFirst();
    while (g_answered.size() > kSetAsideKept)
        g_answered.removeFirst();
    return now;
}

QStringList couldOwnInAnswer()
{
    return g_couldOwnInAnswer;
}

QStringList answeredWhole()
{
    return g_answered;
}

void noticeUnreadable()
{
    g_unreadInAnswer = true;
    // The naming notices still ahead in this answer name sends asked for
    // it, each newer than a send whose naming notice the unreadable one
    // hid: the newest that many asked keep what they had.
    qsizetype namedAfter = namingAhead();
    for (auto s = g_sends.rbegin(); s != g_sends.rend(); ++s) {
        if (namedAfter > 0 && s->asked()) {
            --namedAfter;
            continue;
        }
        s->lost = true;
    }
}

void mayHaveLost(const QStringList& files)
{
    g_couldOwnInAnswer << files;
    for (const QString& file : files) {
        auto send = std::find_if(g_sends.begin(), g_sends.end(),
                                 [&](const Send& s) { return s.file.compare(file, Qt::CaseInsensitive) == 0; });
        if (send == g_sends.end()) {
            if (!g_setAside.contains(file, Qt::CaseInsensitive))
                g_sends.push_back({file, 1, true, false, false, -1, false, {}, 0});
            continue;
        }
        send->lost = true;
    }
}

void restartInDoubt()
{
    for (Send& s : g_sends)
        s.restartDoubt = true;
}

void restartNotInDoubt(bool shown)
{
    const int copy = ++g_copiesReadAsText;
    for (Send& s : g_sends) {
        if (s.restartDoubt && !shown) {
            // No later notice tells that no restart came where this one was
            // read. Marked before, it went out before that copy too.
            if (!s.restartReadAsText)
                s.copyReadAsText = copy;
            s.restartReadAsText = true;
            s.namedBeforeCopy.clear();
        }
        s.restartDoubt = false;
    }
    // Taken first, so that the notices acting now are not held again.
    const QList<HeldNaming> held = std::exchange(g_heldNamings, {});
    for (const HeldNaming& h : held) {
        if (!h.apply())
            continue;
        for (const std::function<void()>& notice : h.later)
            notice();
    }
}

void restartReadAsText()
{
    const int copy = ++g_copiesReadAsText;
    for (Send& s : g_sends) {
        // Marked before: only a file named before that copy too tells of both.
        if (s.restartReadAsText)
            continue;
        s.restartReadAsText = true;
        s.copyReadAsText = copy;
        s.namedBeforeCopy = g_named;
    }
}

void noticesRead(const QStringList& blocks, const QList<bool>& untrusted)
{
    static const QRegularExpression kNaming(QStringLiteral("^INFO 82: Message stored as (OUT\\.\\d{3}) for transmission"));
    static const QRegularExpression kFile(QStringLiteral("^INFO \\d+: [^\\r\\n]*\\r\\nFile (OUT\\.\\d{3})(?:\\r\\n|$)"));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (untrusted.value(i, true))
            continue;
        if (const QRegularExpressionMatch m = kNaming.match(blocks[i]); m.hasMatch()) {
            g_named.removeAll(m.captured(1));
            g_named << m.captured(1);
            // Named again since a copy: a later notice about that name may be
            // about the new file, and tells nothing of that copy.
            for (Send& s : g_sends)
                s.namedBeforeCopy.removeAll(m.captured(1));
            while (g_named.size() > kNamedKept)
                g_named.removeFirst();
            continue;
        }
        const QRegularExpressionMatch m = kFile.match(blocks[i]);
        if (!m.hasMatch())
            continue;
        // A restart clears every message the transceiver holds, and what it
        // had still to tell of them: a notice about a file it named before
        // the copy shows that no restart cut that copy, whatever its words.
        for (Send& s : g_sends) {
            if (s.restartReadAsText && s.namedBeforeCopy.contains(m.captured(1))) {
                s.restartReadAsText = false;
                s.namedBeforeCopy.clear();
            }
        }
    }
}

bool restartHeld()
{
    return std::any_of(g_sends.cbegin(), g_sends.cend(), [](const Send& s) { return s.restartDoubt; });
}

IgnoringHeldRestart::IgnoringHeldRestart()
{
    g_ignoringHeldRestart = true;
}

IgnoringHeldRestart::~IgnoringHeldRestart()
{
    g_ignoringHeldRestart = false;
}

void namingHeldForRestart(const QString& transceiverFile, std::function<bool()> apply)
{
    g_heldNamings.removeIf(
        [&](const HeldNaming& h) { return h.file.compare(transceiverFile, Qt::CaseInsensitive) == 0; });
    g_heldNamings.append({transceiverFile, std::move(apply), {}});
}

bool laterNoticeHeld(const QString& transceiverFile, std::function<void()> apply)
{
    for (HeldNaming& h : g_heldNamings) {
        if (h.file.compare(transceiverFile, Qt::CaseInsensitive) == 0) {
            h.later.append(std::move(apply));
            return true;
        }
    }
    return false;
}

void transceiverRestarted(const QStringList& sentAfter)
{
    g_heldNamings.clear();
    g_named.clear();
    if (sentAfter.isEmpty()) {
        reset();
        return;
    }
    const auto before = [&](const QString& file) { return !sentAfter.contains(file, Qt::CaseInsensitive); };
    std::erase_if(g_sends, [&](const Send& s) { return before(s.file); });
    g_setAside.removeIf(before);
    g_answered.removeIf(before);
}

void namingNoticesAhead(qsizetype count, bool all)
{
    g_namingAhead = std::max<qsizetype>(count, 0);
    g_namingAll = all;
}

void answerNamesAtLeast(qsizetype count)
{
    // The transceiver names a send in its first answer to "st -l" after the
    // send line: had it answered the "st -l" before this one, it would have
    // named there every send older than that query, and this answer would
    // name only the sends asked once. Naming more, it names an older one:
    // that query went unanswered and lost no naming notice.
    const auto once = std::count_if(g_sends.cbegin(), g_sends.cend(), [](const Send& s) { return s.asks == 1; });
    if (count <= once)
        return;
    for (Send& s : g_sends) {
        if (s.asks > 1)
            --s.asks;
    }
}

void answerNamesOnly(qsizetype count)
{
    // A restart clears every message the transceiver holds, and what it had
    // still to tell of them: after one at a copy it names only the sends that
    // went out since. Naming more, it names one that went out before, so no
    // restart came at that copy or any since, however many it leaves
    // unnamed; one at a copy before may still have cleared the older sends.
    int firstShownNone = 0;
    for (const Send& s : g_sends) {
        const auto sinceCopy = std::count_if(g_sends.cbegin(), g_sends.cend(), [&](const Send& t) {
            return t.asked() && (!t.restartReadAsText || t.copyReadAsText > s.copyReadAsText);
        });
        if (s.restartReadAsText && count > sinceCopy && (firstShownNone == 0 || s.copyReadAsText < firstShownNone))
            firstShownNone = s.copyReadAsText;
    }
    for (Send& s : g_sends) {
        if (s.restartReadAsText && firstShownNone > 0 && s.copyReadAsText >= firstShownNone) {
            s.restartReadAsText = false;
            s.namedBeforeCopy.clear();
        }
    }
    const auto mustName =
        std::count_if(g_sends.cbegin(), g_sends.cend(), [](const Send& s) { return s.asked() && !s.uncertain(); });
    if (count >= mustName)
        return;
    // Only a restart clears a send the transceiver took: a restart notice
    // read as a copy's words was its own after all, and cleared the sends
    // that went out before it (the answer names those after it). Which it
    // cleared the order no longer tells for sure, so they are in doubt again.
    for (Send& s : g_sends) {
        if (s.asked() && !s.uncertain() && s.restartReadAsText)
            s.restartDoubt = true;
    }
}

void namingNoticeActed()
{
    if (g_namingAhead > 0)
        --g_namingAhead;
}

qsizetype namingAhead()
{
    return g_namingAll ? g_namingAhead : 0;
}

qsizetype namingAtLeast()
{
    return g_namingAhead;
}

QStringList uncertain()
{
    QStringList files = g_setAside;
    for (const Send& s : g_sends) {
        if (s.uncertain())
            files << s.file;
    }
    return files;
}

QStringList lostOtherwise()
{
    QStringList files;
    for (const Send& s : g_sends) {
        if (s.lost || s.asks > 1)
            files << s.file;
    }
    return files;
}

QStringList askedOnce()
{
    QStringList files;
    for (const Send& s : g_sends) {
        if (s.asked() && !s.uncertain())
            files << s.file;
    }
    return files;
}

QStringList askedOnceButForHeldRestart()
{
    QStringList files;
    for (const Send& s : g_sends) {
        if (s.asked() && s.asks == 1 && !s.lost && heldRestart(s))
            files << s.file;
    }
    return files;
}

QList<QStringList> sentTogether()
{
    QList<QStringList> groups;
    const Send* before = nullptr;
    for (const Send& s : g_sends) {
        if (!s.asked())
            continue;
        // One known only from a notice that went to none stands alone, and
        // a restart notice in doubt may have cleared the sends before it
        // and not those after.
        if (!before || s.queriesBefore != before->queriesBefore || s.queriesBefore < 0
            || heldRestart(s) != heldRestart(*before))
            groups.append(QStringList {});
        groups.last() << s.file;
        before = &s;
    }
    return groups;
}

bool unreadInAnswer()
{
    return g_unreadInAnswer;
}

void unreadableAhead(bool unread)
{
    g_unreadAhead = unread;
}

bool unreadAhead()
{
    return g_unreadAhead;
}

QStringList setAside()
{
    return g_setAside;
}

void reset()
{
    g_sends.clear();
    g_setAside.clear();
    g_answered.clear();
    g_namingAhead = 0;
    g_namingAll = true;
    g_linesSinceQuery = 0;
    g_unreadInAnswer = false;
    g_unreadAhead = false;
    g_couldOwnInAnswer.clear();
    g_heldNamings.clear();
    g_named.clear();
}

} // namespace SendNotices
