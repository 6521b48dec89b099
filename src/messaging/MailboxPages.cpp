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
bool textLess(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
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

bool readIndex(const QString& folder, const QString& indexName, QChar separator, int fieldCount,
               const std::function<bool(const QStringList&)>& keep, IndexTable& table)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString path = platform::dataFile(folder, indexName);
    if (!QFileInfo::exists(path)) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly))
            return false;
        return true;
    }
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err))
        return false;
    const QString text = platform::fromWindows1252(bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        if (stop > start && text.at(stop - 1) == QLatin1Char('\r'))
            --stop;
        QStringList fields = QStringView(text).mid(start, stop - start).toString().split(separator);
        start = end + 1;
        if (fields.size() < fieldCount)
            continue;
        if (fields.size() > fieldCount)
            fields.erase(fields.begin() + fieldCount, fields.end());
        if (keep && !keep(fields))
            continue;
        table.push_back(std::move(fields));
    }
    return true;
}

void chooseRows(IndexTable& table, int fileNameColumn, int items, int sortColumn, bool ascending)
{
    if (items < 1) {
        table.clear();
        return;
    }
    const auto newestFirst = [fileNameColumn](const QStringList& a, const QStringList& b) {
        return textLess(b[fileNameColumn], a[fileNameColumn]);
    };
    if (std::size_t(items) < table.size()) {
        std::partial_sort(table.begin(), table.begin() + items, table.end(), newestFirst);
        table.resize(std::size_t(items));
    } else {
        std::sort(table.begin(), table.end(), newestFirst);
    }
    std::stable_sort(table.begin(), table.end(), [sortColumn, ascending](const QStringList& a, const QStringList& b) {
        return ascending ? textLess(a[sortColumn], b[sortColumn]) : textLess(b[sortColumn], a[sortColumn]);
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

QString htmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

QString percentEncode(const QString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = platform::toWindows1252(text);
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '.' || b == '-'
            || b == '_') {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0x0F]);
        }
    }
    return out;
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
