/*
 * Keeps the table of e-mail service providers in memory and mirrors it in "isp.dat", one provider
 * per line with its fields divided by '|'. ReadIspFile fills the list from the file, or from the
 * built-in lines when the file is absent, empty or of an older format. Lookups, additions and
 * deletions then work on the list by provider name and leave the file as it is until WriteIspFile
 * is called. The field order is shared by the built-in lines, ispToLine and LineToIsp, so the
 * three must change together. The default LES ids of the ocean regions are taken from the list,
 * which therefore has to be loaded first.
 */
#include "messaging/IspTable.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "messaging/CommandLineValues.h"
#include "messaging/StoreFiles.h"
#include "platform/Files.h"
#include "platform/MessageBoxes.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace FileHandling {

// A record's position here is the index GetISPData returns, so an index held across a deletion or
// a new read may point at another provider. Records without a name can be present; they take up an
// index but are not written to the file.
QList<IspRecord> gIspList;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kEscapedCrLf = QStringLiteral("<CRLF>");
const QString kFileName = QStringLiteral("isp.dat");
const QString kSideCopyName = QStringLiteral("isp.bak");
const QString kOldCopyName = QStringLiteral("isp.old");
// Below this number the first line marks an older layout.
constexpr int kOldFormatNumber = 100;

// Registry place and factory value of the built-in X.25 provider's address.
const QString kX25AddressSection = QStringLiteral("Config");
const QString kX25AddressKey = QStringLiteral("DefaultX25IspAddress");
const QString kX25AddressDefault = QStringLiteral("2040100000");

QStringList gUnsafeAtLastRead;

// Reads the configuration at each call, so the paths follow a changed data folder. gConfiguration
// must be set before a path is asked for.
QString dataFolder()
{
    return Module1::gConfiguration->DataPath;
}

// The format number of the first line: its last three characters when they
// read as a number, else an old layout.
int formatNumber(const QString& firstLine)
{
    // Three characters are taken so that the word before the number does not matter: "VERSION 99"
    // gives " 99", trimmed to 99. A format number must therefore stay within three digits; 1002
    // would be read as 2.
    const QString tail = UsefullRoutines::trimBlanks(firstLine.right(3));
    bool ok = false;
    const int number = tail.toInt(&ok);
    if (!ok || tail.isEmpty())
        return kOldFormatNumber;
    return number;
}

void loadDefaultsAndWrite()
{
    ReadDefaultIspData();
    WriteIspFile();
}

// Copies an old-format file aside before the built-in table replaces it, so
// providers of the operator's own can still be recovered by hand.
bool copyOldFileAside(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only the error state shows that the
    // bytes are incomplete. A partial copy must not count as success, since the caller then
    // overwrites the original.
    if (file.error() != QFileDevice::NoError)
        return false;
    const QString target = ispOldCopyPath();
    return platform::replaceFileAtomically(target, bytes, target + QStringLiteral(".tmp"));
}

// Notes the name only; the record itself stays in the table.
void rememberIfUnsafe(const IspRecord& record)
{
    if (!record.Name.isEmpty() && !ispRecordProblem(record).isEmpty())
        gUnsafeAtLastRead.append(record.Name);
}

} // namespace

// Each line has thirteen pieces: name, LES ids for west, east, Pacific and Indian, the To, Cc,
// Bcc, subject and message prefixes, address type, address and delimiter. An empty piece still
// needs its '|', or later pieces shift. In "Stratos" pieces 7 to 9, counted from 0, are empty and
// the last, "<CRLF>CC+", becomes a delimiter of a line break followed by "CC+".
QStringList defaultIspLines()
{
    return {
        QStringLiteral("FT SkyFile C|021|121|221|321|TO+|CC+|BCC+|SUBJ+||SAC|28|,"),
        QStringLiteral("KDDI SatMail-C|003|103|203|303|TO:|CC:||SUBJECT:||SAC|28|;"),
        QStringLiteral("Nudol||117||317|TO:|CC:||SUBJECT:||SAC|28|;"),
        QStringLiteral("Sentosa SAC65|002|102|210|328|to+|cc+||subject:||SAC|65|;"),
        QStringLiteral("Sentosa SAC6500|002|102|210|328|to+|cc+||subject:||SAC|6500|;"),
        QStringLiteral("Sentosa SAC6599|002|102|210|328|to+|cc+||subject:||SAC|6599|;"),
        QStringLiteral("Station 12|012|112|212|312|TO:|CC:||SUBJECT:||SAC|28|;"),
        QStringLiteral("Station Seven Eleven||127||327|TO:|CC:||SUBJECT:||SAC|EMAIL|;"),
        QStringLiteral("Stratos|002|102|202|302|TO+|CC+||||SAC|63|<CRLF>CC+"),
        QStringLiteral("Telemar SAC EIK|004|104|204|304|TO:|CC:||SU:||SAC|TMAR|;"),
        QStringLiteral("Telemar SAC FT|021|121|221|321|TO:|CC:||SU:||SAC|TMAR|;"),
        QStringLiteral("Telemar X25|004|104|204|304|To:|||Su:|Stx:|X.25|") + defaultX25IspAddress()
            + QStringLiteral("|;"),
        QStringLiteral("Telenor 01|001|101|201|301|TO:|CC:||SUBJECT:||SAC|28|;"),
        QStringLiteral("Telenor 04|004|104|204|304|TO:|CC:||SUBJECT:||SAC|28|;"),
        QStringLiteral("Xantic 12|012|112|212|312|TO:|CC:||SU:||SAC|28|;"),
        QStringLiteral("Xantic 22|022|122|222|322|TO:|CC:||SU:||SAC|28|;"),
    };
}

