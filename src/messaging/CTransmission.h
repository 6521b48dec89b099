#pragma once
// One transmission: the recipients of an outgoing message that share a
// destination type and format (DNID recipients also their DNID and member,
// X.25 recipients with a prefix one each), sent through the transceiver.
// The send loop calls the steps in order: parameters, collect the group,
// choose the LES, name the file, convert the addresses, format the text, save
// the file, queue "tr" + "ls", queue "tx", enter the sent items. Other
// subsystems send through SendMessageToAddress and
// SendMessageToAddressBookEntry, which run the same steps in one call.
//
// Everything that goes on a transceiver command line or into the header of
// the message is checked before anything is queued: a value that could end a
// line, start an option or name another file fails its step instead.
#include "messaging/CMessage.h"
#include "messaging/TransmissionCodes.h"

#include <QString>
#include <QtGlobal>

#include <utility>

class CTransmission {
public:
    // ---- Fields ----------------------------------------------------------
    QString ISP;          // default e-mail service provider when the send began
    QString LESUsed;      // LES id the group goes through
    CMessage Message;     // this group's own message
    quint8 Priority = 0;  // 1 distress
    quint8 Presentation = 0;
    quint8 Service = 0;   // "-s": 1 when the group's first recipient has a two-digit prefix
    quint8 NetworkType = 0;
    QString DestinationExtension; // "-e"
    bool RequestConfirmation = false;
    bool PrintMessage = false;
    bool SendLater = false;
    QString TransmissionDate; // "yy-mm-dd" of a later sending, else ""
    QString TransmissionTime; // "hh:mm" of a later sending, else ""
    bool DESEncrypted = false;
    QString OutFileName;
    // Sum of the steps done: 4 collected, 16 formatted, 32 "tx" queued,
    // 64 entered in the sent items.
    quint8 Status = 0;

    std::pair<quint8, quint8> CurrentDestination() const { return {m_destType, m_destFormat}; }
    bool AddressesFound() const { return m_addressesFound; }

    // ---- Steps of the send loop ------------------------------------------
    // Stores the send dialog's choices; a later sending gets its "yy-mm-dd"
    // (a month already past lies in the next year) and "hh:mm" as chosen.
    bool SetParameters(const QString& provider, bool confirmation, bool print, bool sendLater,
                       const QString& monthName, const QString& day, const QString& hour, const QString& minute,
                       bool desEncrypted);
    // Takes the next group out of the working matrix (the names still to be
    // sent) into Message; the result is what is left. A name missing from the
    // address book gives an empty matrix and no group.
    RecipientMatrix CollectNextDestination(const RecipientMatrix& working);
    // Sets Presentation from an AddressFormat; false for a format above 2.
    bool SetPresentation(quint8 format);
    // Sets NetworkType and DestinationExtension for a destination type; must
    // follow SetPresentation (an 8-bit mobile goes over the X.25 network).
    bool SetDestination(quint8 type, const QString& address, const QString& extra);
    void SetService() { Service = 0; }
    void SetOutFileName(const QString& name) { OutFileName = name; }
    // Turns the group's address-book names into the addresses to send to.
    // False when a name is not in the book or its address cannot be sent.
    bool ConvertAddresses();
    // Puts the header of the destination type in front of the text.
    bool FormatMessage(quint8 type, quint8 format);
    // Writes the text and CR LF as the file OutFileName in the sent-items
    // folder. False when it was not written whole.
    bool SaveFileInOutBox();
    // Queues "tr <name> -b <length>", an empty line and "ls <name>", and
    // records the pending upload. Refused (nothing queued) before the text is
    // formatted, when the saved file does not hold the formatted text, when
    // the name or the send line's values cannot go on a command line, and when
    // the queue does not take the lines.
    bool TransferMessage();
    // Appends the "tx" line to the queue directly (past the duplicate test and
    // the closing-down gate).
    bool SendMessage();
    // Enters the transmission in the sent-items index.
    bool WriteOutLog(quint8 destination, quint8 format, const QString& toAlias, const QString& ccAlias,
                     const QString& bccAlias);

    // ---- One-call path for other subsystems -------------------------------
    qint16 SendMessageToAddress(const QString& address, quint8 type, quint8 format, const QString& subject,
                                QString& text, QString& fileName);
    qint16 SendMessageToAddressBookEntry(const QString& names, const QString& subject, QString& text,
                                         QString& fileName);
    bool FormatMessageNew(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                          QString& body, quint8 destination, quint8 format, qint16& status);
    bool TransferMessageNew(const QString& text, const QString& fileName);
    bool SendMessageNew(const QString& fileName, const QString& les, const QString& time, const QString& date,
                        const QString& service, quint8 network, quint8 presentation, const QString& extension,
                        qint16 priority, bool print, bool confirmation, qint16& status);

    // ---- Helpers of our own -----------------------------------------------
    // The LES a group of that destination type takes in an ocean region: the
    // provider's LES for e-mail, the default LES otherwise; "" for region 4
    // and for an id that is not a valid LES.
    static QString ChooseLes(quint8 destinationType, quint8 ocean);
    // The "tx" line of the fields (without its line end).
    QString sendLine() const;
    // Characters of the text the "tr" line announces: the text last written
    // whole to the message file, which is what the transceiver gets. The
    // sent-items size field records this, whichever path sent the message.
    qint32 uploadedLength() const;

private:
    // Writes to the error log the address-book names that a one-call send
    // left out (those still in `left`), beside the group that was sent.
    void logNamesLeftOut(const RecipientMatrix& left, const QString& group, qint16 code, const QString& fileName);
    qint16 sendToAddress(const QString& address, quint8 type, quint8 format, const QString& extra,
                         const QString& subject, QString& text, QString& fileName);
    bool writeOutFile(const QString& name, const QString& text);
    // Queues the upload of the text last saved, under `name`.
    bool queueUpload(const QString& name);
    // The values of the "tx" line can go on a command line.
    bool sendLineValuesValid(const QString& fileName, const QString& les, const QString& time, const QString& date,
                             const QString& extension) const;

    quint8 m_destType = 0;
    quint8 m_destFormat = 0;
    bool m_addressesFound = false;
    // The name and text of the last file written whole; the upload is queued
    // only for exactly that.
    QString m_savedName;
    QString m_savedText;
    bool m_saved = false;
};

namespace MessageHandling {
// 6 for a provider whose address type is "SAC", 3 for "X.25", 255 otherwise
// (also for a provider not in the table).
quint8 GetISPNetworkType(const QString& provider);
// The provider's service address; "" for a provider not in the table.
QString GetISPServiceAddress(const QString& provider);
} // namespace MessageHandling
