#pragma once
// Names of the message files of the sent items, and the name the transceiver
// gets for each.
//
// The transceiver keeps a sent file under a name of at most 12 characters,
// and the link recognises the "ls" reply of an upload by "ls ", that 12-
// character name and CR LF. A sent-items file is therefore named by its date
// "yymmdd", a two-character counter and ".out": "01" to "99", then two base-36
// characters "A0" to "ZZ" (a letter first, so they never collide with the
// decimal counters and still sort after them). A day thus has 1035 names, all
// 12 characters long, so "tr", "ls" and "tx" name the same unique file.
#include <QDate>
#include <QString>

namespace OutFileNames {

// Names one day can give.
constexpr int kCountersPerDay = 99 + 26 * 36;

// The two characters of counter n (1 .. kCountersPerDay); "" outside.
QString counterText(int n);

// The first name of `day` that is free in `folder` (any letter case of an
// existing file counts), e.g. "26121401.out". "" when every counter of the
// day is taken. Nothing is reserved: the caller writes the file before it asks
// for the next name.
QString NewOutFileName(const QString& folder, const QDate& day);
// The same for today's local date on the program clock.
QString NewOutFileName(const QString& folder);

// The name given to the transceiver: the first six and the last six
// characters of the sent-items name, which for every name above is the name
// itself.
QString TransceiverName(const QString& outFileName);

// True for a name that may stand on a transceiver command line as a file:
// exactly 12 characters, letters, digits and one ".".
bool IsTransceiverFileName(const QString& name);

} // namespace OutFileNames
