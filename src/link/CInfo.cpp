#include "link/CInfo.h"

#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "core/ResourceStrings.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/ReplyEcho.h"
#include "link/SendNotices.h"
#include "link/SentItems.h"
#include "link/WholeFields.h"
#include "link/cInfoLog.h"
#include "platform/Clock.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <exception>
#include <numeric>
#include <utility>

namespace Module1 {
SharedObject<CInfo> gInfo;
bool gInfo116Shown = false;
qint16 gInfo552Count = 0;
} // namespace Module1

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kInfoMark = QStringLiteral("\r\nINFO ");
const QString kErrorMark = QStringLiteral("\r\nERROR ");
const QString kPromptMark = QStringLiteral("\r\n:");
const QString kHeadlessNaming = QStringLiteral(": Message stored as OUT.");
const QChar kEtx(3);

constexpr quint8 kKindInfo = 1;
constexpr quint8 kKindError = 2;

// The run-time error the handlers report when a block lacks what they cut out.
constexpr int kInvalidCall = 5;
const QString kInvalidCallText = QStringLiteral("Invalid procedure call or argument");

void showStatus(const QString& text)
{
    UsefullRoutines::ShowStatus(text);
}

// The info log and the info-log view always get the same entry.
void writeEntry(quint8 kind, qint16 number, const QString& text)
{
    const QDateTime now = platform::clock().now();
    Module1::gInfoLog->AddInfo(now, kind, number, text);
    linkView().addInfoLogRow(now, kind, number, text);
}

void showSentItems()
{
    linkView().showSentItems();
}

void queueAtEnd(const QString& line)
{
    Module1::QueueCommand(line, true, false);
}

// Queues "st -w" unless the queue already holds it. Some notices look for it
// as written, others in any letter case; the transceiver's own answers differ.
void queueStatusRefresh(bool anyCase)
{
    const bool queued = anyCase ? Module1::IsCommandQueued(QStringLiteral("st -w"))
                                : Module1::gCommandQueue.contains(QLatin1String("st -w"));
    if (!queued)
        queueAtEnd(QStringLiteral("st -w"));
}

// The distress generator's settings are read again after a distress event;
// transceivers without a distress function have none.
void queueDistressGeneratorQuery()
{
    CSession& s = *Module1::gSession;
    if (s.SolasType() == 1)
        return;
    queueAtEnd(QStringLiteral("se -g"));
    if (s.ProductType() == 4)
        queueAtEnd(QStringLiteral("se -m ALL_OCEANS"));
}

struct Notice {
    QString numberText;
    QString text;
    bool valid = false;
    qint16 number = 0;
};

// Number: between the last blank before the block's first ":" and that ":".
// Text: from the second character after the ":" on. A number that is not a
// positive 16-bit value makes the notice unknown.
Notice cutNotice(const QString& block)
{
    Notice n;
    const qsizetype colon = block.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return n;
    const qsizetype blank = block.lastIndexOf(QLatin1Char(' '), colon);
    n.numberText = block.mid(blank + 1, colon - blank - 1);
    n.text = block.mid(colon + 2);
    bool ok = false;
    const int value = n.numberText.toInt(&ok);
    n.valid = ok && value > 0 && value <= 32767;
    n.number = n.valid ? static_cast<qint16>(value) : 0;
    return n;
}

// Position of the nearer of two found marks (-1 when neither was found).
qsizetype nearer(qsizetype a, qsizetype b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return std::min(a, b);
}

