#pragma once
// The settings file Kestrova.ini, held in memory and written whole, and the
// legacy grid-width file Kestrova.dat of older versions.
//
// The file is a list of entries: a key line in square brackets, then one value
// line. "[Signature]" is the one block value: its lines run up to a line that
// trims to "[End Of Signature]". Keys compare exactly (case-sensitive, brackets
// included); when a key occurs twice, only the first is read or changed but
// both are written back.
#include <QList>
#include <QString>

#include <optional>

struct IniEntry {
    // The key line as read, trimmed, brackets included ("[COM port]").
    QString Key;
    // One line; for "[Signature]" its lines joined by CR LF.
    QString Value;
};

namespace FileHandling {

// The entries in file order; std::nullopt while the file is not loaded.
extern std::optional<QList<IniEntry>> gIniEntries;

// Creates the default file when the settings file is missing, then loads it
// whole, replacing the table. A file that exists but cannot be read, or whose
// text holds no key at all, is reported once, left as it is on disk, and the
// table stays unloaded: lookups then give "" and changes fail until a later
// ReadIniFile succeeds.
void ReadIniFile();
// Writes the whole table over the settings file (through its side copy
// "Kestrova.bak"). When the file as read held text lines that are neither
// keys nor values, it is first copied whole to "Kestrova.ini.damaged", once;
// the rewrite waits until that copy is written. False when the table is not
// loaded or a write failed; a failed write leaves the old file intact and
// queues a deferred message.
bool WriteIniFile();
// The value of a key written with its brackets ("[inbox]"); "" when absent.
QString GetIniValue(const QString& key);
// Stores a value (and writes the file when `save`); 1 on success, 0 on failure.
// Refused with 0: a key that would not read back as the same key, a value
// holding CR, LF or NUL (the signature takes line breaks but no line that
// would end its block), and every change while the file could not be read.
// A refused value changes nothing; a failed save keeps the change in memory.
int SetIniValue(const QString& key, const QString& value, bool save);
// Writes the default settings file, replacing any readable file of that name.
// False (after an error box) when it cannot be written.
bool CreateIniFile104();
// Writes the default legacy grid-width file Kestrova.dat. False (after an
// error box) when it cannot be written.
bool CreateDatFile();

// --- helpers of our own ---

// Full path of the settings file and of the legacy grid-width file in the
// data folder (an existing file is found whatever its letter case).
QString iniFilePath();
QString datFilePath();
// The side copies whole-file rewrites go through.
QString iniSideCopyPath();
// Where the original of a file whose lines did not all read is kept.
QString iniDamagedCopyPath();
QString datSideCopyPath();
// Start-up's take-over of Kestrova.dat: when it exists, its three grid-width
// lines become the registry settings "Config" INBOXGRID (with ":1000"
// appended), EGCGRID and SENTITEMSGRID, and the file is deleted. Returns true
// when a file was found and read.
bool migrateGridWidthFile();
// Forgets the table and a remembered read failure (tests and a new data
// folder start from "not loaded").
void resetIniState();

} // namespace FileHandling
