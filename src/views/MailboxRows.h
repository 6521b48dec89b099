#pragma once
// The rows of the three mailbox grids as their index files give them: one
// index line becomes one row of texts with its bold (unread) and red (urgent,
// distress or a distress alert) marks. The grids' models fill from these both
// when a view is filled whole and when a row is added later, so a row looks
// the same whichever way it came. Also the column-width settings of the three
// grids and the checks the views make before they touch a file or the link.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace MailboxRows {

enum class Grid { Inbox, SentItems, Egc };

struct Row {
    QStringList cells;
    bool bold = false;
    bool red = false;
    bool operator==(const Row&) const = default;
};

QStringList headers(Grid grid);
int columnCount(Grid grid);

// One line of "IN.IDX" (fields split at ':'): a priority or presentation that
// is not a whole number reads "Unknown".
Row inboxRow(const QString& line);
// One line of "OUT.IDX" (fields split at ';').
Row sentItemRow(const QString& line);
// One line of "egc.idx" (fields split at ':'); none for a line of fewer than
// 12 fields. Numbers are read leniently (the number the field starts with, 0
// when none).
std::optional<Row> egcRow(const QString& line);

// Every row of an index text, in file order: empty lines give no row, nor do
// short EGC lines.
QList<Row> rowsOf(Grid grid, const QString& indexText);

// Sorts by the text of `column`, descending, without regard to case; rows of
// equal text keep their order.
void sortDescending(QList<Row>& rows, int column);

// Where one line of an index lies in the file's bytes (its line end left
// out). A grid of a million lines keeps these and the bytes, and makes the
// row of a line only when it is shown.
struct LineSpan {
    qsizetype offset = 0;
    qsizetype length = 0;
    // fileNameKey of the line, or 0 when it was not worked out (lineSpans
    // leaves it so; shownLines fills it in).
    quint32 nameKey = 0;
};

// The lines of an index file's bytes that give a row, in file order: the
// rows rowsOf gives for the decoded text, one for one.
QList<LineSpan> lineSpans(Grid grid, const QByteArray& bytes);
// The row of one such line, as rowsOf makes it.
Row rowOfLine(Grid grid, QByteArrayView line);
// sortDescending for lines that are not made into rows: the same order, by
// the text the row would show in `column` (0, the file name, or 5, the date
// and time), read straight from the bytes.
void sortDescending(Grid grid, const QByteArray& bytes, QList<LineSpan>& lines, int column);
// The lines of an index file's bytes in the order its grid shows them when
// filled, newest first: the inbox by its date and time, the others by their
// file names, which begin with the day they were stored; sent items shown
// anew (not `reload`ed after a change of the index) then by date and time.
// Touches nothing but its arguments, so a fill may run it off the window's
// thread.
QList<LineSpan> shownLines(Grid grid, const QByteArray& bytes, bool reload);
// Whether the file name a line's row would show (column 0) is the name
// `folded` (given case-folded: QString::toCaseFolded), without regard to case.
bool fileNameIs(Grid grid, QByteArrayView line, const QString& folded);
// A number the lines of one file name share (never 0): lines whose keys
// differ from a name's key cannot be that name (fileNameIs), so finding a
// name's rows among a million looks at the few lines of its key only.
quint32 fileNameKey(Grid grid, QByteArrayView line);
// The key of the name `folded` (given case-folded, as for fileNameIs).
quint32 fileNameKey(const QString& folded);

// The selected text of a row is red when its key cell says so: the inbox's
// priority (column 3) and the EGC's (column 4) reading exactly "Distress" or
// "Urgent", the sent items' address (column 1) exactly "SEARCH & RESCUE".
bool selectedTextRed(Grid grid, const QStringList& cells);

// The index of a cell in a grid's array of cell texts, row 0 being the header
// row: columns x row + col.
qint32 gridIndex(int columns, int row, int col);

// A whole number as the inbox reads its priority and presentation: the
// trimmed text, rounded; none when it is not a number.
std::optional<long long> wholeNumber(const QString& text);
// The number a text starts with (blanks first skipped), rounded; 0 when none.
long long leadingNumber(const QString& text);

// The column-width setting of a grid (section "Config"): its key and default.
QString widthKey(Grid grid);
QString defaultWidths(Grid grid);
// Column i takes piece i of the value split at ':' (the number it starts
// with, rounded; 0 when the piece is missing or has no number).
QList<int> parseWidths(const QString& value, int columns);
// Each width with a blank before it unless negative, each followed by ':'.
QString formatWidths(const QList<int>& widths);

// A name from an index that may be deleted in its folder: not empty, no
// separator, no "..".
bool isPlainFileName(const QString& name);

// The command that asks the LES `les` for the delivery confirmation of the
// message under `reference`: "co <reference> <les>", or none when the
// reference is not one a LES gave ("<None>", "OUT.<nnn>", "TX-Error", "EGC
// only", "-", empty) or either value could not stand on a command line.
std::optional<QString> confirmationCommand(const QString& reference, const QString& les);

} // namespace MailboxRows