// The 7 characters after the first "File " (any case), up to its line's
// end: a name that lost bytes is shorter, not run into the line end; empty
// without one. The transceiver numbers its files with three digits: a number
// run into other text ("OUT.0Reference number:...") lost its end there too.
QString transceiverFileName(const QString& block)
{
    const qsizetype at = block.indexOf(QLatin1String("File "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString name = block.mid(at + 5, 7);
    if (const qsizetype lineEnd = ReplyEcho::firstLineEnd(name); lineEnd >= 0)
        name.truncate(lineEnd);
    if (name.startsWith(QLatin1String("OUT."), Qt::CaseInsensitive))
        name.truncate(std::find_if(name.cbegin() + 4, name.cend(), [](QChar c) { return !c.isDigit(); }) - name.cbegin());
    return name;
}

// A notice whose file line lost its head with bytes before it ("INFO 81:
// Deile OUT.002", "livered" CR LF "F" lost): the file's name stands whole at
// the end of the line before its reference line, where the transceiver
// prints only "File OUT.nnn", so the notice is about that named file and no
// unnamed send. What it said of that file does not tell (whole notices may
// be lost inside the gap), so it is read as no notice about any send.
bool fileLineLostHead(const QString& block)
{
    if (block.contains(QLatin1String("File "), Qt::CaseInsensitive))
        return false;
    const qsizetype reference = block.indexOf(QLatin1String("Reference number"));
    if (reference < 2 || QStringView(block).mid(reference - 2, 2) != kCrLf)
        return false;
    static const QRegularExpression kNamed(QStringLiteral(" OUT\\.\\d{3}$"), QRegularExpression::CaseInsensitiveOption);
    return kNamed.match(QStringView(block).left(reference - 2)).hasMatch();
}

// The text behind "Reference number" and one separator, to the end of its line.
bool referenceNumber(const QString& block, QString& reference)
{
    const qsizetype at = block.indexOf(QLatin1String("Reference number"));
    if (at < 0)
        return false;
    qsizetype lineEnd = block.indexOf(kCrLf, at);
    if (lineEnd < 0)
        lineEnd = block.size();
    const qsizetype from = at + 17;
    reference = lineEnd > from ? block.mid(from, lineEnd - from) : QString();
    return true;
}

// The transceiver restarted inside the notice: its restart notice stands
// where the notice's text goes on, so no field of it can be trusted (a
// reference number runs into the restart notice). Its restart acts on its
// own; the cut notice does not.
bool cutByRestart(const QString& block)
{
    return block.contains(WholeFields::kRestartNotice, Qt::CaseInsensitive);
}

// A naming notice that lost its head ("INFO 82" and the line end before
// it) ran into the block before it: its words stand where that notice's
// field goes on (a reference number reads "3" and the rest of the naming
// notice). Neither notice can be trusted, and the answer no longer shows
// every send it named.
bool ranIntoNamingNotice(const QString& block, const Notice& n)
{
    static const QString kNamingWords = QStringLiteral("Message stored as OUT.");
    const qsizetype own = n.valid && n.number == 82 && n.text.startsWith(kNamingWords) ? 1 : 0;
    return block.count(kNamingWords) > own;
}

// A naming notice whose head lost characters ("INF 82: ", or all of it)
// on a line of its own inside the block: the transceiver ended the notice
// before it with that line end, so that notice's fields are whole. Where
// the line end stands; -1 when the block holds none so.
qsizetype damagedNamingLine(const QString& block, const Notice& n)
{
    static const QString kNamingWords = QStringLiteral("Message stored as OUT.");
    static const QString kNamingHead = QStringLiteral("INFO 82: ");
    const bool own = n.valid && n.number == 82 && n.text.startsWith(kNamingWords);
    const qsizetype words = block.indexOf(kNamingWords, own ? block.indexOf(kNamingWords) + 1 : 0);
    if (words < 0)
        return -1;
    const qsizetype lineEnd = block.lastIndexOf(kCrLf, words);
    if (lineEnd <= 0)
        return -1;
    const QStringView head = QStringView(block).mid(lineEnd + 2, words - lineEnd - 2);
    if (head.size() >= kNamingHead.size())
        return -1;
    qsizetype matched = 0;
    for (const QChar ch : kNamingHead) {
        if (matched < head.size() && head.at(matched) == ch)
            ++matched;
    }
    return matched == head.size() ? lineEnd : -1;
}

// A delivery or its confirmation the transceiver restarted in or behind:
// the lines it ended before its restart notice are what it said, and they
// tell when they hold both the file and the reference number (whatever
// stands after the last line end, its next notice's head or the rest of a
// line, is not read). Empty when they do not tell.
QString deliveryEndedBeforeRestart(const QString& block, const Notice& n)
{
    if (!n.valid || (n.number != 81 && n.number != 141))
        return {};
    const qsizetype restart = block.indexOf(WholeFields::kRestartNotice, 0, Qt::CaseInsensitive);
    const qsizetype lineEnd = restart < 0 ? -1 : block.lastIndexOf(kCrLf, restart);
    const QString ended = lineEnd < 0 ? QString() : block.left(lineEnd);
    if (!ended.contains(QLatin1String("File "), Qt::CaseInsensitive)
        || !ended.contains(QLatin1String("Reference number")))
        return {};
    return ended;
}

bool isLineEndCharacter(QChar ch)
{
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
}

// A delivery or confirmation whose three lines all came, each ended where
// the transceiver ended it, the last one what is left of its reference line
// ("Rence number:34002"): bytes were lost inside that line alone, so the
// reference cannot be read, but no notice was lost with them. It names its
// file and no send: no naming notice may be missing there.
bool referenceLineDamaged(const QString& block, const Notice& n)
{
    if (!n.valid || (n.number != 81 && n.number != 141))
        return false;
    const QStringList lines = block.split(kCrLf);
    if (lines.size() != 3 || std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
            return std::any_of(line.cbegin(), line.cend(), isLineEndCharacter);
        }))
        return false;
    static const QRegularExpression kFileLine(QStringLiteral("^File OUT\\.\\d{3}$"));
    if (!kFileLine.match(lines.at(1)).hasMatch())
        return false;
    static const QString kWords = QStringLiteral("Reference number:");
    QStringView rest(lines.at(2));
    while (!rest.isEmpty() && rest.back().isDigit())
        rest.chop(1);
    if (rest.isEmpty() || rest.size() >= kWords.size())
        return false;
    qsizetype matched = 0;
    for (const QChar ch : kWords) {
        if (matched < rest.size() && rest.at(matched) == ch)
            ++matched;
    }
    return matched == rest.size();
}

