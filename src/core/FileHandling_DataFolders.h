#pragma once
// The data folder's working folders and default files, and the LES list files.
//
// Start-up makes sure the data folder holds what the other parts read without
// checking: the settings file, the four LES list files, the e-mail service
// provider table "isp.dat", the six working folders and the empty index files
// in them. A missing working folder is created only when its parent exists
// inside the data folder; any other folder that cannot be used is replaced by
// a folder of fixed name inside the data folder, the settings file is changed
// to match and, for the four message folders, the operator is told.
//
// LES list file: one station per CR LF line, "<Id>|<Name>", in list order.
#include "core/Definitions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Module1 {
// The working folders, as the settings file names them ("[addressbook]",
// "[Drafts]", "[egc]", "[inbox]", "[outbox]", "[Saved files]"). Start-up reads
// them just before CheckDataFilesAndFolders; empty means unset. A value may
// end in a separator (the default settings file) or not (a fallback): add one
// before appending a name.
extern QString gAddressBookDir;
extern QString gDraftsDir;
extern QString gEgcDir;
extern QString gInboxDir;
extern QString gSentItemsDir;
extern QString gSavedFilesDir;
} // namespace Module1

namespace FileHandling {

// The start-up check: default settings file, LES list files, "isp.dat", the
// six working folders (with fallbacks) and the index files "EGC.IDX",
// "IN.IDX", "OUT.IDX" and "address.dat". Every step runs even when an earlier
// one failed; nothing is shown here beyond what the writers report and the
// fallback notices, which go through the deferred message-box queue.
void CheckDataFilesAndFolders();
// True when the folder exists (any letter case of its name). A path the file
// system cannot name (it holds a NUL) shows "(CheckDirExists) Error '52': ..."
// and gives false.
bool CheckDirExists(const QString& path);
// Deletes the file when it exists, read-only or not; true when one was
// deleted. Never shows anything.
bool DeleteFileIfExists(const QString& path);
// Writes the list as a LES list file, replacing the file whole through its
// side copy (the name with ".tmp" appended), so a failure leaves the old file
// complete. False on any failure, without a message.
bool WriteLesFile(const QString& path, const QList<LesEntry>& list);
// The LES list file of ocean 0 to 3 in the data folder. A line gives its
// first three characters as the id, whatever they are, and its second
// "|"-separated field as the name; an empty file gives one empty entry. A
// missing or unreadable file, or an ocean above 3, shows
// "(ReadDefaultLesFile) Error '<n>': ..." and gives no list at all.
std::optional<QList<LesEntry>> ReadDefaultLesFile(OceanRegion ocean);

// --- helpers of our own ---

// The LES list file of ocean 0 to 3 in the data folder (an existing file is
// found whatever its letter case); "" for any other ocean.
QString lesFilePath(OceanRegion ocean);

// The lines of a data file's text: CR LF, a lone CR or a lone LF ends a
// line; a final line end starts no further line.
QStringList splitFileLines(const QString& text);

// Fills the six folder variables from the settings file, as stored (empty
// when a key is absent).
void readFolderKeys();

// Writes the built-in provider table as "isp.dat" in the data folder; true
// when written. The provider table belongs to the messaging layer, which core
// cannot reach, so the shell installs its writer here (ReadDefaultIspData then
// WriteIspFile). With no writer installed the check leaves a missing "isp.dat"
// missing: a zero-byte file is no provider table, and the provider reader
// writes the built-in table itself when it finds no file.
using DefaultIspFileWriter = std::function<bool()>;
void setDefaultIspFileWriter(DefaultIspFileWriter writer);

} // namespace FileHandling
