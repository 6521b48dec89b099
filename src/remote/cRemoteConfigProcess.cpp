/*
 * Carries out the commands of a decoded remote-configuration packet: saving files, adding a
 * contact, changing default settings and sending logs back. ProcessConfig takes the commands in
 * packet order, checks each against the command table and calls its handler, which reports success
 * as a bool and writes the details to the log. The packet's data block reaches the file-saving
 * handlers through m_data, which is set before each call. ProcessConfig does not look at
 * PasswordOK; it relies on the Valid flag, which DecodePacket sets after the digest has passed. A
 * failed command does not stop the ones after it.
 */
#include "remote/cRemoteConfigProcess.h"

#include "core/CConfiguration.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/ResourceStrings.h"
#include "messaging/AddressValidators.h"
#include "messaging/CTransmission.h"
#include "messaging/IspTable.h"
#include "messaging/cAddressBook.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "remote/FolderContainment.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

const QString cRemoteConfigProcess::kLogFile = QStringLiteral("RemoteLog.txt");

namespace {

constexpr int kMaxLogLength = 10000;
constexpr int kInputPastEnd = 62;
const QString kCrLf = QStringLiteral("\r\n");

QString dataPath()
{
    // Dereferenced without a test, so the global configuration must exist before a command that
    // uses the data folder is run.
    return Module1::gConfiguration->DataPath;
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        // Covers CR and LF among others. In a line-based file such as address.dat these would end
        // the line and start a new entry.
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    }
    return false;
}

// What Windows refuses in a file or folder name besides the separators.
bool hasIllegalNameCharacter(const QString& text)
{
    for (const QChar c : text) {
        // The "\" is left out on purpose of this set: the sub-path is tested while it still
        // contains its separators, and a file name has already been cut behind the last one.
        if (QStringLiteral("/:*?<>|\"").contains(c))
            return true;
    }
    return false;
}

// A whole-file read that failed: an empty file cannot be read whole either.
int readFailureNumber(const QByteArray& bytes, int err, const QString& path)
{
    // An empty result without an error code gets the number for reading past the end; otherwise
    // errno is translated, with the path as context.
    return bytes.isEmpty() && err == 0 ? kInputPastEnd : ErrorHandling::fileErrorNumberFromErrno(err, path);
}

QString readFailureText(int number)
{
    return number == kInputPastEnd ? QStringLiteral("Input past end of file") : ErrorHandling::errorDescription(number);
}

// Whether each existing folder of `steps` below `base` really lies below it:
// a step that is a symbolic link (or leads through one) out of `base`, or a
// link that leads nowhere, is refused. Steps that do not exist yet are made
// below the last one checked, so they cannot lead out.
bool stepsStayInside(const QString& base, const QStringList& steps)
{
    QString path = base;
    for (const QString& step : steps) {
        path += QLatin1Char('/') + step;
        const QFileInfo info(path);
        // exists() follows links, so a link whose target is gone counts as missing and has to be
        // caught by isSymLink(). For a step that is plainly absent the walk can end, since nothing
        // below it exists either.
        if (!info.exists()) {
            if (info.isSymLink())
                return false;
            break;
        }
        // Checked at each level, because a link in the middle of the path would redirect all the
        // steps after it.
        if (!FolderContainment::liesWithin(path, base))
            return false;
    }
    return true;
}

} // namespace

const std::array<cRemoteConfigProcess::Row, 7>& cRemoteConfigProcess::commandTable()
{
    // Each row holds a name and the exact number of parameters. A new command needs a row here, an
    // entry in cRemoteConfig::IsKnownCommand and a branch in ProcessConfig.
    static const std::array<Row, 7> kTable {{{"SAVEHTML", 1},
                                             {"SAVEISP", 0},
                                             {"SAVECONTACT", 5},
                                             {"SETDEFLES", 4},
                                             {"SETDEFISP", 1},
                                             {"GETDEBUGLOG", 2},
                                             {"GETREMCONFLOG", 2}}};
    return kTable;
}

cRemoteConfigProcess::cRemoteConfigProcess()
    : m_log(std::make_unique<ILog>())
{
}

