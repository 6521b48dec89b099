#include "core/FileHandling.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace FileHandling {

std::optional<QList<IniEntry>> gIniEntries;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSignatureKey = QStringLiteral("[Signature]");
const QString kEndOfSignature = QStringLiteral("[End Of Signature]");
const QString kEndOfFile = QStringLiteral("[End Of File]");

// Set when the settings file exists but could not be read. The file is then
// left alone (never replaced by the table or by defaults) and the failure is
// reported once, not again on every lookup.
bool g_readFailed = false;

// The file as read, while it held lines the reader could not place: the first
// rewrite would drop them, so the original is copied aside before it.
std::optional<QByteArray> g_unplacedOriginal;

// The classic run-time error of a file whose contents make no sense.
constexpr int kErrInvalidFileFormat = 321;

bool folderExists(const QString& path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

// A failed whole-file rewrite tells only its reason text, so the number is
// worked out from what the target's folder looks like now.
int writeErrorNumber(const QString& path)
{
    using namespace ErrorHandling;
    const QFileInfo info(path);
    if (!folderExists(path))
        return ErrPathNotFound;
    if (info.isDir())
        return ErrPathFileAccess;
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct statvfs fs {};
    if (::statvfs(folder.constData(), &fs) == 0 && fs.f_bavail == 0)
        return ErrDiskFull;
    if (::access(folder.constData(), W_OK) != 0)
        return ErrPermissionDenied;
    return ErrDeviceIo;
}

void showErrorBox(const QString& procedure, int number, const QString& fileName)
{
    ErrorHandling::ShowProcedureError(procedure, number, ErrorHandling::errorDescription(number), fileName);
}


// Lines end in CR LF; a lone CR or LF (a file edited elsewhere) ends a line
// too. A final line end does not start another line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

bool isKeyLine(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')) && trimmed != kEndOfFile;
}

struct ParsedIni {
    QList<IniEntry> entries;
    // Lines holding text that is neither a key, nor a value, nor the end
    // marker: what a rewrite would lose.
    int unplacedLines = 0;
    // A key with no bracket inside it. Lines run together (their line ends
    // lost) can still begin with "[" and end with "]", but they are no key
    // this program ever wrote.
    bool plainKeySeen = false;
};

bool isPlainKey(const QString& key)
{
    const QStringView inside = QStringView(key).mid(1, key.size() - 2);
    return !inside.contains(QLatin1Char('[')) && !inside.contains(QLatin1Char(']'));
}

ParsedIni parseIni(const QStringList& lines)
{
    ParsedIni parsed;
    QList<IniEntry>& entries = parsed.entries;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString line = UsefullRoutines::trimBlanks(lines.at(i++));
        if (!isKeyLine(line)) {
            if (!line.trimmed().isEmpty() && line != kEndOfFile)
                ++parsed.unplacedLines;
            continue;
        }
        if (isPlainKey(line))
            parsed.plainKeySeen = true;
        IniEntry entry{line, QString()};
        if (line == kSignatureKey) {
            // The block runs to its end marker; a file cut short ends the
            // block at the end of the file rather than losing the entries
            // read so far.
            QString value;
            while (i < lines.size()) {
                const QString raw = lines.at(i++);
                if (UsefullRoutines::trimBlanks(raw) == kEndOfSignature)
                    break;
                value += raw + kCrLf;
            }
            if (value.size() >= 2)
                value.chop(2);
            entry.Value = value;
        } else if (i < lines.size()) {
            // The next line is the value whatever it holds, even "[...]".
            entry.Value = UsefullRoutines::trimBlanks(lines.at(i++));
        }
        entries.append(entry);
    }
    return parsed;
}

QString formatIni(const QList<IniEntry>& entries)
{
    QString text;
    for (const IniEntry& e : entries) {
        if (e.Key == kSignatureKey)
            text += e.Key + kCrLf + e.Value + kCrLf + kEndOfSignature + kCrLf + kCrLf;
        else
            text += e.Key + kCrLf + e.Value + kCrLf + kCrLf;
    }
    return text;
}

bool holdsLineBreakOrNul(const QString& s)
{
    for (const QChar c : s) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return true;
    }
    return false;
}

// A key is stored only when it reads back as the same key: otherwise the
// file would be misread from that entry on.
bool isStorableKey(const QString& key)
{
    return !holdsLineBreakOrNul(key) && UsefullRoutines::trimBlanks(key) == key && isKeyLine(key);
}

// The signature is kept as CR LF separated lines; any other line break an
// editor hands over becomes CR LF so that the block reads back the same.
std::optional<QString> storableSignature(const QString& value)
{
    if (value.contains(QChar(0)))
        return std::nullopt;
    const QStringList lines = splitLines(value);
    for (const QString& line : lines) {
        if (UsefullRoutines::trimBlanks(line) == kEndOfSignature)
            return std::nullopt;
    }
    QString normal = lines.join(kCrLf);
    // splitLines drops the break after the last line; keep it.
    if (value.endsWith(QLatin1Char('\r')) || value.endsWith(QLatin1Char('\n')))
        normal += kCrLf;
    return normal;
}