// Where a notice about another send that lost its head ("INFO 82: Me",
// say) runs on in `block`, on a line of its own after the one that names
// the block's transceiver file: the line end before the first later line
// that names one too; -1 when none does. A line end that lost its CR or its
// LF with that head (a bare one) still ends the line before. The block's own
// notice ends there, whole; the rest cannot be read. Not for a block a
// naming notice ran into inside a line (ranIntoNamingNotice): neither can
// be trusted there.
qsizetype runInAt(const QString& block)
{
    static const QLatin1String kFile("OUT.");
    const qsizetype named = block.indexOf(kFile, 0, Qt::CaseInsensitive);
    if (named < 0 || ranIntoNamingNotice(block, cutNotice(block)))
        return -1;
    qsizetype at = named;
    for (;;) {
        while (at < block.size() && !isLineEndCharacter(block.at(at)))
            ++at;
        if (at >= block.size())
            return -1;
        const qsizetype lineEnd = at;
        while (at < block.size() && isLineEndCharacter(block.at(at)))
            ++at;
        qsizetype next = at;
        while (next < block.size() && !isLineEndCharacter(block.at(next)))
            ++next;
        if (QStringView(block).mid(at, next - at).contains(kFile, Qt::CaseInsensitive))
            return lineEnd;
        at = next;
    }
}

// Where a notice behind a line end that lost its CR or its LF begins in
// `block` ("...number:34\nINFO 141: ..."): the transceiver ended the notice
// before it there, though that one's last line may have lost more than its
// line end. -1 when the block holds none. (A head glued to the line before,
// its line end lost whole, is gluedNoticeAt's.)
qsizetype noticeBehindDamagedLineEnd(const QString& block)
{
    static const QString kWord = QStringLiteral("INFO ");
    for (qsizetype at = block.indexOf(kWord, 1); at > 0; at = block.indexOf(kWord, at + 1)) {
        const QChar before = block.at(at - 1);
        if (before == QLatin1Char('\r') || (before == QLatin1Char('\n') && (at < 2 || block.at(at - 2) != QLatin1Char('\r'))))
            return at;
    }
    return -1;
}

// Where a notice's whole head ("INFO 82: ") stands glued to the last line
// of the notice before it in `block` ("...for transmissiINFO 82: ..."): the
// transceiver began a notice there, the line end before it lost whole, and
// with it maybe the end of that line and whole notices between. -1 when the
// block holds none.
qsizetype gluedNoticeAt(const QString& block)
{
    static const QRegularExpression kHead(QStringLiteral("[^\\r\\n]INFO \\d+: "));
    const QRegularExpressionMatch m = kHead.match(block, 1);
    return m.hasMatch() ? m.capturedStart() + 1 : -1;
}

// Where a line of `block` after its first reads as the next notice's head
// that lost characters of its word ("I141: ", "IN 81: "): the transceiver
// ended the block's notice at the line end before it, so its fields are
// whole; the damaged one cannot be read. -1 when no line reads so.
qsizetype damagedHeadLineAt(const QString& block)
{
    static const QRegularExpression kHead(QStringLiteral("\\r\\n([A-Z]{1,4}) ?\\d{1,3}: "));
    for (QRegularExpressionMatchIterator it = kHead.globalMatch(block); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (const QLatin1String word : {QLatin1String("INFO"), QLatin1String("ERROR")}) {
            qsizetype matched = 0;
            for (const QChar ch : word) {
                if (matched < m.capturedLength(1) && m.captured(1).at(matched) == ch)
                    ++matched;
            }
            if (matched == m.capturedLength(1))
                return m.capturedStart();
        }
    }
    return -1;
}

// A naming notice whose file name ("OUT." and three characters) stands
// whole, a blank after it.
bool namesWholeFile(const QString& block, const Notice& n)
{
    const qsizetype at = block.indexOf(QLatin1String("OUT."), 0, Qt::CaseInsensitive);
    return n.valid && n.number == 82 && at >= 0 && at + 7 < block.size() && block.at(at + 7) == QLatin1Char(' ');
}

// A naming notice that lost bytes inside its words ("INFO 82: Message
// stUT.004 for transmission", its "ored as O" lost): it begins and ends
// where the transceiver begins and ends a naming notice, its head and first
// word whole, its last words on its own line end, so it still names a send,
// though no longer which file.
bool namingByHead(const QString& block)
{
    const QString line = block.endsWith(kCrLf) ? block.chopped(2) : block;
    return line.startsWith(QLatin1String("INFO 82: Message "))
        && line.endsWith(QLatin1String(" for transmission")) && !line.contains(QLatin1Char('\r'))
        && !line.contains(QLatin1Char('\n'));
}