void cRemoteConfigProcess::SetLogFile(const QString& file)
{
    // The new log is set up completely before it replaces the old one, so m_log is never empty.
    auto log = std::make_unique<cLog>();
    log->ILog_SetLogFile(file);
    m_log = std::move(log);
}

void cRemoteConfigProcess::log(const QString& text)
{
    m_log->Log(text);
}

void cRemoteConfigProcess::logFailure(const QString& name, int number, const QString& description,
                                      const QString& closing)
{
    log(name + QStringLiteral(":Error '") + QString::number(number) + QStringLiteral("' ") + description);
    // A closing text that begins with ":" is a continuation and gets the command name in front;
    // any other text is logged as it stands.
    log(closing.startsWith(QLatin1Char(':')) ? name + closing : closing);
}

void cRemoteConfigProcess::LogCommandResult(const QString& name, bool result)
{
    log(QStringLiteral("Command ") + name
        + (result ? QStringLiteral(" completed sucessfully") : QStringLiteral(" failed")));
}

qint16 cRemoteConfigProcess::AddressTypeIndex(const QString& word)
{
    // The position in this list is the type number stored in the address book, so the order must
    // not change. ProcessSAVECONTACT picks its validator by these numbers: 0 email, 3 mobile, 6
    // dnid.
    static const QStringList kWords {QStringLiteral("email"), QStringLiteral("telex"), QStringLiteral("fax"),
                                     QStringLiteral("mobile"), QStringLiteral("modem"), QStringLiteral("sac"),
                                     QStringLiteral("dnid"), QStringLiteral("x25")};
    const qsizetype i = kWords.indexOf(word.toLower());
    // An unknown word becomes 0, the same as "email"; its address then has to pass the email
    // check.
    return i < 0 ? 0 : qint16(i);
}

std::optional<qint16> cRemoteConfigProcess::leadingNumber16(const QString& text)
{
    // Reads a number from the front of the text and ignores what follows: "  500 chars" gives 500.
    // Only spaces are skipped at the start, not tabs.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    QString number;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number += text.at(i++);
    bool digits = false;
    // isDigit() also accepts digits of other scripts; the limit of 128 leaves just 0 to 9.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        number += text.at(i++);
        digits = true;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        number += text.at(i++);
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            number += text.at(i++);
            digits = true;
        }
    }
    // Text without a digit, such as "" or "-", counts as 0 and not as a failure. sendLog takes a
    // length of 0 as its maximum.
    if (!digits)
        return qint16(0);
    // In the default rounding mode a half goes to the even neighbour: "2.5" becomes 2 and "3.5"
    // becomes 4.
    const double value = std::nearbyint(number.toDouble());
    // Tested before the cast, since converting a double outside the range of qint16 is undefined.
    // "40000" therefore gives no value. Written as a negation, the test would refuse NaN as well.
    if (!(value >= -32768.0 && value <= 32767.0))
        return std::nullopt;
    return qint16(value);
}

