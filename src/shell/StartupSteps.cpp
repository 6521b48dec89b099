/*
 * Holds the separate pieces of work for start-up and exit: finding the data folder, moving the
 * start-up marker, applying settings, queuing the first queries and wording the warnings and
 * questions. The texts are returned and not shown, so the caller decides when a box opens. The
 * marker functions work across runs: takeStartupMarker puts the running name in place and
 * restoreRestingMarker puts the resting name back, so a running marker found at start is taken as
 * an unclean exit. Both must be given the same data folder. Marker failures are thrown as
 * StepFailure, the type loadErrorText and loadErrorTitle turn into text.
 */
#include "shell/StartupSteps.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/UsefullRoutines.h"
#include "link/LinkState.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "shell/PreferredOcean.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace Module1 {
bool gElectronicFormsAvailable = false;
}

namespace StartupSteps {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool writableFolder(const DataPathPlaces& places, const QString& folder)
{
    // A caller can supply its own test, which then decides alone; without one the folder must
    // exist and be reported as writable.
    if (places.isWritableFolder)
        return places.isWritableFolder(folder);
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// A number as the warnings write it: no fraction when it is whole.
QString numberText(double value)
{
    // With 'g' and 15 digits a whole value below 1e15 gets no exponent either: 640.0 gives "640"
    // and 65536.0 gives "65536".
    return QString::number(value, 'g', 15);
}

} // namespace

// ---- Data folder -------------------------------------------------------------

DataPathPlaces defaultDataPathPlaces()
{
    DataPathPlaces places;
    places.programFolder = QCoreApplication::applicationDirPath();
    places.appDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return places;
}

QString dataPathFromContent(const QByteArray& content)
{
    QByteArray bytes = content;
    // An editor's final line break must not become part of the folder name.
    while (!bytes.isEmpty() && (bytes.endsWith('\r') || bytes.endsWith('\n')))
        bytes.chop(1);
    // Editors of today save UTF-8, older ones the ANSI code page; a folder
    // name in Windows-1252 with any non-ASCII letter is never valid UTF-8, so
    // trying UTF-8 first reads both.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString asUtf8 = utf8.decode(bytes);
    const QString text = utf8.hasError() ? platform::fromWindows1252(bytes) : asUtf8;
    return platform::normalizeSeparators(text);
}

// Tries the folder named in the path file, then the program folder, then the user's own folder,
// and returns the first one that will do.
QString resolveDataPath(const DataPathPlaces& places)
{
    QString candidate;
    const QString file = platform::dataFile(places.programFolder, kDataPathFileName);
    QFile pathFile(file);
    // A missing, unreadable or empty file leaves candidate empty, which leads on to the default
    // places.
    if (QFileInfo(file).isFile() && pathFile.open(QIODevice::ReadOnly))
        candidate = dataPathFromContent(pathFile.readAll());
    if (!candidate.isEmpty()) {
        // A relative name is anchored at the program folder, so the result does not depend on the
        // current directory: "data" becomes the data folder inside the program folder.
        if (QDir::isRelativePath(candidate))
            candidate = QDir(places.programFolder).absoluteFilePath(candidate);
        if (folderExists(candidate))
            return candidate;
        // One level only: a folder whose parent is missing is not made.
        QDir().mkdir(candidate);
        // This second look decides, not the result of mkdir. If the folder is still not there, the
        // default places below are used.
        if (folderExists(candidate))
            return candidate;
    }
    // Without an appDataFolder there is no alternative, so the program folder is taken without the
    // write test.
    if (places.appDataFolder.isEmpty() || writableFolder(places, places.programFolder))
        return places.programFolder;
    // An installed program's folder belongs to the system: the data go to the
    // user's own folder instead.
    QDir().mkpath(places.appDataFolder);
    return places.appDataFolder;
}

// ---- Start-up marker -----------------------------------------------------------

QString restingMarkerName()
{
    return Definitions::gProductName + QStringLiteral(".tmp");
}

QString runningMarkerName()
{
    return QStringLiteral("#") + restingMarkerName();
}

MarkerOutcome takeStartupMarker(const QString& dataFolder)
{
    const QString running = platform::dataFile(dataFolder, runningMarkerName());
    // Checked first and left in place: this run then already has its running marker, and a clean
    // exit can still restore it.
    if (QFileInfo::exists(running))
        return MarkerOutcome::UncleanExit;
    const QString resting = platform::dataFile(dataFolder, restingMarkerName());
    if (QFileInfo::exists(resting)) {
        QFile file(resting);
        // The same file takes the running name, so only one marker remains. A failed rename is
        // thrown with its error number, and a StartupSequence step then counts as failed.
        if (!file.rename(running)) {
            const int number = ErrorHandling::fileErrorNumber(file.error(), resting);
            throw StepFailure {number, ErrorHandling::errorDescription(number)};
        }
        return MarkerOutcome::Renamed;
    }
    // Neither marker exists, as on a first start in this folder. An empty file is enough, because
    // only its name matters.
    QFile file(running);
    if (!file.open(QIODevice::WriteOnly)) {
        const int number = ErrorHandling::fileErrorNumber(file.error(), running);
        throw StepFailure {number, ErrorHandling::errorDescription(number)};
    }
    file.close();
    return MarkerOutcome::Created;
}

// Undoes takeStartupMarker. False means there was no running marker or the rename failed; in the
// second case the running name stays and the next start reports UncleanExit.
bool restoreRestingMarker(const QString& dataFolder)
{
    const QString running = platform::dataFile(dataFolder, runningMarkerName());
    if (!QFileInfo::exists(running))
        return false;
    const QString resting = platform::dataFile(dataFolder, restingMarkerName());
    // The content is never read: a resting marker left beside the running one
    // would only make the rename fail and the next start report a crash.
    if (QFileInfo::exists(resting))
        QFile::remove(resting);
    // The target is built from the running marker's own folder, so the file is renamed in place
    // and not moved elsewhere.
    return QFile::rename(running, QFileInfo(running).dir().filePath(restingMarkerName()));
}

// ---- Settings read at start-up -------------------------------------------------

int pcTimeModeOf(const QString& value)
{
    if (value == QLatin1String("Yes"))
        return 2;
    if (value == QLatin1String("No"))
        return 1;
    if (value == QLatin1String("Ask"))
        return 0;
    // Anything but the three exact words ends here, "yes" in lower case included. It is kept apart
    // from 0 so the caller can tell a real "Ask" from an unusable value.
    return -1;
}

void applyPcTimeSetting()
{
    const QString key = QStringLiteral("[SETPCTIME]");
    const int mode = pcTimeModeOf(FileHandling::GetIniValue(key));
    // An unusable value counts as 0 for this run and is replaced by "Ask" in the settings below.
    // Only "Yes" queues a command; "No" and "Ask" just store their mode.
    Module1::gSetPcTimeMode = mode < 0 ? 0 : mode;
    if (mode == 2)
        Module1::QueueCommand(QStringLiteral("ti l"), false, false);
    else if (mode < 0)
        FileHandling::SetIniValue(key, QStringLiteral("Ask"), true);
}

QString preferredOceanItem(const QString& value)
{
    return QString::fromLatin1(PreferredOcean::ofSetting(value).item);
}

bool commLoggingWanted(const QString& loggingValue, const QStringList& argumentsAfterProgram)
{
    // Either source is enough. The arguments are searched as one joined text, so "-log" counts
    // wherever it stands, also within a longer argument such as "-logfile".
    return loggingValue == QLatin1String("Yes")
           || argumentsAfterProgram.join(QLatin1Char(' ')).contains(QLatin1String("-log"));
}

QString electronicFormsFolder()
{
    // Needs gConfiguration with its DataPath already set, since the folder from the settings is
    // appended to that path: "html" gives the html folder under the data folder.
    const QString dir = UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("ElectronicForms"),
                                                      QStringLiteral("Dir"), QStringLiteral("html"));
    return UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath) + platform::normalizeSeparators(dir);
}