// Replaces a whole file through its side copy; on failure gives the error
// number.
bool replaceWhole(const QString& path, const QString& sideCopy, const QString& text, int* failure)
{
    QString reason;
    if (platform::replaceFileAtomically(path, platform::toWindows1252(text), sideCopy, &reason))
        return true;
    *failure = writeErrorNumber(path);
    return false;
}

QString dataFolderWithSeparator()
{
    return UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath);
}

} // namespace

QString iniFilePath()
{
    return platform::dataFile(Module1::gConfiguration->DataPath, Definitions::gProductName + QStringLiteral(".ini"));
}

QString datFilePath()
{
    return platform::dataFile(Module1::gConfiguration->DataPath, Definitions::gProductName + QStringLiteral(".dat"));
}

QString iniSideCopyPath()
{
    return platform::ownFile(Module1::gConfiguration->DataPath, Definitions::gProductName + QStringLiteral(".bak"));
}

QString iniDamagedCopyPath()
{
    return platform::ownFile(Module1::gConfiguration->DataPath,
                             Definitions::gProductName + QStringLiteral(".ini.damaged"));
}

QString datSideCopyPath()
{
    return platform::ownFile(Module1::gConfiguration->DataPath, Definitions::gProductName + QStringLiteral(".bck"));
}

void resetIniState()
{
    gIniEntries.reset();
    g_readFailed = false;
    g_unplacedOriginal.reset();
}

bool CreateIniFile104()
{
    const QString path = iniFilePath();
    // An existing file that could not be read is the operator's to repair.
    if (g_readFailed && QFileInfo::exists(path))
        return false;
    const QString d = dataFolderWithSeparator();
    const QStringList lines = {
        QStringLiteral("[Version]"),
        QStringLiteral("1. 0. 4"),
        QStringLiteral("[Default ISP]"),
        QString(),
        QStringLiteral("[AS IS Accepted?]"),
        QStringLiteral("NO"),
        QStringLiteral("[COM port]"),
        QStringLiteral("1"),
        QString(),
        QStringLiteral("[working dir]"),
        d,
        QString(),
        QStringLiteral("[egc]"),
        d + QStringLiteral("egc") + d.right(1),
        QString(),
        QStringLiteral("[inbox]"),
        d + QStringLiteral("inbox") + d.right(1),
        QString(),
        QStringLiteral("[outbox]"),
        d + QStringLiteral("sent items") + d.right(1),
        QString(),
        QStringLiteral("[addressbook]"),
        d + QStringLiteral("addressbook") + d.right(1),
        QString(),
        QStringLiteral("[Default LES East]"),
        QStringLiteral("000"),
        QString(),
        QStringLiteral("[Default LES Pacific]"),
        QStringLiteral("000"),
        QString(),
        QStringLiteral("[Default LES Indian]"),
        QStringLiteral("000"),
        QString(),
        QStringLiteral("[Default LES West]"),
        QStringLiteral("000"),
        QString(),
        QStringLiteral("[Preferred Ocean]"),
        QStringLiteral("None"),
        QString(),
        QStringLiteral("[Signature]"),
        QStringLiteral("[End Of Signature]"),
        QString(),
        QStringLiteral("[End Of File]"),
    };
    int failure = 0;
    if (replaceWhole(path, iniSideCopyPath(), lines.join(kCrLf) + kCrLf, &failure))
        return true;
    showErrorBox(QStringLiteral("CreateIniFile104"), failure, path);
    return false;
}