bool cRemoteConfigProcess::ProcessConfig(const RemoteConfigPacket& packet)
{
    // Turns false at the first problem and never back to true. A packet without commands leaves it
    // true.
    bool overall = true;
    for (const RemoteConfigCommand& command : packet.Commands) {
        const QString& name = command.Name;
        const Row* row = nullptr;
        for (const Row& r : commandTable()) {
            if (name == QLatin1String(r.name))
                row = &r;
        }
        // Nothing is logged here; DecodePacket has already reported names it does not know.
        if (!row) {
            overall = false;
            continue;
        }
        // This is what keeps the commands of a packet with a failed digest from running, as their
        // Valid flags were never set.
        if (!command.Valid) {
            log(QStringLiteral("Error processing command '") + name + QStringLiteral("': Command not valid"));
            overall = false;
            continue;
        }
        // Must match exactly. "GETDEBUGLOG#office" has one parameter instead of two and is
        // refused, so the handlers can rely on their slots having been sent, though a slot may be
        // an empty string.
        if (command.ParamCount != row->params) {
            log(QStringLiteral("Error in command '") + name + QStringLiteral("': Wrong number of parameters"));
            overall = false;
            continue;
        }
        // Every command of a packet sees the same data block: SAVEHTML and SAVEISP in one packet
        // would write the same content to two files.
        m_data = packet.Data;
        log(QStringLiteral("Processing command ") + name + QStringLiteral("..."));
        const auto& p = command.Param;
        // Stays empty when no handler was called. Such a command gets no result line in the log
        // but still makes the overall result false.
        std::optional<bool> result;
        // The last branch takes whatever the earlier ones leave, which for the present table is
        // the two log commands. A new row without its own branch would end up there.
        if (name == QLatin1String("SAVEHTML")) {
            result = ProcessSAVEHTML(p[0]);
        } else if (name == QLatin1String("SAVEISP")) {
            result = ProcessSAVEISP();
        } else if (name == QLatin1String("SAVECONTACT")) {
            result = ProcessSAVECONTACT(p[0], p[1], p[2], p[3], p[4]);
        } else if (name == QLatin1String("SETDEFLES")) {
            result = ProcessSETDEFLES(p[0], p[1], p[2], p[3]);
        } else if (name == QLatin1String("SETDEFISP")) {
            result = ProcessSETDEFISP(p[0]);
        } else {
            // A length that does not fit 16 bits: the handler is not called.
            if (const std::optional<qint16> length = leadingNumber16(p[1])) {
                result = name == QLatin1String("GETDEBUGLOG") ? ProcessGETDEBUGLOG(p[0], *length)
                                                               : ProcessGETREMCONFLOG(p[0], *length);
            }
        }
        if (result)
            LogCommandResult(name, *result);
        if (!result.value_or(false))
            overall = false;
    }
    return overall;
}

// ---- SAVEHTML --------------------------------------------------------------------

bool cRemoteConfigProcess::ProcessSAVEHTML(const QString& parameter)
{
    const QString name = QStringLiteral("SAVEHTML");
    // Cuts at the last "\": "\forms\a.htm" gives the sub-path "\forms\" and the file name "a.htm".
    // Without a separator the whole parameter is the file name.
    const qsizetype lastSeparator = parameter.lastIndexOf(QLatin1Char('\\'));
    QString subPath = lastSeparator < 0 ? QString() : parameter.left(lastSeparator + 1);
    QString fileName = lastSeparator < 0 ? parameter : parameter.mid(lastSeparator + 1);
    // Doubled separators are reduced in a single pass and one leading separator is dropped, so
    // "\forms\" becomes "forms\". Three in a row still leave two, which show up as an empty step
    // below and are refused.
    subPath.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    if (subPath.startsWith(QLatin1Char('\\')))
        subPath.remove(0, 1);

    if (fileName.isEmpty()) {
        log(name + QStringLiteral(":Error: filename is empty."));
        return false;
    }
    if (hasIllegalNameCharacter(fileName) || hasControlCharacter(fileName)) {
        log(name + QStringLiteral(":Error: illegal character(s) in filename (") + fileName + QStringLiteral(")"));
        return false;
    }
    // The folders below html: each step between two "\" (the sub-path ends
    // in one). An empty step would be a doubled separator or a path from the
    // root; ".." would lead out.
    QStringList steps = subPath.split(QLatin1Char('\\'));
    // The split leaves an empty piece behind the final "\", and one empty piece for an empty
    // sub-path. Removing it turns "forms\" into the one step "forms" and an empty sub-path into no
    // steps.
    steps.removeLast();
    const auto badStep = [](const QString& step) { return step.isEmpty() || step == QLatin1String(".."); };
    if (hasIllegalNameCharacter(subPath) || hasControlCharacter(subPath)
        || std::any_of(steps.begin(), steps.end(), badStep)) {
        log(name + QStringLiteral(":Error: illegal character(s) in file path (") + subPath + QStringLiteral(")"));
        return false;
    }

    // Looks at the last dot only, so "a.b.js" has the extension ".js". A name without a dot, such
    // as "page", is saved as "page.htm".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString extension;
    if (dot < 0) {
        extension = QStringLiteral(".htm");
        fileName += extension;
        log(name + QStringLiteral(":Filename has no extension. Default extension ") + extension
            + QStringLiteral(" added"));
    } else {
        extension = fileName.mid(dot);
    }
    // The added dot makes the search match whole extensions: ".htm." is found, ".ht." is not. The
    // comparison is case-sensitive, so ".HTM" is refused.
    if (!QStringLiteral(".bmp.css.gif.htm.html.jpeg.jpg.js.xml.").contains(extension + QLatin1Char('.'))) {
        log(name + QStringLiteral(":Error: file extension (") + extension + QStringLiteral(") not allowed"));
        return false;
    }

    // Always the folder "html" of the data folder, whatever the forms
    // folder setting names.
    const QString base = platform::dataFile(dataPath(), QStringLiteral("html"));
    // Has to come before mkpath, which would otherwise create folders through a link that leads
    // out of html.
    if (!stepsStayInside(base, steps)) {
        log(name + QStringLiteral(":Error: illegal character(s) in file path (") + subPath + QStringLiteral(")"));
        return false;
    }
    const QString folder = steps.isEmpty() ? base : base + QLatin1Char('/') + steps.join(QLatin1Char('/'));
    const QString target = folder + QLatin1Char('/') + fileName;
    const QString closing = QStringLiteral(":File '") + fileName + QStringLiteral("' might not have been saved");

    if (QFileInfo::exists(target))
        log(name + QStringLiteral(":File '") + fileName + QStringLiteral("' already exists. Overwriting..."));
    else
        log(name + QStringLiteral(":Creating file '") + fileName + QStringLiteral("'"));

    // The folder must exist before the file is written, because the side copy is placed in it too.
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        logFailure(name, ErrorHandling::ErrPathNotFound,
                   ErrorHandling::errorDescription(ErrorHandling::ErrPathNotFound), closing);
        return false;
    }
    QString why;
    // The data block is written in Windows-1252. For "page.htm" the side copy is named
    // ".page.htm.part" and lies next to the target.
    if (!platform::replaceFileAtomically(target, platform::toWindows1252(m_data),
                                         folder + QStringLiteral("/.") + fileName + QStringLiteral(".part"), &why)) {
        logFailure(name, ErrorHandling::ErrPathFileAccess, why, closing);
        return false;
    }
    log(name + QStringLiteral(":Saved file ") + fileName);
    return true;
}

