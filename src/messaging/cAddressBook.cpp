#include "messaging/cAddressBook.h"

#include "messaging/AddressBook.h"
#include "messaging/StoreFiles.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

void IAddressBook::SetLogFile(const QString& strFile)
{
    Q_UNUSED(strFile);
}

bool IAddressBook::AddAddress(const QString& strName, qint16 iDestination, qint16 iFormat,
                              const QString& strAddress, const QString& strMember, bool bOverWrite)
{
    Q_UNUSED(strName);
    Q_UNUSED(iDestination);
    Q_UNUSED(iFormat);
    Q_UNUSED(strAddress);
    Q_UNUSED(strMember);
    Q_UNUSED(bOverWrite);
    return false;
}

cAddressBook::cAddressBook()
    : m_log(std::make_unique<ILog>())
{
}

cAddressBook::~cAddressBook() = default;

void cAddressBook::IAddressBook_SetLogFile(const QString& strFile)
{
    auto log = std::make_unique<cLog>();
    log->ILog_SetLogFile(strFile);
    m_log = std::move(log);
}

namespace {

// The format is passed as its bit count; the book stores the format index.
qint16 bitsFromCount(qint16 count)
{
    switch (count) {
    case 5:
        return Format5Bit;
    case 7:
        return Format7Bit;
    case 8:
        return Format8Bit;
    default:
        return -1;
    }
}

void storeInBook(const TAddressEntry& entry, bool replaceExisting)
{
    bool found = false;
    for (TAddressEntry& e : AddressBook::gAddressBook) {
        // The file is matched with exact case, so the book is too: both end
        // up with the same entries.
        if (e.Name == entry.Name) {
            found = true;
            if (replaceExisting)
                e = entry;
        }
    }
    if (found)
        return;
    // The placeholder of an empty book, or a new entry at the end.
    const qint16 index = AddressBook::FindEntry(QString(), true);
    if (index >= 0)
        AddressBook::gAddressBook[index] = entry;
}

} // namespace

bool cAddressBook::IAddressBook_AddAddress(const QString& strName, qint16 iDestination, qint16 iFormat,
                                           const QString& strAddress, const QString& strMember, bool bOverWrite)
{
    TAddressEntry entry;
    entry.Name = strName;
    entry.DestType = iDestination;
    entry.Bits = bitsFromCount(iFormat);
    entry.Number = strAddress;
    entry.Extra = strMember;

    // Remote configuration hands us text from outside: a ":" or line break
    // would split the line into other entries, and a number that is not a
    // number would end up on the transceiver's command line.
    QString problem;
    if (strName.trimmed().isEmpty())
        problem = QStringLiteral("The name is empty.");
    else if (entry.Bits < 0)
        problem = QStringLiteral("Unknown format.");
    else
        problem = AddressBook::entryProblem(entry);
    if (!problem.isEmpty()) {
        m_log->Log(QStringLiteral("Error occurred adding address. ") + problem);
        return false;
    }

    QString newLine = strName + QLatin1Char(':') + AddressBook::DestTypeText(iDestination) + QLatin1Char(':')
                      + QString::number(iFormat) + QLatin1Char(':') + strAddress;
    if (!strMember.isEmpty())
        newLine += QLatin1Char(':') + strMember;

    const QString path = AddressBook::addressBookFilePath();
    if (!QFileInfo(path).isFile()) {
        m_log->Log(QStringLiteral("Error occurred adding address. File 'address.dat' not found"));
        return false;
    }

    QStringList lines;
    int number = 0;
    if (!storefiles::readLines(path, &lines, &number)) {
        m_log->Log(QStringLiteral("Unknown error occurred in AddAddress. Address Book might not have been updated"));
        return false;
    }

    const QString head = strName + QLatin1Char(':');
    bool matched = false;
    for (QString& line : lines) {
        if (!line.startsWith(head))
            continue;
        matched = true;
        if (bOverWrite) {
            line = newLine;
            m_log->Log(QStringLiteral("Address already exists, will be overwritten"));
        } else {
            m_log->Log(QStringLiteral("Address already exists and will not be overwritten"));
        }
    }
    if (!matched)
        lines.append(newLine);

    // The readers take a last line without its line end, so none follows it.
    const QByteArray bytes = platform::toWindows1252(lines.join(QStringLiteral("\r\n")));
    if (!platform::replaceFileAtomically(path, bytes, AddressBook::addressBookSideCopyPath())) {
        m_log->Log(QStringLiteral("Unknown error occurred in AddAddress. Address Book might not have been updated"));
        return false;
    }

    // Keep the book in memory in step, so that a whole-file write made before
    // the next read does not drop the contact again.
    if (!matched || bOverWrite)
        storeInBook(entry, true);
    return true;
}
