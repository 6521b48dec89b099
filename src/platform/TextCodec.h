#pragma once
// Windows-1252 conversion at the edges: one byte is one character on the serial
// line and in the data files, so the lengths announced to the transceiver and
// the offsets in stored files keep matching.
#include <QByteArray>
#include <QString>

namespace platform {

// Characters outside Windows-1252 become '?', so the result always has one byte
// per character of the input.
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);
// The byte a single character maps to ('?' when it has none).
char windows1252Byte(QChar c);

} // namespace platform
