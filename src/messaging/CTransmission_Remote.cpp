// The one-call sending path of the electronic forms and the remote
// configuration: one group, no dialog, a result code.
#include "messaging/CTransmission.h"

#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/Logs.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "messaging/AddressBook_Recipients.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/OutFileNames.h"
#include "messaging/PipelineLookups.h"
#include "messaging/TransmissionText.h"

#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString defaultProvider()
{
    return FileHandling::GetIniValue(QStringLiteral("[Default ISP]"));
}

// A DNID member number: 1 to 255, digits only.
bool isDnidMember(const QString& member)
{
    if (!TransmissionText::isDigits(member) || member.size() > 3)
        return false;
    const int n = member.toInt();
    return n >= 1 && n <= 255;
}

} // namespace

qint16 CTransmission::SendMessageToAddress(const QString& address, quint8 type, quint8 format, const QString& subject,
                                           QString& text, QString& fileName)
{
    if (type == 6) {
        // A DNID is sent to one of its members: the caller gives
        // "<dnid>,<member>", and without a member there is nobody to send to.
        const qsizetype comma = address.indexOf(QLatin1Char(','));
        const QString dnid = comma < 0 ? address.trimmed() : address.left(comma).trimmed();
        const QString member = comma < 0 ? QString() : address.mid(comma + 1).trimmed();
        if (dnid.isEmpty() || !isDnidMember(member))
            return TransmissionNoAddress;
        return sendToAddress(dnid, type, format, member, subject, text, fileName);
    }
    return sendToAddress(address, type, format, QString(), subject, text, fileName);
}

qint16 CTransmission::sendToAddress(const QString& address, quint8 type, quint8 format, const QString& extra,
                                    const QString& subject, QString& text, QString& fileName)
{
    if (address.trimmed().isEmpty())
        return TransmissionNoAddress;
    if (!Module1::gSession->MesConnected())
        return TransmissionNotConnected;
    Message.setTextField(text);
    ISP = defaultProvider();
    Priority = 0;
    // A destination or format outside the tables has no header and no codes
    // for the "tx" line.
    if (type >= kDestinationTypeCount || !SetPresentation(format))
        return TransmissionFormatFailed;
    SetDestination(type, address, extra);
    m_destType = type;
    m_destFormat = format;

    LESUsed = ChooseLes(type, Module1::gConfiguration->LastOcean());
    if (LESUsed.isEmpty())
        return type == 0 ? TransmissionNoProviderLes : TransmissionNoLes;

    OutFileName = OutFileNames::NewOutFileName(Module1::gSentItemsDir);
    if (OutFileName.isEmpty())
        return TransmissionTransferFailed;
    Message.setSubject(subject);
    SaveFileInOutBox();

    qint16 status = 0;
    if (!FormatMessageNew(address, QString(), QString(), subject, text, type, format, status))
        return TransmissionFormatFailed;
    // The address reaches the "-e" option for special access codes and DNIDs,
    // and the header for the others: either must be one the transceiver takes.
    const QStringList addresses = address.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& a : addresses) {
        if (!TransmissionText::isSendableAddress(type, a))
            return TransmissionFormatFailed;
    }
    if (!TransmissionText::isSendableExtension(NetworkType, DestinationExtension))
        return TransmissionFormatFailed;

    if (status >= 16 && !TransferMessageNew(text, OutFileName))
        return TransmissionTransferFailed;
    if (!SendMessageNew(OutFileName, LESUsed, QString(), QString(), QStringLiteral("0"), NetworkType, Presentation,
                        DestinationExtension, 0, false, true, status))
        return TransmissionSendFailed;

    // The entry records what the "tx" line asked for: sent now, not printed
    // by the transceiver, a delivery confirmation requested (so that the
    // confirmation notice turns it into "ConfReq").
    TransmissionTime.clear();
    TransmissionDate.clear();
    Service = 0;
    PrintMessage = false;
    RequestConfirmation = true;
    Priority = 0;
    Status = quint8(status);
    // The entry's address field shows whom the message went to; a direct
    // call has put no recipients into the message.
    if (type != 6)
        Message.SetRecipientList(addresses.join(QLatin1Char(';')), type, format, RecipientTo);

    QString toAlias = Message.GetFieldAliases(m_destType, m_destFormat, RecipientTo);
    if (toAlias.isEmpty())
        toAlias = type == 6 ? DestinationExtension : address;
    if (!WriteOutLog(type, format, toAlias, QString(), QString()))
        return TransmissionOutLogFailed;
    fileName = OutFileName;
    return TransmissionQueued;
}

