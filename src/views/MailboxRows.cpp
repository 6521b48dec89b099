#include "views/MailboxRows.h"

#include "core/UsefullRoutines.h"
#include "messaging/CommandLineValues.h"
#include "safety/EgcConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MailboxRows {

namespace {

const QString kColon = QStringLiteral(":");

// Field `i` of `fields`, "" when the line has fewer.
QString field(const QList<QStringView>& fields, int i)
{
    return i < fields.size() ? fields[i].toString() : QString();
}

bool unread(const QString& mark)
{
    return mark.contains(QLatin1String("no"), Qt::CaseInsensitive);
}

// The conversions take the transceiver's 16-bit codes; a number beyond them
// is no code at all, and -1 names none.
qint16 code16(long long number)
{
    return number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max()
        ? qint16(number)
        : qint16(-1);
}

bool urgentOrDistress(const QString& priority)
{
    return priority == QLatin1String("2") || priority == QLatin1String("3");
}

// The number at the start of `text` after blanks: sign, digits, one point
// and more digits. False when there is no digit.
bool leadingValue(QStringView text, double& value, qsizetype& end)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    double v = 0;
    bool digits = false;
    bool fraction = false;
    double scale = 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            if (fraction) {
                scale /= 10;
                v += (c.unicode() - '0') * scale;
            } else {
                v = v * 10 + (c.unicode() - '0');
            }
        } else if (c == QLatin1Char('.') && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    end = i;
    value = negative ? -v : v;
    return digits;
}

long long rounded(double value)
{
    // Beyond any code a grid names: the text for it is "Unknown" either way.
    if (!(std::fabs(value) < 1e15))
        return value < 0 ? -1000000000000000LL : 1000000000000000LL;
    return std::llround(value);
}

} // namespace

QStringList headers(Grid grid)
{
    switch (grid) {
    case Grid::Inbox:
        return {QStringLiteral("Disk Filename"), QStringLiteral("Modem Filename"), QStringLiteral("LES"),
                QStringLiteral("Priority"),      QStringLiteral("Bits"),           QStringLiteral("Date & Time"),
                QStringLiteral("Size"),          QStringLiteral("Ref.No."),        QStringLiteral("Routing")};
    case Grid::SentItems:
        return {QStringLiteral("Filename"), QStringLiteral("Address"), QStringLiteral("Destination"),
                QStringLiteral("LES"),      QStringLiteral("Bits"),    QStringLiteral("Date"),
                QStringLiteral("Time"),     QStringLiteral("Size"),    QStringLiteral("Ref.No."),
                QStringLiteral("Status")};
    case Grid::Egc:
        return {QStringLiteral("Disk Filename"), QStringLiteral("Modem Filename"), QStringLiteral("LES"),
                QStringLiteral("Service"),       QStringLiteral("Priority"),       QStringLiteral("Bits"),
                QStringLiteral("Date & Time"),   QStringLiteral("Size"),           QStringLiteral("Ref.No."),
                QStringLiteral("Routing")};
    }
    return {};
}

int columnCount(Grid grid)
{
    return grid == Grid::Inbox ? 9 : 10;
}

std::optional<long long> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    double value = 0;
    qsizetype end = 0;
    if (!leadingValue(t, value, end) || end != t.size())
        return std::nullopt;
    return rounded(value);
}

long long leadingNumber(const QString& text)
{
    double value = 0;
    qsizetype end = 0;
    return leadingValue(QStringView(text).trimmed(), value, end) ? rounded(value) : 0;
}

Row inboxRow(const QString& line)
{
    const QList<QStringView> f = QStringView(line).split(QLatin1Char(':'));
    const QString priority = field(f, 2);
    const std::optional<long long> priorityCode = wholeNumber(priority);
    const std::optional<long long> bitsCode = wholeNumber(field(f, 3));
    Row r;
    r.cells = {field(f, 10),
               field(f, 0),
               UsefullRoutines::RemoveSpaces(field(f, 1)),
               priorityCode ? EgcConversions::ConvertEGCPriorityNo(code16(*priorityCode)) : QStringLiteral("Unknown"),
               bitsCode ? EgcConversions::ConvertEGCLanguage(code16(*bitsCode)) : QStringLiteral("Unknown"),
               field(f, 4) + kColon + field(f, 5),
               UsefullRoutines::RemoveSpaces(field(f, 6)),
               UsefullRoutines::RemoveSpaces(field(f, 7)),
               field(f, 8)};
    r.bold = unread(field(f, 9));
    r.red = urgentOrDistress(priority);
    return r;
}

Row sentItemRow(const QString& line)
{
    const QList<QStringView> f = QStringView(line).split(QLatin1Char(';'));
    QStringList aliases;
    for (int i : {17, 18, 19}) {
        const QString names = UsefullRoutines::RemoveColons(field(f, i));
        if (!names.isEmpty())
            aliases << names;
    }
    const QString to = UsefullRoutines::RemoveColons(field(f, 17));
    Row r;
    r.cells = {UsefullRoutines::RemoveColons(field(f, 0)),
               aliases.join(QLatin1Char(',')),
               UsefullRoutines::RemoveColons(field(f, 1)),
               UsefullRoutines::RemoveSpaces(field(f, 2)),
               field(f, 3),
               field(f, 4) + QLatin1Char(' ') + field(f, 5),
               field(f, 5),
               UsefullRoutines::RemoveSpaces(field(f, 6)),
               UsefullRoutines::RemoveSpaces(field(f, 7)),
               field(f, 8)};
    r.red = to == QLatin1String("SEARCH & RESCUE");
    return r;
}

