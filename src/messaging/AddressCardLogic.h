#pragma once
// What the address card does apart from its controls: one working entry per
// destination type (so switching the type and back restores what was typed
// for it), the layout of each type, the input rules of its fields, its
// validation and how it stores an entry into the book.
#include "messaging/AddressBook.h"

#include <QList>
#include <QString>

namespace AddressBook {

// The card's working entries, indexed by DestinationType; only their number,
// format and extra are used.
extern QList<TAddressEntry> gCardEntries;

// A fresh working entry of that type: empty number ("58" for Inmarsat-C),
// 7-bit (5-bit for telex), no extra.
TAddressEntry freshCardEntry(int type);
// Makes the working entry of that type fresh.
void ClearCardType(int type);
// Makes all eight fresh.
void clearCardEntries();

// The types whose extra is a two-digit prefix (telex, fax, Inmarsat-C, PSTN,
// X.25); DNID's extra is the member number; e-mail and special access codes
// have none.
bool typeHasPrefix(int type);

struct CardLayout {
    QString numberLabel;
    QString number; // what the number field is set to
    bool eightBit = true;
    bool prefix = false;
    bool member = false;
};
CardLayout cardLayoutFor(int type);

enum class CardField { Name, Number, Member, Prefix };
struct CardInputVerdict {
    bool accepted = true;
    QString message; // shown to the operator when not empty
};
// Whether a field of the card may change from `before` to `after` (a key, a
// paste, a drop: the rule looks at the whole text). No field takes ":", CR or
// LF: "address.dat" could not hold them.
CardInputVerdict checkCardInput(CardField field, int type, const QString& before, const QString& after);

// What the card holds when OK is pressed.
struct CardValues {
    QString name;
    int type = DestEmail;
    int format = Format7Bit;
    QString number;
    bool prefixTicked = false;
    QString prefix;
    QString member;
};
// The extra the entry gets from the card: the prefix when ticked for the
// prefix types, the member for DNID, nothing otherwise.
QString cardExtra(const CardValues& card);

// The card's validation with its messages: the name, the number by type,
// the prefix of two digits. True when it may be saved.
bool ValidateAddrCard(const CardValues& card);

// Why the card may not be saved under its name, or "": a new entry, or an
// entry renamed, onto a name the book already holds (letter case ignored).
QString cardNameClash(bool newEntry, const QString& oldName, const QString& newName);

// Stores the card into the book: a new entry (the placeholder of an empty
// book or a new last entry), or the entry `oldName`. Returns its index.
qint16 SaveCardEntry(bool newEntry, const QString& oldName, const CardValues& card);

inline const QString kPrefixText = QStringLiteral("Two digit prefix must have exactly two digits");
inline const QString kDnidKeyText = QStringLiteral("DNID numbers can be max. 5 digits long!");
inline const QString kInmCKeyText =
    QStringLiteral("Inmarsat-C mobile numbers consist of a 3 digit sat. code + 9 digits.");
inline const QString kMemberText = QStringLiteral("Member No. has to be within [1..255]!");
inline const QString kNameExistsCaption = QStringLiteral("Name already exists");
QString nameExistsText(const QString& name);

} // namespace AddressBook
