#include "platform/TextCodec.h"

#include <array>

namespace platform {
namespace {

// Code points of bytes 0x80..0x9F; zero where Windows-1252 leaves the byte
// undefined (those bytes are kept as the matching C1 control character so a
// round trip never loses a byte).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = windows1252Byte(from[i]);
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    // Through plain pointers: indexing a QString checks for sharing at every
    // character, and whole sent-items indexes of millions of bytes come
    // through here.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = from[i];
        to[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

} // namespace platform
