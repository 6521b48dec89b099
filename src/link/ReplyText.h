#pragma once
// Small text tools of the reply parsers. The transceiver's replies are read
// by fixed labels and fixed offsets behind them; positions here count from 1
// as the offsets of those labels do, and every read is bounds-safe, so a
// truncated reply gives short or empty values instead of a crash.
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace LinkText {

constexpr QChar kStx = QChar(2);
constexpr QChar kEtx = QChar(3);
inline const QString kCrLf = QStringLiteral("\r\n");

// 1-based position of `what` in `text` at or after `start`, 0 when absent.
inline int find(const QString& text, const QString& what, int start = 1,
                Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    if (start < 1)
        start = 1;
    if (start > text.size() + 1)
        return 0;
    const qsizetype i = text.indexOf(what, start - 1, cs);
    return i < 0 ? 0 : int(i + 1);
}

inline int findCase(const QString& text, const QString& what, int start = 1)
{
    return find(text, what, start, Qt::CaseSensitive);
}

inline bool contains(const QString& text, const QString& what, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    return text.contains(what, cs);
}

// `length` characters from 1-based `start`; shorter at the end of the text.
inline QString mid(const QString& text, int start, int length = -1)
{
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return text.mid(start - 1, length < 0 ? -1 : length);
}

inline QString withoutStxEtx(const QString& text)
{
    QString t = text;
    t.remove(kStx);
    t.remove(kEtx);
    return t;
}

// A plain decimal number (digits, sign, decimal point) after trimming blanks.
bool readNumber(const QString& text, double* out);
// Rounded to a whole number that fits; a text that is no number or does not
// fit leaves *out untouched and gives false.
bool readInt16(const QString& text, qint16* out);
bool readInt32(const QString& text, qint32* out);
// A size as the transceiver lists it (of a file, a message, an EGC): decimal
// digits and nothing else but the blanks its column is padded with; no sign,
// point, exponent or other character, and no more than 32 bits hold. Any
// other text leaves *out untouched and gives false: the line it stands in
// cannot be read.
bool readSize(QStringView text, qint32* out);
// The digits at the start of the text (after blanks and a sign) as a number;
// 0 when there are none ("14a" gives 14, "abc" 0).
qint64 leadingNumber(const QString& text);

} // namespace LinkText