// A notice that may be a naming notice that lost bytes: its number, or one
// of its words, is left.
bool mayBeNaming(const QString& block, const Notice& n)
{
    if (n.valid && n.number == 82)
        return true;
    for (const char* word : {"Message", "stored", "transmi"}) {
        if (block.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const QSet<int> kSilentInfos {393, 403, 413, 480, 481, 482, 490, 491, 492};
const QSet<int> kBoxedInfos {20, 21, 22, 30, 40, 50, 60, 61, 62, 70, 80, 117, 119,
                             125, 160, 161, 363, 450, 473, 500, 552, 804, 817, 819};
const QSet<int> kBoxedErrors {111, 125, 255, 325, 333, 906};

} // namespace

qsizetype CInfo::NamingWordsIn(const QString& text)
{
    return text.count(QLatin1String(" as OUT."), Qt::CaseInsensitive);
}

bool CInfo::CheckInfos(const QString& reply)
{
    // The INFO notices in order, each up to the next notice or the prompt; a
    // last one the prompt does not end is not whole. The next notice ends the
    // one before it even where the answer's prompt came damaged: the
    // transceiver ended that notice there.
    QStringList blocks;
    QList<Notice> notices;
    // The block is a notice that lost its head and ran into the one before.
    QList<bool> runsIn;
    // The block's last line lost (at least) a character of its line end.
    QList<bool> lineEndLost;
    // The next notice's head is glued to the block's last line: it lost its
    // line end whole, and what was lost there may have held whole notices.
    QList<bool> gluedOn;
    bool unended = false;
    // The last notice was ended by the prompt behind a damaged line end.
    bool promptLineEndLost = false;
    for (QString rest = reply;;) {
        const qsizetype start = rest.indexOf(kInfoMark);
        if (start < 0)
            break;
        rest = rest.mid(start + 2);
        const qsizetype next = nearer(rest.indexOf(kInfoMark, 4), rest.indexOf(kErrorMark, 5));
        // A prompt mark the words of a naming notice follow is that notice,
        // its head ("INFO 82") lost: the transceiver prompts only behind the
        // last notice of its answer. It is read as a naming notice whose head
        // was damaged, so the answer no longer tells how many sends it names.
        qsizetype prompt = rest.indexOf(kPromptMark);
        while (prompt >= 0 && QStringView(rest).mid(prompt + 2).startsWith(kHeadlessNaming))
            prompt = rest.indexOf(kPromptMark, prompt + 2);
        qsizetype end = -1;
        if (next >= 0 && (prompt < 0 || next < prompt))
            end = next;
        else if (prompt >= 0)
            end = prompt;
        // The restart notice with no prompt behind it still ends what the
        // transceiver was saying.
        if (const qsizetype restart = rest.indexOf(WholeFields::kRestartNotice, 0, Qt::CaseInsensitive);
            end < 0 && restart >= 0)
            end = restart + WholeFields::kRestartNotice.size();
        // So does the prompt behind a line end that lost its CR or its LF.
        const bool damagedPrompt = end < 0 && ReplyEcho::promptBehindDamagedLineEnd(rest) >= 0;
        if (damagedPrompt)
            end = ReplyEcho::promptBehindDamagedLineEnd(rest);
        promptLineEndLost = promptLineEndLost || damagedPrompt;
        if (end < 0) {
            unended = true;
            break;
        }
        QString block = rest.left(end);
        for (;;) {
            const qsizetype glued = gluedNoticeAt(block);
            const qsizetype damaged = nearer(noticeBehindDamagedLineEnd(block), glued);
            if (damaged <= 0)
                break;
            gluedOn << (damaged == glued);
            blocks << block.left(damaged);
            notices << cutNotice(blocks.last());
            runsIn << false;
            lineEndLost << true;
            block.remove(0, damaged);
        }
        // A naming notice so damaged is damagedNamingLine's.
        const qsizetype runIn = damagedNamingLine(block, cutNotice(block)) < 0
            ? nearer(runInAt(block), damagedHeadLineAt(block))
            : runInAt(block);
        blocks << (runIn < 0 ? block : block.left(runIn));
        notices << cutNotice(blocks.last());
        runsIn << false;
        lineEndLost << (damagedPrompt && runIn < 0);
        gluedOn << false;
        if (runIn >= 0) {
            qsizetype runOn = runIn;
            while (runOn < block.size() && isLineEndCharacter(block.at(runOn)))
                ++runOn;
            blocks << block.mid(runOn);
            notices << Notice {};
            runsIn << true;
            lineEndLost << damagedPrompt;
            gluedOn << false;
        }
        rest = rest.mid(end);
    }
    // A naming notice whose head was damaged on a line of its own is a block
    // of its own, read as one that ran into the notice before it.
    QList<bool> headDamaged(blocks.size(), false);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (const qsizetype lineEnd = damagedNamingLine(blocks[i], notices[i]); lineEnd > 0) {
            blocks.insert(i + 1, blocks[i].mid(lineEnd + 2));
            notices.insert(i + 1, cutNotice(blocks[i + 1]));
            headDamaged.insert(i + 1, true);
            runsIn.insert(i + 1, false);
            lineEndLost.insert(i + 1, false);
            gluedOn.insert(i + 1, gluedOn[i]);
            gluedOn[i] = false;
            blocks[i].truncate(lineEnd);
            notices[i] = cutNotice(blocks[i]);
        }
    }
    const auto unknownInfos = [this] {
        showStatus(QStringLiteral("INFO 000: Unknown Info(s)"));
        writeEntry(kKindInfo, 0, QStringLiteral("Unknown Info(s)"));
    };
    // How many sends the answer names: while it names as many as there are
    // sends it could be about, each naming notice is the oldest one's. An
    // answer the transceiver's restart cut does not tell: the naming notices
    // it had still to print are missing from it, so it names at least those
    // it shows, and how many in all stays unknown. Nor does one whose last
    // notice is not whole: that one may name a send. Nor does one whose
    // prompt lost (some of) its line end: whole notices may have been lost
    // with it, though the last one that came still says what it says.
    const bool noticeAnswer = reply.startsWith(QLatin1String("st -l\r\n"));
    // One whose naming notice ran into the notice before it does not tell
    // either, up to that notice: the naming notices after it are all it
    // still names.
    const bool restartCut = cutByRestart(reply);
    const bool answerCut = std::exchange(m_answerCut, false);
    const qsizetype namingCut = std::exchange(m_namingCut, 0);
    bool cutAnswer = restartCut || answerCut || promptLineEndLost;
    qsizetype naming = 0;
    // A block the restart cut, or one a naming notice ran into: none of its
    // fields can be trusted.
    QList<bool> untrusted;
    QList<bool> namingBlocks;
    QList<bool> readDespiteHead;
    // Naming notices a block shows by their words ("...stored as OUT.003
    // ...") that the count above missed: their head lost bytes.
    QList<qsizetype> namingWordsOnly;
    qsizetype lastRanInto = -1;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // A notice the next one's head is glued to is read as one a naming
        // notice ran into: it cannot be read, the answer's count of naming
        // notices does not tell up to there, and those after it are all it
        // still names.
        const bool ranInto = headDamaged[i] || gluedOn[i] || (!runsIn[i] && ranIntoNamingNotice(blocks[i], notices[i]));
        // A naming notice that lost only characters of its head on a line of
        // its own still names its file whole: bytes lost there may have held
        // older notices, never its own words, so it acts as the oldest of
        // those the answer still names.
        const bool namesDespiteHead = headDamaged[i] && namesWholeFile(blocks[i], notices[i])
            && notices[i].text.startsWith(QLatin1String("Message stored as OUT."));
        readDespiteHead << namesDespiteHead;
        bool cut = cutByRestart(blocks[i]);
        if (const QString ended = cut ? deliveryEndedBeforeRestart(blocks[i], notices[i]) : QString();
            !ended.isEmpty()) {
            blocks[i] = ended;
            notices[i] = cutNotice(ended);
            cut = false;
        }
        // A block whose line end was damaged may have lost the end of its
        // last field, but for a naming notice whose file name the words
        // after it show whole.
        const bool endLost = lineEndLost[i] && !namesWholeFile(blocks[i], notices[i]);
        untrusted << ((ranInto && !namesDespiteHead) || cut || runsIn[i] || endLost);
        // A naming notice that lost its file name so leaves the answer
        // telling no more how many it names.
        cutAnswer = cutAnswer || ranInto || (endLost && notices[i].number == 82);
        if (ranInto)
            lastRanInto = i;
        // One that lost the file's name still names a send; one the restart
        // cut behind the file's name was still printed there: it counts,
        // though none of its fields is trusted.
        const qsizetype named = blocks[i].indexOf(QLatin1String("OUT."), 0, Qt::CaseInsensitive);
        namingBlocks << (notices[i].valid && notices[i].number == 82 && (!headDamaged[i] || namesDespiteHead) && !runsIn[i]
                         && (named >= 0 || blocks[i].contains(QLatin1String("stored as"), Qt::CaseInsensitive)
                             || namingByHead(blocks[i]))
                         && (!cut
                             || (named >= 0
                                 && named < blocks[i].indexOf(WholeFields::kRestartNotice, 0, Qt::CaseInsensitive))));
        naming += namingBlocks.last();
        namingWordsOnly << (namingBlocks.last() ? 0
                                                : CInfo::NamingWordsIn(blocks[i]));
    }
    // An answer names the naming notices whose words alone are left among
    // them too ("INFO 8 stored as OUT.005 for transmission", its "2: Message"
    // lost): the transceiver gives those words to no other notice. One whose
    // count does not tell names at least those; a whole one, each notice
    // ended where the transceiver ended it, names just those.
    const qsizetype wordsOnly =
        noticeAnswer ? std::accumulate(namingWordsOnly.cbegin(), namingWordsOnly.cend(), qsizetype(0)) : 0;
    SendNotices::namingNoticesAhead(noticeAnswer ? naming + wordsOnly : 0, !cutAnswer && !unended);
    if (noticeAnswer) {
        // A naming notice that lost its head still shows its words ("...essage
        // stored as OUT.002 for transmission"): the transceiver gives them to
        // no other notice, so the answer names that send too, though which
        // one the notice is no longer tells.
        qsizetype shown = 0;
        for (const QString& block : std::as_const(blocks))
            shown += CInfo::NamingWordsIn(block);
        SendNotices::answerNamesAtLeast(std::max(naming, shown) + namingCut);
    }
    // A notice that lost its head, with the echo's line end, before all the
    // others (the reader of the answer saw it): the naming notices after it
    // are all the answer still names.
    const bool headLost = std::exchange(m_headLost, false);
    // A naming notice lost before the first that came is older than theirs:
    // the naming notices after it are all the answer still names.
    if (std::exchange(m_lostBeforeFirst, false) && noticeAnswer)
        SendNotices::noticeUnreadable();
    // Text before the answer's first notice that reads as a notice's number
    // or names a transceiver file is a notice that lost its head ("INF82:
    // Message stored as OUT.004 ..."): it may have named a send. The notices
    // after it are counted whole.
    if (noticeAnswer || headLost) {
        static const QRegularExpression kNumbered(QStringLiteral("\\d+: "));
        const qsizetype from = reply.indexOf(kCrLf) + 2;
        // A naming notice that lost its head right behind the echo reads as
        // a prompt there; the transceiver prompts only behind its answer.
        qsizetype prompt = reply.indexOf(kPromptMark, from - 2);
        while (prompt >= 0 && QStringView(reply).mid(prompt + 2).startsWith(kHeadlessNaming))
            prompt = reply.indexOf(kPromptMark, prompt + 2);
        const qsizetype to =
            nearer(nearer(reply.indexOf(kInfoMark, from - 2), reply.indexOf(kErrorMark, from - 2)), prompt);
        const QString head = to > from ? reply.mid(from, to - from) : QString();
        if (headLost
            || (!cutByRestart(head)
                && (head.contains(kNumbered) || head.contains(QLatin1String("OUT."), Qt::CaseInsensitive)))) {
            SendNotices::noticeUnreadable();
            unknownInfos();
        }
    }
    SendNotices::noticesRead(blocks, untrusted);
    // A whole answer, every notice read, names just the sends it shows.
    if (noticeAnswer && !cutAnswer && !unended && namingCut == 0 && !SendNotices::unreadInAnswer()
        && !untrusted.contains(true) && std::all_of(notices.cbegin(), notices.cend(), [](const Notice& n) {
               return n.valid;
           })) {
        qsizetype shown = 0;
        for (const QString& block : std::as_const(blocks))
            shown += block.count(QLatin1String("stored as OUT."), Qt::CaseInsensitive);
        if (shown == naming)
            SendNotices::answerNamesOnly(naming);
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString& block = blocks[i];
        const Notice& n = notices[i];
        for (qsizetype k = 0; noticeAnswer && k < namingWordsOnly[i]; ++k)
            SendNotices::namingNoticeActed();
        // A block that cannot be read whole: when a naming notice ran into
        // it, the naming notices from `from` on are all the answer still
        // names (from this one when it still names its file, else behind it).
        const auto unreadable = [&](qsizetype from) {
            if (noticeAnswer && i == lastRanInto && !restartCut && !answerCut && !unended && !promptLineEndLost)
                SendNotices::namingNoticesAhead(std::count(namingBlocks.cbegin() + from, namingBlocks.cend(), true));
            SendNotices::noticeUnreadable();
            unknownInfos();
        };
        if (untrusted[i]) {
            unreadable(i + 1);
        } else if (!n.valid) {
            SendNotices::noticeUnreadable();
            showStatus(QStringLiteral("INFO 0: Unknown info received from mobile"));
            writeEntry(kKindInfo, 0, QStringLiteral("Unknown info received from mobile"));
        } else {
            try {
                m_number = n.number;
                m_text = n.text;
                // A notice after this one that cannot be read, or a naming
                // notice the count above missed (its words lost bytes), may
                // name a send.
                bool unreadAhead = unended || promptLineEndLost;
                for (qsizetype j = i + 1; j < blocks.size(); ++j)
                    unreadAhead = unreadAhead || untrusted[j] || readDespiteHead[j] || !notices[j].valid
                        || (!namingBlocks[j] && mayBeNaming(blocks[j], notices[j]));
                SendNotices::unreadableAhead(unreadAhead);
                if (readDespiteHead[i])
                    unreadable(i);
                handleInfo(block);
            } catch (const std::exception&) {
                // A failing window or store ends the pass; the notice is still kept.
                showStatus(QStringLiteral("INFO ") + n.numberText + QStringLiteral(": ") + n.text);
                writeEntry(kKindInfo, n.number, n.text);
                unended = false;
                break;
            }
        }
    }
    if (unended) {
        SendNotices::noticeUnreadable();
        unknownInfos();
    } else if (promptLineEndLost) {
        // What the line lost before the prompt may have named a send.
        SendNotices::noticeUnreadable();
    }
    SendNotices::namingNoticesAhead(0);
    SendNotices::unreadableAhead(false);
    // A whole answer to the notice query: a send it should have named and
    // did not may have lost its notice in an answer before.
    if (noticeAnswer && !answerCut) {
        for (const QString& file : SendNotices::noticeAnswerRead())
            sentItems().noticesLost(file);
    }
    return true;
}

