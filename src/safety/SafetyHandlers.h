#pragma once
// Plugs the EGC receiver set-up and the ENID list into the link: the reply
// parsers of "fx ", "se", "se -e", "se -x", "se -sn" and "st -g".
namespace SafetyHandlers {
// Called once at start-up.
void registerHandlers();
} // namespace SafetyHandlers
