#pragma once
// Plugs the messaging replies into the link: the size check of an upload's
// "ls" listing (with the delete of a damaged upload), the two error handlers
// of the "tx" reply, the sent-items folder the link uploads from, and the
// inbox transfer's replies.
namespace MessagingHandlers {
// Called once at start-up, after the link's own handlers.
void registerHandlers();
} // namespace MessagingHandlers
