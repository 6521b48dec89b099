#pragma once
// What the inbox transfer and the EGC store share when they fetch a file
// from the transceiver and keep it on the PC.
#include <QByteArray>
#include <QString>

namespace FetchedFiles {

// The options of a "ty" fetch: " -b -k" (binary, with the size check), or
// " -b" on the models that cannot check the size.
QString fetchOptions();
// True on the models whose fetched files are not checked against the size
// listed.
bool isModelWithoutSizeCheck();

// Writes a fetched file's text (Windows-1252) to `path`; a file left
// incomplete by a failed write is removed. 0 or the file error number
// (ErrorHandling; a full disk is ErrDiskFull).
int writeStoredText(const QString& path, const QString& text);

// Replaces an index whole through its side copy `sideCopy` (a full path; see
// platform::replaceFileAtomically). 0, ErrDiskFull, or the write error number
// of `index`.
int replaceIndex(const QString& index, const QByteArray& contents, const QString& sideCopy);

// A field copied into a ":"-separated index holds no ":" of its own, so
// every line keeps its field count.
QString indexField(QString text);

// A settings value (section, key) read as a number; text that is no number
// counts as 0.
double settingNumber(const QString& section, const QString& key, const QString& fallback);

// Prints a fetched file on the PC printer when the installation has one and
// the setting `settingKey` ("PrintIncomingMsg", "PrintEgcs") asks for it.
void printIfAsked(const QString& settingKey, const QString& text);

} // namespace FetchedFiles
