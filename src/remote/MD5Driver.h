#pragma once
// The digest behind a remote-configuration packet's password field. Peers
// compute the same text, so its exact form is part of the packet format: the
// MD5 digest (RFC 1321) of the text's Windows-1252 bytes, each byte as two
// hex digits: lower-case letters for a byte of 16 or more, but "0" followed by
// an upper-case digit for a byte below 16 ("0B", not "0b").
#include <QByteArray>
#include <QString>

namespace MD5Driver {

// One byte per character (Windows-1252; '?' for a character it lacks).
QByteArray StringToBytes(const QString& text);
// The 16 digest bytes in the packet's hex form (32 characters).
QString BytesToHex(const QByteArray& bytes);
QString MD5Hex(const QString& text);

} // namespace MD5Driver
