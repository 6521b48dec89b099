/*
 * Names LES stations, keeps their lists and default choices, and runs the services exchange with
 * the transceiver. That exchange spans three calls: requestServices remembers the id and queues
 * "status -n", AnswerLesServicesPrompt replies to the prompt with the remembered number, and
 * ShowLesServicesReply displays what comes back. The id lives in one static string shared by these
 * steps. Whichever way a prompt handler ends, it puts exactly one line at the front of the queue,
 * so the transceiver is not left waiting at its prompt.
 */
#include "config/LesLists.h"

#include "config/ModLes_AvailableLes.h"
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Les.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyText.h"

#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBar = QStringLiteral("|");
const QString kWaitForm = QStringLiteral("WaitForm");

// Holds the id between the request and the prompt, which arrive in separate calls. A new request
// overwrites it and reset() empties it.
QString& servicesId()
{
    static QString id;
    return id;
}

// The number of a LES id text as the transceiver's listing shows it: no
// blanks, no leading zeros ("012" -> "12").
QString plainNumber(const QString& id)
{
    return QString::number(LinkText::leadingNumber(id));
}

} // namespace

namespace Module1 {

QString GetLesDisplayName(QString& lesId)
{
    // Kept because lesId is rewritten below, while the fallbacks return the text as the caller
    // gave it.
    const QString asPassed = lesId;
    const qint64 value = LinkText::leadingNumber(lesId);
    if (value <= 0)
        return lesId;
    QString id = QString::number(value);
    lesId = UsefullRoutines::FormatLesId(id);
    // This bound must come before the cast to qint16: 65541 would otherwise wrap to 5 and be given
    // the name of station "005".
    if (value >= 400)
        return asPassed;
    const OceanRegion region = UsefullRoutines::OceanFromLesId(qint16(value));
    for (const QString& line : ModLes::lesFileLines(region)) {
        // The ids are compared as text, so a line of the file matches only if its first field has
        // the three-digit form.
        if (UsefullRoutines::GetField(line, 1, kBar) == lesId)
            return lesId + QStringLiteral(", ") + UsefullRoutines::GetField(line, 2, kBar);
    }
    return asPassed;
}

QString GetLesDisplayName(const QString& lesId)
{
    // The copy is not const, so the call below picks the rewriting overload and does not call
    // itself.
    QString copy = lesId;
    return GetLesDisplayName(copy);
}

// "stat -n". Demands "list", STX and CR LF before the ids and ETX with CR LF
// after them; how the ids are spread over lines and blanks is open.
void UpdateLESList(const QString& reply)
{
    const QString marker = QStringLiteral("list") + LinkText::kStx + kCrLf;
    const qsizetype start = reply.indexOf(marker);
    if (start < 0)
        return;
    const qsizetype from = start + marker.size();
    const qsizetype end = reply.indexOf(LinkText::kEtx + kCrLf, from);
    if (end < 0)
        return;
    QString text = reply.mid(from, end - from);
    // A line break becomes a separator like a blank: "1 12" CR LF "103" yields "001,012,103".
    // Empty parts are skipped, so doubled blanks do no harm.
    text.replace(kCrLf, QStringLiteral(" "));
    QStringList ids;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ids << item.rightJustified(3, QLatin1Char('0'));
    const QString list = ids.join(QLatin1Char(','));
    if (list.isEmpty())
        return;
    // After padding, the first digit of the first id is the region: "103" stores the whole list
    // under region 1, and "5", padded to "005", under region 0. Later ids are not checked against
    // it.
    const QChar first = list.at(0);
    if (first < u'0' || first > u'3')
        return;
    gConfiguration->SetavailableLESs(OceanRegion(first.unicode() - u'0'), list);
}

void PutPromptAnswerFirst(const QString& line)
{
    gCommandQueue.prepend(line + kCrLf);
}

void AnswerLesServicesPrompt(const QString& reply)
{
    Windows& w = windows();
    // The id counts only while the edit window is visible; one left from an earlier request is
    // ignored once that window is closed.
    const QString id = w.isVisible(LesLists::kLesEditForm) ? servicesId() : QString();
    // With the edit window gone there is no LES to answer with: the prompt is
    // left without naming one.
    if (id.isEmpty()) {
        gLesServicesRequested = false;
        w.hideIfVisible(kWaitForm);
        PutPromptAnswerFirst(QString());
        return;
    }
    // The listing shows ids without leading zeros, so "012" has to be looked for, and answered, as
    // "12".
    const QString number = plainNumber(id);
    if (reply.contains(number, Qt::CaseInsensitive)) {
        PutPromptAnswerFirst(number);
        return;
    }
    // From here the request is given up: the flag is cleared and the busy box hidden before the
    // services window appears. On a match above, both are left alone because the station's answer
    // is still to come.
    gLesServicesRequested = false;
    w.setControlText(LesLists::kLesServicesForm, QStringLiteral("ServicesText"),
                     QStringLiteral("The specified LES does not exist") + kCrLf
                         + QStringLiteral(" in the LES network table."));
    w.hideIfVisible(kWaitForm);
    w.show(LesLists::kLesServicesForm);
    PutPromptAnswerFirst(QString());
}

void ShowLesServicesReply(const QString& reply)
{
    const qsizetype first = reply.indexOf(QStringLiteral("LES id"), 0, Qt::CaseInsensitive);
    const qsizetype choose = reply.indexOf(QStringLiteral("Choose a LES id"), 0, Qt::CaseInsensitive);
    // "Choose a LES id" itself contains "LES id", nine characters in. A reply holding just that
    // prompt gives first = choose + 9, fails this test and shows nothing.
    if (first >= 0 && choose >= 0 && first < choose) {
        gReplyText = reply.mid(first, choose - first);
        Windows& w = windows();
        w.setControlText(LesLists::kLesServicesForm, QStringLiteral("ServicesText"),
                         UsefullRoutines::RemoveStxEtx(gReplyText));
        w.hideIfVisible(kWaitForm);
        w.show(LesLists::kLesServicesForm);
    }
    // Stands outside the test so that the prompt is also left when the reply could not be read.
    PutPromptAnswerFirst(QString());
}

} // namespace Module1

