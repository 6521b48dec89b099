/*
 * Keeps the address book in memory and moves it to and from its text file. Reading starts from a
 * single placeholder entry, splits each line at its colons into an entry and notes the names of
 * entries that fail the field checks; writing joins the fields again and replaces the file as a
 * whole. The folder is looked up in the settings on each call, so a path reset after a failure
 * takes effect at the next read or write. Lookup, adding and deletion change only the list in
 * memory, and a separate write call has to store the result.
 */
#include "messaging/AddressBook.h"

#include "core/CConfiguration.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "messaging/CommandLineValues.h"
#include "messaging/StoreFiles.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <array>
#include <limits>

namespace AddressBook {

QList<TAddressEntry> gAddressBook { TAddressEntry {} };

namespace {

const QString kAddressBookKey = QStringLiteral("[addressbook]");
const QString kFileName = QStringLiteral("address.dat");
const QString kSideCopyName = QStringLiteral("address.bck");
const QString kCrLf = QStringLiteral("\r\n");
// Indices are handed out as qint16 with -1 for "not found", so the size stops at 32767 and the
// highest index is 32766.
constexpr int kMaxEntries = std::numeric_limits<qint16>::max();

// The position of a word is the stored DestType value: "Fax" at index 2 reads as 2, and 2 is
// written as "Fax". Reordering the table would change the meaning of entries in memory.
const std::array<QString, kDestinationTypeCount> kTypeWords = {
    QStringLiteral("Email"), QStringLiteral("Telex"), QStringLiteral("Fax"), QStringLiteral("InmC"),
    QStringLiteral("PSTN"),  QStringLiteral("SAC"),   QStringLiteral("DNID"), QStringLiteral("X25"),
};
// Indexed by the Bits value, not by the number of bits: "7" is index 1.
const std::array<QString, kAddressFormatCount> kBitsWords = {
    QStringLiteral("5"),
    QStringLiteral("7"),
    QStringLiteral("8"),
};

// Describes the last read only: correcting, renaming or deleting an entry afterwards leaves its
// name in here until the next read.
QStringList gUnsafeAtLastRead;

bool fitsTheFile(const QString& field)
{
    return !field.contains(QLatin1Char(':')) && CommandLineValues::isSingleLine(field);
}

// Telex, fax, mobile, telephone and X.25 numbers: digits, and the "+" the
// card lets the operator type in front of an international number.
bool isDialNumber(const QString& number)
{
    // An empty number passes, since an entry may be stored without one.
    if (number.isEmpty())
        return true;
    // Just one leading "+" is taken off: "+4712" is tested as "4712", while "++47" still holds a
    // "+" when it reaches the digit test.
    const QString digits = number.startsWith(QLatin1Char('+')) ? number.mid(1) : number;
    return CommandLineValues::isDigits(digits);
}

QString entryLine(const TAddressEntry& e)
{
    // Name "Bob", type 2, bits 1 and number "123" give "Bob:Fax:7:123"; with the extra "99" the
    // line becomes "Bob:Fax:7:123:99".
    QString line = e.Name + QLatin1Char(':') + DestTypeText(e.DestType) + QLatin1Char(':') + BitsText(e.Bits)
                   + QLatin1Char(':') + e.Number;
    // An empty extra is left out together with its colon. The reader then finds four fields and
    // leaves Extra empty, so the entry comes back unchanged.
    if (!e.Extra.isEmpty())
        line += QLatin1Char(':') + e.Extra;
    return line;
}

} // namespace

qint16 DestTypeFromText(const QString& word)
{
    for (int i = 0; i < kDestinationTypeCount; ++i) {
        if (kTypeWords[i] == word)
            return static_cast<qint16>(i);
    }
    // The match is exact, so "fax" also ends here. Such an entry becomes e-mail in memory, and the
    // next write of the book puts "Email" in place of the unknown word.
    return DestEmail;
}

QString DestTypeText(int destType)
{
    // The range test comes before the table access, as the number may come from a caller and index
    // past the end.
    return isDestinationType(destType) ? kTypeWords[destType] : QString();
}

qint16 BitsFromText(const QString& word)
{
    for (int i = 0; i < kAddressFormatCount; ++i) {
        if (kBitsWords[i] == word)
            return static_cast<qint16>(i);
    }
    return Format5Bit;
}

QString BitsText(int bits)
{
    return isAddressFormat(bits) ? kBitsWords[bits] : QString();
}

QString defaultFolder()
{
    // The inner call puts the separator between the data path and the folder name, the outer one
    // ends the result with it. Module1::gConfiguration must be set before this is called.
    return UsefullRoutines::AddBackslash(UsefullRoutines::AddBackslash(Module1::gConfiguration->DataPath)
                                         + QStringLiteral("Addressbook"));
}

QString addressBookFolder()
{
    const QString folder = FileHandling::GetIniValue(kAddressBookKey).trimmed();
    // An empty setting would put the book at the root of the file system.
    if (folder.isEmpty())
        return defaultFolder();
    return UsefullRoutines::AddBackslash(folder);
}

QString addressBookFilePath()
{
    return platform::dataFile(addressBookFolder(), kFileName);
}

QString addressBookSideCopyPath()
{
    return platform::ownFile(addressBookFolder(), kSideCopyName);
}

void resetToEmptyBook()
{
    // The list must keep one entry: the reader fills the last element without first testing for an
    // empty list.
    gAddressBook = { TAddressEntry {} };
}

QStringList unsafeEntriesAtLastRead()
{
    return gUnsafeAtLastRead;
}

QString entryProblem(const TAddressEntry& e)
{
    using namespace CommandLineValues;
    // The field separators come first, for they would spoil the line of any entry type. The first
    // problem found is returned, so an entry with several faults shows them one at a time as they
    // are corrected.
    if (!fitsTheFile(e.Name) || !fitsTheFile(e.Number) || !fitsTheFile(e.Extra))
        return QStringLiteral("A field holds ':' or a line break.");
    if (!isDestinationType(e.DestType))
        return QStringLiteral("Unknown destination type.");
    if (!isAddressFormat(e.Bits))
        return QStringLiteral("Unknown format.");
    // E-mail entries and special access codes get no further test of Extra here, since only the
    // other types use it as a prefix or member number.
    switch (e.DestType) {
    case DestEmail:
        if (!e.Number.isEmpty() && !isSafeToken(e.Number))
            return QStringLiteral("The e-mail address holds a blank or starts with '-'.");
        break;
    case DestTelex:
    case DestFax:
    case DestInmC:
    case DestPstn:
    case DestX25:
        if (!isDialNumber(e.Number))
            return QStringLiteral("The number must be digits.");
        if (!isOptionalDigits(e.Extra))
            return QStringLiteral("The prefix must be digits.");
        break;
    case DestSac:
        if (!isOptionalSafeToken(e.Number))
            return QStringLiteral("The special access code holds a blank or starts with '-'.");
        break;
    case DestDnid:
        if (!isOptionalDigits(e.Number))
            return QStringLiteral("The DNID must be digits.");
        if (!isOptionalDigits(e.Extra))
            return QStringLiteral("The member number must be digits.");
        break;
    default:
        break;
    }
    return QString();
}

void SetDefaultAddressBookPath()
{
    FileHandling::SetIniValue(kAddressBookKey, defaultFolder(), true);
}

void ReadAddressBookFile()
{
    const QString path = addressBookFilePath();
    // The old book is dropped before the file is opened, so entries not yet written are lost even
    // when the read fails.
    resetToEmptyBook();
    gUnsafeAtLastRead.clear();

    QStringList lines;
    int number = 0;
    if (!storefiles::readLines(path, &lines, &number)) {
        // Only a missing folder resets the setting; for other failures the configured folder is
        // kept. The read is not repeated with the new path.
        if (number == ErrorHandling::ErrPathNotFound) {
            ErrorHandling::ShowProcedureError(QStringLiteral("ReadAddressBookFile"), number,
                                              ErrorHandling::errorDescription(number), QString(),
                                              kCrLf + QStringLiteral("Setting default path."));
            SetDefaultAddressBookPath();
        } else {
            ErrorHandling::ShowProcedureError(QStringLiteral("ReadAddressBookFile"), number,
                                              ErrorHandling::errorDescription(number));
        }
        // Leaves before any line is parsed, so after a failed read the book holds just the
        // placeholder.
        return;
    }

    // The first usable line fills the placeholder instead of adding to the list: two lines give
    // two entries, not three. A file of blank lines leaves the placeholder in place.
    bool first = true;
    for (const QString& raw : lines) {
        const QString line = UsefullRoutines::trimBlanks(raw);
        if (line.isEmpty())
            continue;
        if (!first && gAddressBook.size() >= kMaxEntries)
            break; // the book's indices are 16-bit
        if (!first)
            gAddressBook.append(TAddressEntry {});
        first = false;
        TAddressEntry& e = gAddressBook.last();
        // Fields missing at the end keep the defaults of TAddressEntry, so a line "Bob" becomes an
        // e-mail entry with 5-bit format and no number. Text after a fifth colon is ignored.
        const QStringList f = line.split(QLatin1Char(':'));
        e.Name = f.at(0);
        if (f.size() > 1)
            e.DestType = DestTypeFromText(f.at(1));
        if (f.size() > 2)
            e.Bits = BitsFromText(f.at(2));
        if (f.size() > 3)
            e.Number = f.at(3);
        if (f.size() > 4)
            e.Extra = f.at(4);
        // An entry that could not be sent safely stays in the book so that
        // the operator sees and corrects it; the send pipeline refuses it.
        if (!isEntrySafe(e))
            gUnsafeAtLastRead.append(e.Name);
    }
}

bool WriteAddressBookFile()
{
    const QString path = addressBookFilePath();
    QString text;
    for (const TAddressEntry& e : std::as_const(gAddressBook)) {
        // This also keeps the placeholder out of the file: an empty book is written as an empty
        // text.
        if (UsefullRoutines::trimBlanks(e.Name).isEmpty())
            continue;
        text += entryLine(e) + kCrLf;
    }
    // Through the side copy: a full disk never leaves the file short of the
    // entries not yet written.
    if (platform::replaceFileAtomically(path, platform::toWindows1252(text), addressBookSideCopyPath()))
        return true;

    // Works out the error number after the failed replacement; it decides below how the failure is
    // reported and whether the folder setting is reset.
    const int number = storefiles::writeFailureNumber(path);
    if (number == ErrorHandling::ErrDiskFull) {
        Module1::QueueMessageBox(
            ErrorHandling::diskFullText(QStringLiteral("AddressBook.WriteAddressBookFile"),
                                        QStringLiteral("Due to this error, the address book can not be saved.")));
    } else if (number == ErrorHandling::ErrPathNotFound) {
        ErrorHandling::ShowProcedureError(QStringLiteral("WriteAddressBookFile"), number,
                                          ErrorHandling::errorDescription(number), QString(),
                                          kCrLf + QStringLiteral("Setting default path."));
        SetDefaultAddressBookPath();
    } else {
        ErrorHandling::ShowProcedureError(QStringLiteral("WriteAddressBookFile"), number,
                                          ErrorHandling::errorDescription(number));
    }
    return false;
}

qint16 FindEntry(const QString& name, bool addWhenMissing)
{
    for (qsizetype i = 0; i < gAddressBook.size() && i < kMaxEntries; ++i) {
        // With names that differ only in letter case the first one wins, so a later duplicate
        // cannot be reached by name.
        if (gAddressBook.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<qint16>(i);
    }
    if (!addWhenMissing || gAddressBook.size() >= kMaxEntries)
        return -1;
    // The new entry does not receive the searched name; the caller has to fill it in. Until then a
    // search for an empty name finds it.
    gAddressBook.append(TAddressEntry {});
    return static_cast<qint16>(gAddressBook.size() - 1);
}

void DeleteEntry(const QString& name)
{
    const qint16 index = FindEntry(name, false);
    if (index < 0)
        return;
    // Removing the only entry would leave the list empty, so it is replaced by the placeholder.
    if (gAddressBook.size() <= 1)
        resetToEmptyBook();
    else
        gAddressBook.removeAt(index);
}

} // namespace AddressBook
