#pragma once
// The resync: the listing of a random file name that gets the link back in
// step before a line whose answer decides what is stored. Here is when it
// goes out (lineToSend, resyncInFlight in ReplyWhole.h) and what its reply
// does: what came before its echo is stray text, a restart notice after it
// acts, and a prompt after it puts the link in step. Unanswered, or cut off
// by silence, the line that waited for it is left for the next poll, so a
// lost transceiver cannot hold the queue for ever.
#include "link/ReplyWhole.h"

#include <QString>

namespace ReplyWhole {

// The resync's echo ends whatever the transceiver still had to say before
// it; its name was drawn after everything before it was written, so no
// received text can hold it. Ended at a prompt, the link is in step.
Taken takeResyncReply(QString& buffer, const Collected& c);

// The resync's own answer (its echo, the listing and the prompt after it)
// has come, and the transceiver said more after it without a prompt: the
// reply is complete, the more is the transceiver's own.
bool resyncAnswered(const QString& buffer, const QString& line);

// The resync's echo ran on from a typed file's line and the file's text has
// not reached its listed size: a prompt ending it so far is the text's own.
bool typedFileUnderResyncEchoShort(const QString& buffer, const QString& line);

} // namespace ReplyWhole
