#pragma once
// Names of stored messages and the appends that grow the folders' indexes.
//
// Every message folder names its files by the day they were stored and a
// counter ("yymmddNN.ext"), so a folder listing sorts by age; each folder's
// index grows by one line per stored message.
#include <QString>

namespace Module1 {

// The first name "yymmdd" + counter + "." + extension that is free in
// `folder` (the folder may end in '\' or '/', or not), for today's local date
// on the program clock. The counter is written "01" to "99", then with as
// many digits as it needs ("100", ...). Nothing is reserved: the caller writes
// the file before it asks for the next name. "" when the day's counter range
// (up to 32767) is used up.
QString NewDatedFileName(const QString& folder, const QString& extension);

// Appends `line` and CR LF to the file `path` (found in any letter case of its
// name), creating the file when it is missing. The text is written one byte
// per character (Windows-1252). An index holds one record per line, so a CR or
// LF inside `line` is written as a blank, and when the file's last line lacks
// its line end (a write cut short), one is added first so the new record never
// merges into it. True on success; false on any failure, without a message:
// the caller decides what a failed append means.
bool AppendLineToFile(const QString& path, const QString& line);

} // namespace Module1
