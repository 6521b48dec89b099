#pragma once
// What the link pump lends the conversation it hands a turn of the line to
// (the upload after a "tr " line, UploadConversation): the reply being
// collected, the port and the clock. Only the link's own units include this;
// the pump owns all of it.
#include <QString>
#include <QtGlobal>

namespace LinkPumpLine {

// More than this without data ends a reply and counts as a lost transceiver.
inline constexpr qint64 kSilenceMs = 4000;

qint64 nowMs();

// The reply being collected.
QString& buffer();
// Reads what the port has into it; true when something came (the silence
// starts again).
bool readIntoBuffer();
// Writes to the port as Windows-1252 bytes; the communication log is the
// caller's (an upload's text is never logged).
void write(const QString& text);
void logSent(const QString& text);
// Characters written but not yet on their way to the transceiver.
qint64 pendingOutput();

// The transceiver is lost (reported once for the line in flight).
void reportDisconnect();

// The second blank-separated word of a line: the file it names.
QString fileNamedBy(const QString& line);

// A port opened again while a "tr " line waited for its echo lost nothing of
// the echo that came: the reply is whole.
void echoCameWhole();
// Data waiting is no reply of its own while the text goes out.
void holdReceive();
// The upload's text went out: its closing reply, which carries no echo, is
// collected next; it is complete as soon as the last of the `prompts` it
// owes has come.
void collectClosingReply(int prompts);
// The pump is idle, ready for the next line or for what comes unasked.
void idle();
// Lines go out that no reply of a line answers (the blanks that free a
// transceiver still taking a file): what comes next is collected as an
// answer to no line.
void collectAnswerToNoLine();

} // namespace LinkPumpLine
