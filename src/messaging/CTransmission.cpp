/*
 * Carries one group of recipients from the working matrix to the transceiver's command queue and
 * the sent-items index. CollectNextDestination moves names into Message and fixes the network
 * fields, ConvertAddresses turns the names into addresses, and FormatMessage puts the header
 * before the text. SaveFileInOutBox then writes that text and remembers it, so that
 * TransferMessage can refuse an upload that differs from the file. SendMessage comes after
 * TransferMessage to place "tx" behind the upload, and WriteOutLog records the result. The steps
 * share the public fields, and Status adds up those that succeeded.
 */
#include "messaging/CTransmission.h"

#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Les.h"
#include "link/LinkState.h"
#include "messaging/AddressBook_Recipients.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/cOutBox.h"
#include "messaging/OutFileNames.h"
#include "messaging/PipelineLookups.h"
#include "messaging/TransmissionText.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
using namespace TransmissionText;

// AsIs suits converting, which rewrites items in place; SqueezeCleared suits collecting, which
// empties the items it takes.
enum class CellWriteBack { AsIs, SqueezeCleared };

// The walk over the recipient matrix that sending makes twice: type by type,
// format by format, field by field, every non-empty ";"-separated address is
// looked up in the address book and handed to `visit`, which may rewrite or
// clear it; each cell is then written back from its items (SqueezeCleared:
// an emptied item leaves no ";;"). An address not in the book, or a visit
// that answers false, ends the walk at once with false and leaves that cell
// as it was. `stop` is asked before each type and format: true ends the walk.
template <typename Visit, typename Stop>
bool walkRecipients(RecipientMatrix& matrix, Visit visit, Stop stop, CellWriteBack writeBack)
{
    for (quint8 type = 0; type < kDestinationTypeCount && !stop(); ++type) {
        for (quint8 format = 0; format < kAddressFormatCount && !stop(); ++format) {
            for (quint8 field = 0; field < kRecipientFieldCount; ++field) {
                QString& cell = matrix[type].cell(format, field);
                if (cell.isEmpty())
                    continue;
                QStringList items = cell.split(QLatin1Char(';'));
                for (QString& item : items) {
                    if (item.isEmpty())
                        continue;
                    // Both walks look items up by address-book name, so collecting has to come
                    // before converting replaces the names.
                    const std::optional<PipelineLookups::RecipientEntry> entry = PipelineLookups::findEntry(item);
                    if (!entry || !visit(type, format, field, item, *entry))
                        return false;
                }
                cell = items.join(QLatin1Char(';'));
                // With B cleared, "A;B;C" is joined as "A;;C" and becomes "A;C". An empty item
                // that remains, such as the one before a leading ";", is skipped by the isEmpty
                // test of a later walk.
                if (writeBack == CellWriteBack::SqueezeCleared)
                    cell.replace(QStringLiteral(";;"), QStringLiteral(";"));
            }
        }
    }
    return true;
}

} // namespace

// ---- Provider table ---------------------------------------------------------

namespace MessageHandling {

// The comparison is case-sensitive: "sac" would give NetworkOther, not NetworkSpecialAccess.
quint8 GetISPNetworkType(const QString& provider)
{
    const QString type = PipelineLookups::ispElement(provider, 11);
    if (type == QLatin1String("SAC"))
        return NetworkSpecialAccess;
    if (type == QLatin1String("X.25"))
        return NetworkX25;
    return NetworkOther;
}

QString GetISPServiceAddress(const QString& provider)
{
    return PipelineLookups::ispElement(provider, 12);
}

} // namespace MessageHandling

// ---- Steps --------------------------------------------------------------------

bool CTransmission::SetParameters(const QString& provider, bool confirmation, bool print, bool sendLater,
                                  const QString& monthName, const QString& day, const QString& hour,
                                  const QString& minute, bool desEncrypted)
{
    ISP = provider;
    RequestConfirmation = confirmation;
    PrintMessage = print;
    SendLater = sendLater;
    DESEncrypted = desEncrypted;
    // Without sendLater the date and time keep their earlier values, which are empty in a new
    // transmission.
    if (sendLater) {
        const QDate today = platform::clock().now().date();
        const int month = UsefullRoutines::MonthFromName(monthName);
        // A month before the current one means next year: in November 2031, January (1 < 11) with
        // day "05" gives "32-01-05". The current month stays in this year whatever the day. The
        // day is inserted as text without padding, so it must arrive with two digits.
        const int year = today.year() + (month < today.month() ? 1 : 0);
        TransmissionDate = QStringLiteral("%1-%2-%3")
                               .arg(year % 100, 2, 10, QLatin1Char('0'))
                               .arg(month, 2, 10, QLatin1Char('0'))
                               .arg(day);
        TransmissionTime = hour + QLatin1Char(':') + minute;
    }
    return true;
}

