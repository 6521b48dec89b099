/*
 * Compares lines sent to the transceiver with received text and reports where an echo, a prompt or
 * a notice stands. The searches take candidate positions from indexOf or lastIndexOf and let
 * echoLengthAt confirm the line end, so a command followed by other text is passed over. Position
 * tests rest on startsLine, which leans on endsAtPrompt, which in turn asks
 * endsInUnfinishedNotice; a change to the notice patterns therefore shifts what counts as a line
 * start. The only changing state is the generator shared by resyncLine and seedResyncNames.
 */
#include "link/ReplyEcho.h"

#include <QRegularExpression>

#include <QList>
#include <QRandomGenerator>

#include <algorithm>

namespace ReplyEcho {
namespace {

// A line of blanks alone comes out empty; the callers turn that into 0 or -1, because an empty
// search text would match everywhere.
QStringView withoutTrailingBlanks(QStringView line)
{
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

bool startsLine(QStringView text, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar before = text.at(at - 1);
    return before == QLatin1Char('\r') || before == QLatin1Char('\n') || endsAtPrompt(text.left(at));
}

// ... or behind what is left alone on its line of a prompt that lost
// characters on the way: its blanks (the colon lost), or its colon (the
// blank lost).
bool startsLineBehindBlanks(QStringView text, qsizetype at)
{
    // Stops as soon as a whole prompt stands before the position, so that the prompt's own blank
    // is kept for startsLine to recognise.
    while (at > 0 && text.at(at - 1) == QLatin1Char(' ') && !endsAtPrompt(text.left(at)))
        --at;
    // A colon without its blank counts only at the very start or right behind an LF, not inside a
    // line.
    if (at > 0 && text.at(at - 1) == QLatin1Char(':') && (at == 1 || text.at(at - 2) == QLatin1Char('\n')))
        return true;
    return startsLine(text, at);
}

} // namespace

qsizetype echoLengthAt(QStringView text, qsizetype at, QStringView line, Qt::CaseSensitivity cs)
{
    const QStringView core = withoutTrailingBlanks(line);
    if (core.isEmpty() || at < 0 || at > text.size() || !text.mid(at).startsWith(core, cs))
        return 0;
    qsizetype end = at + core.size();
    while (end < text.size() && text.at(end) == QLatin1Char(' '))
        ++end;
    const QStringView rest = text.mid(end);
    // CR CR LF and CR LF are tested before the bare CR, which would otherwise match first and
    // leave the rest of the line end in the text. "st -a" CR LF at 0 gives 7.
    if (rest.startsWith(QLatin1String("\r\r\n")))
        return end + 3 - at;
    if (rest.startsWith(QLatin1String("\r\n")))
        return end + 2 - at;
    if (rest.startsWith(QLatin1Char('\r')))
        return end + 1 - at;
    return 0;
}

qsizetype cutEchoLength(QStringView text, QStringView line)
{
    const QStringView core = withoutTrailingBlanks(line);
    qsizetype part = 0;
    while (part < core.size() && part < text.size() && text.at(part) == core.at(part))
        ++part;
    // A whole match is echoLengthAt's business, and a part reaching the end of the text has
    // nothing behind it to show it was cut. For "st -a", the text "st " CR LF gives 3 + 2 = 5.
    if (part == 0 || part == core.size() || part == text.size())
        return 0;
    const QStringView rest = text.mid(part);
    if (rest.startsWith(QLatin1String("\r\n")))
        return part + 2;
    if (rest.startsWith(QLatin1Char('\r')))
        return part + 1;
    return part;
}

qsizetype echoBehindPrompt(QStringView text, QStringView line)
{
    const QStringView core = withoutTrailingBlanks(line);
    if (core.isEmpty())
        return -1;
    // Ending at position 0, where no prompt can stand before the echo, also keeps at - 1 from
    // going negative, which lastIndexOf would count from the end.
    for (qsizetype at = text.lastIndexOf(core); at > 0; at = text.lastIndexOf(core, at - 1)) {
        if (endsAtPrompt(text.left(at)) && echoLengthAt(text, at, line) > 0)
            return at;
    }
    return -1;
}

qsizetype firstEchoStartingLine(QStringView text, QStringView line, Qt::CaseSensitivity cs, LineStart start)
{
    const QStringView core = withoutTrailingBlanks(line);
    if (core.isEmpty())
        return -1;
    // Restarts one character further on, not behind the match, so an echo overlapping a rejected
    // candidate is still found.
    for (qsizetype at = text.indexOf(core, 0, cs); at >= 0; at = text.indexOf(core, at + 1, cs)) {
        const bool starts =
            start == LineStart::OrBehindBlanks ? startsLineBehindBlanks(text, at) : startsLine(text, at);
        if (starts && echoLengthAt(text, at, line, cs) > 0)
            return at;
    }
    return -1;
}

qsizetype firstEcho(QStringView text, QStringView line)
{
    const QStringView core = withoutTrailingBlanks(line);
    if (core.isEmpty())
        return -1;
    for (qsizetype at = text.indexOf(core); at >= 0; at = text.indexOf(core, at + 1)) {
        if (echoLengthAt(text, at, line) > 0)
            return at;
    }
    return -1;
}

bool wholeAnswerClosedByItsPrompt(QStringView reply, QStringView line)
{
    // The echo must equal the line exactly here, trailing blanks included, since its length is
    // taken from line.size().
    const qsizetype echoEnd = line.size() + 2;
    if (isTypedFile(line) || !reply.startsWith(line) || reply.mid(line.size(), 2) != QLatin1String("\r\n")
        || !reply.endsWith(QLatin1String("\r\n: ")) || reply.size() <= echoEnd + 4)
        return false;
    // The first CR LF and colon behind the echo must be the closing one. "del x" CR LF "File not
    // found" CR LF ": " has 25 characters and the match stands at 21, so it holds.
    return reply.indexOf(QLatin1String("\r\n:"), echoEnd) == reply.size() - 4;
}

bool endsAtPrompt(QStringView text)
{
    return (text.endsWith(QLatin1String("> ")) || text.endsWith(QLatin1String(": "))
            || text.endsWith(QLatin1String(" >")))
        && !endsInUnfinishedNotice(text);
}

qsizetype promptBehindDamagedLineEnd(QStringView text)
{
    if (text.size() < 3 || !text.endsWith(QLatin1String(": ")))
        return -1;
    // The character right before the colon decides; an LF with its CR before it is an intact line
    // end and gives -1.
    const qsizetype at = text.size() - 3;
    const bool lfAlone = text.at(at) == QLatin1Char('\n') && (at == 0 || text.at(at - 1) != QLatin1Char('\r'));
    return text.at(at) == QLatin1Char('\r') || lfAlone ? at : -1;
}

bool endsInUnfinishedNotice(QStringView text)
{
    // Without any line end both searches give -1, and the whole text is taken as the last line.
    const qsizetype lineEnd = std::max(text.lastIndexOf(QLatin1Char('\r')), text.lastIndexOf(QLatin1Char('\n')));
    QStringView last = text.mid(lineEnd + 1);
    // A notice may follow the prompt it interrupts.
    while (last.startsWith(QLatin1String(": ")) || last.startsWith(QLatin1String("> ")))
        last = last.mid(2);
    // Any word starts with an empty text, so without this check a bare prompt would pass for the
    // beginning of a notice.
    if (last.isEmpty())
        return false;
    for (const QLatin1String word : {QLatin1String("INFO "), QLatin1String("ERROR ")}) {
        if (last.startsWith(word) || word.startsWith(last))
            return true;
    }
    // A notice's head whose word lost characters on the line ("IN 141: ",
    // or with the blank too, "I141: "): its colon and blank are no prompt.
    // Nor are a whole head's glued to what is left of an echo that lost its
    // line end ("st -INFO 141: "): the transceiver's notice acts wherever
    // it stands. What is left of a head that lost its word whole, its blank
    // kept (" 141: "), is no prompt either: a prompt's colon follows no
    // number on its line.
    static const QRegularExpression shortenedHead(QStringLiteral("^(?:[A-Z]{1,4} ?| )\\d{1,3}: $"));
    static const QRegularExpression gluedHead(QStringLiteral("(INFO|ERROR) \\d{1,3}: $"));
    return shortenedHead.match(last).hasMatch() || gluedHead.match(last).hasMatch();
}

bool isTypedFile(QStringView text)
{
    return text.startsWith(QLatin1String("ty "), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("type "), Qt::CaseInsensitive);
}

bool needsStep(QStringView line)
{
    if (isTypedFile(line))
        return true;
    const QStringView command = line.trimmed();
    // The whole command must match: "st -r" needs step, "st -r x" does not.
    for (const char* listing : {"ls in.*", "ls egc.*", "st -r", "st -e"}) {
        if (command.compare(QLatin1String(listing), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringView beforeTypedFile(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        // The cheap letter test comes first, as startsLine may go as far as running the notice
        // patterns.
        if ((c == QLatin1Char('t') || c == QLatin1Char('T')) && isTypedFile(text.mid(at)) && startsLine(text, at))
            return text.left(at);
    }
    return text;
}

qsizetype cutEchoAt(QStringView text, QStringView line)
{
    qsizetype from = 0;
    // Drops characters from the front until the rest is a beginning of the line, so the longest
    // such ending wins.
    while (from + 1 < text.size() && !line.startsWith(text.mid(from)))
        ++from;
    // The limit is the command word with its blank, 3 for "st -a". "xxst -" has 4 characters
    // behind the noise and gives 2; "xxst" has only 2 and gives 0.
    if (from > 0 && !startsLine(text, from) && text.size() - from <= line.indexOf(QLatin1Char(' ')) + 1)
        return 0;
    return from;
}

QString transmittedFileOf(QStringView line)
{
    const QList<QStringView> words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || words.at(0).compare(QLatin1String("tx"), Qt::CaseInsensitive) != 0)
        return QString();
    return words.at(1).toString();
}

qsizetype lineStartBefore(QStringView text, qsizetype at)
{
    // A search that finds nothing gives -1, which the added 1 turns into 0; otherwise it steps
    // past the line end.
    return std::max(text.lastIndexOf(QLatin1Char('\r'), at - 1), text.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
}

qsizetype firstLineEnd(QStringView text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    // A missing character gives -1, which a plain minimum would pick over a real position.
    return cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
}

QStringView onLineBefore(QStringView text, qsizetype at)
{
    const qsizetype lineStart = lineStartBefore(text, at);
    return text.mid(lineStart, at - lineStart);
}

bool isPromptAlone(QStringView text, bool orUpload)
{
    QString rest = text.toString();
    rest.remove(QLatin1Char('\r'));
    rest.remove(QLatin1Char('\n'));
    rest = rest.trimmed();
    return rest == QLatin1String(":") || (orUpload && rest == QLatin1String(">"));
}

namespace {
// Holds the generator while a seed is set; empty means the system's source. Callers get a
// reference, so draws advance the one shared sequence.
std::optional<QRandomGenerator>& seededNames()
{
    static std::optional<QRandomGenerator> generator;
    return generator;
}
} // namespace

QString resyncLine()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kNameLength = 8;
    QRandomGenerator* source = seededNames() ? &*seededNames() : QRandomGenerator::system();
    QString line = QStringLiteral("ls ");
    // sizeof counts the closing NUL and bounded excludes its upper limit, so the index runs from 0
    // to 35.
    for (int i = 0; i < kNameLength; ++i)
        line += QLatin1Char(kAlphabet[source->bounded(int(sizeof kAlphabet) - 1)]);
    return line;
}

void seedResyncNames(std::optional<quint32> seed)
{
    // emplace builds a new generator, so giving the same seed again restarts the same sequence of
    // names.
    if (seed)
        seededNames().emplace(*seed);
    else
        seededNames().reset();
}

} // namespace ReplyEcho