// The setting matters when the built-in lines are built; a provider read from "isp.dat" keeps the
// address in its own line.
QString defaultX25IspAddress()
{
    const QString value = UsefullRoutines::trimBlanks(UsefullRoutines::GetSettingEx(Definitions::gProductName, kX25AddressSection,
                                                                   kX25AddressKey, kX25AddressDefault));
    // It goes into "isp.dat" and the message header: digits only.
    return CommandLineValues::isDigits(value) ? value : kX25AddressDefault;
}

QString ispFilePath()
{
    return platform::dataFile(dataFolder(), kFileName);
}

QString ispSideCopyPath()
{
    return platform::ownFile(dataFolder(), kSideCopyName);
}

// Needs a name other than the side copy's: the write that follows the copying goes through
// "isp.bak" and would overwrite the operator's old providers there.
QString ispOldCopyPath()
{
    return platform::ownFile(dataFolder(), kOldCopyName);
}

// The '|' has no escape, so a field holding one would shift all fields after it when read back;
// ispRecordProblem refuses such records. Only the message prefix and the delimiter may hold line
// breaks, hence only they are encoded.
QString ispToLine(const IspRecord& r)
{
    const QStringList fields = {
        r.Name,     r.LesWest,       r.LesEast,   r.LesPacific,
        r.LesIndian, r.ToPrefix,     r.CcPrefix,  r.BccPrefix,
        r.SubjectPrefix, Module1::EncodeCrLf(r.MessagePrefix), r.AddressType, r.Address,
        Module1::EncodeCrLf(r.Delimiter),
    };
    return fields.join(QLatin1Char('|'));
}

// Returns the first problem found, or an empty string when the record can be stored.
QString ispRecordProblem(const IspRecord& r)
{
    using namespace CommandLineValues;
    const QStringList singleLine = { r.Name,     r.LesWest,   r.LesEast,       r.LesIndian,   r.LesPacific,
                                     r.ToPrefix, r.CcPrefix,  r.BccPrefix,     r.SubjectPrefix, r.AddressType,
                                     r.Address };
    for (const QString& f : singleLine) {
        if (f.contains(QLatin1Char('|')) || !isSingleLine(f))
            return QStringLiteral("A field holds '|' or a line break.");
    }
    // These two may span lines, because ispToLine escapes their CR LF pairs, so the single-line
    // test is not applied to them.
    for (const QString& f : { r.MessagePrefix, r.Delimiter }) {
        if (f.contains(QLatin1Char('|')) || f.contains(QChar(0)))
            return QStringLiteral("A field holds '|'.");
    }
    for (const QString& les : { r.LesWest, r.LesEast, r.LesPacific, r.LesIndian }) {
        if (!isOptionalDigits(les))
            return QStringLiteral("A LES id must be digits.");
    }
    if (!isOptionalSafeToken(r.Address))
        return QStringLiteral("The service address holds a blank or starts with '-'.");
    return QString();
}

// Reflects the last ReadIspFile only: it is empty after the built-in table was loaded or the read
// failed, and later edits of the table do not change it.
QStringList unsafeProvidersAtLastRead()
{
    return gUnsafeAtLastRead;
}

// A missing provider also gives a text, so an empty answer means both found and free of problems.
QString ispProblemByName(const QString& name)
{
    const qint16 index = GetISPData(name);
    if (index < 0)
        return QStringLiteral("The provider is not in the table.");
    return ispRecordProblem(gIspList.at(index));
}

