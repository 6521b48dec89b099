/*
 * Finds lines of the index by testing their fields, and avoids splitting lines that cannot match.
 * The factory functions turn search texts into Criterion objects and pack them into a Matcher: a
 * test on split fields, byte strings to look for first, and a flag for searches that cannot
 * succeed. matchedLines() uses those bytes to pick candidate lines, but the test alone decides.
 * Results are offsets into the given bytes, and the split fields are views of them, so those bytes
 * must stay alive and unchanged while either is in use.
 */
#include "messaging/OutBoxMatching.h"

#include "messaging/OutBoxLines.h"
#include "platform/TextCodec.h"

#include <cstring>

namespace OutBoxMatching {

// Clearing instead of recreating `out` lets one vector serve line after line. Empty fields are
// kept, so positions hold: "a;;b" gives "a", "" and "b".
void splitFields(QByteArrayView line, Fields& out)
{
    out.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == ';') {
            out.push_back(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The text after the last ";" is a field too, so n separators give n + 1 fields, and an empty
    // line gives one empty field.
    out.push_back(line.sliced(start));
}

QByteArrayView trimBlanks(QByteArrayView v)
{
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v.chop(1);
    return v;
}

// Reads one optional sign, digits and at most one decimal point, and stops at the first other
// character: " 1 02x" gives 102, "1.5" gives 1 + 5 * 0.1.
double lesValue(QByteArrayView text)
{
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    bool fraction = false;
    double scale = 1;
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (fraction) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    return negative ? -value : value;
}

// Converting to Windows-1252 and back shows whether a character was lost. `exact` is computed from
// `bytes`, so `bytes` must stay declared before it in the struct.
Criterion::Criterion(const QString& text, LetterCase c)
    : bytes(platform::toWindows1252(text))
    , exact(platform::fromWindows1252(bytes) == text)
    , letterCase(c)
{
}

bool Criterion::equals(QByteArrayView field) const
{
    if (!exact || field.size() != bytes.size())
        return false;
    // Returns before memcmp, which must not be given the null pointer an empty view may hold.
    if (bytes.isEmpty())
        return true;
    // This comparison folds ASCII letters only; accented letters still have to agree byte for
    // byte.
    if (letterCase == LetterCase::Ignored)
        return QByteArrayView(bytes).compare(field, Qt::CaseInsensitive) == 0;
    return std::memcmp(field.data(), bytes.constData(), std::size_t(bytes.size())) == 0;
}

bool Criterion::neverInAField() const
{
    return !exact || bytes.contains(';') || bytes.contains('\r') || bytes.contains('\n');
}

// The reference has no "any" value: an empty one matches only an empty field. The LES stays out of
// the needle because it compares by number, so "102" must also find "0102".
Matcher entries(const QString& les, const QString& reference, const QString& status, LetterCase referenceCase)
{
    const bool anyLes = les.isEmpty();
    const double lesNumber = anyLes ? 0 : lesValue(QByteArrayView(platform::toWindows1252(les)));
    const bool anyStatus = status.isEmpty();
    const Criterion ref(reference, referenceCase);
    const Criterion st(status);
    Matcher m;
    // Fields are read without a bounds check, which relies on callers testing `minFields` first;
    // its default of 10 covers index 8.
    m.test = [anyLes, lesNumber, anyStatus, ref, st](const Fields& f) {
        return (anyLes || lesValue(f[OutBoxLines::LesField]) == lesNumber) && ref.equals(f[OutBoxLines::ReferenceField])
            && (anyStatus || st.equals(f[OutBoxLines::StatusField]));
    };
    if (ref.neverInAField() || (!anyStatus && st.neverInAField())) {
        m.never = true;
        return m;
    }
    // Reference and status are neighbours, and a line of ten fields has a
    // field after the status: ";<reference>;<status>;" stands in every match.
    QByteArray needle = ';' + ref.bytes + ';';
    if (!anyStatus)
        needle += st.bytes + ';';
    // Ignoring case applies to the whole needle, status included. That merely lets more lines
    // through, as the test still compares the status with case.
    m.needles.push_back({needle, referenceCase == LetterCase::Ignored});
    return m;
}

Matcher messageFile(const QString& fileName)
{
    const Criterion file(fileName);
    Matcher m;
    m.test = [file](const Fields& f) { return file.equals(f[OutBoxLines::FileNameField]); };
    // The name opens the line, so its needle has no leading ";". It may also hit the end of a
    // longer text, which the test then rejects.
    if (file.neverInAField())
        m.never = true;
    else
        m.needles.push_back({file.bytes + ';', false});
    return m;
}

Matcher statuses(const QStringList& statuses)
{
    std::vector<Criterion> wanted;
    Matcher m;
    for (const QString& s : statuses) {
        wanted.emplace_back(s);
        if (!wanted.back().neverInAField())
            m.needles.push_back({';' + wanted.back().bytes + ';', false});
    }
    // True for an empty list as well as for one whose texts can all never occur. Without it, the
    // empty needle list would mean that every line has to be split.
    m.never = m.needles.empty();
    m.test = [wanted](const Fields& f) {
        const QByteArrayView s = f[OutBoxLines::StatusField];
        for (const Criterion& c : wanted) {
            if (c.equals(s))
                return true;
        }
        return false;
    };
    return m;
}

Matcher keyField(int field, const Criterion& key)
{
    Matcher m;
    m.minFields = 8;
    m.test = [field, key](const Fields& f) {
        // The requested field may lie beyond the eight that are guaranteed, hence the check here.
        return std::size_t(field) < f.size() && key.equals(trimBlanks(f[std::size_t(field)]));
    };
    // The needle is the bare key, without ";", because blanks may stand between the key and its
    // separators. An empty key gives no needle, so every line gets split.
    if (key.neverInAField())
        m.never = true;
    else if (!key.bytes.isEmpty())
        m.needles.push_back({key.bytes, key.letterCase == LetterCase::Ignored});
    return m;
}

void forEachLine(QByteArrayView bytes, const std::function<bool(QByteArrayView line)>& line)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    // Runs one step past the last byte so that a final line without a line end is delivered as
    // well.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && p[i] != '\r' && p[i] != '\n')
            continue;
        if (i > start) {
            if (!line(QByteArrayView(p + start, i - start)))
                return;
        }
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
}

std::vector<Line> matchedLinesBySplitting(QByteArrayView index, const Matcher& matcher, bool all)
{
    std::vector<Line> found;
    if (matcher.never)
        return found;
    Fields fields;
    forEachLine(index, [&](QByteArrayView line) {
        splitFields(line, fields);
        if (qsizetype(fields.size()) < matcher.minFields || !matcher.test(fields))
            return true;
        // The line is a view into `index`, so the pointer difference is its offset there.
        const qsizetype start = line.data() - index.data();
        found.push_back({start, start + line.size()});
        // Returning `all` after a match ends the walk at the first one when only one is wanted.
        return all;
    });
    return found;
}

std::vector<Line> matchedLines(QByteArrayView index, const Matcher& matcher, bool all)
{
    if (matcher.never)
        return {};
    if (matcher.needles.empty())
        return matchedLinesBySplitting(index, matcher, all);
    std::vector<Line> found;
    Fields fields;
    IndexSearch::forEachLineHolding(index, matcher.needles, [&](qsizetype start, qsizetype end) {
        splitFields(index.sliced(start, end - start), fields);
        // The field count has to be checked before the test, which may index fields directly.
        if (qsizetype(fields.size()) < matcher.minFields || !matcher.test(fields))
            return true;
        found.push_back({start, end});
        return all;
    });
    return found;
}

} // namespace OutBoxMatching
