#pragma once
// The window-free rules of start-up and shutdown: where the data folder is,
// the start-up marker, the PC-clock setting, the preferred ocean item, the
// first transceiver queries, the environment warnings and the texts of the
// exit questions. The main window's Form_Load, Form_QueryUnload and
// Form_Unload call these; the tests call them directly.
#include "core/UsefullRoutines_Settings.h"
#include "shell/StartupSequence.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace Module1 {
// The electronic forms folder exists: the Forms menu is shown and enabled.
extern bool gElectronicFormsAvailable;
} // namespace Module1

namespace StartupSteps {

// ---- Data folder -------------------------------------------------------------

inline const QString kDataPathFileName = QStringLiteral("DataPath.txt");

// Where the data folder may be, and whether a folder can be written to.
struct DataPathPlaces {
    // The folder of the program itself.
    QString programFolder;
    // The user's application-data folder: the fallback when the program
    // folder cannot be written to (an installed program).
    QString appDataFolder;
    // Empty: the file system's answer for this user.
    std::function<bool(const QString& folder)> isWritableFolder;
};
// The program's own folder and the user's application-data folder.
DataPathPlaces defaultDataPathPlaces();

// The path a "DataPath.txt" content names: UTF-8 text when the bytes are
// valid UTF-8 (a leading byte-order mark dropped), else Windows-1252, without
// the line breaks an editor leaves at its end; either separator is accepted.
QString dataPathFromContent(const QByteArray& content);
// The data folder: the folder "DataPath.txt" in the program folder names
// (created one level deep when missing; a relative path counts from the
// program folder); otherwise the program folder, or, when that cannot be
// written to, the application-data folder (created when missing).
QString resolveDataPath(const DataPathPlaces& places);

// ---- Start-up marker -----------------------------------------------------------

// "Kestrova.tmp" while the program is not running, "#Kestrova.tmp" while it is.
QString restingMarkerName();
QString runningMarkerName();

enum class MarkerOutcome {
    UncleanExit, // the running name was there: the last run did not end normally
    Renamed,     // the resting name became the running one
    Created,     // no marker: the running one was created empty
};
// Start-up's marker work in the data folder. Throws StepFailure when the
// marker can be neither renamed nor created.
MarkerOutcome takeStartupMarker(const QString& dataFolder);
// The unload's part: the running marker goes back to its resting name (a
// resting one left beside it is replaced). Never throws; false when nothing
// was renamed.
bool restoreRestingMarker(const QString& dataFolder);

inline const QString kUncleanExitText = QStringLiteral("Kestrova was not closed properly last time it was run.");

// ---- Settings read at start-up -------------------------------------------------

// "[SETPCTIME]" compared exactly: "Yes" 2, "No" 1, "Ask" 0; -1 for anything
// else (a missing key included), which start-up stores back as "Ask".
int pcTimeModeOf(const QString& value);
// Sets Module1::gSetPcTimeMode from the settings file, queues "ti l" for
// "Yes" and stores "Ask" (saving the file at once) for any other value.
void applyPcTimeSetting();

// The Preferred-ocean menu item that "[Preferred Ocean]" (compared exactly)
// checks: "West" PreferredWestMenu ... anything else PreferredNoneMenu.
QString preferredOceanItem(const QString& value);

// The Logging item is checked when "[Logging]" is "Yes", or else when the
// command line (program name left out) holds "-log", letter case as given.
bool commLoggingWanted(const QString& loggingValue, const QStringList& argumentsAfterProgram);

// The electronic forms folder: the data folder and the registry setting
// "ElectronicForms" / "Dir" (default "html").
QString electronicFormsFolder();

// ---- First queries -------------------------------------------------------------

// The queries start-up queues once the port is open, in this order.
QStringList startupQueries();
// Queues them at the end of the queue, duplicates allowed.
void queueStartupQueries();

// ---- Environment warnings ------------------------------------------------------

// The deferred warnings for this system version, screen (pixels) and number
// of colours, in the order they are queued.
QStringList startUpConditionWarnings(const OSVERSIONINFOEX& version, double widthPx, double heightPx, double colours);

// ---- Failure of a start-up step -------------------------------------------------

// The deferred message of a failed step: "(MainForm.Load) Error '<n>': ...".
QString loadErrorText(const StepFailure& failure);
// Its title, "Error '<n>'".
QString loadErrorTitle(const StepFailure& failure);

// ---- Exit questions --------------------------------------------------------------

// The confirmation of a close request, by the transceiver's SOLAS type.
QString exitConfirmationText(qint32 solasType);
QString exitConfirmationCaption(qint32 solasType);
// The question about sent items a send never got off the PC.
QString unsentItemsText(int count);
inline const QString kUnsentItemsCaption = QStringLiteral("Exit Kestrova ?");
// The busy box while the exit waits for transfers.
QString closingBusyText(bool processingEgcs, bool processingMsgs);

} // namespace StartupSteps
