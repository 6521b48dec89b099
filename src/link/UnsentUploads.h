#pragma once
// An upload the transceiver did not take whole: its echo never came, the
// transceiver was given up as lost before or while the text went out, or the
// text was shorter than the length the "tr" line announced. The transceiver
// may still be waiting for the rest of the file, and takes whatever the
// program writes next as its text; so that file must never be listed as the
// upload, printed or transmitted. The send is closed out here: the lines
// queued for that file ("ls", "tx", "print") leave the queue, its upload check
// is forgotten, its sent-items entry becomes "Failed" (reference "<None>", so
// no notice about another file can take it for its own), and the operator is
// told to send it again.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

namespace UnsentUploads {

// Closes out the send of the file announced as `fileName` (the name in the
// "tr" line). `why` says in a few words what went wrong, for the box and the
// error log. An empty name (an upload of a name the link refused) only logs.
void closeOut(const QString& fileName, const QString& why);

// The length a "tr <name> -b <length>" line announces; -1 when it names none.
qint64 announcedLength(QStringView trLine);

// The files whose sending the transceiver has not taken in hand yet: named by
// a "tr", "ls" or "tx" line still queued, or by the line whose answer is
// being collected (its echo not taken yet). A restart notice printed now
// clears none of them: their lines reach the transceiver after it.
QStringList stillToSend();

// The transceiver printed its restart notice (where it printed it, in order
// with the lines around it): what it held in transit is lost and becomes
// "MES Cleared"; what is still to send keeps its own tracking. `sentAfter`:
// files whose send line went out after the notice came, which it spares.
void transceiverRestarted(const QStringList& sentAfter = {});
// How many restart notices have acted since the program started (the pump
// tells by it whether one acted while it handled a reply).
int restartsSeen();

// The size check of an upload was made on its listing (the pump tells by
// the count whether a listing it sent was read).
void uploadChecked();
int uploadChecksMade();

} // namespace UnsentUploads
