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
#include <QStringView>
#include <QtGlobal>

namespace UnsentUploads {

// Closes out the send of the file announced as `fileName` (the name in the
// "tr" line). `why` says in a few words what went wrong, for the box and the
// error log. An empty name (an upload of a name the link refused) only logs.
void closeOut(const QString& fileName, const QString& why);

// The length a "tr <name> -b <length>" line announces; -1 when it names none.
qint64 announcedLength(QStringView trLine);

} // namespace UnsentUploads