bool CInfo::CheckErrors(const QString& reply)
{
    QString rest = reply;
    for (;;) {
        const qsizetype start = rest.indexOf(kErrorMark);
        if (start >= 0)
            rest = rest.mid(start + 2);
        else if (rest.startsWith(QLatin1String("ERROR ")))
            rest = rest.mid(1);
        else
            break;
        const qsizetype next = nearer(rest.indexOf(kErrorMark, 5), rest.indexOf(kInfoMark, 4));
        const qsizetype prompt = rest.indexOf(kPromptMark);
        qsizetype end = -1;
        if (next >= 0 && prompt >= 0 && next < prompt)
            end = next;
        else if (next < 0 && prompt >= 0)
            end = prompt;
        if (end < 0) {
            showStatus(QStringLiteral("ERROR 000: Unknown error(s) received from mobile"));
            writeEntry(kKindError, 0, QStringLiteral("Unknown error(s) received from mobile"));
            break;
        }
        const QString block = rest.left(end);
        const Notice n = cutNotice(block);
        if (cutByRestart(block)) {
            showStatus(QStringLiteral("ERROR 000: Unknown error(s) received from mobile"));
            writeEntry(kKindError, 0, QStringLiteral("Unknown error(s) received from mobile"));
        } else if (!n.valid) {
            Module1::QueueMessageBox(QStringLiteral("Unknown error received from mobile: ") + n.numberText,
                                     QStringLiteral("ERROR"), 2);
            writeEntry(kKindError, 0, QStringLiteral("Unknown error received from mobile"));
        } else {
            try {
                m_number = n.number;
                m_text = n.text;
                handleError(block);
            } catch (const std::exception&) {
                showStatus(QStringLiteral("ERROR ") + n.numberText + QStringLiteral(": ") + n.text);
                writeEntry(kKindError, 0, n.text);
                break;
            }
        }
        rest = rest.mid(end);
    }
    return true;
}

