#pragma once
// Finding the lines of an index file that hold given bytes, without looking
// at every line: a change of the sent-items index asks for the bytes every
// line it can match must hold (";<None>;Initiated;", ";OUT.123;"), and only
// the lines found are split into fields and checked. On a million-line index
// that is a few lines instead of all of them.
//
// The search looks for two bytes of the needle at their distance from each
// other, chosen among the needle's bytes as the two that are rarest in the
// file itself (a sample of its start and end), sixteen positions at a time;
// only where both are present is the whole needle compared.
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace IndexSearch {

struct Needle {
    QByteArray bytes;
    // ASCII letters compare without regard to case; other bytes exactly.
    // The comparison is that of QByteArrayView::compare(..., Qt::CaseInsensitive),
    // so a field found equal that way always holds the needle found this way.
    bool caseBlind = false;
};

// Calls `visit(start, end)` for every line of `text` that holds at least one
// of `needles`, in file order and once per line, until it returns false. A
// line runs from the start of the text or just after a CR or LF to the next
// CR, LF or the end; a needle holding CR or LF is in no line. Without
// needles nothing is visited.
void forEachLineHolding(QByteArrayView text, const std::vector<Needle>& needles,
                        const std::function<bool(qsizetype start, qsizetype end)>& visit);

// The position of the first occurrence of `needle` in `text` at or after
// `from`, or -1.
qsizetype find(QByteArrayView text, const Needle& needle, qsizetype from = 0);

} // namespace IndexSearch