std::optional<Row> egcRow(const QString& line)
{
    const QList<QStringView> f = QStringView(line).split(QLatin1Char(':'));
    if (f.size() < 12)
        return std::nullopt;
    const QString date = field(f, 5);
    Row r;
    r.cells = {UsefullRoutines::RemoveSpaces(field(f, 11)),
               field(f, 0),
               UsefullRoutines::RemoveSpaces(field(f, 1)),
               EgcConversions::ConvertEGCServiceNo(code16(leadingNumber(field(f, 2)))),
               EgcConversions::ConvertEGCPriorityNo(code16(leadingNumber(field(f, 3)))),
               EgcConversions::ConvertEGCLanguage(code16(leadingNumber(field(f, 4)))),
               date == QLatin1String("Unknown") ? date : date + kColon + field(f, 6),
               UsefullRoutines::RemoveSpaces(field(f, 7)),
               UsefullRoutines::RemoveSpaces(field(f, 8)),
               field(f, 9)};
    r.bold = unread(field(f, 10));
    r.red = urgentOrDistress(field(f, 3));
    return r;
}

QList<Row> rowsOf(Grid grid, const QString& indexText)
{
    QList<Row> rows;
    for (QStringView line : QStringView(indexText).tokenize(u'\n')) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QString text = line.toString();
        switch (grid) {
        case Grid::Inbox: rows.append(inboxRow(text)); break;
        case Grid::SentItems: rows.append(sentItemRow(text)); break;
        case Grid::Egc:
            if (std::optional<Row> r = egcRow(text))
                rows.append(std::move(*r));
            break;
        }
    }
    return rows;
}

void sortDescending(QList<Row>& rows, int column)
{
    // Folded once per row rather than once per comparison.
    QList<QPair<QString, qsizetype>> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.append({column < rows[i].cells.size() ? rows[i].cells[column].toCaseFolded() : QString(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Row> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keys)
        sorted.append(std::move(rows[k.second]));
    rows = std::move(sorted);
}

bool selectedTextRed(Grid grid, const QStringList& cells)
{
    auto cell = [&](int i) { return i < cells.size() ? cells[i] : QString(); };
    switch (grid) {
    case Grid::Inbox: return cell(3) == QLatin1String("Distress") || cell(3) == QLatin1String("Urgent");
    case Grid::Egc: return cell(4) == QLatin1String("Distress") || cell(4) == QLatin1String("Urgent");
    case Grid::SentItems: return cell(1) == QLatin1String("SEARCH & RESCUE");
    }
    return false;
}

qint32 gridIndex(int columns, int row, int col)
{
    return qint32(columns) * row + col;
}

QString widthKey(Grid grid)
{
    switch (grid) {
    case Grid::Inbox: return QStringLiteral("INBOXGRID");
    case Grid::SentItems: return QStringLiteral("SENTITEMSGRID");
    case Grid::Egc: return QStringLiteral("EGCGRID");
    }
    return {};
}

QString defaultWidths(Grid grid)
{
    switch (grid) {
    case Grid::Inbox: return QStringLiteral(" 1155: 1350: 405: 795: 1155: 1305: 705: 705: 1005");
    case Grid::SentItems: return QStringLiteral(" 1380: 2325: 1350: 630: 1560: 795: 600: 705: 1005: 1005");
    case Grid::Egc: return QStringLiteral(" 1590: 1350: 600: 2880: 1020: 1005: 1620: 705: 705: 1005");
    }
    return {};
}

QList<int> parseWidths(const QString& value, int columns)
{
    const QList<QStringView> pieces = QStringView(value).split(QLatin1Char(':'));
    QList<int> widths;
    for (int i = 0; i < columns; ++i) {
        double v = 0;
        qsizetype end = 0;
        const bool number = i < pieces.size() && leadingValue(pieces[i], v, end);
        widths << (number ? int(std::clamp<long long>(rounded(v), -1000000, 1000000)) : 0);
    }
    return widths;
}

QString formatWidths(const QList<int>& widths)
{
    QString value;
    for (int w : widths)
        value += (w < 0 ? QString::number(w) : QLatin1Char(' ') + QString::number(w)) + kColon;
    return value;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}

std::optional<QString> confirmationCommand(const QString& reference, const QString& les)
{
    static const QStringList notFromLes {QStringLiteral("<None>"), QStringLiteral("TX-Error"),
                                         QStringLiteral("EGC only"), QStringLiteral("-")};
    if (reference.isEmpty() || notFromLes.contains(reference)
        || reference.startsWith(QLatin1String("OUT."), Qt::CaseInsensitive))
        return std::nullopt;
    if (!CommandLineValues::isSafeToken(reference) || !CommandLineValues::isDigits(les))
        return std::nullopt;
    return QStringLiteral("co ") + reference + QLatin1Char(' ') + les;
}

} // namespace MailboxRows
