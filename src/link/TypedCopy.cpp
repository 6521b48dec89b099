/*
 * Works out, by counting characters, where a typed file's text begins and ends in what the
 * transceiver sent. isListedFetch picks the file out of a fetch line, inboxSize or egcSize finds
 * its size in a listing, and the later steps measure by that size. echoReadings gives the possible
 * echo lengths and readTypedCopy measures the copy from one of them; typedCopy, owedAfter,
 * charactersAfterCopy and runsPastText each combine those measurements differently. Nothing is
 * kept between calls: positions are offsets into the string passed in, and hold only while the
 * characters before them stay put.
 */
#include "link/TypedCopy.h"

#include "link/AnswerLayouts.h"
#include "link/ReplyEcho.h"
#include "link/ReplyText.h"
#include "link/WholeFields.h"

#include <QStringList>

#include <algorithm>

namespace TypedCopies {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// "ty in.012" gives IN and 012. Both outputs are written before the kind is checked, so "ty XX.1"
// returns false with them changed.
bool isListedFetch(const QString& line, QString* kind, QString* number)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || words.at(0).compare(QLatin1String("ty"), Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype dot = words.at(1).indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    *kind = words.at(1).left(dot).toUpper();
    *number = words.at(1).mid(dot + 1);
    return (*kind == QLatin1String("IN") || *kind == QLatin1String("EGC")) && !number->isEmpty();
}

qint32 inboxSize(const QString& listing, const QString& number)
{
    const auto entry = AnswerLayouts::inboxEntry(listing, number);
    return entry ? entry->size : -1;
}

qint32 egcSize(const QString& listing, const QString& number)
{
    // The first entry with the number wins; -1 for none makes typedCopy return nullopt.
    for (const QString& line : listing.split(kCrLf)) {
        AnswerLayouts::EgcListed entry;
        if (AnswerLayouts::readEgcListingLine(line, &entry) == AnswerLayouts::EgcListingLine::Entry
            && entry.number == number)
            return entry.size;
    }
    return -1;
}

TypedCopy readTypedCopy(const QString& buffer, qsizetype echoLength, qint32 listed)
{
    TypedCopy t;
    t.echoLength = echoLength;
    qsizetype at = echoLength;
    for (int i = 0; i < 2; ++i) {
        const qsizetype end = buffer.indexOf(kCrLf, at);
        if (end < 0)
            return t;
        at = end + 2;
    }
    t.textStart = at;
    // The end is counted, not searched for, so a ": " inside the text cannot close it early. With
    // the text at 60 and 100 listed, CR LF must stand at 160 and the prompt at 162, giving
    // exactEnd 164.
    qsizetype end = at + listed;
    if (end > buffer.size() || !QStringView(buffer).mid(end).startsWith(kCrLf))
        return t;
    while (QStringView(buffer).mid(end).startsWith(kCrLf))
        end += 2;
    if (QStringView(buffer).mid(end).startsWith(QLatin1String(": ")))
        t.exactEnd = end + 2;
    return t;
}

QList<qsizetype> echoReadings(const QString& buffer, const QString& line)
{
    const qsizetype length = ReplyEcho::echoLengthAt(buffer, 0, line);
    if (length <= 0)
        return {};
    // An echo of 14 characters may then also be one of 12, whose leftover CR LF counts as the
    // first header line: the text begins one header line earlier.
    if (QStringView(buffer).left(length).endsWith(QLatin1String("\r\r\n")))
        return {length, length - 2};
    return {length};
}

std::optional<TypedCopy> typedCopy(const QString& buffer, const QString& line, qint32 listed)
{
    if (listed < 0)
        return std::nullopt;
    const QList<qsizetype> readings = echoReadings(buffer, line);
    if (readings.isEmpty())
        return std::nullopt;
    for (const qsizetype length : readings) {
        const TypedCopy t = readTypedCopy(buffer, length, listed);
        if (t.exactEnd >= 0)
            return t;
    }
    // No reading closes exactly, so callers must still check textStart and exactEnd.
    return readTypedCopy(buffer, readings.first(), listed);
}

qsizetype owedAfter(const QString& copy, const QString& line, qint32 listed)
{
    // With the text at 60, 100 listed and 120 characters come, 160 + 4 - 120 = 44 are owed.
    // Starting at 0 keeps the result from going negative.
    qsizetype owed = 0;
    for (const qsizetype length : echoReadings(copy, line)) {
        const TypedCopy t = readTypedCopy(copy, length, listed);
        if (t.textStart < 0)
            return kTextNotBegun;
        // The text, then the transceiver's line end and prompt.
        owed = std::max(owed, t.textStart + listed + 4 - copy.size());
    }
    return owed;
}

qsizetype charactersAfterCopy(const QString& copy, const QString& line, qint32 listed)
{
    const QList<qsizetype> readings = echoReadings(copy, line);
    if (readings.isEmpty())
        return kTextNotBegun;
    std::optional<qsizetype> lacking;
    for (const qsizetype length : readings) {
        const TypedCopy t = readTypedCopy(copy, length, listed);
        if (t.textStart < 0)
            return kTextNotBegun;
        const qsizetype end = t.exactEnd >= 0 ? t.exactEnd : t.textStart + listed + 4;
        // Seeded from the first reading, not from 0, so a negative count survives: a copy of 170
        // characters closing at 164 gives -6.
        lacking = std::max(lacking.value_or(end - copy.size()), end - copy.size());
    }
    return *lacking;
}

bool runsPastText(const QString& copy, const QString& line, qint32 listed)
{
    const QList<qsizetype> readings = echoReadings(copy, line);
    if (readings.isEmpty())
        return false;
    for (const qsizetype length : readings) {
        if (!textRunsPast(copy, readTypedCopy(copy, length, listed).textStart, listed))
            return false;
    }
    return true;
}

bool textRunsPast(const QString& copy, qsizetype textStart, qint32 listed)
{
    if (textStart < 0 || listed < 0 || textStart + listed >= copy.size())
        return false;
    // The transceiver closes the text with line ends, then its prompt.
    QStringView after = QStringView(copy).mid(textStart + listed);
    bool lineEnded = false;
    while (after.startsWith(kCrLf)) {
        after = after.mid(2);
        lineEnded = true;
    }
    // A lone CR may be half a line end, and a colon after a line end a prompt still lacking its
    // blank, so neither counts as running past.
    return !(after.isEmpty() || after == QLatin1String("\r") || (lineEnded && after.startsWith(QLatin1Char(':'))));
}

bool isNoFileAnswer(const QString& buffer, qsizetype echoLength)
{
    const QStringView after = QStringView(buffer).mid(echoLength);
    return after.startsWith(QLatin1String("ERROR")) || after.startsWith(QLatin1String("File not found"));
}

qsizetype noFileAnswerEnd(const QString& buffer, qsizetype echoLength)
{
    // The error line right behind the fetch's echo is that fetch's answer,
    // however late it came: the transceiver gives its notices to no line
    // but "st -l", so an "ERROR" standing there begins no notice answer.
    const qsizetype lineEnd = buffer.indexOf(QLatin1String("\r\n"), echoLength);
    if (lineEnd < 0
        || QStringView(buffer).mid(echoLength, lineEnd - echoLength).contains(WholeFields::kRestartNotice, Qt::CaseInsensitive))
        return echoLength;
    qsizetype end = lineEnd + 2;
    if (QStringView(buffer).mid(end).startsWith(QLatin1String(": ")))
        end += 2;
    return end;
}

bool hasListedSize(const QString& buffer, const TypedCopy& t, qint32 listed)
{
    // The count alone is enough here, whatever the closing characters are; takeTypedFile looks at
    // exactEnd separately.
    return t.exactEnd >= 0 || (t.textStart >= 0 && buffer.size() >= t.textStart + listed + 4);
}

} // namespace TypedCopies
