#pragma once
// The texts a transmission produces: the header in front of the message, the
// converted addresses and the "tx" line, and the checks that keep every value
// on its own line of the header and in its own word of the command line.
#include "messaging/TransmissionCodes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace TransmissionText {

// One or more characters, all decimal digits.
bool isDigits(const QString& s);
// No CR and no LF.
bool isOneLine(const QString& s);
// One word of a command line: not empty, no white space or control character,
// no "-" in front (it would read as an option).
bool isCommandWord(const QString& s);
// The subject on one line: each line break becomes a blank.
QString headerSubject(const QString& subject);
// The non-empty items of a ";"-separated cell.
QStringList itemsOf(const QString& cell);
// Telex, fax, Inmarsat-C mobile, PSTN and X.25 entries carry a two-digit
// prefix.
bool typeHasPrefix(int type);

// A converted address the transceiver and the LES can take: an e-mail address
// on one line, a special access code or DNID as the checks of the command line
// accept them, digits for every numbered network.
bool isSendableAddress(int type, const QString& address);
// The "-e" value for a network: "<dnid>,<member>" (member may be empty) for
// DNID, one command word without "," otherwise, or nothing.
bool isSendableExtension(quint8 network, const QString& extension);

// The number sent to a telex, fax, mobile, PSTN or X.25 entry: a leading
// "00", then a leading "+" removed; for an 8-bit mobile (format 2) and every
// X.25 entry the ocean codes 580-584 become 1110-1114; the prefix in front.
QString convertNumber(int type, int format, const QString& number, const QString& extra);

// The message text with the header of its destination type in front. E-mail
// takes the provider's prefixes, delimiter, message prefix and (for an X.25
// provider, network 3) the service address line; `emailSubjectWhenEmpty`
// keeps the subject-prefix line for an empty subject. False, and `result`
// unchanged, when an address or the provider's service address would break
// a header line.
bool buildText(quint8 type, quint8 network, const QString& provider, const QStringList& to, const QStringList& cc,
               const QStringList& bcc, const QString& subject, bool emailSubjectWhenEmpty, const QString& text,
               QString& result);

// "tx <file> -c <les> [-h <time>] [-y <date>] -s <service> -t <network>
// -l <presentation> [-e <extension>] [-a] [-n] [-v]", trimmed.
QString buildSendLine(const QString& fileName, const QString& les, const QString& time, const QString& date,
                      const QString& service, quint8 network, quint8 presentation, const QString& extension,
                      bool distress, bool print, bool confirmation);

} // namespace TransmissionText