// ---- SAVEISP ---------------------------------------------------------------------

bool cRemoteConfigProcess::ProcessSAVEISP()
{
    const QString name = QStringLiteral("SAVEISP");
    const QString path = FileHandling::ispFilePath();
    if (QFileInfo::exists(path))
        log(name + QStringLiteral(":File 'isp.dat' already exists. Overwriting..."));
    else
        log(name + QStringLiteral(":Creating file 'isp.dat'"));
    QString why;
    // The data block replaces the whole provider table; its content is not checked here. A default
    // provider that is missing from the new table is not reset.
    if (!platform::replaceFileAtomically(path, platform::toWindows1252(m_data), FileHandling::ispSideCopyPath(),
                                         &why)) {
        logFailure(name, ErrorHandling::ErrPathFileAccess, why,
                   QStringLiteral(":File 'Isp.dat' might not have been updated"));
        return false;
    }
    return true;
}

// ---- SAVECONTACT -----------------------------------------------------------------

bool cRemoteConfigProcess::ProcessSAVECONTACT(const QString& name, const QString& typeWord, const QString& format,
                                              const QString& address, const QString& member)
{
    const QString command = QStringLiteral("SAVECONTACT");
    cAddressBook book;
    // The address book writes its own lines, so it is pointed at the remote log, the file that
    // GETREMCONFLOG sends.
    book.IAddressBook_SetLogFile(kLogFile);
    const qint16 type = AddressTypeIndex(typeWord);

    // Every field becomes a ":"-separated field of one line of address.dat.
    bool valid = true;
    // A ":" inside a field would shift the fields behind it, and a line break would split the
    // entry in two.
    for (const QString& field : {name, typeWord, format, address, member}) {
        if (field.contains(QLatin1Char(':')) || hasControlCharacter(field))
            valid = false;
    }
    // Limiting the format to these three texts also ensures that the later toInt() cannot fail or
    // overflow.
    if (format != QLatin1String("5") && format != QLatin1String("7") && format != QLatin1String("8"))
        valid = false;
    if (valid) {
        // Runs only when the field checks have passed. Types without a validator of their own,
        // such as telex and fax, go to the general one.
        switch (type) {
        case 0:
            valid = UsefullRoutines::ValidateEmailAddress(address, false);
            break;
        case 3:
            valid = UsefullRoutines::ValidateInmCAddress(address, false);
            break;
        case 6:
            valid = UsefullRoutines::ValidateDnidAddress(address, false);
            break;
        default:
            valid = UsefullRoutines::ValidateAnyAddress(address, false);
            break;
        }
    }
    if (!valid) {
        log(command + QStringLiteral(":Error occurred. Address validation failed"));
        log(command + QStringLiteral(":Address book was not updated"));
        return false;
    }
    // An entry of that name is kept as it is (the writer logs so) and the
    // command still succeeds.
    if (book.IAddressBook_AddAddress(name, type, qint16(format.toInt()), address, member, false)) {
        log(command + QStringLiteral(":Address book successfully updated"));
        return true;
    }
    log(command + QStringLiteral(":Error occurred. Address book might not have been updated"));
    return false;
}

