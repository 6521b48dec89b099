#pragma once
// The lines of the sent-items index OUT.IDX: one per transmission and one per
// distress alert, 21 fields joined by ";" and ended by CR LF.
//
//  0 message file       7 reference number   14..16 schedule (see below)
//  1 addresses          8 status             17 To aliases
//  2 LES                9 confirmation asked 18 Cc aliases
//  3 destination/format 10 printed           19 Bcc aliases
//  4 date "yy-mm-dd"    11 reserved "0"      20 subject
//  5 time "hh:mm"       12 sent later
//  6 size (" 123")      13 schedule
//
// The file has no quoting, so no field may carry a ";" or a line break: every
// text that goes into a field passes through fieldText(), which turns ";"
// into "," (as the address lists always were) and each line break into one
// blank. A subject or alias can therefore never add fields or lines.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace OutBoxLines {

constexpr int kFieldCount = 21;

// Field numbers the readers use.
enum Field : int {
    FileNameField = 0,
    AddressField = 1,
    LesField = 2,
    DestinationField = 3,
    SizeField = 6,
    ReferenceField = 7,
    StatusField = 8,
    ConfirmationField = 9,
    ToAliasField = 17,
    SubjectField = 20,
};

// The reference of an entry not yet taken by the transceiver, and the status
// every new message line starts with.
inline const QString kNoReference = QStringLiteral("<None>");
inline const QString kInitiated = QStringLiteral("Initiated");
// The To alias of the distress message.
inline const QString kSearchAndRescue = QStringLiteral("SEARCH & RESCUE");

// `text` made safe as one field: ";" becomes ",", each CR LF, lone CR and
// lone LF becomes one blank.
QString fieldText(const QString& text);

// What one transmission puts into its line.
struct MessageEntry {
    QString fileName;        // the transmission's OutFileName
    quint8 destination = 0;  // DestinationType 0..7
    quint8 presentation = 0; // presentation code: 6 5-bit, 0 7-bit, 7 8-bit
    // The converted To, Cc and Bcc lists of the group (";"-separated).
    QString to;
    QString cc;
    QString bcc;
    QString destinationExtension; // DNID and member, for DNID transmissions
    QString les;
    int size = 0; // characters of the message text
    bool requestConfirmation = false;
    bool printMessage = false;
    bool sendLater = false;
    QString transmissionDate; // "yy-mm-dd" of a later sending, else ""
    QString transmissionTime; // "hh:mm" of a later sending
    QString toAlias;
    QString ccAlias;
    QString bccAlias;
    QString subject;
    // Sent with distress priority: the line says "MRCC" and "Distress
    // message", whatever the aliases are.
    bool distress = false;
};

// The 21 fields of a message line written at `now` (local time).
QStringList messageFields(const MessageEntry& entry, const QDateTime& now);
// The fields of a distress-alert line: file, LES number ("Auto" for 0),
// status byte (1 "Sending", 2 "Conf.Ok", 3 "Failed", else "Unknown").
QStringList distressFields(const QString& fileName, int les, quint8 status, const QDateTime& now);
// The status word of a distress alert state.
QString distressStatusText(quint8 status);

// The fields joined into one line (without its line end); every field goes
// through fieldText().
QString joinFields(const QStringList& fields);

} // namespace OutBoxLines
