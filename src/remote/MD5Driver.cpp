/*
 * Turns a text into the digest form that packets carry: MD5Hex encodes it with StringToBytes,
 * hashes those bytes and hands the digest to BytesToHex.
 */
#include "remote/MD5Driver.h"

#include "platform/TextCodec.h"

#include <QCryptographicHash>

namespace MD5Driver {

QByteArray StringToBytes(const QString& text)
{
    return platform::toWindows1252(text);
}

QString BytesToHex(const QByteArray& bytes)
{
    static const char kLower[] = "0123456789abcdef";
    static const char kUpper[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, 0xC4 would be negative without this cast, pass the test below 16
        // and index outside the table.
        const auto b = static_cast<quint8>(c);
        if (b < 16) {
            hex += QLatin1Char('0');
            hex += QLatin1Char(kUpper[b]);
        } else {
            hex += QLatin1Char(kLower[b >> 4]);
            hex += QLatin1Char(kLower[b & 0x0f]);
        }
    }
    return hex;
}

QString MD5Hex(const QString& text)
{
    return BytesToHex(QCryptographicHash::hash(StringToBytes(text), QCryptographicHash::Md5));
}

} // namespace MD5Driver