namespace LesLists {

Row splitRow(const QString& row)
{
    const qsizetype comma = row.indexOf(QLatin1Char(','));
    // Without a comma the whole text is the id and the name stays empty.
    if (comma < 0)
        return {row.trimmed(), QString()};
    return {row.left(comma).trimmed(), row.mid(comma + 1).trimmed()};
}

QString joinRow(const QString& id, const QString& name)
{
    return id + QStringLiteral(", ") + name;
}

bool isValidLesText(const QString& text)
{
    const qint64 value = LinkText::leadingNumber(text);
    // The range is tested on the 64-bit value first, so the cast to qint16 cannot turn a large
    // number into a valid id.
    return value >= 0 && value < 400 && UsefullRoutines::IsValidLesId(qint16(value));
}

bool isStorableLesName(const QString& name)
{
    return !name.contains(QLatin1Char('|')) && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
}

bool writeRows(OceanRegion region, const QStringList& rows)
{
    if (FileHandling::lesFilePath(region).isEmpty())
        return false;
    // All rows are collected and checked before the file is touched; a single bad row returns
    // false and leaves the old list in place.
    QList<LesEntry> entries;
    for (const QString& text : rows) {
        const Row row = splitRow(text);
        if (!isStorableLesName(row.name) || !isStorableLesName(row.id))
            return false;
        entries.append(LesEntry {row.id, row.name});
    }
    return FileHandling::WriteLesFile(FileHandling::lesFilePath(region), entries);
}

QStringList restoreBuiltInNames(OceanRegion region, bool* written)
{
    QStringList rows;
    for (const LesEntry& entry : Definitions::GetDefaultLesTable(region))
        rows << joinRow(entry.Id, entry.Name);
    // The rows are returned whether or not the write succeeded, so `written` is the caller's sign
    // of a failure.
    const bool ok = writeRows(region, rows);
    if (written)
        *written = ok;
    return rows;
}

// Callers must tell the two empty results apart: an empty string is a valid choice of no default,
// while no value means the text was refused.
std::optional<QString> defaultLesChoice(OceanRegion region, const QString& text, const QString& stored)
{
    if (text.trimmed().isEmpty())
        return QString();
    // What the box was filled with: the stored value stays as it is.
    if (text == stored || text == Module1::GetLesDisplayName(stored))
        return stored;
    // At most three digits keeps the number at 999 or below, so the conversion and the cast below
    // cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    const QString id = splitRow(text).id;
    if (!digits.match(id).hasMatch())
        return std::nullopt;
    const qint16 value = qint16(id.toInt());
    if (!UsefullRoutines::IsValidLesId(value) || UsefullRoutines::OceanFromLesId(value) != region)
        return std::nullopt;
    return id.rightJustified(3, QLatin1Char('0'));
}

const QStringList& defaultLesKeys()
{
    // The position in the list is the region number, so the order must not change.
    static const QStringList keys = {
        QStringLiteral("[Default LES West]"),
        QStringLiteral("[Default LES East]"),
        QStringLiteral("[Default LES Pacific]"),
        QStringLiteral("[Default LES Indian]"),
    };
    return keys;
}

void storeDefaultLes(const QStringList& ids)
{
    const QStringList& keys = defaultLesKeys();
    // The last argument is true only for the fourth key, which makes that call the one that saves.
    // The caller should therefore pass four ids; with fewer, the saving call is never reached.
    for (int region = 0; region < keys.size() && region < ids.size(); ++region)
        FileHandling::SetIniValue(keys.at(region), ids.at(region), region == keys.size() - 1);
    for (int region = 0; region < keys.size() && region < ids.size(); ++region)
        Module1::gConfiguration->SetDefaultLes(OceanRegion(region), ids.at(region));
}

ServicesRequest requestServices(const QString& lesNo)
{
    if (!isValidLesText(lesNo))
        return ServicesRequest::InvalidId;
    CSession* session = Module1::gSession.get();
    const qint64 value = LinkText::leadingNumber(lesNo);
    // The cast is within range because isValidLesText has already refused values of 400 and above.
    if (!session->MesConnected() || session->CurrentOcean() != UsefullRoutines::OceanFromLesId(qint16(value)))
        return ServicesRequest::NotNow;
    // The id and the flag are set before the command is queued, so they are in place when its
    // reply arrives.
    servicesId() = lesNo.trimmed();
    Module1::gLesServicesRequested = true;
    Module1::QueueCommand(QStringLiteral("status -n"), true, false);
    windows().setCaption(kWaitForm, QStringLiteral("Getting available LES List..."));
    windows().show(kWaitForm);
    return ServicesRequest::Queued;
}

QString requestedServicesId()
{
    return servicesId();
}

void reset()
{
    servicesId().clear();
}

} // namespace LesLists
