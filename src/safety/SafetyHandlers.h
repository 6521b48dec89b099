#pragma once
// Plugs the EGC receiver set-up, the ENID list and the distress services into
// the link: the reply parsers of "fx ", "se", "se -e", "se -x", "se -sn",
// "st -g", "st -a", "st -n", "se -g" and "se -g <values>"; the EGC store's
// "st -e" and "ty EGC." (its listing goes through EgcListing).
namespace SafetyHandlers {
// Called once at start-up.
void registerHandlers();
} // namespace SafetyHandlers