RecipientMatrix CTransmission::CollectNextDestination(const RecipientMatrix& working)
{
    // The caller's matrix is left alone; names are taken out of this copy, and the caller goes on
    // with the returned one.
    RecipientMatrix w = working;
    // Distress takes the first name of one fixed To cell, without an address-book lookup and
    // without setting Presentation, NetworkType or DestinationExtension. The name also stays in
    // the returned matrix, so a caller can't wait for the matrix to run empty in this case.
    if (Priority == 1) {
        m_destType = 1;
        m_destFormat = 1;
        Service = 0;
        const QString first = w[1].cell(1, RecipientTo).split(QLatin1Char(';')).value(0);
        Message.AddRecipient(first, 1, 1, RecipientTo);
        m_addressesFound = true;
        Status += 4;
        return w;
    }

    bool found = false;
    const auto collect = [&](quint8 type, quint8 format, quint8 field, QString& item,
                             const PipelineLookups::RecipientEntry& entry) {
        bool joins = false;
        if (!found) {
            // The presentation must be set first, because SetDestination reads it for type 3.
            SetPresentation(format);
            SetDestination(type, entry.Number, entry.Extra);
            m_destType = type;
            m_destFormat = format;
            Service = (entry.Extra.size() == 2 && typeHasPrefix(type)) ? 1 : 0;
            found = true;
            // Later recipients are measured against the group the first one set. Types up to 5
            // join without comparison. For type 6 number and extra must both match: after
            // "12345,1", an entry "12345,2" waits for another group. For type 7 the extension was
            // cleared, so an entry joins when its Extra is empty and otherwise waits.
            joins = true;
        } else if (type <= 5) {
            joins = true;
        } else if (type == 6) {
            joins = entry.Number + QLatin1Char(',') + entry.Extra == DestinationExtension;
        } else {
            joins = entry.Extra == DestinationExtension;
        }
        // Message receives the name, not yet the address. Clearing the item takes it out of the
        // working copy, while names that do not join stay there for the next call.
        if (joins) {
            Message.AddRecipient(item, type, format, field);
            item.clear();
        }
        // Not joining is no failure; a false result of the walk therefore means a name missing
        // from the address book.
        return true;
    };
    // The first destination found sets the group; the rest of its format's
    // cells are still walked for recipients that join it.
    if (!walkRecipients(w, collect, [&] { return found; }, CellWriteBack::SqueezeCleared)) {
        m_addressesFound = false;
        return RecipientMatrix{};
    }
    // When no names are left this is false without an error, and Status stays unchanged.
    m_addressesFound = found;
    if (found)
        Status += 4;
    return w;
}

bool CTransmission::SetPresentation(quint8 format)
{
    switch (format) {
    case 0:
        Presentation = Presentation5Bit;
        return true;
    case 1:
        Presentation = Presentation7Bit;
        return true;
    case 2:
        Presentation = Presentation8Bit;
        return true;
    // An unknown format leaves Presentation as it was.
    default:
        return false;
    }
}

bool CTransmission::SetDestination(quint8 type, const QString& address, const QString& extra)
{
    // Types 5 and 6 build the extension from the recipient itself, the others use a fixed value,
    // the provider's or none. An unknown type changes neither field and still returns true.
    switch (type) {
    case 0:
        // The network type comes first, since it decides the extension: a provider reached over
        // X.25 gets none, any other its service address.
        NetworkType = MessageHandling::GetISPNetworkType(ISP);
        DestinationExtension = NetworkType == NetworkX25 ? QString() : MessageHandling::GetISPServiceAddress(ISP);
        break;
    case 1:
        NetworkType = NetworkTelex;
        DestinationExtension.clear();
        break;
    case 2:
        NetworkType = NetworkPstn;
        DestinationExtension = QStringLiteral("T30");
        break;
    case 3:
        // The same type takes two routes: format 2 gives Presentation8Bit and so X.25, the other
        // formats telex.
        NetworkType = Presentation == Presentation8Bit ? NetworkX25 : NetworkTelex;
        DestinationExtension.clear();
        break;
    case 4:
        NetworkType = NetworkPstn;
        DestinationExtension = QStringLiteral("V22B");
        break;
    case 5:
        NetworkType = NetworkSpecialAccess;
        DestinationExtension = address;
        break;
    case 6:
        NetworkType = NetworkDnid;
        DestinationExtension = address + QLatin1Char(',') + extra;
        break;
    case 7:
        NetworkType = NetworkX25;
        DestinationExtension.clear();
        break;
    default:
        break;
    }
    return true;
}

