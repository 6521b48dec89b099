#pragma once
// The LES lists of the four ocean regions as the operator sees them: the
// display form "<id>, <name>" of a station, the transceiver's list of the
// stations of a region ("stat -n"), the rows of the LES dialogs and the files
// they are written back to, the default LES of each region, and the
// "status -n" exchange that asks a LES for its services.
#include "core/Definitions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Module1 {

// "<id>, <name>" of the station whose three-digit id the text names ("5" and
// " 5" name "005"), from the LES list file of the id's region. A text whose
// leading number is 0 or less ("", "abc", "-3", "0") is returned unchanged
// and left as it is; otherwise `lesId` is rewritten to the three-digit form.
// An id beyond the regions, a file without that id or a file that cannot be
// read gives the text as it was passed in.
QString GetLesDisplayName(QString& lesId);
// The same without rewriting the caller's text.
QString GetLesDisplayName(const QString& lesId);

// The reply to "stat -n": the ids between "list" STX CR LF and ETX CR LF,
// each padded to three digits, replace the available LES of the region of the
// first id. The transceiver's lines are read as separated by a blank, so an id
// at the end of one line never runs into the first of the next. A reply
// without the markers, or whose first id is not of a region 0 to 3, changes
// nothing.
void UpdateLESList(const QString& reply);

// Writes an answer to an interactive prompt of the transceiver at the very
// front of the command queue: it is the next line sent, before anything that
// was waiting (no duplicate test, no closing-down gate). An empty line leaves
// the prompt.
void PutPromptAnswerFirst(const QString& line);

// The reply to "status -n", the transceiver's list of LES waiting for an id:
// answers with the number of the LES the edit window asked about when the
// list holds it; otherwise shows "The specified LES does not exist" in the
// services window and leaves the prompt.
void AnswerLesServicesPrompt(const QString& reply);
// The transceiver's answer to that id: the block from "LES id" up to
// "Choose a LES id" goes into the services window, which is shown. In every
// case the prompt is left with an empty line.
void ShowLesServicesReply(const QString& reply);

} // namespace Module1

namespace LesLists {

// The windows of this part, by name.
inline const QString kLesConfigForm = QStringLiteral("LESConfigForm");
inline const QString kLesEditForm = QStringLiteral("LesEditForm");
inline const QString kLesServicesForm = QStringLiteral("LesServicesForm");
inline const QString kDefaultLesForm = QStringLiteral("DefaultLESForm");

// One row of a LES list, "<id>, <name>": the id is the text before the first
// ",", the name everything after it (names may hold commas), both trimmed.
struct Row {
    QString id;
    QString name;
};
Row splitRow(const QString& row);
QString joinRow(const QString& id, const QString& name);

// The numeric value of a row or id text (its leading digits) is a valid LES
// id of a region 0 to 3.
bool isValidLesText(const QString& text);

// A name the LES list file can hold: "|" would split its line and CR or LF
// would end it.
bool isStorableLesName(const QString& name);
inline const QString kBadNameText =
    QStringLiteral("The LES name may not hold \"|\" or a line break.");

// Writes the rows, in order, as the region's LES list file (replaced whole
// through its side copy). False when the region has no file name or the
// write fails.
bool writeRows(OceanRegion region, const QStringList& rows);
// Writes the built-in table of the region to its LES list file and gives its
// rows in display form; no rows when it could not be written.
QStringList restoreBuiltInNames(OceanRegion region, bool* written = nullptr);

// The default LES the text of a region's box chooses: "" for an empty text,
// the stored value itself when the box still shows it, or the three-digit id
// of a valid LES of that region ("12" or "012, Name" in region 0 gives
// "012"). Anything else (another region's LES, a typed word) gives none.
std::optional<QString> defaultLesChoice(OceanRegion region, const QString& text, const QString& stored);
inline const QString kInvalidLesIdText = QStringLiteral("Invalid LES ID");

// The settings key of the default LES of region 0 to 3.
const QStringList& defaultLesKeys();
// Stores the chosen default LES of the four regions in the settings file
// (saved once, with the last) and in the configuration.
void storeDefaultLes(const QStringList& ids);

// What the Info button of the edit window did.
enum class ServicesRequest {
    Queued,    // "status -n" queued, the busy box shown
    NotNow,    // a valid id, but not connected or not the current region
    InvalidId, // the caller reports it and drops the row
};
// Asks the transceiver for the services of the LES `lesNo` when it is
// connected and logged in to that LES's region.
ServicesRequest requestServices(const QString& lesNo);
// The LES whose services were asked for last (what the "status -n" prompt is
// answered with while the edit window is shown).
QString requestedServicesId();

void reset();

} // namespace LesLists
