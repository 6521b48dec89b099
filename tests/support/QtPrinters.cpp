#include "support/QtPrinters.h"

namespace {
// Control characters are shown escaped so CR, LF and the prompt are visible.
void escaped(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (char c : bytes) {
        switch (c) {
        case '\r': *os << "\\r"; break;
        case '\n': *os << "\\n"; break;
        case '\t': *os << "\\t"; break;
        case '"': *os << "\\\""; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char* hex = "0123456789ABCDEF";
                *os << "\\x" << hex[(c >> 4) & 0xF] << hex[c & 0xF];
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}
} // namespace

void PrintTo(const QString& s, std::ostream* os) { escaped(s.toUtf8(), os); }
void PrintTo(const QByteArray& b, std::ostream* os) { escaped(b, os); }
void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(l[i], os);
    }
    *os << '}';
}
void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString(Qt::ISODateWithMs).toStdString(); }
void PrintTo(const QVariant& v, std::ostream* os)
{
    if (!v.isValid())
        *os << "<empty>";
    else
        PrintTo(v.toString(), os);
}
