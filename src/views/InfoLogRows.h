#pragma once
// The rows of the info-log view: the entries of the info log with their time
// stamp, kind, number and text, highlighted (red, bold) for the numbers of
// alerts and for "SEARCH&RESCUE" in the text; and the header clicks that sort
// them, each column alternating between ascending and descending.
#include "link/cInfoLog.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace InfoLogRows {

struct Row {
    QString date;   // "yyyy-MM-dd hh:mm:ss"
    QString type;   // the kind's text
    QString number; // decimal
    QString text;
    bool highlighted = false;
    bool operator==(const Row&) const = default;
};

enum Column { DateColumn = 0, TypeColumn = 1, NumberColumn = 2, TextColumn = 3, ColumnCount = 4 };

bool highlighted(qint64 number, const QString& text);
// The kind's text in a row filled when the view opens: 1 "Info", 2 "Error",
// 4 "Kestrova info", else "Unknown".
QString kindTextOnFill(int kind);
// The kind's text in a row added while the view is open ("Kestrova Info" for
// the program's own), from the kind's digits.
QString kindTextLive(const QString& kindDigits);

QString stamp(const QDateTime& time);
// A row of the info log as the view opens with it.
Row fromEntry(const InfoLogEntry& entry);
// The line of four STX-separated fields for a row added while the view is
// open, the text on one line.
QString lineOf(const QDateTime& time, int kind, qint64 number, const QString& text);
// The row such a line gives; none unless it has exactly four fields.
std::optional<Row> fromLine(const QString& line);

// Sorts stably by one column: Number by its value, the others as text
// without regard to case.
void sortRows(QList<Row>& rows, int column, bool ascending);

// A text to sort by, as sortRows compares it: Windows-1252 bytes (folded
// here), or a text already case-folded (QString::toCaseFolded).
struct SortText {
    const char* bytes = nullptr;
    const QChar* folded = nullptr;
    qsizetype size = 0;
};
// The order sortRows gives rows of these texts (or numbers): positions into
// the list, equal ones in their order.
std::vector<qint32> sortedOrder(const std::vector<SortText>& texts, bool ascending);
std::vector<qint32> sortedOrder(const std::vector<qint64>& numbers, bool ascending);

// Each column's mark for its next header click: ascending first, then
// descending, then ascending again; every column keeps its own.
class SortMarks {
public:
    // Which way this click on `column` sorts; the mark flips.
    bool click(int column);
    void setDescendingNext(int column) { m_descendingNext[column] = true; }
    void reset() { m_descendingNext = {}; }

private:
    std::array<bool, ColumnCount> m_descendingNext {};
};

} // namespace InfoLogRows
