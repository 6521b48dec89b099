#pragma once
// The address book: "address.dat" in the address-book folder and the book in
// memory, AddressBook::gAddressBook.
//
// One entry per line, CR LF ended, Windows-1252:
//   Name:TypeWord:FormatWord:Number[:Extra]
// ":" separates the fields and the file has no escape, so no field may hold
// ":", CR or LF; entries with an empty (or blank) name are never written. The
// book in memory is never empty: an empty book is one placeholder entry with
// an empty name.
#include "messaging/MessagingTypes.h"

#include <QList>
#include <QString>

struct TAddressEntry {
    QString Name;
    qint16 DestType = DestEmail; // DestinationType
    qint16 Bits = Format5Bit;    // AddressFormat
    // E-mail address, telex/fax/telephone/mobile number, special access code,
    // DNID or X.25 address.
    QString Number;
    // DNID: the member number; telex, fax, Inmarsat-C, PSTN, X.25: the
    // two-digit prefix; otherwise empty.
    QString Extra;

    friend bool operator==(const TAddressEntry&, const TAddressEntry&) = default;
};

namespace AddressBook {

// The book, in file order; indices are 16-bit (at most 32767 entries).
extern QList<TAddressEntry> gAddressBook;

// Replaces the book by the content of "address.dat". A missing folder or
// file is reported in an error box (a missing folder also resets
// "[addressbook]" to the default); the book then holds what was read before
// the failure, at least the placeholder.
void ReadAddressBookFile();
// Writes the whole book to "address.dat" through its side copy
// "address.bck", so a failure leaves the old file complete. A full disk is
// reported through the deferred queue, other failures in an error box; the
// book in memory keeps every change either way. True when written.
bool WriteAddressBookFile();
// Sets "[addressbook]" to the data folder + "Addressbook" + separator and
// saves the settings file. Does not create the folder.
void SetDefaultAddressBookPath();
// Index of the first entry whose name equals `name` without regard to letter
// case; otherwise -1, or with `addWhenMissing` the index of a new empty entry
// appended at the end (-1 when the book is full).
qint16 FindEntry(const QString& name, bool addWhenMissing);
// Removes the first entry of that name (as FindEntry finds it); the last
// entry gone leaves the empty book. The file is not written.
void DeleteEntry(const QString& name);

// The file's words: "Email", "Telex", "Fax", "InmC", "PSTN", "SAC", "DNID",
// "X25" and "5", "7", "8"; compared exactly. An unknown word reads as 0; a
// number outside the table gives "".
qint16 DestTypeFromText(const QString& word);
QString DestTypeText(int destType);
qint16 BitsFromText(const QString& word);
QString BitsText(int bits);

// --- helpers of our own ---

// The folder from "[addressbook]" (read afresh every time) with a separator;
// the default folder (data folder + "Addressbook") while the key is empty.
QString addressBookFolder();
QString defaultFolder();
// "address.dat" and its side copy "address.bck" in that folder (an existing
// file is found whatever its letter case).
QString addressBookFilePath();
QString addressBookSideCopyPath();
// The empty book: one placeholder entry.
void resetToEmptyBook();

// Why an entry may not be stored or sent, or "" when it may. No field may
// hold ":", CR or LF (the file could not hold it). Values that go into a
// transceiver command or a message header must be well formed: telex, fax,
// Inmarsat-C, PSTN and X.25 numbers are digits with an optional leading "+",
// DNID numbers are digits, special access codes are one safe word (no blank,
// no control character, no leading "-"), prefixes and member numbers are
// digits; an empty number or extra passes (the card allows saving one).
QString entryProblem(const TAddressEntry& entry);
inline bool isEntrySafe(const TAddressEntry& entry) { return entryProblem(entry).isEmpty(); }
// Names of the entries that the last ReadAddressBookFile kept although they
// failed entryProblem(): they stay in the book (and the file) so the operator
// can correct them, and the send pipeline must refuse them.
QStringList unsafeEntriesAtLastRead();

} // namespace AddressBook
