#pragma once
// The resolution of a typed recipient row with its windows: the "Matching
// addresses" dialog for an item several entries contain, the address card
// for one the operator adds. `done` runs once every item is settled, at once
// when no choice was needed.
#include "messaging/RecipientResolution.h"

#include <functional>

namespace AddressBook {

using ResolveDone = std::function<void(const RecipientResolution::Result&)>;
void ResolveRecipients(const QString& text, const QString& delimiter, bool ask, ResolveDone done);
// Opens the address card for a new entry of that name, the name locked;
// true when the card holds the name (the entry is saved by the card's OK).
bool AddNewEntryDialog(const QString& name);

} // namespace AddressBook