// ---- First queries -------------------------------------------------------------

QStringList startupQueries()
{
    // queueStartupQueries passes these on in this order, "st -l" first and "st -i" last, so
    // reordering the list changes what is queued first.
    return {QStringLiteral("st -l"), QStringLiteral("ru -g"), QStringLiteral("se -p"), QStringLiteral("st -s"),
            QStringLiteral("st -w"), QStringLiteral("st -v"), QStringLiteral("st -i")};
}

void queueStartupQueries()
{
    for (const QString& query : startupQueries())
        Module1::QueueCommand(query, true, false);
}

// ---- Environment warnings ------------------------------------------------------

QStringList startUpConditionWarnings(const OSVERSIONINFOEX& version, double widthPx, double heightPx, double colours)
{
    // The three checks are independent, so the result holds from none to three texts, in the order
    // system, resolution, colours.
    QStringList warnings;
    const quint32 major = version.dwMajorVersion;
    const quint32 minor = version.dwMinorVersion;
    // Versions 4.0 and 4.90 and anything below 4 are warned about; 4.10 and anything from 5 up
    // pass.
    if (major < 4 || (major == 4 && (minor == 0 || minor == 90))) {
        QString name;
        if (major == 4)
            name = minor == 0 ? QStringLiteral("Windows 95") : QStringLiteral("Windows Me");
        warnings << QStringLiteral("Kestrova has detected that you are running ") + name + QStringLiteral(".") + kCrLf
                        + QStringLiteral("This Windows version is not supported. Please upgrade to Windows 98SE, "
                                         "2000 or XP.");
    }
    // One short side is enough: 800 * 450 warns, while exactly 640 * 480 does not.
    if (widthPx < 640 || heightPx < 480) {
        warnings << QStringLiteral("You are runnning Windows with a ") + numberText(widthPx) + QStringLiteral(" * ")
                        + numberText(heightPx) + QStringLiteral(" resolution.") + kCrLf
                        + QStringLiteral("Please set a minimum screen resolution of 640 * 480");
    }
    // The limit itself passes: 65536 gives no warning, 256 does.
    if (colours < 65536) {
        warnings << QStringLiteral("You are runnning Windows with ") + numberText(colours)
                        + QStringLiteral(" colours. This will significantly degrade the look of Kestrova. Please set "
                                         "the number of colours to at least 65536.");
    }
    return warnings;
}

