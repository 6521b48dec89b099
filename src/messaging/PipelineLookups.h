#pragma once
// What the send pipeline reads of the address book, the provider table and
// the command-line value checks, in one place.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace PipelineLookups {

// The parts of an address-book entry the pipeline sends with.
struct RecipientEntry {
    int DestType = 0;
    int Bits = 0;
    QString Number;
    QString Extra;
    // The book's own checks passed: its values may go into a header and on a
    // command line.
    bool Safe = true;
};

// The first entry of that name (letter case ignored); nothing when the book
// has none. Never adds an entry.
std::optional<RecipientEntry> findEntry(const QString& name);
// Element 1..13 of a provider's record (names compared exactly); "" when the
// provider is not in the table.
QString ispElement(const QString& provider, int element);
// False for a provider in the table whose record the table's checks refuse
// (a value that could break a header line or a command line).
bool isProviderUsable(const QString& provider);

// Values that go on a transceiver command line or into a header.
bool isLesId(const QString& les);
bool isSpecialAccessCode(const QString& code);
bool isDnid(const QString& dnid);
bool isDnidMember(const QString& member);
bool isPrefix(const QString& prefix);

} // namespace PipelineLookups
