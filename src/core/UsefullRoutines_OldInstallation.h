#pragma once
// One-time take-over of an installation of the older mail product "Ulvexa":
// once that product has been removed, its registry settings, settings file,
// provider and LES list files and message folders move into this program's
// installation folder.
//
// The older installation lived at fixed places on the system drive; here the
// drive is the folder platform::legacyInstallationRoot() names, and without it
// nothing happens at all. Below that root (names compared without regard to
// letter case):
//   Program Files/Ulvexa/Ulvexa.exe     the older program (still installed?)
//   Program Files/Ulvexa/Ulvexa.ini     its settings file
//   Program Files/Kestrova/             this program's installation folder
// The older application's registry settings are the store at
// platform::applicationRegistryPath("Ulvexa").
//
// A folder of this program that already holds messages is never deleted to
// make room for the older one: it is renamed aside ("inbox.old", then
// "inbox.old2", ...), and renamed back when the older folder cannot be moved
// in. Nothing is shown; a failed step leaves what it did not reach in place.
#include <QString>

#include <functional>

namespace UsefullRoutines {

// The take-over; start-up runs it once after its condition checks.
void ImportOldInstallation();
// Converts Ulvexa.ini into Kestrova.ini in the installation folder: every
// "Ulvexa" (exact case) becomes the product name, the line after "[Version]"
// becomes "1. 0. 4", lines end in CR LF. The new file replaces the old one
// whole, so a failure leaves the old one as it was. True on success.
bool ConvertOldIniFile();

// --- helpers of our own ---

// The older product's folder and this program's installation folder below the
// legacy root (existing spellings found whatever their case); "" without a
// root.
QString oldProductFolder();
QString installationFolder();

// Moves a folder (a rename); true when it moved. Tests install a mover that
// fails to show what happens to the folder renamed aside; an empty function
// restores the real one.
using FolderMover = std::function<bool(const QString& from, const QString& to)>;
void setFolderMover(FolderMover mover);

} // namespace UsefullRoutines