// Fills an existing slot and never grows the list; an index outside it is ignored, so callers make
// room first. Pieces missing at the end of a short line become null strings, and pieces beyond the
// thirteenth are dropped.
void LineToIsp(const QString& line, int index)
{
    if (index < 0 || index >= gIspList.size())
        return;
    const QStringList p = line.split(QLatin1Char('|'));
    auto piece = [&p](int n) { return n < p.size() ? p.at(n) : QString(); };
    IspRecord& r = gIspList[index];
    r.Name = piece(0);
    r.LesWest = piece(1);
    r.LesEast = piece(2);
    r.LesPacific = piece(3);
    r.LesIndian = piece(4);
    r.ToPrefix = piece(5);
    r.CcPrefix = piece(6);
    r.BccPrefix = piece(7);
    r.SubjectPrefix = piece(8);
    r.MessagePrefix = Module1::DecodeCrLf(piece(9));
    r.AddressType = piece(10);
    r.Address = piece(11);
    r.Delimiter = Module1::DecodeCrLf(piece(12));
}

void ReadDefaultIspData()
{
    const QStringList lines = defaultIspLines();
    gIspList = QList<IspRecord>(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        LineToIsp(lines.at(i), i);
}

// Returns false only when an existing file could not be read; the table is then empty, as it was
// cleared beforehand. True also covers the built-in table, even if writing it to disk failed.
bool ReadIspFile()
{
    gIspList.clear();
    gUnsafeAtLastRead.clear();
    const QString path = ispFilePath();
    if (!QFileInfo::exists(path)) {
        loadDefaultsAndWrite();
        return true;
    }

    QStringList lines;
    int number = 0;
    if (!storefiles::readLines(path, &lines, &number))
        return false;
    if (lines.isEmpty()) {
        loadDefaultsAndWrite();
        return true;
    }

    if (formatNumber(UsefullRoutines::trimBlanks(lines.first())) < kIspFormatVersion) {
        platform::msgBox(QStringLiteral("The isp.dat file version is old and needs to be updated. The default e-mail "
                                        "service provider data will be loaded,")
                             + kCrLf
                             + QStringLiteral("but all user defined service providers will be lost. This is "
                                              "recommended. Do you want to update ?"),
                         platform::MbOkOnly, QStringLiteral("Update confirmation!"));
        if (copyOldFileAside(path)) {
            loadDefaultsAndWrite();
        } else {
            // Without the copy the operator's own providers would be gone for
            // good: run on the built-in table but leave the file alone.
            ReadDefaultIspData();
            Module1::QueueMessageBox(QStringLiteral("(FileHandling.ReadIspFile) Error: The old isp.dat could not "
                                                    "be copied to '")
                                         + ispOldCopyPath()
                                         + QStringLiteral("', so it has not been replaced."),
                                     QStringLiteral("Error"));
        }
        return true;
    }

    for (qsizetype i = 1; i < lines.size(); ++i) {
        gIspList.append(IspRecord {});
        LineToIsp(UsefullRoutines::trimBlanks(lines.at(i)), static_cast<int>(gIspList.size() - 1));
        rememberIfUnsafe(gIspList.last());
    }
    return true;
}

// With no named record the file still gets its version line, which keeps ReadIspFile from treating
// it as empty and loading the built-in table.
bool WriteIspFile()
{
    QString text = QStringLiteral("VERSION ") + QString::number(kIspFormatVersion) + kCrLf;
    for (const IspRecord& r : std::as_const(gIspList)) {
        if (r.Name.isEmpty())
            continue;
        text += ispToLine(r) + kCrLf;
    }
    const QString path = ispFilePath();
    // Through the side copy: a failure part-way leaves the old file whole.
    if (platform::replaceFileAtomically(path, platform::toWindows1252(text), ispSideCopyPath()))
        return true;
    // The failure is reported here, since loadDefaultsAndWrite ignores the result.
    const int number = storefiles::writeFailureNumber(path);
    if (number == ErrorHandling::ErrDiskFull) {
        Module1::QueueMessageBox(
            ErrorHandling::diskFullText(QStringLiteral("FileHandling.WriteIspFile"),
                                        QStringLiteral("Due to this error, the file isp.dat can not be saved.")),
            QStringLiteral("Error"));
    } else {
        ErrorHandling::ShowProcedureError(QStringLiteral("WriteIspFile"), number,
                                          ErrorHandling::errorDescription(number), path);
    }
    return false;
}

// The name must match exactly, including case, and the first of several equal names wins. The
// search stops at 32767, the largest qint16: index 32768 would turn negative and look like "not
// found".
qint16 GetISPData(const QString& name)
{
    for (qsizetype i = 0; i < gIspList.size() && i <= 32767; ++i) {
        if (gIspList.at(i).Name == name)
            return static_cast<qint16>(i);
    }
    return -1;
}

// An unknown provider or element number gives a null string, which isEmpty() cannot tell from a
// field left blank.
QString GetISPElement(const QString& name, int element)
{
    const qint16 index = GetISPData(name);
    if (index < 0)
        return QString();
    const IspRecord& r = gIspList.at(index);
    switch (element) {
    case IspName:
        return r.Name;
    case IspLesWest:
        return r.LesWest;
    case IspLesEast:
        return r.LesEast;
    case IspLesPacific:
        return r.LesPacific;
    case IspLesIndian:
        return r.LesIndian;
    case IspToPrefix:
        return r.ToPrefix;
    case IspCcPrefix:
        return r.CcPrefix;
    case IspBccPrefix:
        return r.BccPrefix;
    case IspSubjectPrefix:
        return r.SubjectPrefix;
    case IspMessagePrefix:
        return r.MessagePrefix;
    case IspAddressType:
        return r.AddressType;
    case IspAddress:
        return r.Address;
    case IspDelimiter:
        return r.Delimiter;
    default:
        return QString();
    }
}

// The name is the key: a known name has its whole record replaced, another one is appended, so a
// changed name adds a second record. Returns the record's index, or -1 when nothing was stored.
qint16 SetISPData(const QString& name, const QString& lesWest, const QString& lesEast, const QString& lesPacific,
                  const QString& lesIndian, const QString& toPrefix, const QString& ccPrefix,
                  const QString& bccPrefix, const QString& subjectPrefix, const QString& messagePrefix,
                  const QString& addressType, const QString& address, const QString& delimiter)
{
    IspRecord r;
    r.Name = name;
    r.LesWest = lesWest;
    r.LesEast = lesEast;
    r.LesPacific = lesPacific;
    r.LesIndian = lesIndian;
    r.ToPrefix = toPrefix;
    r.CcPrefix = ccPrefix;
    r.BccPrefix = bccPrefix;
    r.SubjectPrefix = subjectPrefix;
    // Only CR LF pairs have an escape in the file; a lone CR or LF (as an
    // editor control may hand over) would break the line apart.
    r.MessagePrefix = UsefullRoutines::NormalizeNewlines(Module1::DecodeCrLf(messagePrefix));
    r.AddressType = addressType;
    r.Address = address;
    r.Delimiter = UsefullRoutines::NormalizeNewlines(Module1::DecodeCrLf(delimiter));

    // Checked before the table is touched, so a refused record leaves the provider's existing
    // entry as it was.
    const QString problem = ispRecordProblem(r);
    if (!problem.isEmpty()) {
        platform::msgBox(QStringLiteral("(SetISPData) The provider '") + name
                             + QStringLiteral("' can not be stored: ") + problem,
                         platform::MbOkOnly, QStringLiteral("Error"));
        return -1;
    }
    const qint16 index = GetISPData(name);
    if (index >= 0) {
        gIspList[index] = r;
        return index;
    }
    // Tested after the replacement, so known providers can still be changed in a full table. With
    // 32767 records the new one gets index 32767, the last that fits; with 32768 it is refused.
    if (gIspList.size() > 32767)
        return -1;
    gIspList.append(r);
    return static_cast<qint16>(gIspList.size() - 1);
}

// Returns 1 for a deletion, not an index. Records behind the removed one move down by one place.
qint16 DeleteIsp(const QString& name)
{
    const qint16 index = GetISPData(name);
    if (index < 0)
        return -1;
    gIspList.removeAt(index);
    return 1;
}

} // namespace FileHandling