// ---- SETDEFLES -------------------------------------------------------------------

bool cRemoteConfigProcess::ProcessSETDEFLES(const QString& west, const QString& east, const QString& pacific,
                                            const QString& indian)
{
    const QString name = QStringLiteral("SETDEFLES");
    // The index ties three things together: the settings key, the parameter and the hundreds digit
    // that the value must have. The order west, east, pacific, indian must be the same in all of
    // them.
    static const QString kKeys[4] {QStringLiteral("[Default LES West]"), QStringLiteral("[Default LES East]"),
                                   QStringLiteral("[Default LES Pacific]"), QStringLiteral("[Default LES Indian]")};
    const QString values[4] {west, east, pacific, indian};
    // Checks all four values before the first is written, so a bad value for the Indian Ocean
    // leaves the western setting untouched as well.
    for (int i = 0; i < 4; ++i) {
        const QString& value = values[i];
        if (value.isEmpty())
            continue;
        // At most three characters, each from 0 to 9, so signs and spaces are refused and toInt()
        // cannot overflow.
        bool digitsOnly = value.size() <= 3;
        for (const QChar c : value)
            digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const int v = digitsOnly ? value.toInt() : -1;
        // Each ocean has its own hundred, with 1 to 63 allowed in it: west takes 1 to 63, east 101
        // to 163, pacific 201 to 263 and indian 301 to 363. So 144 is valid for east but not for
        // west.
        if (!digitsOnly || v <= i * 100 || v >= i * 100 + 64) {
            log(name + QStringLiteral(":Error '0' "));
            log(QStringLiteral("Error occurred processing ") + name
                + QStringLiteral(". Could not validate data for ocean ") + QString::number(i));
            return false;
        }
    }
    // An empty value leaves that ocean's setting as it is; four empty values succeed without
    // writing. If a write fails, the ones before it stay in place.
    for (int i = 0; i < 4; ++i) {
        if (values[i].isEmpty())
            continue;
        if (FileHandling::SetIniValue(kKeys[i], values[i], true) != 1) {
            logFailure(name, ErrorHandling::ErrPathFileAccess,
                       ErrorHandling::errorDescription(ErrorHandling::ErrPathFileAccess),
                       QStringLiteral(":Default LES's might not have been updated"));
            return false;
        }
    }
    return true;
}

// ---- SETDEFISP -------------------------------------------------------------------