// ---- Failure of a start-up step -------------------------------------------------

QString loadErrorText(const StepFailure& failure)
{
    // The routing hint goes only with the path-not-found number; other failures get an empty
    // closing text.
    const QString closing = failure.number == ErrorHandling::ErrPathNotFound
                                ? kCrLf
                                      + QStringLiteral("Please set a valid path for EGC's in "
                                                       "Options->Configuration->Routing and make sure you have "
                                                       "write access.")
                                : QString();
    return ErrorHandling::procedureErrorText(QStringLiteral("MainForm.Load"), failure.number, failure.description,
                                             QString(), closing);
}

QString loadErrorTitle(const StepFailure& failure)
{
    // For example, the number 9 that StartupSequence gives a std::out_of_range becomes "Error
    // '9'".
    return QStringLiteral("Error '") + QString::number(failure.number) + QStringLiteral("'");
}

// ---- Exit questions --------------------------------------------------------------

QString exitConfirmationText(qint32 solasType)
{
    // Types 2 and 3 get the safety text. exitConfirmationCaption tests the same two values, so
    // change both together or text and title will disagree.
    if (solasType == 2 || solasType == 3)
        return QStringLiteral("Using the terminal without a display device seriously degrades safety at sea.") + kCrLf
               + QStringLiteral("You will be unable to display meteorological, navigational and SAR messages, ") + kCrLf
               + QStringLiteral("distress alert relays as well as commercial messages.") + kCrLf
               + QStringLiteral("Exit Kestrova?");
    return QStringLiteral("Do you want to exit Kestrova ?");
}

QString exitConfirmationCaption(qint32 solasType)
{
    return solasType == 2 || solasType == 3 ? QStringLiteral("Exit Kestrova?") : QStringLiteral("Exit Kestrova ?");
}

QString unsentItemsText(int count)
{
    // The count is inserted as given, so 3 reads "There are 3 unsent messages in your outbox".
    // Whether there is anything to ask about is for the caller to decide.
    return QStringLiteral("There are ") + QString::number(count) + QStringLiteral(" unsent messages in your outbox")
           + kCrLf + kCrLf + QStringLiteral("Would you still like to exit ?");
}

QString closingBusyText(bool processingEgcs, bool processingMsgs)
{
    QString text = QStringLiteral("Closing Kestrova...");
    // When both flags are set the EGC note wins, so at most one note follows the closing text.
    if (processingEgcs)
        text += QStringLiteral("(Downloading EGC's)");
    else if (processingMsgs)
        text += QStringLiteral("(Downloading Messages)");
    return text;
}

} // namespace StartupSteps
