#pragma once
// Small file helpers shared by the address book and the provider table.
#include <QString>
#include <QStringList>

namespace storefiles {

// The lines of a Windows-1252 text file, split at CR LF, CR or LF; a line
// break after the last line gives no extra line. On failure `errorNumber`
// gets the classic number (53 missing file, 76 missing folder, ...).
bool readLines(const QString& path, QStringList* lines, int* errorNumber);
// The classic number for a whole-file rewrite of `path` that failed: 76 when
// its folder is missing, 61 when the disk is full, 70 without write access,
// else 75.
int writeFailureNumber(const QString& path);
// True when the character is CR or LF.
bool holdsLineBreak(const QString& text);

} // namespace storefiles
