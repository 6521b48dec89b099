#pragma once
// Which lines of the sent-items index OUT.IDX a change or a lookup matches.
//
// A matcher decides from a line's ";"-separated fields and names the bytes
// every line it can match must hold (its needles: ";<None>;Initiated;" for
// the oldest unsent entry, ";OUT.123;" for a transceiver file compared
// without regard to case, "name;" for a message file). matchedLines() splits
// only the lines that hold a needle; matchedLinesBySplitting() splits every
// line. Both give the same lines: a needle is only ever bytes that the
// fields a match needs put into the line as they stand.
#include "messaging/IndexSearch.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace OutBoxMatching {

using Fields = std::vector<QByteArrayView>;

// The fields of one line (without its line end).
void splitFields(QByteArrayView line, Fields& out);
// Blanks (only) removed at both ends.
QByteArrayView trimBlanks(QByteArrayView v);
// The numeric value of a LES text: its leading number, blanks skipped
// anywhere, a text without one counting 0 (so "102" and "0102" are equal).
double lesValue(QByteArrayView text);

// Transceiver file names ("OUT.123") compare without regard to letter case:
// the transceiver writes them in either.
enum class LetterCase { Counts, Ignored };

// A criterion text as the bytes the file would hold; `exact` is false when the
// text has a character the file cannot hold, so nothing can equal it.
struct Criterion {
    QByteArray bytes;
    bool exact = true;
    LetterCase letterCase = LetterCase::Counts;
    explicit Criterion(const QString& text, LetterCase c = LetterCase::Counts);
    bool equals(QByteArrayView field) const;
    // No field can equal it: a byte the file cannot hold, or a separator or
    // line end, which no field holds.
    bool neverInAField() const;
};

struct Matcher {
    // Decides for a line of at least `minFields` fields.
    std::function<bool(const Fields&)> test;
    qsizetype minFields = 10;
    // Every line the test can accept holds one of these. Empty: any line may.
    std::vector<IndexSearch::Needle> needles;
    // No line can match at all.
    bool never = false;
};

// Entries by LES (any when `les` is empty; compared by number), reference
// (field 7) and status (field 8; any when empty).
Matcher entries(const QString& les, const QString& reference, const QString& status,
                LetterCase referenceCase = LetterCase::Counts);
// Entries whose message file (field 0) is `fileName`, capitals counting.
Matcher messageFile(const QString& fileName);
// Entries whose status is one of `statuses`, capitals counting.
Matcher statuses(const QStringList& statuses);
// Lines of at least 8 fields whose field `field`, blanks removed, equals `key`
// (the lookups of GetIndexValue and the delivery notice).
Matcher keyField(int field, const Criterion& key);

// A matched line: its bytes run from `start` to `end` (line end excluded).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

// The lines `matcher` accepts, in file order; only the first one unless
// `all`. Lines end at CR or LF; empty lines are none.
std::vector<Line> matchedLines(QByteArrayView index, const Matcher& matcher, bool all);
// The same found by splitting every line: the index rewrite takes this way
// when it writes every line anew.
std::vector<Line> matchedLinesBySplitting(QByteArrayView index, const Matcher& matcher, bool all);

// Calls `line` for every non-empty line of `bytes` until it returns false;
// CR LF, lone CR and lone LF all end a line.
void forEachLine(QByteArrayView bytes, const std::function<bool(QByteArrayView line)>& line);

} // namespace OutBoxMatching
