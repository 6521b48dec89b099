#include "core/UsefullRoutines_OldInstallation.h"

#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines_Settings.h"
#include "platform/Files.h"
#include "platform/LegacyInstallation.h"
#include "platform/RegistryStore.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace UsefullRoutines {

namespace {

const QString kOldProduct = QStringLiteral("Ulvexa");
const QString kConfig = QStringLiteral("Config");
const QString kCrLf = QStringLiteral("\r\n");

FolderMover& folderMover()
{
    static FolderMover mover;
    return mover;
}

bool moveFolderIn(const QString& from, const QString& to)
{
    if (folderMover())
        return folderMover()(from, to);
    return QDir().rename(from, to);
}

QString belowLegacyRoot(const QString& relative)
{
    const QString root = platform::legacyInstallationRoot();
    if (root.isEmpty())
        return QString();
    return platform::dataFile(root, relative);
}

QString oldSettingsFile()
{
    return platform::dataFile(oldProductFolder(), kOldProduct + QStringLiteral(".ini"));
}

QString newSettingsFile()
{
    return platform::dataFile(installationFolder(), Definitions::gProductName + QStringLiteral(".ini"));
}

bool existsAnyCase(const QString& path)
{
    return QFileInfo::exists(platform::resolveCaseInsensitive(path));
}

// Copies the older application's registry section "Config" into this
// program's and then deletes the older application's settings. They are
// deleted only when every value arrived: a refused copy must not lose the
// original.
void takeOverRegistrySettings()
{
    const QString path = platform::applicationRegistryPath(kOldProduct);
    if (!QFileInfo(path).isFile())
        return;
    bool allCopied = true;
    {
        const platform::IniRegistryStore old(path);
        const QList<QPair<QString, QString>> values = old.allValues(kConfig);
        for (const auto& [key, value] : values)
            allCopied = SaveSettingEx(Definitions::gProductName, kConfig, key, value) && allCopied;
    }
    if (!allCopied)
        return;
    QFile::remove(path);
    QDir().rmdir(QFileInfo(path).absolutePath());
}

// A name next to `path` that nothing uses yet, in any letter case.
QString asideName(const QString& path)
{
    const QString base = path + QStringLiteral(".old");
    QString candidate = base;
    for (int n = 2; existsAnyCase(candidate); ++n)
        candidate = base + QString::number(n);
    return candidate;
}

// Puts the older product's message folder in place of this program's. This
// program's folder is renamed aside first, never deleted: it may hold
// messages that exist nowhere else. When the older folder cannot be moved in,
// the aside folder takes its old name again; when it can, the aside folder is
// removed only if it is empty.
void takeOverMessageFolder(const QString& oldFolder, const QString& newFolder, const QString& name)
{
    const QString from = platform::dataFile(oldFolder, name);
    if (!QFileInfo(from).isDir())
        return; // nothing to move in: this program's folder stays as it is
    const QString to = platform::dataFile(newFolder, name);
    QString aside;
    if (QFileInfo::exists(to)) {
        aside = asideName(to);
        if (!QDir().rename(to, aside))
            return;
    }
    if (!moveFolderIn(from, to)) {
        if (!aside.isEmpty())
            QDir().rename(aside, to);
        return;
    }
    if (!aside.isEmpty())
        QDir().rmdir(aside);
}

// The settings file was just converted: when it is the live settings file of
// the data folder, the table in memory is read again, or the next whole write
// would put the old table back over the converted file.
void reloadWhenLive(const QString& converted)
{
    const QString live = QFileInfo(FileHandling::iniFilePath()).canonicalFilePath();
    if (!live.isEmpty() && live == QFileInfo(converted).canonicalFilePath()) {
        FileHandling::resetIniState();
        FileHandling::ReadIniFile();
    }
}

} // namespace

void setFolderMover(FolderMover mover)
{
    folderMover() = std::move(mover);
}

QString oldProductFolder()
{
    return belowLegacyRoot(QStringLiteral("Program Files/") + kOldProduct);
}

QString installationFolder()
{
    return belowLegacyRoot(QStringLiteral("Program Files/") + Definitions::gProductName);
}

bool ConvertOldIniFile()
{
    if (platform::legacyInstallationRoot().isEmpty())
        return false;
    QFile in(oldSettingsFile());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();

    const QStringList lines = FileHandling::splitFileLines(platform::fromWindows1252(bytes));
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.contains(QLatin1String("[Version]"))) {
            // The version line that follows is this program's version whatever
            // the older file said (also when the file ends right here).
            out += line + kCrLf + QStringLiteral("1. 0. 4") + kCrLf;
            ++i;
            continue;
        }
        out += line.replace(kOldProduct, Definitions::gProductName, Qt::CaseSensitive) + kCrLf;
    }
    const QString target = newSettingsFile();
    const QString sideCopy =
        platform::dataFile(installationFolder(), Definitions::gProductName + QStringLiteral(".bak"));
    return platform::replaceFileAtomically(target, platform::toWindows1252(out), sideCopy);
}

void ImportOldInstallation()
{
    if (platform::legacyInstallationRoot().isEmpty())
        return;
    const QString oldFolder = oldProductFolder();
    const QString newFolder = installationFolder();

    // Only once the older product is gone, and only into a program that has
    // no settings of its own yet.
    if (QFileInfo(platform::dataFile(oldFolder, kOldProduct + QStringLiteral(".exe"))).isFile())
        return;
    if (!platform::registry().allValues(kConfig).isEmpty())
        return;

    takeOverRegistrySettings();

    const QString oldIni = oldSettingsFile();
    if (!QFileInfo(oldIni).isFile() || !QFileInfo(newFolder).isDir())
        return;

    // Files of the older folder that did not reach this program's folder and
    // have no counterpart there; the clean-up at the end leaves them alone.
    QSet<QString> keep;
    if (ConvertOldIniFile())
        reloadWhenLive(newSettingsFile());
    else
        keep.insert(QFileInfo(oldIni).fileName().toLower());

    const QStringList dataFiles = {QStringLiteral("isp.dat"), QStringLiteral("les_aore.dat"),
                                   QStringLiteral("les_aorw.dat"), QStringLiteral("les_ior.dat"),
                                   QStringLiteral("les_por.dat")};
    for (const QString& name : dataFiles) {
        const QString from = platform::dataFile(oldFolder, name);
        if (!QFileInfo(from).isFile())
            continue;
        const QString to = platform::dataFile(newFolder, name);
        // This program's own file wins; the older one goes with the clean-up.
        if (QFileInfo::exists(to))
            continue;
        if (!QFile::rename(from, to))
            keep.insert(QFileInfo(from).fileName().toLower());
    }

    for (const QString& name : {QStringLiteral("inbox"), QStringLiteral("egc"), QStringLiteral("sent items"),
                                QStringLiteral("addressbook")})
        takeOverMessageFolder(oldFolder, newFolder, name);

    // The older folder's remaining files go, then the folder when it is empty
    // (a message folder that could not be moved keeps it).
    QDir old(oldFolder);
    const QStringList files = old.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : files) {
        if (!keep.contains(file.toLower()))
            QFile::remove(old.filePath(file));
    }
    QDir().rmdir(oldFolder);
}

} // namespace UsefullRoutines