bool CTransmission::ConvertAddresses()
{
    // A distress group was collected without a lookup, so its recipient goes out exactly as it
    // stands in Message.
    if (Priority == 1)
        return true;
    // The cell's type and format are ignored here; the entry's own DestType and Bits decide how
    // its number is converted. One refused entry fails the whole group.
    const auto convert = [](quint8, quint8, quint8, QString& item, const PipelineLookups::RecipientEntry& entry) {
        if (!entry.Safe)
            return false;
        const int entryType = entry.DestType;
        if (typeHasPrefix(entryType)) {
            // An empty Extra is allowed and means no prefix; one that is filled must pass as a
            // prefix before it goes into the number.
            if (!entry.Extra.isEmpty() && !PipelineLookups::isPrefix(entry.Extra))
                return false;
            item = convertNumber(entryType, entry.Bits, entry.Number, entry.Extra);
        } else {
            item = entry.Number;
        }
        // The test runs on the finished address, after any prefix has been worked in, because that
        // is what is sent.
        if (!isSendableAddress(entryType, item))
            return false;
        // The member is not part of the converted item but travels in DestinationExtension as
        // "number,member", so it needs this test of its own.
        if (entryType == 6 && !entry.Extra.isEmpty() && !PipelineLookups::isDnidMember(entry.Extra))
            return false;
        return true;
    };
    // On a failure the cells walked before it keep their converted addresses.
    RecipientMatrix recipients = Message.GetRecipients();
    const bool converted = walkRecipients(recipients, convert, [] { return false; }, CellWriteBack::AsIs);
    // From here on Message holds addresses. A second ConvertAddresses would look these up as if
    // they were names, so the step is meant to run once per group.
    Message.SetRecipients(recipients);
    return converted;
}

bool CTransmission::FormatMessage(quint8 type, quint8 format)
{
    QString text;
    // The header is built from the recipient lists, so ConvertAddresses has to run before this or
    // the names would go into it. The result goes to a local text first: a failure leaves the
    // message text and Status untouched. After a success the text includes the header, and another
    // call would put a second one in front.
    const bool ok = buildText(type, NetworkType, ISP, itemsOf(Message.GetRecipientList(type, format, RecipientTo)),
                              itemsOf(Message.GetRecipientList(type, format, RecipientCc)),
                              itemsOf(Message.GetRecipientList(type, format, RecipientBcc)), Message.Subject(), true,
                              Message.TextField(), text);
    if (!ok)
        return false;
    Message.setTextField(text);
    Status += 16;
    return true;
}