bool cRemoteConfigProcess::ProcessSETDEFISP(const QString& provider)
{
    const QString name = QStringLiteral("SETDEFISP");
    const QString path = FileHandling::ispFilePath();
    if (!QFileInfo::exists(path)) {
        log(name + QStringLiteral(":Error processing command. File 'isp.dat' not found"));
        return false;
    }
    QByteArray bytes;
    int err = 0;
    // An empty file is treated as a read failure here, since it has no provider to choose from.
    if (!platform::readWholeFile(path, &bytes, &err) || bytes.isEmpty()) {
        const int number = readFailureNumber(bytes, err, path);
        logFailure(name, number, readFailureText(number),
                   QStringLiteral(":File 'Isp.dat' might not have been updated"));
        return false;
    }
    // A name that could end the settings line or a provider's field is never
    // one of the table's.
    const bool plainName = !provider.contains(QLatin1Char('|')) && !hasControlCharacter(provider);
    // The CR LF in front and the "|" behind make this a match of a line's whole first field: "Net"
    // is not found in "MyNet|". The first line of the file has no CR LF before it and is never
    // matched.
    if (!plainName || !platform::fromWindows1252(bytes).contains(kCrLf + provider + QLatin1Char('|'))) {
        log(name + QStringLiteral(":Error processing command. New ISP name not found in list"));
        return false;
    }
    // Reached after the name was found in isp.dat, so the default provider was in the table at the
    // time of the change.
    if (FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), provider, true) != 1) {
        log(name + QStringLiteral(":Error processing command. New ISP could not be saved"));
        return false;
    }
    return true;
}

// ---- GETDEBUGLOG, GETREMCONFLOG --------------------------------------------------

bool cRemoteConfigProcess::ProcessGETDEBUGLOG(const QString& entries, qint16 length)
{
    return sendLog(QStringLiteral("GETDEBUGLOG"), QStringLiteral("DebugLog.txt"), QStringLiteral("Kestrova debug log"),
                   QStringLiteral(":Error executing command. File 'DebugLog.txt' does not exist"),
                   QStringLiteral(":Debug log might not have been sent"), entries, length);
}

bool cRemoteConfigProcess::ProcessGETREMCONFLOG(const QString& entries, qint16 length)
{
    // This missing-file text has no leading ":", so sendLog writes it without the command name in
    // front.
    return sendLog(QStringLiteral("GETREMCONFLOG"), kLogFile, QStringLiteral("Kestrova remoteconfig log"),
                   QStringLiteral("Error executing command. File 'RemoteLog.txt' does not exist"),
                   QStringLiteral(":Remote configuration log might not have been sent"), entries, length);
}

bool cRemoteConfigProcess::sendLog(const QString& name, const QString& fileName, const QString& subject,
                                   const QString& missingLine, const QString& closingLine, const QString& entries,
                                   qint16 length)
{
    const QString path = platform::dataFile(dataPath(), fileName);
    if (!QFileInfo::exists(path)) {
        // Uses the same rule as logFailure: a text that starts with ":" gets the command name in
        // front.
        log(missingLine.startsWith(QLatin1Char(':')) ? name + missingLine : missingLine);
        return false;
    }
    QByteArray bytes;
    int err = 0;
    // An empty log is reported as a failure and no message is sent.
    if (!platform::readWholeFile(path, &bytes, &err) || bytes.isEmpty()) {
        const int number = readFailureNumber(bytes, err, path);
        logFailure(name, number, readFailureText(number),
                   closingLine);
        return false;
    }
    // Zero, negative and too large lengths all mean the maximum: 500 keeps 500 characters, while 0
    // and 12000 both keep 10000.
    const int keep = (length <= 0 || length > kMaxLogLength) ? kMaxLogLength : length;
    // Decoded before cutting, so the limit counts characters. Cutting from the right keeps the end
    // of the log.
    QString text = platform::fromWindows1252(bytes);
    if (text.size() > keep)
        text = text.right(keep);

    CTransmission transmission;
    QString reference;
    const qint16 code = transmission.SendMessageToAddressBookEntry(entries, subject, text, reference);
    // 1000 is the one code treated as success; the reference filled in by the call is logged with
    // it.
    if (code == 1000) {
        log(name + QStringLiteral(": ") + ResourceStrings::text(1000) + QStringLiteral("<br>Ref:") + reference);
        return true;
    }
    // A code without a resource text is logged like a numbered error, in two lines; one that has a
    // text gets a single line with that text. Both count as failed.
    if (!ResourceStrings::contains(code + Module1::gResStringBase)) {
        logFailure(name, code, ErrorHandling::errorDescription(code), closingLine);
        return false;
    }
    log(name + QStringLiteral(":Error ") + QString::number(code) + QStringLiteral(": ") + ResourceStrings::text(code));
    return false;
}