void CInfo::handleInfo(const QString& block)
{
    const int n = m_number;
    const QString shown = QStringLiteral("INFO ") + QString::number(n) + QStringLiteral(": ") + m_text;
    if (!kSilentInfos.contains(n)) {
        showStatus(shown);
        writeEntry(kKindInfo, m_number, m_text);
    }

    bool box = kBoxedInfos.contains(n);
    if (n == 116 && !Module1::gInfo116Shown) {
        Module1::gInfo116Shown = true;
        box = true;
    }
    if (box)
        Module1::QueueMessageBox(shown, QStringLiteral("INFO"), 1);
    const qint16 mobileType = Module1::gSession->MobileType();
    if (mobileType == 4 || (mobileType != 1 && (n == 111 || n == 193)))
        Module1::QueueMessageBox(shown, QStringLiteral("INFO"), 1);

    Failure failure;
    bool ok = true;
    QString procedure;
    switch (n) {
    case 20:
    case 21:
    case 22:
        HandleInfo20_21_22(n, block);
        break;
    case 30:
    case 60:
    case 61:
    case 500:
    case 501:
        queueStatusRefresh(false);
        break;
    case 80:
        procedure = QStringLiteral("CInfo.HandleInfo80");
        ok = HandleInfo80(block, failure);
        break;
    case 81:
        procedure = QStringLiteral("CInfo.HandleInfo81");
        ok = HandleInfo81(block, failure);
        break;
    case 82:
        procedure = QStringLiteral("CInfo.HandleInfo82");
        ok = HandleInfo82(block, failure);
        break;
    case 119:
        queueDistressGeneratorQuery();
        break;
    case 140:
    case 141:
        procedure = QStringLiteral("CInfo.HandleInfo140_141");
        ok = HandleInfo140_141(block, n == 141, failure);
        break;
    case 220:
    case 221:
        queueStatusRefresh(true);
        break;
    case 363:
        queueStatusRefresh(true);
        [[fallthrough]];
    case 353:
        linkView().hideInfoBanner();
        break;
    case 502:
        linkView().showInfoBanner(ResourceStrings::text(105));
        break;
    case 552:
        linkView().setMobileStatusAlarm(true);
        if (Module1::gInfo552Count < 32767)
            ++Module1::gInfo552Count;
        break;
    default:
        break;
    }
    if (!ok) {
        // A sent-items notice that could not be read: the send it named,
        // whichever it was, may have lost its notice (a naming notice that
        // only lost the file's name still named the send its place tells).
        if ((n != 82 || !(block.contains(QLatin1String("stored as"), Qt::CaseInsensitive) || namingByHead(block)))
            && !referenceLineDamaged(block, cutNotice(block)))
            SendNotices::noticeUnreadable();
        ErrorHandling::QueueProcedureError(procedure, failure.number, failure.description);
    }
}

