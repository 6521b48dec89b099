#pragma once
// The e-mail service provider table: "isp.dat" in the data folder and the
// table in memory, FileHandling::gIspList.
//
// "isp.dat" (Windows-1252, CR LF): the line "VERSION 109", then one line per
// provider with a non-empty name, thirteen fields joined by "|" in element
// order. The message prefix and the delimiter carry each CR LF as "<CRLF>".
// There is no escape for "|". A file of an older format (first line without
// a number of 109 or more) is copied aside to "isp.old" and replaced by the
// sixteen built-in providers.
#include <QList>
#include <QString>

// One provider. Note the order in memory: Indian before Pacific, while the
// file and the element numbers put Pacific first.
struct IspRecord {
    QString Name;
    QString LesWest;    // AOR-W, region 0
    QString LesEast;    // AOR-E, region 1
    QString LesIndian;  // IOR, region 3
    QString LesPacific; // POR, region 2
    QString ToPrefix;
    QString CcPrefix;  // empty: the provider takes no Cc recipients
    QString BccPrefix; // empty: no Bcc recipients
    QString SubjectPrefix;
    QString MessagePrefix; // with real line breaks
    QString AddressType;   // "SAC" or "X.25"
    QString Address;       // the service address the transceiver sends to
    QString Delimiter;     // with real line breaks

    friend bool operator==(const IspRecord&, const IspRecord&) = default;
};

// Field numbers in file order. Elements 2 to 5 are the LES of regions 0 to 3.
enum IspElement : qint16 {
    IspName = 1,
    IspLesWest = 2,
    IspLesEast = 3,
    IspLesPacific = 4,
    IspLesIndian = 5,
    IspToPrefix = 6,
    IspCcPrefix = 7,
    IspBccPrefix = 8,
    IspSubjectPrefix = 9,
    IspMessagePrefix = 10,
    IspAddressType = 11,
    IspAddress = 12,
    IspDelimiter = 13,
};

namespace FileHandling {

extern QList<IspRecord> gIspList;

// Fills the table from "isp.dat". A missing or empty file gets the built-in
// providers, and the file is written. An older format asks "Update
// confirmation!", copies the file aside to "isp.old" and then replaces it by
// the built-in providers (when the copy cannot be made the old file is left
// alone on disk and the failure is queued). False when the file could not be
// read (the table is then empty and the caller reports it).
bool ReadIspFile();
// Writes the table to "isp.dat" through the side copy "isp.bak"; a failure
// leaves the old file complete and is reported (a full disk through the
// deferred queue). True when written.
bool WriteIspFile();
// Parses one file line into gIspList[index], which must exist.
void LineToIsp(const QString& line, int index);
// Replaces the table by the sixteen built-in providers (memory only).
void ReadDefaultIspData();
// Index of the first provider named exactly `name`, or -1.
qint16 GetISPData(const QString& name);
// Element 1 to 13 of provider `name`; 10 and 13 with real line breaks. ""
// for an unknown name or element.
QString GetISPElement(const QString& name, int element);
// Replaces the first provider of that name, or appends one; the message
// prefix and delimiter are given with "<CRLF>" or real line breaks. Returns
// the index, or -1 when refused (see ispRecordProblem()) after a box.
qint16 SetISPData(const QString& name, const QString& lesWest, const QString& lesEast, const QString& lesPacific,
                  const QString& lesIndian, const QString& toPrefix, const QString& ccPrefix,
                  const QString& bccPrefix, const QString& subjectPrefix, const QString& messagePrefix,
                  const QString& addressType, const QString& address, const QString& delimiter);
// Removes the first provider of that name: 1, or -1 when there is none.
qint16 DeleteIsp(const QString& name);

// --- helpers of our own ---

// The format number written in the first line.
inline constexpr int kIspFormatVersion = 109;
// The sixteen built-in provider lines, in file layout.
QStringList defaultIspLines();
// The service address of the built-in X.25 provider; a setting of its own
// (registry "Config" / "DefaultX25IspAddress"), read when the built-in rows
// are loaded.
QString defaultX25IspAddress();
// "isp.dat", its side copy "isp.bak" and the copy of an old-format file,
// "isp.old", in the data folder.
QString ispFilePath();
QString ispSideCopyPath();
QString ispOldCopyPath();
// The line of a record as "isp.dat" holds it (without CR LF).
QString ispToLine(const IspRecord& record);
// Why a record may not be stored or used to send, or "": no field may hold
// "|", the fields other than the message prefix and the delimiter no CR or
// LF; the LES ids are digits or empty; the service address is one safe
// command-line word or empty.
QString ispRecordProblem(const IspRecord& record);
// Names of the providers that the last ReadIspFile kept although they fail
// ispRecordProblem(): the send pipeline must refuse them, and their LES ids
// are not applied.
QStringList unsafeProvidersAtLastRead();
// ispRecordProblem() of the first provider of that name; "The provider is
// not in the table." when there is none.
QString ispProblemByName(const QString& name);

} // namespace FileHandling

namespace Module1 {
// Every CR LF pair becomes "<CRLF>" / every "<CRLF>" (exact case) becomes CR
// LF. A null text stays null.
QString EncodeCrLf(const QString& text);
QString DecodeCrLf(const QString& text);
// Sets the e-mail LES of the four regions from the provider's record
// (CConfiguration::SetDefaultISPLes); a provider not in the table, or a LES
// id that is not digits, gives "".
void SetDefaultIspLes(const QString& providerName);
// SetDefaultIspLes with the settings-file value "[Default ISP]".
void ApplyDefaultIspLes();
} // namespace Module1