namespace Module1 {

QString EncodeCrLf(const QString& text)
{
    if (text.isNull())
        return text;
    QString out = text;
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>"));
}

// Undoes EncodeCrLf, but the match is case-sensitive: "<crlf>" stays plain text. A field cannot
// keep a literal "<CRLF>", as it comes back as a line break.
QString DecodeCrLf(const QString& text)
{
    if (text.isNull())
        return text;
    QString out = text;
    return out.replace(QStringLiteral("<CRLF>"), QStringLiteral("\r\n"), Qt::CaseSensitive);
}

// A provider not in the table yields a blank id for each region, so the earlier defaults are
// cleared rather than kept.
void SetDefaultIspLes(const QString& providerName)
{
    // Elements 2 to 5 are the regions 0 to 3. A LES id that is not a number
    // is not applied: it would end up on the "tx" command line.
    for (OceanRegion ocean = 0; ocean < Definitions::kOceanCount; ++ocean) {
        const QString les = FileHandling::GetISPElement(providerName, IspLesWest + ocean);
        Module1::gConfiguration->SetDefaultISPLes(ocean,
                                                  CommandLineValues::isOptionalDigits(les) ? les : QString());
    }
}

// Call it after ReadIspFile: on an empty table no provider is found and the regions' defaults are
// blanked.
void ApplyDefaultIspLes()
{
    SetDefaultIspLes(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")));
}

} // namespace Module1