void CInfo::handleError(const QString& block)
{
    const int n = m_number;
    const QString shown = QStringLiteral("ERROR ") + QString::number(n) + QStringLiteral(": ") + m_text;
    showStatus(shown);
    writeEntry(kKindError, m_number, m_text);
    if (kBoxedErrors.contains(n))
        Module1::QueueMessageBox(shown, QStringLiteral("ERROR"), 2);
    else if (n == 253)
        HandleError253(block);
}

// INFO 20 failed, 21 acknowledged, 22 being sent: the distress alert entry of
// the sent items follows the alert.
void CInfo::HandleInfo20_21_22(int n, const QString& block)
{
    Q_UNUSED(block);
    const quint8 status = n == 20 ? 3 : (n == 21 ? 2 : 1);
    const int changed = n == 22 ? 0 : sentItems().distressAlertResult(n == 21);
    if (changed > 0) {
        showSentItems();
        return;
    }
    CSession& s = *Module1::gSession;
    if (s.MesConnected()) {
        // The reply to "se -g" adds the entry with the generator's settings.
        s.setAddDistressAlertToOutbox(true);
        s.setDistressAlertStatus(status);
        queueDistressGeneratorQuery();
    } else {
        s.setAddDistressAlertToOutbox(false);
        s.setDistressAlertStatus(status);
        sentItems().addDistressAlert(status);
        showSentItems();
    }
    if (n == 22)
        linkView().hideInfoBanner();
}

