/*
 * Holds a fixed table of simulated transceiver replies and feeds a chosen one to the notice
 * interpreter. build() makes the table once, with reply() and stL() framing the notice lines, and
 * cannedNotices() hands out that same table from then on. runCannedNotice() picks an entry by
 * index and lets its operation decide which interpreter passes see the text.
 */
#include "shell/DeveloperNotices.h"

#include "link/CInfo.h"

#include <QStringList>

namespace DeveloperNotices {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The control characters are strings of their own so they can be joined with +. Written into a
// literal as \x02 straight before "29", the hex escape would swallow those digits too.
const QString kStx(QChar(2));
const QString kEtx(QChar(3));

// Echo, the notice lines and the closing prompt line, one reply.
QString reply(const QString& echo, const QStringList& lines)
{
    // There is no line end after the prompt: the single line "INFO 111: Update position" under the
    // echo ": st-l" becomes ": st-l\r\nINFO 111: Update position\r\n:".
    QStringList all;
    all << echo << lines << QStringLiteral(":");
    return all.join(kCrLf);
}

// Most canned replies answer "st-l" as typed without the blank.
QString stL(const QStringList& lines)
{
    return reply(QStringLiteral(": st-l"), lines);
}

QList<CannedNotice> build()
{
    const QStringList error325 {
        QStringLiteral("ERROR 325: Hardware problems. Distress button failure."),
        QStringLiteral("Distress button may no longer work."),
    };
    const QStringList info116 {
        QStringLiteral("INFO 116: WARNING Test software. Inmarsat-C education version."),
        QStringLiteral("Distress alert and distress message functionalities"),
        QStringLiteral("are disabled. Distress alert is simulated i.e."),
        QStringLiteral("nothing is transmitted. Distress priority message"),
        QStringLiteral("transmission is not possible."),
    };
    // Each empty string becomes a blank line in the reply, so the text after the echo starts with
    // two CR LF pairs in a row.
    const QStringList fiveInfos {
        QString(),
        QStringLiteral("INFO   80: Transmission failed."),
        QString(),
        QString(),
        QStringLiteral("LES 21 Destination ") + kStx + QStringLiteral("29       File OUT.021") + kEtx,
        QStringLiteral("INFO  811: Message from Land Station: Call rejected:"),
        QStringLiteral("You are not allowed to use the system."),
        QStringLiteral("INFO 393: TXLOG Updated"),
        QStringLiteral("INFO 221: Synchronization successful"),
    };

    using O = Operation;
    // The order matters, because callers address entries by position: kInfo111 is 3 and must keep
    // pointing at "Info 111: Update position", the fourth entry. Inserting or removing anything
    // before it means changing that constant as well, and the menu items follow the same
    // numbering.
    return {
        {QStringLiteral("Info 21: Distress acknowledgement received"), O::Infos,
         stL({QStringLiteral("INFO 21: Distress Acknowledgement received")})},
        {QStringLiteral("Info 22: Sending Distress alert"), O::Infos,
         stL({QStringLiteral("INFO 22: Sending Distress Alert")})},
        {QStringLiteral("Error 105: Remote Printer not OK"), O::Errors,
         stL({QStringLiteral("ERROR 105: Remote Printer not OK")})},
        {QStringLiteral("Info 111: Update position"), O::Infos, stL({QStringLiteral("INFO 111: Update position")})},
        {QStringLiteral("Info 193: Time to enter new position"), O::Infos,
         stL({QStringLiteral("INFO 193: Time to enter new position")})},
        {QStringLiteral("Info 116: Warning Test software (Multiline)"), O::Infos, stL(info116)},
        {QStringLiteral("Error 325: Hardware problems (Multiline)"), O::Errors, stL(error325)},
        {QStringLiteral("Error 325 * 2"), O::Errors, stL(error325 + error325)},
        {QStringLiteral("Info 450: No built-in GPS avaliable"), O::Infos,
         stL({QStringLiteral("INFO 450: No built-in GPS avaliable.")})},
        {QStringLiteral("Info 473: Received distress call has been acknowledged"), O::Infos,
         stL({QStringLiteral("INFO 473: Received Distress call has been acknowledged.")})},
        {QStringLiteral("Info 553: Distress message has been received"), O::Infos,
         stL({QStringLiteral("INFO 553: Distress message has been received.")})},
        {QStringLiteral("4 Infos and errors: 111,105,325,103"), O::InfosAndErrors,
         stL(QStringList {QStringLiteral("INFO 111: Update position"),
                          QStringLiteral("ERROR 105: Remote Printer not OK")}
             + error325 + QStringList {QStringLiteral("ERROR 103: Printer is off-line")})},
        {QStringLiteral("5 Infos 80,811,393,221"), O::Infos, reply(QStringLiteral(": st -l"), fiveInfos)},
    };
}

} // namespace

const QList<CannedNotice>& cannedNotices()
{
    // Built on the first call, when the string constants at the top must already exist, so it
    // should not be called from another file's static initialiser.
    static const QList<CannedNotice> table = build();
    return table;
}

bool runCannedNotice(int index)
{
    const QList<CannedNotice>& table = cannedNotices();
    if (index < 0 || index >= table.size())
        return false;
    const CannedNotice& notice = table.at(index);
    // Both tests exclude one operation instead of naming the accepted ones, which is how
    // InfosAndErrors passes each of them. Entry 2 (Errors) skips this pass, entry 3 (Infos) skips
    // the next, and entry 11 goes through both, infos first. An operation added to the enum would
    // also get both passes unless these tests change.
    if (notice.operation != Operation::Errors)
        Module1::gInfo->CheckInfos(notice.reply);
    if (notice.operation != Operation::Infos)
        Module1::gInfo->CheckErrors(notice.reply);
    // True means only that the reply was handed over; what the interpreter made of it is not
    // reported.
    return true;
}

} // namespace DeveloperNotices
