#pragma once
// Plugs the status, identity and session parsers into their rows of the reply
// dispatch. Start-up (and tests of the whole link) call it once.
namespace LinkSessionHandlers {
void registerHandlers();
}
