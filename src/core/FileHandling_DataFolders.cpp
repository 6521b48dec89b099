#include "core/FileHandling_DataFolders.h"

#include "core/CConfiguration.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

namespace Module1 {
QString gAddressBookDir;
QString gDraftsDir;
QString gEgcDir;
QString gInboxDir;
QString gSentItemsDir;
QString gSavedFilesDir;
} // namespace Module1

namespace FileHandling {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

DefaultIspFileWriter& ispWriter()
{
    static DefaultIspFileWriter writer;
    return writer;
}

QString dataFolder()
{
    return Module1::gConfiguration->DataPath;
}

// A missing file whose side copy survived an interrupted rewrite gets the
// side copy back before anything decides that the file is missing: an empty
// index written in its place would hide every entry. The first side copy that
// exists wins; the names are those the writers of each file use, and the
// generic "<name>.tmp" of the whole-file writer.
void restoreFromAnySideCopy(const QString& folder, const QString& name, const QStringList& sideCopies)
{
    const QString target = platform::dataFile(folder, name);
    if (QFileInfo::exists(target))
        return;
    QStringList candidates = sideCopies;
    candidates.append(name + QStringLiteral(".tmp"));
    for (const QString& side : candidates) {
        const QString sidePath = platform::dataFile(folder, side);
        if (QFileInfo(sidePath).isFile() && platform::restoreFromSideCopy(target, sidePath))
            return;
    }
}

// Creates a zero-byte file only when nothing of that name exists, so a file
// that appeared in the meantime is never truncated.
void createEmptyFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
}


struct WorkingFolder {
    QString* variable;
    QString key;
    QString fallback;
    // The notice for a changed message folder; "" for none.
    QString notice;
};

QList<WorkingFolder> workingFolders()
{
    return {
        {&Module1::gAddressBookDir, QStringLiteral("[addressbook]"), QStringLiteral("Addressbook"),
         QStringLiteral("The directory of contacts file has been changed to '%1'.")},
        {&Module1::gDraftsDir, QStringLiteral("[Drafts]"), QStringLiteral("Drafts"), QString()},
        {&Module1::gEgcDir, QStringLiteral("[egc]"), QStringLiteral("Egc"),
         QStringLiteral("The directory of saved EGCs has been changed to '%1'.")},
        {&Module1::gInboxDir, QStringLiteral("[inbox]"), QStringLiteral("Inbox"),
         QStringLiteral("The directory of inbox has been changed to '%1'.")},
        {&Module1::gSentItemsDir, QStringLiteral("[outbox]"), QStringLiteral("Sent items"),
         QStringLiteral("The directory of outbox has been changed to '%1'.")},
        {&Module1::gSavedFilesDir, QStringLiteral("[Saved files]"), QStringLiteral("Saved files"), QString()},
    };
}

// A missing working folder is made only as a new folder of an existing
// folder inside the data folder. A stored path cut short or mistyped points
// anywhere; made there, it would quietly take the messages away from where
// the operator looks for them, so such a path gets the fallback and its notice.
bool mayCreateWorkingFolder(const QString& path)
{
    const QString cleaned = QDir::cleanPath(platform::normalizeSeparators(path));
    if (cleaned.isEmpty() || QDir::isRelativePath(cleaned))
        return false;
    const QString parent = QFileInfo(platform::resolveCaseInsensitive(QFileInfo(cleaned).path())).canonicalFilePath();
    const QString data = QFileInfo(platform::resolveCaseInsensitive(dataFolder())).canonicalFilePath();
    if (parent.isEmpty() || data.isEmpty())
        return false;
    return parent == data || parent.startsWith(data.endsWith(QLatin1Char('/')) ? data : data + QLatin1Char('/'));
}

void checkWorkingFolder(const WorkingFolder& folder)
{
    QString& path = *folder.variable;
    if (!CheckDirExists(path) && mayCreateWorkingFolder(path))
        QDir().mkdir(QDir::cleanPath(platform::normalizeSeparators(path))); // a failure is ignored
    if (CheckDirExists(path))
        return;
    // An existing folder of that name in another letter case is the same
    // folder on the file systems the settings were written on.
    path = platform::dataFile(dataFolder(), folder.fallback);
    QDir().mkdir(path);
    SetIniValue(folder.key, path, true);
    if (!folder.notice.isEmpty())
        Module1::QueueMessageBox(folder.notice.arg(path));
}

struct IndexFile {
    const QString* folder;
    QString name;
    QStringList sideCopies;
};

} // namespace

QStringList splitFileLines(const QString& text)
{
    QStringList lines;
    QString current;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            pending = false;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(c);
            pending = true;
        }
    }
    if (pending)
        lines.append(current);
    return lines;
}

void setDefaultIspFileWriter(DefaultIspFileWriter writer)
{
    ispWriter() = std::move(writer);
}