void CInfo::balanceInfo552()
{
    if (Module1::gInfo552Count > 0) {
        --Module1::gInfo552Count;
        if (Module1::gInfo552Count == 0)
            linkView().setMobileStatusAlarm(false);
    }
}

// Transfer failed: the entry still "Sending" under the transceiver's file
// name, or else the oldest one not yet handed over, becomes "Failed".
bool CInfo::HandleInfo80(const QString& block, Failure& failure)
{
    Q_UNUSED(failure);
    balanceInfo552();
    const qsizetype etx = block.indexOf(kEtx);
    if (etx < 0)
        return true;
    const QString f = transceiverFileName(block.left(etx));
    sentItems().transferFailed(f);
    return true;
}

// Delivered: the entry gets the reference number and "Delivered", or
// "ConfReq" when a delivery confirmation was asked for.
bool CInfo::HandleInfo81(const QString& block, Failure& failure)
{
    balanceInfo552();
    QString r;
    if (!referenceNumber(block, r)) {
        failure = {kInvalidCall, kInvalidCallText};
        return false;
    }
    if (fileLineLostHead(block)) {
        failure = {kInvalidCall, kInvalidCallText};
        return false;
    }
    const QString f = transceiverFileName(block);
    sentItems().delivered(f, r);
    return true;
}

// Handed to the transceiver as "OUT.nnn": the oldest entry not yet handed
// over takes that name and becomes "Sending".
bool CInfo::HandleInfo82(const QString& block, Failure& failure)
{
    const qsizetype at = block.indexOf(QLatin1String("OUT."), 0, Qt::CaseInsensitive);
    // A name with anything but a digit among its three characters lost bytes
    // on the line ("OUT.02 for"): no later notice names that file. So does
    // one run into the words after it ("OUT.00ission"): the transceiver
    // ends the name with a blank or the line end.
    const QString name = at < 0 ? QString() : block.mid(at, 7);
    const auto notInName = [](QChar c) { return c.isSpace() || c.unicode() < 0x20; };
    const bool nameLost = name.size() < 7
        || std::any_of(name.cbegin() + 4, name.cend(), [](QChar c) { return !c.isDigit(); })
        || (at + 7 < block.size() && !notInName(block.at(at + 7)));
    if (nameLost) {
        // The file's name was lost on the line, not the notice ("Message
        // stored as ... for transmission"): the send it names in order is
        // "Sending", under no name, and takes no naming notice of another.
        if (block.contains(QLatin1String("stored as"), Qt::CaseInsensitive) || namingByHead(block)) {
            sentItems().handedOver(QString());
            SendNotices::namingNoticeActed();
        }
        failure = {kInvalidCall, kInvalidCallText};
        return false;
    }
    sentItems().handedOver(name);
    SendNotices::namingNoticeActed();
    return true;
}

// Delivery confirmation, positive (141) or negative (140).
bool CInfo::HandleInfo140_141(const QString& block, bool positive, Failure& failure)
{
    QString status = positive ? QStringLiteral("Conf.OK") : QStringLiteral("Failed");
    QString b = block;
    b.remove(QLatin1Char(';')); // the sent-items index separates its fields with ";"
    if (Module1::gSession->ProductType() == 4
        && UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Settings"),
                                         QStringLiteral("PrintMsgConf"), QStringLiteral("0"))
                   .trimmed()
               == QLatin1String("1"))
        linkView().printFetchedFile(b);

    QString r;
    if (!referenceNumber(b, r)) {
        failure = {kInvalidCall, kInvalidCallText};
        return false;
    }
    if (fileLineLostHead(b)) {
        failure = {kInvalidCall, kInvalidCallText};
        return false;
    }
    const QString f = transceiverFileName(b);
    QString les;
    const qsizetype lesAt = b.indexOf(QLatin1String("LES "));
    if (lesAt >= 0) {
        const qsizetype blank = b.indexOf(QLatin1Char(' '), lesAt + 4);
        les = blank < 0 ? b.mid(lesAt + 4) : b.mid(lesAt + 4, blank - lesAt - 4);
    }
    const qsizetype code = b.indexOf(QLatin1String("failure code:"), 0, Qt::CaseInsensitive);
    if (code >= 0) {
        // The status is one field of one index line: the code goes in on one line.
        const QString codeText = InfoHandler::CleanInfoText(b.mid(code + 13)).trimmed();
        status += QStringLiteral(". Error code: '") + codeText + QStringLiteral("'");
    }
    sentItems().confirmed(les, r, f, status);
    return true;
}

// A report file waits on the transceiver: print it, then delete it there.
void CInfo::HandleError253(const QString& block)
{
    const qsizetype at = block.indexOf(QLatin1String("REPORT."));
    if (at < 0)
        return;
    const QString name = block.mid(at, 10);
    queueAtEnd(QStringLiteral("type ") + name);
    queueAtEnd(QStringLiteral("del ") + name);
}