bool CTransmission::writeOutFile(const QString& name, const QString& text)
{
    // Cleared before the first test, so that any failure below leaves nothing that queueUpload
    // would accept, not even an earlier file.
    m_saved = false;
    const QString folder = Module1::gSentItemsDir;
    // Only a plain name inside a named folder: never the root, never a path.
    if (folder.trimmed().isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an existing file of that name as it was.
    QSaveFile file(platform::ownFile(folder, name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = platform::toWindows1252(text + kCrLf);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_savedName = name;
    // The text is remembered without the closing CR LF: a plain text of 100 characters makes a
    // file of 102 bytes but is announced as 100.
    m_savedText = text;
    m_saved = true;
    return true;
}

bool CTransmission::SaveFileInOutBox()
{
    return writeOutFile(OutFileName, Message.TextField());
}

qint32 CTransmission::uploadedLength() const
{
    // Before a file has been written whole, the length is that of the text in memory.
    return m_saved ? qint32(m_savedText.size()) : qint32(Message.TextField().size());
}

bool CTransmission::queueUpload(const QString& name)
{
    if (!m_saved)
        return false;
    const qint32 length = uploadedLength();
    // The "tr" line carries its own CR LF, so an empty line follows it; the
    // transceiver takes the uploaded file's closing CR LF there.
    if (!Module1::QueueCommand(QStringLiteral("tr ") + name + QStringLiteral(" -b ") + QString::number(length) + kCrLf,
                               true, false))
        return false;
    Module1::AddPendingUpload(name, length);
    Module1::QueueCommand(QStringLiteral("ls ") + name, true, false);
    return true;
}

bool CTransmission::TransferMessage()
{
    // Collecting alone gives 4 and is refused; collecting and formatting give 4 + 16 = 20 and
    // pass.
    if (Status < 16)
        return false;
    // The link uploads the sent-items file of the name in the "tr" line, and
    // "ls" and "tx" must name the same file: the name must be the transceiver
    // name itself.
    const QString name = OutFileNames::TransceiverName(OutFileName);
    if (name != OutFileName || !OutFileNames::IsTransceiverFileName(name))
        return false;
    // Never announce a length the file on disk does not have.
    if (!m_saved || m_savedName != OutFileName || m_savedText != Message.TextField())
        return false;
    // These values belong to the "tx" line, yet they are tested before the upload is queued;
    // otherwise a file could be uploaded for a message that SendMessage then refuses.
    if (!sendLineValuesValid(OutFileName, LESUsed, TransmissionTime, TransmissionDate, DestinationExtension)
        || !isSendableExtension(NetworkType, DestinationExtension))
        return false;
    return queueUpload(name);
}

// The file name and the LES must be valid, while time, date and extension may be empty. Each one
// that is filled must be a single command word, as it becomes part of the "tx" line.
bool CTransmission::sendLineValuesValid(const QString& fileName, const QString& les, const QString& time,
                                        const QString& date, const QString& extension) const
{
    if (!OutFileNames::IsTransceiverFileName(fileName) || !PipelineLookups::isLesId(les))
        return false;
    if (!time.isEmpty() && !isCommandWord(time))
        return false;
    if (!date.isEmpty() && !isCommandWord(date))
        return false;
    return extension.isEmpty() || isCommandWord(extension);
}

QString CTransmission::sendLine() const
{
    // The line is built from the fields as they stand at the call, so a change made after
    // TransferMessage still reaches it.
    return buildSendLine(OutFileName, LESUsed, TransmissionTime, TransmissionDate, QString::number(Service),
                         NetworkType, Presentation, DestinationExtension, Priority == 1, PrintMessage,
                         RequestConfirmation);
}

bool CTransmission::SendMessage()
{
    // The checks of TransferMessage are repeated, since the public fields may have changed between
    // the two calls.
    if (!sendLineValuesValid(OutFileName, LESUsed, TransmissionTime, TransmissionDate, DestinationExtension)
        || !isSendableExtension(NetworkType, DestinationExtension))
        return false;
    // Past QueueCommand on purpose: the send line is queued even while the
    // program closes down, right behind its upload.
    Module1::gCommandQueue += sendLine() + kCrLf;
    Status += 32;
    return true;
}

namespace {

// The sent-items line of a transmission: the group of (destination, format)
// of its message, with the typed aliases.
OutBoxLines::MessageEntry messageEntry(const CTransmission& t, quint8 destination, quint8 format,
                                       const QString& toAlias, const QString& ccAlias, const QString& bccAlias)
{
    OutBoxLines::MessageEntry e;
    e.fileName = t.OutFileName;
    e.destination = destination;
    e.presentation = t.Presentation;
    // After ConvertAddresses these cells hold addresses, which is why the names as typed arrive
    // separately as aliases.
    e.to = t.Message.GetRecipientList(destination, format, RecipientTo);
    e.cc = t.Message.GetRecipientList(destination, format, RecipientCc);
    e.bcc = t.Message.GetRecipientList(destination, format, RecipientBcc);
    e.destinationExtension = t.DestinationExtension;
    e.les = t.LESUsed;
    // FormatMessage has put the header into the text by now, so the size covers header and text,
    // without the closing CR LF of the file.
    e.size = int(t.uploadedLength());
    e.requestConfirmation = t.RequestConfirmation;
    e.printMessage = t.PrintMessage;
    e.sendLater = t.SendLater;
    e.transmissionDate = t.TransmissionDate;
    e.transmissionTime = t.TransmissionTime;
    e.toAlias = toAlias;
    e.ccAlias = ccAlias;
    e.bccAlias = bccAlias;
    e.subject = t.Message.Subject();
    e.distress = t.Priority == 1;
    return e;
}

} // namespace

bool CTransmission::WriteOutLog(quint8 destination, quint8 format, const QString& toAlias, const QString& ccAlias,
                                const QString& bccAlias)
{
    if (!Module1::gOutBox->AppendMessageLine(
            messageEntry(*this, destination, format, toAlias, ccAlias, bccAlias)))
        return false;
    // A normal run that completes each step ends at 4 + 16 + 32 + 64 = 116, which fits the 8-bit
    // Status.
    Status += 64;
    return true;
}

QString CTransmission::ChooseLes(quint8 destinationType, quint8 ocean)
{
    // The region is tested before it is passed to the configuration as an index.
    if (ocean >= Definitions::kOceanCount)
        return QString();
    const QString les = destinationType == 0 ? Module1::gConfiguration->DefaultISPLes(ocean)
                                             : Module1::gConfiguration->DefaultLes(ocean);
    // This is the same LES test as in sendLineValuesValid, so an unusable configured id shows up
    // as "" when the LES is chosen, before anything is queued.
    return PipelineLookups::isLesId(les) ? les : QString();
}
