#include "messaging/MailboxPages.h"

#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace MailboxPages {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Texts compare character by character, capitals counting.
bool textLess(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseSensitive) < 0;
}

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QChar(0) || c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// The path of `name` when it is a regular file lying directly in `folder`
// once every link is followed; "" otherwise.
QString fileInside(const QString& folder, const QString& name)
{
    const QString folderPath = QFileInfo(platform::resolveCaseInsensitive(folder)).canonicalFilePath();
    if (folderPath.isEmpty())
        return QString();
    const QFileInfo file(platform::dataFile(folderPath, name));
    const QString filePath = file.canonicalFilePath();
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile() || QFileInfo(filePath).path() != folderPath)
        return QString();
    return filePath;
}

} // namespace

bool readIndex(const QString& folder, const QString& indexName, QChar separator, int fieldCount, int filterField,
               const QString& filterValue, IndexTable& table)
{
    table = IndexTable();
    table.m_fieldCount = fieldCount;
    if (folder.trimmed().isEmpty() || fieldCount < 1)
        return false;
    const QString path = platform::dataFile(folder, indexName);
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        return created.open(QIODevice::WriteOnly);
    }
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err))
        return false;
    table.m_text = platform::fromWindows1252(bytes);
    bytes.clear();

    const QChar* const text = table.m_text.constData();
    const qsizetype size = table.m_text.size();
    std::vector<IndexTable::Span> line(static_cast<std::size_t>(fieldCount));
    int kept = 0;
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\n'))
            ++end;
        const qsizetype next = end + 1;
        if (end > start && text[end - 1] == QLatin1Char('\r'))
            --end;
        // The first fieldCount fields; the last of them ends at the next
        // separator or at the line's end.
        int fields = 0;
        qsizetype fieldStart = start;
        for (qsizetype i = start; i <= end && fields < fieldCount; ++i) {
            if (i == end || text[i] == separator) {
                line[std::size_t(fields)] = {fieldStart, i - fieldStart};
                ++fields;
                fieldStart = i + 1;
            }
        }
        start = next;
        if (fields < fieldCount)
            continue;
        if (filterField >= 0 && filterField < fieldCount) {
            const IndexTable::Span& f = line[std::size_t(filterField)];
            if (QStringView(text + f.start, f.size) != filterValue)
                continue;
        }
        table.m_fields.insert(table.m_fields.end(), line.begin(), line.end());
        table.m_order.push_back(kept++);
    }
    return true;
}

void chooseRows(IndexTable& table, int fileNameColumn, int items, int sortColumn, bool ascending)
{
    std::vector<int>& order = table.m_order;
    if (items < 1) {
        order.clear();
        return;
    }
    const auto text = [&table](int line, int column) {
        const IndexTable::Span& s
            = table.m_fields[std::size_t(line) * std::size_t(table.m_fieldCount) + std::size_t(column)];
        return QStringView(table.m_text).mid(s.start, s.size);
    };
    const auto newestFirst = [&](int a, int b) { return textLess(text(b, fileNameColumn), text(a, fileNameColumn)); };
    if (std::size_t(items) < order.size()) {
        std::partial_sort(order.begin(), order.begin() + items, order.end(), newestFirst);
        order.resize(std::size_t(items));
    } else {
        std::sort(order.begin(), order.end(), newestFirst);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? textLess(text(a, sortColumn), text(b, sortColumn))
                         : textLess(text(b, sortColumn), text(a, sortColumn));
    });
}

QString styleBlock(bool inboxRows)
{
    QString s = QStringLiteral("<style type=\"text/css\">"
                               "<!--"
                               "A:link { COLOR: black; TEXT-DECORATION: none; font-weight: normal }"
                               "A:visited { COLOR: black; TEXT-DECORATION: none; font-weight: normal }"
                               "A:active { COLOR: black; TEXT-DECORATION: none }"
                               "A:hover { COLOR: blue; TEXT-DECORATION: none; font-weight: none }");
    if (inboxRows) {
        s += QStringLiteral("tr { foreground-color: #DDDDDD}"
                            ".initial { foreground-color: #DDDDDD; color:#000000 }"
                            ".normal { foreground-color: #CCCCCC }"
                            ".highlight { foreground-color: #8888FF }");
    }
    s += QStringLiteral("-->"
                        "</style>");
    return s;
}

void appendEscaped(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
            break;
        }
    }
}

void appendCell(QString& out, QStringView text)
{
    out += QLatin1String("<td>");
    appendEscaped(out, text);
    out += QLatin1String("</td>");
}

QString htmlEscape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

void appendPercentEncoded(QString& out, QStringView text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (const QChar c : text) {
        const auto b = static_cast<unsigned char>(platform::windows1252Byte(c));
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.' || b == '-'
            || b == '_') {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0x0F]);
        }
    }
}

bool messagePage(const QString& folder, QString& strFileName, QString& strMessage)
{
    const QString name = strFileName;
    QString shown = name;
    shown.remove(QChar(0));
    strFileName = UsefullRoutines::AddBackslash(folder) + shown;

    const QString path = !folder.trimmed().isEmpty() && isPlainName(name) ? fileInside(folder, name) : QString();
    if (path.isEmpty()) {
        strMessage = QLatin1Char('\'') + htmlEscape(strFileName) + QStringLiteral("' Does not exist!") + kCrLf
            + QStringLiteral("The file might have been manually deleted by operator.");
        return false;
    }
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err))
        return false;
    strMessage = htmlEscape(UsefullRoutines::NormalizeNewlines(platform::fromWindows1252(bytes)))
                     .replace(kCrLf, QStringLiteral("<br>"));
    return true;
}

} // namespace MailboxPages
