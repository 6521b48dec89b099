#pragma once
// The lines of the transceiver's EGC listing ("ls egc.*") and EGC log
// ("st -e"), read by what the transceiver is bound to print and nothing
// else: the fields, their shapes, and what bytes lost on the line leave of
// them. EgcReplyLines.cpp says, beside the readers, why each demand holds.
#include "safety/CEGC.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace EgcReplyLines {

// A line split at blanks after trimming and folding runs of blanks.
QStringList blankFields(const QString& line);
// The lines of `text` from `start`, each ended by CR LF; a rest without one
// (the prompt) is not a line.
QStringList crLfLines(const QString& text, qsizetype start);
// A listed number rounded; text that is none counts as 0.
double listedValue(const QString& text);
// A number of the log rounded to a whole one; false for text that is no
// number or one its column cannot hold.
bool logNumber(const QString& text, qint32* value);
bool logNumber16(const QString& text, qint16* value);
// `n` digits of `s` from `from`.
bool isDigits(QStringView s, qsizetype from, qsizetype n);
// "yy-mm-dd" and "hh:mm" as the log writes them.
bool isLogDate(QStringView s);
bool isLogTime(QStringView s);
// The listing's time: "hh:mm", or "hh:mm:ss"; and the minute of it.
bool isListedTime(QStringView s);
QString listedMinute(const QString& time);
// "EGC." and three digits.
bool isEgcFileName(QStringView s);
// The fields of a listing line that is, or was before bytes were lost, an
// EGC's line.
bool isListedEgcLine(const QStringList& f);
bool isLogNumber(const QString& text);
// The fields of a log line meant as an entry that bytes lost on the line
// left no entry.
bool isDamagedLogLine(const QStringList& f);
// The entry of a log line of twelve columns; nothing when one of them is
// out of its shape.
std::optional<TEgcLogEntry> logEntry(const QStringList& f);

} // namespace EgcReplyLines
