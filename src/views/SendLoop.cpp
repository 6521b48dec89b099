/*
 * Sends one composed message as a series of transmissions, one for each destination group. The
 * rows are first checked against the address book and sorted into a matrix; each pass of the loop
 * then collects the next group, picks an LES, builds and saves the file, queues it and logs it.
 * The session supplies priority and ocean, and the message's status decides when the loop ends. A
 * failing step returns at once, and groups queued before it are not taken back.
 */
#include "views/SendLoop.h"

#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "messaging/AddressBook_Recipients.h"
#include "messaging/CTransmission.h"
#include "messaging/DatedFiles.h"
#include "messaging/OutBoxLines.h"
#include "platform/MessageBoxes.h"
#include "views/ComposerRows.h"

namespace SendLoop {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void box(const QString& text, const QString& caption)
{
    platform::msgBox(text, platform::MbOkOnly | platform::MbInformation, caption);
}

// Works on its own copy of the result and returns it, so the list of queued groups reaches the
// caller even after a failure.
Result failureEnding(Result result)
{
    QString text = QStringLiteral("An error occurred sending the message");
    if (!result.queued.isEmpty())
        text += kCrLf + kCrLf + QStringLiteral("Already queued (do not send these again): ")
            + result.queued.join(QStringLiteral(", "));
    platform::msgBox(text, platform::MbOkOnly | platform::MbCritical, QStringLiteral("Error"));
    result.completed = false;
    return result;
}

} // namespace

QStringList missingNames(const QString& to, const QString& cc, const QString& bcc)
{
    QStringList missing;
    for (const QString& row : {to, cc, bcc}) {
        for (const QString& name : ComposerRows::rowItems(row)) {
            // The lookup needs variables for type and format; only its yes or no matters here.
            quint8 type = 0;
            quint8 format = 0;
            // Names are compared without regard to case, so "Bob;BOB" with no entry yields "Bob"
            // once, in its first spelling.
            if (!AddressBook::GetEntryDestination(name, type, format) && !missing.contains(name, Qt::CaseInsensitive))
                missing << name;
        }
    }
    return missing;
}

Result run(const Request& r)
{
    Result result;
    // Stored before any check, so the choice is kept even when the message is refused or a step
    // fails.
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Settings"),
                                   QStringLiteral("MsgConfirmation"),
                                   r.confirmation ? QStringLiteral("1") : QStringLiteral("0"));
    // Read once, so the whole run keeps one priority even if the session's changes meanwhile.
    // Priority 1 skips the address book check.
    const quint8 priority = Module1::gSession->MessagePriority();
    if (priority != 1) {
        const QStringList missing = missingNames(r.to, r.cc, r.bcc);
        if (!missing.isEmpty()) {
            box(QStringLiteral("Not in the address book: ") + missing.join(QStringLiteral(", "))
                    + QStringLiteral(". Nothing was sent."),
                QStringLiteral("Info"));
            result.refused = true;
            return result;
        }
    }

    CMessage message;
    message.setSubject(r.subject);
    message.setTextField(r.text);
    RecipientMatrix matrix {};
    // Indexed by field below, so the order here has to match the values from RecipientTo to
    // RecipientBcc.
    const QString rows[] = {r.to, r.cc, r.bcc};
    for (int field = RecipientTo; field <= RecipientBcc; ++field) {
        if (rows[field].isEmpty())
            continue;
        // "A;B;" loses its last ";" and splits into A and B; left on, it would add an empty third
        // item.
        QString row = rows[field];
        // A normalised row ends with ";".
        if (row.endsWith(QLatin1Char(';')))
            row.chop(1);
        AddressBook::SortRecipientsByDestination(row.split(QLatin1Char(';')), matrix, quint8(field));
    }
    message.SetRecipients(matrix);
    message.SetAliases(matrix);
    // Replaced on each pass by what CollectNextDestination returns, which is how the loop moves on
    // to the next group.
    RecipientMatrix working = matrix;
    const QString provider = FileHandling::GetIniValue(QStringLiteral("[Default ISP]"));

    // Status 32 ends the loop: it is set when a pass finds no more addresses, or after the single
    // pass of a distress message. If the first pass already finds none, the run completes with an
    // empty queued list.
    while (message.Status() <= 31) {
        // A new object for each group, so no file name or LES carries over from the group before.
        CTransmission t;
        t.SetParameters(provider, r.confirmation, r.print, r.sendLater, r.month, r.day, r.hour, r.minute,
                        r.desEncrypted);
        t.Priority = priority;
        working = t.CollectNextDestination(working);
        if (!t.AddressesFound()) {
            message.setStatus(32);
            continue;
        }
        const auto [type, format] = t.CurrentDestination();
        // The ocean is asked for again for each group. An empty LES ends the whole run, with later
        // groups untried.
        t.LESUsed = CTransmission::ChooseLes(type, Module1::gSession->CurrentOcean());
        if (t.LESUsed.isEmpty()) {
            box(type == 0 ? QStringLiteral("Internet Service Provider does not exist in this ocean, please choose "
                                           "another ISP or log into another ocean.")
                          : QStringLiteral("Land Earth Station does not exist in this ocean, please choose another "
                                           "LES or log into another ocean."),
                QStringLiteral("Info"));
            return failureEnding(result);
        }
        t.Message.setSubject(message.Subject());
        t.Message.setTextField(message.TextField());
        t.SetOutFileName(Module1::NewDatedFileName(Module1::gSentItemsDir, QStringLiteral("out")));
        QString toAlias;
        QString ccAlias;
        QString bccAlias;
        // A distress message is logged under one fixed To name, with Cc and Bcc left empty.
        if (priority == 1) {
            toAlias = OutBoxLines::kSearchAndRescue;
        } else {
            toAlias = message.GetFieldAliases(type, format, RecipientTo);
            ccAlias = message.GetFieldAliases(type, format, RecipientCc);
            bccAlias = message.GetFieldAliases(type, format, RecipientBcc);
        }
        if (!t.ConvertAddresses()) {
            box(QStringLiteral("A ConvertAddresses error occurred"), QStringLiteral("Info"));
            return failureEnding(result);
        }
        if (!t.FormatMessage(type, format)) {
            box(QStringLiteral("A FormatMessage error occurred"), QStringLiteral("Info"));
            return failureEnding(result);
        }
        // A message whose file is not in the sent items is never queued: the
        // upload would send nothing the operator could find again.
        if (t.OutFileName.isEmpty() || !t.SaveFileInOutBox()) {
            box(QStringLiteral("The message might not have been saved in the Outbox"), QStringLiteral("Info"));
            return failureEnding(result);
        }
        if (!t.TransferMessage()) {
            box(QStringLiteral("A TransferMessage error occurred"), QStringLiteral("Info"));
            return failureEnding(result);
        }
        if (!t.SendMessage()) {
            box(QStringLiteral("A SendMessage error occurred"), QStringLiteral("Info"));
            return failureEnding(result);
        }
        // Noted after the group is queued but before it is logged: if the log entry fails, the
        // failure box still names this group, and the operator knows not to send it twice.
        result.queued << t.OutFileName + QStringLiteral(" (") + Definitions::gDestinationTypeNames.value(type)
                + QLatin1Char(')');
        if (!t.WriteOutLog(type, format, toAlias, ccAlias, bccAlias)) {
            box(QStringLiteral("A WriteOutlog error occurred"), QStringLiteral("Info"));
            return failureEnding(result);
        }
        if (priority == 1)
            message.setStatus(32);
    }
    // Each failing step has returned before this point, so getting here means the loop ran to its
    // end.
    result.completed = true;
    return result;
}

} // namespace SendLoop
