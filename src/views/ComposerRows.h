#pragma once
// The composer's rules that need no window: how a recipient row is
// normalised, which composer hot key does what, and what text the editor
// takes (Windows-1252 only, at most 32,000 characters).
#include <QString>
#include <QStringList>

namespace ComposerRows {

// The editor's limit: the message file, its length on the "tr" line and the
// upload must all agree, one byte per character.
constexpr int kEditorMaxLength = 32000;

// The items of a row in order: split at ";", each trimmed, empty ones left out.
QStringList rowItems(const QString& row);
// A row rebuilt from resolved items: every non-empty trimmed item followed by ";".
QString rowOf(const QStringList& items);

// What a window-wide composer key does.
enum class HotKey { None, SelectAllText, ToPicker, CcPicker, BccPicker };
// Classic key codes and shift state (1 Shift, 2 Ctrl, 4 Alt; exactly the one
// modifier must be held). Alt+B acts only while the Bcc row is visible.
HotKey hotKey(int keyCode, int shift, bool bccVisible);

// `text` with every character Windows-1252 cannot carry turned into "?".
QString windows1252Only(const QString& text);

} // namespace ComposerRows
