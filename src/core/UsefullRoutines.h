#pragma once
// Text, file and date routines shared by every subsystem. The transceiver's
// replies carry CR/LF line breaks and STX/ETX framing, so several routines
// remove or normalise exactly those characters. Characters compare by code,
// case-sensitively, unless a routine says otherwise.
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace UsefullRoutines {

// ---- Texts ----

// The n-th field (1-based) of `text` split at the one-character separator.
// n out of range gives ""; a separator that is not exactly one character
// never matches, so the whole text is field 1.
QString GetField(const QString& text, int n, const QString& separator);
// Line n (1-based) of a CR-separated text, with its ending CR and without any
// LF; "" when n is out of range. Callers rely on the ending CR.
QString GetLine(const QString& text, int n);
// 1 + the number of CR characters (an empty text counts one line).
int CountLines(const QString& text);
// Trims blanks (character 32) only; tabs and line breaks stay, as stored
// files and replies rely on.
QString trimBlanks(const QString& text);
// The value of one hexadecimal digit of either case, or -1.
int hexDigitValue(QChar digit);

QString RemoveChar(const QString& text, QChar c);
// Removes blanks (character 32 only).
QString RemoveSpaces(const QString& text);
QString RemoveColons(const QString& text);
QString RemoveStxEtx(const QString& text);
// Drops every LF that does not directly follow a CR.
QString RemoveBareLineFeeds(const QString& text);
// "" stays "".
QString RemoveLastChar(const QString& text);
// Every line break (CR, LF, LF CR) becomes CR LF; CR LF stays.
QString NormalizeNewlines(const QString& text);
// STX/ETX removed, each CR LF, CR and LF turned into one blank.
QString FlattenText(const QString& text);
// Wraps at blanks to lines of at most `width` characters before the blank that
// ends them; every line, the last included, ends with CR LF.
QString WordWrap(const QString& text, int width);
// Decodes "+" and "%hh" (the byte in Windows-1252); "" on any malformed escape
// or a text longer than 32,767 characters.
QString UrlDecode(const QString& text);

// ---- Files ----

// The folder with a trailing separator unless it already ends in '\' or '/';
// the native '/' is appended, so "" gives "/".
QString AddBackslash(const QString& folder);
// True when the file exists (any letter case of its name). A path the file
// system cannot test (it holds a NUL) shows an error box and gives false.
bool CheckFileExists(const QString& path);
// The whole file as text, one character per byte; "" when it does not exist
// or cannot be read (the latter also queues a deferred message).
QString GetFileContent(const QString& path);

// Free space is "unknown" rather than 0 when it cannot be found, so a failed
// query never looks like a full disk.
inline constexpr qint64 kFreeSpaceUnknown = -1;
// Free bytes available on the file system that holds `path`, or nullopt when
// the query fails.
using FreeSpaceQuery = std::function<std::optional<qint64>(const QString& path)>;
// Replaces the file-system query (tests); an empty function restores the
// real one.
void setFreeSpaceQuery(FreeSpaceQuery query);
// Free kilobytes (rounded) on the file system holding `path`, in 64 bits.
// kFreeSpaceUnknown when the path is empty or the query fails.
qint64 GetFreeDiskSpaceKB(const QString& path);

// ---- Sound, waiting, status bar ----

// Starts a WAV file of the program folder through the installed sound player
// when the name ends in "WAV" (any case) and the file exists; anything else,
// or a failing player, is silence. Returns at once.
void PlayWaveFile(const QString& fileName);
// Busy-waits `seconds` on the program clock without yielding to the event
// loop. The program's own pauses (the link pump's, the end of start-up) keep
// deadlines on the clock instead, so the GUI thread never blocks; under a fake
// clock that nobody advances this never returns.
void Wait(float seconds);
// Writes "yyyy-MM-dd hh:mm:ss: " + the flattened text to the main window's
// status bar (ShellView); nothing while no view is installed.
void ShowStatus(const QString& text);

// ---- Small helpers ----

// Backspace (8) always passes; any other key whose character is not in
// `allowed` is set to 0 in `keyAscii`. Returns the resulting key code.
int FilterKeyAscii(int& keyAscii, const QString& allowed);

// A table of values indexed [column][row]: a column is one field, a row one
// record.
using ValueTable = QList<QVariantList>;
// Number of entries of the first dimension (the columns of a ValueTable).
template <class T>
int ArrayCount(const QList<T>& array)
{
    return static_cast<int>(array.size());
}
// Shell sort of the rows by one column. Numbers compare numerically, texts by
// character code (upper case first), a number before a text.
void SortTableByColumn(ValueTable& table, int column, bool ascending);

// 1 to 12 for "January" to "December" in any letter case, else 0.
int MonthFromName(const QString& name);
// "January" to "December" for 1 to 12, else "".
QString MonthName(int month);

// Number of colours of the screen (2 to the power of its bits per pixel).
double GetColorDepth();
// Always false: the window hooks are always installed.
bool IsInIde();

// ---- Resource strings ----

// Sets Module1::gResStringBase.
void SetResourceBase(qint16 base);
// The hot-list caption of a command number: resource text id + 1000, without
// the resource-string base; "" when there is none.
QString LoadResStringOffset(int id);

} // namespace UsefullRoutines
