/*
 * Gives the send pipeline a narrow view of the address book, the provider table and the
 * command-line checks. Lookups go from a name to an index and check its range before reading a
 * record; the value checks mostly pass on to the shared ones.
 */
#include "messaging/PipelineLookups.h"

#include "core/UsefullRoutines_Les.h"
#include "messaging/AddressBook.h"
#include "messaging/CommandLineValues.h"
#include "messaging/IspTable.h"

namespace PipelineLookups {

std::optional<RecipientEntry> findEntry(const QString& name)
{
    const qint16 index = AddressBook::FindEntry(name, false);
    // Covers both a negative index and one past the end of the list.
    if (index < 0 || index >= AddressBook::gAddressBook.size())
        return std::nullopt;
    const TAddressEntry& e = AddressBook::gAddressBook.at(index);
    // Entry and safety verdict are taken together, at the moment of the lookup.
    return RecipientEntry{e.DestType, e.Bits, e.Number, e.Extra, AddressBook::isEntrySafe(e)};
}

QString ispElement(const QString& provider, int element)
{
    return FileHandling::GetISPElement(provider, element);
}

bool isProviderUsable(const QString& provider)
{
    const qint16 index = FileHandling::GetISPData(provider);
    if (index < 0 || index >= FileHandling::gIspList.size())
        return true; // an unknown provider contributes nothing to a line
    return FileHandling::ispRecordProblem(FileHandling::gIspList.at(index)).isEmpty();
}

bool isLesId(const QString& les)
{
    // The length test comes first: at most three digits means at most 999, so the cast to qint16
    // loses nothing.
    return les.size() <= 3 && CommandLineValues::isDigits(les) && UsefullRoutines::IsValidLesId(qint16(les.toInt()));
}

bool isSpecialAccessCode(const QString& code)
{
    // Provider service addresses of this kind are words as well as numbers.
    return CommandLineValues::isSafeToken(code) && !code.contains(QLatin1Char(','));
}

bool isDnid(const QString& dnid)
{
    // Adds no limit on length or range to the digit check.
    return CommandLineValues::isDigits(dnid);
}

bool isDnidMember(const QString& member)
{
    return CommandLineValues::isDigits(member);
}

bool isPrefix(const QString& prefix)
{
    return CommandLineValues::isDigits(prefix);
}

} // namespace PipelineLookups