qint16 CTransmission::SendMessageToAddressBookEntry(const QString& names, const QString& subject, QString& text,
                                                    QString& fileName)
{
    if (names.isEmpty())
        return TransmissionNoNames;
    RecipientMatrix matrix{};
    if (!AddressBook::SortRecipientsByDestination(names.split(QLatin1Char(';')), matrix, RecipientTo))
        return TransmissionNameNotFound;
    ISP = defaultProvider();
    Message.SetAliases(matrix);
    const RecipientMatrix left = CollectNextDestination(matrix);
    if (!ConvertAddresses())
        return TransmissionConvertFailed;
    if (!AddressesFound())
        return TransmissionNoGroup;
    const auto [type, format] = CurrentDestination();
    const QString addresses = Message.GetRecipientList(type, format, RecipientTo);
    const QString group = Message.GetAliases()[type].cell(format, RecipientTo);
    qint16 code = TransmissionNoGroup;
    if (type == 6) {
        // Every DNID recipient of the group shares the DNID and member number
        // that the group's extension carries ("<dnid>,<member>"). It is
        // checked as a DNID given directly is: an entry without a member
        // names nobody to send to, and "-e 12345," would go out.
        code = SendMessageToAddress(DestinationExtension, type, format, subject, text, fileName);
    } else {
        code = sendToAddress(addresses, type, format, QString(), subject, text, fileName);
    }
    logNamesLeftOut(left, group, code, fileName);
    return code;
}

void CTransmission::logNamesLeftOut(const RecipientMatrix& left, const QString& group, qint16 code,
                                    const QString& fileName)
{
    // One call sends one group: the names of other destination types or
    // formats get nothing, while the caller's answer may well say "being
    // processed". The error log is where the operator can see who was left.
    QStringList names;
    for (const TRecipientSet& set : left)
        for (const QString& cell : set.cells)
            names += cell.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return;
    const QString groupText = group.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QStringLiteral(", "));
    const QString sent = code == TransmissionQueued
        ? QStringLiteral("message %1 went to %2 only").arg(fileName, groupText)
        : QStringLiteral("the message to %1 was not sent either (error %2)").arg(groupText).arg(code);
    Module1::gErrorLog->AddLine(QStringLiteral("Address-book entries not sent: %1 (one message goes to entries of "
                                               "one destination type and format; %2)")
                                    .arg(names.join(QStringLiteral(", ")), sent));
}

bool CTransmission::FormatMessageNew(const QString& to, const QString& cc, const QString& bcc, const QString& subject,
                                     QString& body, quint8 destination, quint8 format, qint16& status)
{
    Q_UNUSED(format);
    if (destination == 0)
        ISP = defaultProvider();
    QString text;
    if (!TransmissionText::buildText(destination, NetworkType, ISP, to.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                                    cc.split(QLatin1Char(';'), Qt::SkipEmptyParts),
                                    bcc.split(QLatin1Char(';'), Qt::SkipEmptyParts), subject, false, body, text))
        return false;
    body = text;
    status += 16;
    return true;
}

bool CTransmission::TransferMessageNew(const QString& text, const QString& fileName)
{
    const QString name = OutFileNames::TransceiverName(fileName);
    if (name != fileName || !OutFileNames::IsTransceiverFileName(name))
        return false;
    if (!writeOutFile(fileName, text))
        return false;
    return queueUpload(name);
}

bool CTransmission::SendMessageNew(const QString& fileName, const QString& les, const QString& time,
                                   const QString& date, const QString& service, quint8 network, quint8 presentation,
                                   const QString& extension, qint16 priority, bool print, bool confirmation,
                                   qint16& status)
{
    if (!sendLineValuesValid(fileName, les, time, date, extension)
        || !TransmissionText::isSendableExtension(network, extension) || !TransmissionText::isDigits(service))
        return false;
    // Through the queue's gate: while the program closes down the line is
    // refused, and then the message has not been sent.
    if (!Module1::QueueCommand(TransmissionText::buildSendLine(fileName, les, time, date, service, network,
                                                              presentation, extension, priority == 1, print,
                                                              confirmation),
                               true, false))
        return false;
    status += 32;
    return true;
}
