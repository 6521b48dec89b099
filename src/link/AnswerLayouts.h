#pragma once
// What the transceiver fixes of each answer it prints, and what it leaves
// open: the one description every reader of its listings, logs and short
// answers takes its fields from.
//
// Transceivers of the family print the same answers with small differences
// of layout. A reader demands the fields, words and line ends the command
// interface fixes, and nothing else: other columns, where a file's name
// stands in a line, fields after it, blanks, tabs, letter case, titles,
// headings and totals may differ from one transceiver to the next. A fixed
// field's edge is a boundary: a name may touch it. Damage on the line (bytes
// lost, changed or run into the next line) shows as a fixed field out of its
// shape, or as two readings of a log that disagree on a fixed field; it
// never shows as "another layout".
//
// The same fields are written in README.md, "What is read of the
// transceiver's answers": change the two together.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <optional>
#include <vector>

namespace AnswerLayouts {

// ---- Fields ---------------------------------------------------------------

// A count as the transceiver lists sizes: blanks and tabs before it skipped,
// then the digits up to the first character that is not one. Nothing when
// no digit stands there or the value does not fit 32 bits.
std::optional<qint32> leadingCount(QStringView field);
// A date as the transceiver lists it: "yy-mm-dd" or "yyyy-mm-dd".
bool isListedDate(QStringView s);
// A time as the transceiver lists it: "hh:mm" or "hh:mm:ss".
bool isListedTime(QStringView s);
// "hh:mm" of a listed time: the minute the logs, the index and the new-file
// marks keep.
QString minuteOf(const QString& time);
// A whole number of a log column (sign allowed); nothing for other text or a
// value beyond 32 bits.
std::optional<qint32> logNumber(QStringView s);
// Lines of `text` from `start`, each ended by CR LF; a rest without one (the
// prompt) is no line.
QStringList crLfLines(const QString& text, qsizetype start = 0);
// The words of a line: split at blanks and tabs, empty words dropped.
QStringList words(QStringView line);

// ---- Inbox listing ("ls in.*") ----------------------------------------------
//
// Fixed: an entry is "IN", seven blanks and the three-digit number, in any
// case, anywhere in the reply; counted from its "I", the mark at 13 ("#": not
// to be fetched) and five size characters at 17-21, read as a count. Open:
// everything else (what follows the size, titles, totals).
struct InboxEntry {
    QString number;   // "001".."999"
    QChar mark;       // '#': not to be fetched
    QString sizeText; // the five size characters as listed
    qint32 size = 0;
};
// The first entry of `number`; nothing when there is none or its size
// characters hold no count.
std::optional<InboxEntry> inboxEntry(const QString& listing, const QString& number);
// Every entry, by number (the first of a number listed twice); the lines of
// entries that cannot be read go to `unreadable` when given.
std::map<QString, InboxEntry> inboxEntries(const QString& listing, QStringList* unreadable = nullptr);
// An entry's line up to the end of its size: what tells the line apart from
// one time stamp to the next.
QString inboxLineUpToSize(const QString& line);
// A line of the listing may be an entry that `entries` does not hold: one
// whose size lost bytes, or that lost the start of its name and is found by
// no search. A line that holds no entry read from it counts when it starts
// as an entry does or holds a time, as every entry's line does; a title or a
// total does not. Such a listing does not tell which messages are gone.
bool inboxListingHidesAnEntry(const QString& listing, const std::map<QString, InboxEntry>& entries);

// ---- Receive log ("st -r") ---------------------------------------------------
//
// Fixed, columns counted from 1: the LES in 1-3 (any text: "Unk" when it is
// no id), priority 8 and presentation 10 (digits), the date and time of
// reception in 12-26 ("yy-mm-dd" in 12-19, "hh:mm" in 22-26), reference
// 34-40 and routing 45-51 (text; a short line reads as blanks past its end).
// The line ends with CR LF and names its file "IN.<nnn>" (any case) outside
// the fixed fields, touching them or not. Open: columns 4-7, 9, 11, 27-33,
// 41-44 and from 52 on, what stands there (tabs included), where the name
// stands.
enum ReceiveLogField { LogLes, LogPriority, LogPresentation, LogDateTime, LogReference, LogRouting, LogFieldCount };
// The fixed fields of one line in their order; a field out of its shape is
// a null string.
using ReceiveLogFields = QStringList;
// The lines of `log` (without line ends) that name `fileName` anywhere, a
// fixed field included (a name moved there shows a damaged line).
QStringList receiveLogLinesNaming(const QString& log, const QString& fileName);
// The fixed fields of `line` as read, each null when out of its shape.
ReceiveLogFields receiveLogFields(QStringView line);
// `line` is whole for `fileName`: every fixed field in its shape and one
// name outside them, this file's.
bool isWholeReceiveLogLine(QStringView line, const QString& fileName);
// `line` is another file's line: another file's name stands outside the
// fixed fields, and `fileName` only inside them (a reference that holds it).
// A line naming `fileName` inside a fixed field and no file outside them is
// taken for this file's, its name moved there with lost bytes.
bool isAnotherFilesLine(QStringView line, const QString& fileName);
// `line` names a transceiver file other than `fileName` anywhere: a damaged
// line that does is two lines run into one.
bool namesAnotherFile(QStringView line, const QString& fileName);

// ---- EGC listing ("ls egc.*") -------------------------------------------------
//
// Fixed: an EGC's line is five words: "EGC" (any case), the three-digit
// number, the size (a count), the date and the time (listed date and time
// shapes). Open: blanks, tabs, titles, headings, totals, other lines.
struct EgcListed {
    QString number;
    qint32 size = 0;
    QString date;
    QString time;
};
enum class EgcListingLine {
    Entry,   // an EGC's line, read
    Damaged, // carries the fixed parts of an EGC's line but not all in shape
    Other,   // a title, heading, total or other text
};
EgcListingLine readEgcListingLine(QStringView line, EgcListed* entry);

// ---- EGC log ("st -e") --------------------------------------------------------
//
// Fixed: an entry is twelve words: LES, service, priority and presentation
// (whole numbers), the date "yy-mm-dd" or "yyyy-mm-dd", the time, the size
// (a count), the reference and two further whole numbers, the routing (one
// word) and the name "EGC.<nnn>". Open: blanks, tabs, titles, headings,
// totals.
struct EgcLogLine {
    qint32 les = -1;
    qint32 service = -1;
    qint32 priority = -1;
    qint32 bits = -1;
    QString date;
    QString time;
    qint32 size = -1;
    qint32 refNo = -1;
    qint32 extra1 = -1;
    qint32 extra2 = -1;
    QString routing;
    QString fileName;
    bool operator==(const EgcLogLine&) const = default;
};
enum class EgcLogLineKind {
    Entry,   // an entry, read
    Damaged, // meant as an entry (ends in an EGC's name, or starts as one) but out of shape
    Other,
};
EgcLogLineKind readEgcLogLine(QStringView line, EgcLogLine* entry);
// The name a damaged log line still carries as its last word ("EGC.<nnn>"),
// empty when it lost it.
QString egcNameOfLogLine(QStringView line);

// ---- Upload listing ("ls <file>") ---------------------------------------------
//
// Fixed: after the echo line, the file's name (its first eight characters,
// any case); 16 characters after the name's first character an 8-character
// size field, read as a count. Open: the rest of the line.
std::optional<qint32> uploadListedSize(const QString& reply, const QString& fileName);

// ---- UTC time ("ti u") -----------------------------------------------------------
//
// Fixed: the echo "ti u" CR LF, the line end after it, then "yy-mm-dd" and,
// two characters on, "hh:mm". Open: what follows the minute (seconds, zone).
// A refusal ("ERROR 13: ...") in its place is no time.
struct UtcTime {
    QString year;  // two digits
    int month = 0; // 1-12
    QString day;
    QString hour;
    QString minute;
};
std::optional<UtcTime> utcTime(const QString& reply);

// ---- Readings of a log line ---------------------------------------------------
//
// A log is read again when a file's line is new or disagrees with the
// readings before, since lost bytes can leave a line with every field in its
// shape that holds another file's fields. Two readings agree when every
// fixed field agrees. A line that no two readings give alike is, after a
// bounded number of readings, taken field by field: a field two readings
// gave alike is known, the rest unknown.
class LineReadings {
public:
    // One reading: the fixed fields as read (a null string where out of
    // shape) and whether the whole line was in shape.
    void add(const QStringList& fields, bool whole);
    int count() const { return int(m_readings.size()); }
    // Two whole readings with every field alike: their fields.
    std::optional<QStringList> agreed() const;
    // The last reading was whole and some earlier one agrees with it.
    bool lastAgrees() const;
    // Field by field, the value two readings gave alike; null where none did.
    QStringList fieldsAlike(int fieldCount) const;
    // Every value a field was read as, in shape.
    QStringList valuesOf(int field) const;
    void clear() { m_readings.clear(); }

private:
    struct Reading {
        QStringList fields;
        bool whole = false;
    };
    std::vector<Reading> m_readings;
};

} // namespace AnswerLayouts
