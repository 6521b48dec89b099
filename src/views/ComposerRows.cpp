/*
 * Converts recipient rows to items and back, maps keys to composer actions and limits text to one
 * code page. The functions keep no state, so they can be called in any order.
 */
#include "views/ComposerRows.h"

#include "platform/TextCodec.h"

namespace ComposerRows {

namespace {
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kKeyA = 65;
constexpr int kKeyB = 66;
constexpr int kKeyC = 67;
constexpr int kKeyT = 84;
constexpr int kKeyPeriod = 190;
} // namespace

QStringList rowItems(const QString& row)
{
    QStringList items;
    for (const QString& item : row.split(QLatin1Char(';'))) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items << trimmed;
    }
    return items;
}

QString rowOf(const QStringList& items)
{
    // The items of "a ; ;b" come back as "a;b;". Reading that again gives the same items, because
    // rowItems() drops the empty piece after the last ";".
    QString row;
    for (const QString& item : items) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            row += trimmed + QLatin1Char(';');
    }
    return row;
}

HotKey hotKey(int keyCode, int shift, bool bccVisible)
{
    if (shift == kCtrl && keyCode == kKeyA)
        return HotKey::SelectAllText;
    // Compared as a whole, not bit by bit: Ctrl+Alt is 2 + 4 = 6 and matches neither test.
    if (shift != kAlt)
        return HotKey::None;
    switch (keyCode) {
    case kKeyT:
    case kKeyPeriod:
        return HotKey::ToPicker;
    case kKeyC:
        return HotKey::CcPicker;
    case kKeyB:
        return bccVisible ? HotKey::BccPicker : HotKey::None;
    default:
        return HotKey::None;
    }
}

QString windows1252Only(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // A "?" result marks a failure only when the character was not itself a question mark.
        if (platform::windows1252Byte(c) == '?' && c != QLatin1Char('?'))
            c = QLatin1Char('?');
    }
    return out;
}

} // namespace ComposerRows
