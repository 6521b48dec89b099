#pragma once
// The default messages of F1 to F8: one file per key, "Drafts/DefaultMsg<n>.txt"
// under the data folder (whatever "[Drafts]" says), holding "[<name>]" CR LF
// and then the body. A key has a message exactly when its file exists;
// nothing is cached, so the keys act on what is on disk.
#include <QString>

namespace DefaultMessages {

constexpr int kKeys = 8;
constexpr int kNameMaxLength = 20;

// The key (1 to 8) that the key code and modifiers (1 Shift, 2 Ctrl, 4 Alt)
// stand for, or 0: F1 to F8 count only without any modifier.
int keyOf(int keyCode, int modifiers);

QString path(int key);
bool exists(int key);
// The name in a file's first line: its first and last characters dropped
// when it has more than one character, else the line as it is.
QString nameFromFirstLine(const QString& line);
// Everything after the first CR LF, or the whole content when it has none.
QString bodyOf(const QString& content);
// The stored name; for a key without a file "Empty" when `noneName`, else "".
// A file that cannot be read is told in an error box and gives "".
QString name(int key, bool noneName);
// The body of the key's message ("" without a file).
QString body(int key);
// "F<n> [<name>]", "Empty" standing for a key without a message.
QString entryText(int key);
// Writes the key's file whole, creating the drafts folder when missing; an
// empty name is stored as "Default message <n>". A failure is told in the
// program's error form and leaves any old file as it was.
bool write(int key, const QString& name, const QString& body);
// True when the file existed and was deleted.
bool remove(int key);

} // namespace DefaultMessages