void ReadIniFile()
{
    const QString path = iniFilePath();
    // A rewrite that stopped between writing the side copy and renaming it
    // left the new contents complete in the side copy.
    if (!QFileInfo::exists(path))
        platform::restoreFromSideCopy(path, iniSideCopyPath());
    // Anything under that name, even one that cannot be read, is never
    // replaced by the defaults.
    if (!QFileInfo::exists(path) && !CreateIniFile104()) {
        gIniEntries.reset();
        g_readFailed = true;
        return;
    }
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err)) {
        // The file on disk is the live copy's only source: drop the table so
        // that nothing older is written over it.
        gIniEntries.reset();
        g_readFailed = true;
        showErrorBox(QStringLiteral("ReadIniFile"), ErrorHandling::fileErrorNumberFromErrno(err, path), path);
        return;
    }
    ParsedIni parsed = parseIni(splitLines(platform::fromWindows1252(bytes)));
    if (!parsed.plainKeySeen && (parsed.unplacedLines > 0 || !parsed.entries.isEmpty())) {
        // Text without a single key (line ends lost, random bytes, one huge
        // line) is not a settings file this program can read; rewriting it
        // from an empty table would leave nothing of it.
        gIniEntries.reset();
        g_readFailed = true;
        g_unplacedOriginal.reset();
        ErrorHandling::ShowProcedureError(
            QStringLiteral("ReadIniFile"), kErrInvalidFileFormat, QStringLiteral("Invalid file format"), path,
            QStringLiteral("No setting could be read from the file '%1'. It is left as it is, and changed "
                           "settings are not saved.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (parsed.unplacedLines > 0)
        g_unplacedOriginal = bytes;
    else
        g_unplacedOriginal.reset();
    gIniEntries = std::move(parsed.entries);
    g_readFailed = false;
}

bool WriteIniFile()
{
    if (!gIniEntries)
        return false;
    const QString path = iniFilePath();
    int failure = 0;
    QString failedPath = path;
    if (g_unplacedOriginal) {
        // Kept once, before the first rewrite drops the lines; without the
        // copy the rewrite waits.
        const QString copy = iniDamagedCopyPath();
        QString reason;
        if (platform::replaceFileAtomically(copy, *g_unplacedOriginal, copy + QStringLiteral(".tmp"), &reason)) {
            g_unplacedOriginal.reset();
        } else {
            failure = writeErrorNumber(copy);
            failedPath = copy;
        }
    }
    if (failure == 0 && replaceWhole(path, iniSideCopyPath(), formatIni(*gIniEntries), &failure))
        return true;
    // Reported as the program's file writer reports it, outside any user
    // action.
    const QString writer = QStringLiteral("cFile.Save");
    if (failure == ErrorHandling::ErrDiskFull)
        Module1::QueueMessageBox(
            ErrorHandling::diskFullText(writer, QStringLiteral("Due to this error, the file %1 can not be saved.").arg(failedPath)),
            QStringLiteral("Error %1").arg(failure));
    else
        ErrorHandling::QueueProcedureError(writer, failure, ErrorHandling::errorDescription(failure), failedPath);
    return false;
}

QString GetIniValue(const QString& key)
{
    if (!gIniEntries && !g_readFailed)
        ReadIniFile();
    if (!gIniEntries)
        return QString();
    for (const IniEntry& e : *gIniEntries) {
        if (e.Key == key)
            return e.Value;
    }
    return QString();
}

int SetIniValue(const QString& key, const QString& value, bool save)
{
    if (!isStorableKey(key))
        return 0;
    QString stored = value;
    if (key == kSignatureKey) {
        const std::optional<QString> signature = storableSignature(value);
        if (!signature)
            return 0;
        stored = *signature;
    } else if (holdsLineBreakOrNul(value)) {
        return 0;
    }
    if (!gIniEntries && !g_readFailed)
        ReadIniFile();
    if (!gIniEntries)
        return 0;
    bool found = false;
    for (IniEntry& e : *gIniEntries) {
        if (e.Key == key) {
            e.Value = stored;
            found = true;
            break;
        }
    }
    if (!found)
        gIniEntries->append(IniEntry{key, stored});
    if (save && !WriteIniFile())
        return 0;
    return 1;
}

bool CreateDatFile()
{
    const QStringList lines = {
        QStringLiteral("[InboxGrid]"),
        QStringLiteral("1150:1350:400:800:1150:1300:700:700"),
        QString(),
        QStringLiteral("[EGCGrid]"),
        QStringLiteral("1250:1350:400:900:800:1000:1300:700:700:1000"),
        QString(),
        QStringLiteral("[SentItemsGrid]"),
        QStringLiteral("1150:1350:1350:400:1000:800:600:700:1000:1000"),
        QString(),
    };
    int failure = 0;
    if (replaceWhole(datFilePath(), datSideCopyPath(), lines.join(kCrLf) + kCrLf, &failure))
        return true;
    showErrorBox(QStringLiteral("CreateDatFile"), failure, QStringLiteral("<Unknown file name>"));
    return false;
}

bool migrateGridWidthFile()
{
    const QString path = datFilePath();
    if (!QFileInfo(path).isFile())
        return false;
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err))
        return false;
    const QStringList lines = splitLines(platform::fromWindows1252(bytes));
    const QString config = QStringLiteral("Config");
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& line = lines.at(i);
        QString name;
        QString suffix;
        if (line.compare(QLatin1String("[InboxGrid]"), Qt::CaseInsensitive) == 0) {
            name = QStringLiteral("INBOXGRID");
            // Older files lack the width of the inbox's last column.
            suffix = QStringLiteral(":1000");
        } else if (line.compare(QLatin1String("[EGCGrid]"), Qt::CaseInsensitive) == 0) {
            name = QStringLiteral("EGCGRID");
        } else if (line.compare(QLatin1String("[SentItemsGrid]"), Qt::CaseInsensitive) == 0) {
            name = QStringLiteral("SENTITEMSGRID");
        } else {
            continue;
        }
        ++i;
        UsefullRoutines::SaveSettingEx(Definitions::gProductName, config, name, lines.at(i) + suffix);
    }
    QFile::remove(path);
    return true;
}

} // namespace FileHandling
