#pragma once
// Catch-report files: what a catch form posts kept as a file, and such a file
// read back for the editor. Nothing in the program calls them yet; they are
// kept for the forms that write catch reports.
#include <QString>

namespace ElectronicFormsCatchReports {

// Writes the text from its first "Catch=" (any letter case) to its end as the
// file at `path`, replacing one that is there. False when the text holds no
// "Catch=" (nothing is written) or the file could not be written whole.
bool SaveCatchReport(const QString& text, const QString& path);

// "CatchReports/CatchReport<n>.txt" in the data folder with every "&" turned
// into CR LF; false when the file is not there or cannot be read.
bool LoadCatchReport(int n, QString& text);

} // namespace ElectronicFormsCatchReports
