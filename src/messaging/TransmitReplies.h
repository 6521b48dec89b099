#pragma once
// The transceiver's answers to the lines of a transmission: the listing that
// shows whether an upload arrived whole, and an error in the reply to "tx".
// The link's reply dispatch calls these on the event thread; they report
// through the deferred message boxes, never through a box of their own.
#include <QString>
#include <QtGlobal>

namespace Module1 {

// True when the listing in `reply` (the part after the echo line) shows the
// file with that size: the first eight characters of the name (any letter
// case), then 16 characters after the name's first one an 8-character size
// field on the name's line, read as a count (blanks before it skipped, up
// to the first character that is not a digit). A name not found after the
// echo, or a field with no count in it, gives false.
bool CheckUploadedFileSize(const QString& reply, const QString& fileName, qint32 size);
// A reply to "tx" that holds "ERROR": the sent-items entry of the file named
// in the echo becomes "Failed" with the reference "TX-Error", the operator is
// told the error number and text, and the main window shows the composer.
void HandleTransmitError(const QString& reply);
// The "ERROR 250:" refusal of a transceiver that only receives EGCs: the
// entry becomes "Failed" with the reference "EGC only".
void HandleTransmitEgcOnlyError(const QString& reply);

} // namespace Module1

namespace TransmitReplies {
// The error number and text that HandleTransmitError reports for `reply`:
// the number of the last "ERROR <n>:" line (0 when none, or when the word
// after "ERROR" is not a number and ":"), the text of the first such line.
struct TransmitError {
    qint16 number = 0;
    QString text;
};
TransmitError parseTransmitError(const QString& reply);
// The box text of HandleTransmitError.
QString transmitErrorText(const TransmitError& error);
} // namespace TransmitReplies