QString lesFilePath(OceanRegion ocean)
{
    if (ocean >= Definitions::kOceanCount)
        return QString();
    if (Definitions::gLesFileNames.size() < Definitions::kOceanCount)
        Definitions::InitLesFileNames();
    return platform::dataFile(dataFolder(), Definitions::gLesFileNames.at(ocean));
}

void readFolderKeys()
{
    for (const WorkingFolder& folder : workingFolders())
        *folder.variable = GetIniValue(folder.key);
}

bool CheckDirExists(const QString& path)
{
    if (path.contains(QChar(u'\0'))) {
        ErrorHandling::ShowProcedureError(QStringLiteral("CheckDirExists"), ErrorHandling::ErrBadFileName,
                                          ErrorHandling::errorDescription(ErrorHandling::ErrBadFileName), path);
        return false;
    }
    if (path.isEmpty())
        return false;
    return QFileInfo(platform::resolveCaseInsensitive(path)).isDir();
}

bool DeleteFileIfExists(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return false;
    const QString resolved = platform::resolveCaseInsensitive(path);
    const QFileInfo info(resolved);
    if (!info.isFile() && !info.isSymLink())
        return false;
    // Removing a name needs write access to its folder, not to the file, so a
    // read-only file goes as well.
    return QFile::remove(resolved);
}

bool WriteLesFile(const QString& path, const QList<LesEntry>& list)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return false;
    QString text;
    for (const LesEntry& entry : list)
        text += entry.Id + QLatin1Char('|') + entry.Name + kCrLf;
    const QString target = platform::resolveCaseInsensitive(path);
    return platform::replaceFileAtomically(target, platform::toWindows1252(text), target + QStringLiteral(".tmp"));
}

std::optional<QList<LesEntry>> ReadDefaultLesFile(OceanRegion ocean)
{
    const QString procedure = QStringLiteral("ReadDefaultLesFile");
    if (ocean >= Definitions::kOceanCount) {
        // No file name for that region: the list of names has four entries.
        ErrorHandling::ShowProcedureError(procedure, 9, QStringLiteral("Subscript out of range"));
        return std::nullopt;
    }
    const QString path = lesFilePath(ocean);
    QByteArray bytes;
    int err = 0;
    if (!platform::readWholeFile(path, &bytes, &err)) {
        const int number = ErrorHandling::fileErrorNumberFromErrno(err, path);
        ErrorHandling::ShowProcedureError(procedure, number, ErrorHandling::errorDescription(number), path);
        return std::nullopt;
    }
    QList<LesEntry> list(1);
    const QStringList lines = splitFileLines(platform::fromWindows1252(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            list.append(LesEntry{});
        list.last().Id = lines.at(i).left(3);
        list.last().Name = UsefullRoutines::GetField(lines.at(i), 2, QStringLiteral("|"));
    }
    return list;
}

void CheckDataFilesAndFolders()
{
    const QString folder = dataFolder();

    if (!UsefullRoutines::CheckFileExists(iniFilePath()))
        CreateIniFile104();

    for (OceanRegion ocean = 0; ocean < Definitions::kOceanCount; ++ocean) {
        const QString name = QFileInfo(lesFilePath(ocean)).fileName();
        restoreFromAnySideCopy(folder, name, {});
        const QString path = lesFilePath(ocean);
        if (!QFileInfo::exists(path))
            WriteLesFile(path, Definitions::GetDefaultLesTable(ocean));
    }

    const QString isp = QStringLiteral("isp.dat");
    restoreFromAnySideCopy(folder, isp, {QStringLiteral("isp.bak")});
    if (!QFileInfo::exists(platform::dataFile(folder, isp)) && ispWriter())
        ispWriter()();

    for (const WorkingFolder& working : workingFolders())
        checkWorkingFolder(working);

    const QList<IndexFile> indexFiles = {
        {&Module1::gEgcDir, QStringLiteral("EGC.IDX"), {QStringLiteral("egc.bak"), QStringLiteral("egc.tmp")}},
        // Side copies are looked up without regard to case (dataFile); the
        // inbox chain and the views write "in.bak".
        {&Module1::gInboxDir, QStringLiteral("IN.IDX"), {QStringLiteral("in.bak")}},
        {&Module1::gSentItemsDir, QStringLiteral("OUT.IDX"), {QStringLiteral("OUT.BAK")}},
        {&Module1::gAddressBookDir, QStringLiteral("address.dat"), {QStringLiteral("address.bck")}},
    };
    for (const IndexFile& index : indexFiles) {
        // The folder first, so that a folder stored in other capitals gets
        // its index file inside it rather than beside a path that is not there.
        const QString indexFolder = platform::resolveCaseInsensitive(UsefullRoutines::AddBackslash(*index.folder));
        restoreFromAnySideCopy(indexFolder, index.name, index.sideCopies);
        const QString path = platform::dataFile(indexFolder, index.name);
        if (!QFileInfo::exists(path))
            createEmptyFile(path);
    }
}

} // namespace FileHandling
