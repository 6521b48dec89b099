#include "link/OtherReplies.h"

#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "core/ResourceStrings.h"
#include "link/AnswerLayouts.h"
#include "link/CSession.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyText.h"
#include "core/Windows.h"
#include "link/LinkServices.h"
#include "link/LinkView.h"
#include "link/OperatorRequests.h"
#include "link/WholeFields.h"

#include <QLocale>

#include <optional>

using LinkSession::ReplyParseFailure;
using LinkText::find;
using LinkText::kCrLf;
using LinkText::kEtx;
using LinkText::kStx;
using LinkText::mid;

namespace {

const QString kWaitForm = QStringLiteral("WaitForm");
// What the Landmobile Alert Setting menu asks for, in the operator's words.
const QString kLandMobileSettings = QStringLiteral("the landmobile distress settings");
const QString kSettingsLine = QStringLiteral("se -m?");
const QString kAllOceansLine = QStringLiteral("se -m ALL_OCEANS");

// The runtime's numbers for the failures these parsers report.
ReplyParseFailure missingTerminator()
{
    return {5, QStringLiteral("Invalid procedure call or argument")};
}

ReplyParseFailure overflow()
{
    return {6, QStringLiteral("Overflow")};
}

void queueFailure(const char* procedure, const ReplyParseFailure& f)
{
    Module1::QueueMessageBox(QStringLiteral("(%1) Error '%2': %3.")
                                 .arg(QLatin1String(procedure), QString::number(f.number), f.description),
                             QStringLiteral("Error %1").arg(f.number), 0);
}

const char* const kRegionCombos[] = {"AORWCombo", "AORECombo", "PORCombo", "IORCombo"};

QString regionLabel(int region)
{
    return QStringLiteral("ocean %1").arg(region);
}

void setRegionCombo(int region, const QString& lesId)
{
    windows().setControlText(QStringLiteral("Option112Form"), QLatin1String(kRegionCombos[region]),
                              lesNames().displayName(lesId));
}

// Land-mobile form: each region's value starts 15 characters into its label
// line and ends at ETX.
void landMobileForm(const QString& reply)
{
    for (int region = 0; region < 4; ++region) {
        const int p = find(reply, regionLabel(region));
        if (!p)
            continue;
        const int e = find(reply, QString(kEtx), p + 15);
        if (!e)
            throw missingTerminator();
        setRegionCombo(region, mid(reply, p + 15, e - (p + 15)));
    }
}

// Alert-LES form: the maritime distress-alert LES of each region, stored in
// the configuration; it fills no list.
void alertLesForm(const QString& reply)
{
    for (int region = 0; region < 4; ++region) {
        const int p = find(reply, regionLabel(region));
        if (!p)
            throw missingTerminator();
        const int s = find(reply, QString(kStx), p);
        if (s <= 15)
            continue;
        const int e = find(reply, QString(kEtx), s + 1);
        if (!e)
            throw missingTerminator();
        const QString value = mid(reply, s + 1, e - s - 1);
        double number = 0;
        if (!LinkText::readNumber(value, &number))
            continue;
        qint16 lesId = 0;
        if (!LinkText::readInt16(value, &lesId))
            throw overflow();
        Module1::gConfiguration->SetDistressGenLes(OceanRegion(region), lesId);
    }
}

// List form: "LES IDs           : 101, 102, 210, 305" in region order.
void listForm(const QString& reply)
{
    const QString label = QStringLiteral("LES IDs           : ");
    const int p = find(reply, label);
    if (!p)
        return;
    int start = p + int(label.size());
    for (int region = 0; region < 4; ++region) {
        const int end = find(reply, region < 3 ? QStringLiteral(",") : QStringLiteral("\r"), start);
        if (!end)
            throw missingTerminator();
        setRegionCombo(region, mid(reply, start, end - start));
        start = end + 2;
    }
}

// The Landmobile Alert Setting's answer held nothing its window shows: the
// busy box closes with a word and the window does not come.
void nothingForTheAlertWindow(const QString& line)
{
    if (!Module1::gShowOption112Form)
        return;
    Module1::gShowOption112Form = false;
    OperatorRequests::answeredWithNothing(line, kLandMobileSettings);
}

const QString& kStationLabel = OtherReplies::kLandStationLabel;

struct NatureRow {
    const char* landWord;
    const char* maritimeWord;
    const char* nature;
};
// The transceiver names a nature by its land-mobile or its maritime word;
// a later row wins.
const NatureRow kNatures[] = {
    {"Unspecified", nullptr, "Unspecified"},
    {"Ambulance", "Explosion", "Ambulance"},
    {"Fire", "Flooding", "Fire"},
    {"Police", "Collision", "Police"},
    {"Hijack", "Grounding", "Hijack"},
    {"attack", "Listing", "Under attack/threat of attack"},
    {"Danger", "Sinking", "Dangerous cargo leak/spill"},
    {"Accident", "Disabled and adrift", "Accident"},
    {"Vehicle breakdown", "Abandoning ship", "Vehicle breakdown"},
    {"Severe weather", "Require assistance", "Severe weather"},
};

} // namespace

void Module1::SetDistressTestMode(bool on)
{
    linkView().setMenuEnabled(QStringLiteral("DistressTestModeMenu"), true);
    linkView().setMenuChecked(QStringLiteral("DistressTestModeMenu"), on);
    gShowDistressModeForm = on;
    gSession->setInDistressTestMode(on);
}

// "se -q", "se -q 0", "se -q 1". Demands the echo and its CR LF (which of
// the three was answered), one of the state texts in this letter case
// anywhere in the reply, and the prompt ending it; the words around the state
// text are open.
void Module1::ParseDistressModeReply(const QString& reply)
{
    CSession& s = *gSession;
    // The operator's own switch ("se -q 0" / "se -q 1") waits behind the busy
    // box; its answer closes it whichever of the rules below applies, or the
    // box would stay up for good (the poll's plain "se -q" leaves it alone).
    const bool operatorSwitch =
        reply.startsWith(QLatin1String("se -q 0\r\n")) || reply.startsWith(QLatin1String("se -q 1\r\n"));
    // A reply cut short says nothing sure about the test mode: the mode, its
    // menu and the banner stay as they were; only the busy box goes.
    if (!WholeFields::isWhole(reply)) {
        if (operatorSwitch)
            windows().hide(kWaitForm);
        return;
    }
    const bool notImplemented = reply.contains(QLatin1String("NOT implemented"), Qt::CaseInsensitive);
    if (notImplemented && reply.startsWith(QLatin1String("se -q\r\n"))) {
        // The poll's plain query on a model without test mode: nothing to do.
        return;
    }
    if (notImplemented) {
        SetDistressTestMode(false);
        windows().hide(kWaitForm);
        QueueMessageBox(ResourceStrings::text(104), ResourceStrings::text(12), 0);
        linkView().setMenuEnabled(QStringLiteral("DistressTestModeMenu"), false);
        return;
    }
    if (reply.contains(QLatin1String("Distress functionality enabled"))) {
        if (operatorSwitch)
            windows().hide(kWaitForm);
        if (s.InDistressTestMode())
            SetDistressTestMode(false);
        return;
    }
    if (reply.contains(QLatin1String("Illegal argument"))) {
        windows().hide(kWaitForm);
        if (s.InDistressTestMode())
            SetDistressTestMode(false);
        QueueMessageBox(QStringLiteral("Distress test mode not supported"), QStringLiteral("Info"), 0);
        return;
    }
    if (reply.contains(QLatin1String("Distress functionality disabled"))) {
        if (operatorSwitch)
            windows().hide(kWaitForm);
        if (!s.InDistressTestMode())
            SetDistressTestMode(true);
        return;
    }
    if (reply.startsWith(QLatin1String("se -q 0\r\n"))) {
        windows().hide(kWaitForm);
        SetDistressTestMode(false);
        return;
    }
    if (reply.startsWith(QLatin1String("se -q 1\r\n"))) {
        windows().hide(kWaitForm);
        SetDistressTestMode(true);
    }
}

// "se -m ALL_OCEANS". Demands the form's heading at the start of a line
// (CR LF then "Land Mobile" or "Alert LES"), or "LES IDs           : ", the
// region labels "ocean 0" to "ocean 3", each value at its offset behind the
// label (land-mobile form), between STX and ETX (alert-LES form) or between
// ", " (list form), and the prompt ending the reply. Open: the heading's other
// words, blanks between a label and its STX, words behind an ETX, other lines.
void UsefullRoutines::ExtractOption112Les(const QString& reply)
{
    // The alert LES of a region cut short ("10" of "102") would be stored
    // in the configuration: a cut reply changes nothing.
    if (!WholeFields::isWhole(reply))
        return;
    // The window comes up once every line its command asked came whole
    // (LandMobileDistress::readAlertSettings), not from this reply alone.
    try {
        if (reply.contains(QLatin1String("\r\nLand Mobile"), Qt::CaseInsensitive)) {
            landMobileForm(reply);
        } else if (reply.contains(QLatin1String("\r\nAlert LES"), Qt::CaseInsensitive)) {
            alertLesForm(reply);
            // Stored for the maritime generator, shown in no list: a window
            // opened on it would offer "000, None" for every region, and its
            // OK would send that.
            nothingForTheAlertWindow(kAllOceansLine);
        } else if (reply.contains(QLatin1String("LES IDs"), Qt::CaseInsensitive)) {
            listForm(reply);
        } else {
            nothingForTheAlertWindow(kAllOceansLine);
        }
    } catch (const ReplyParseFailure& f) {
        queueFailure("ExtractOption112Les", f);
    }
}

QString OtherReplies::natureOfDistress(const QString& natureText)
{
    QString nature;
    for (const NatureRow& row : kNatures) {
        if (natureText.contains(QLatin1String(row.landWord))
            || (row.maritimeWord && natureText.contains(QLatin1String(row.maritimeWord))))
            nature = QLatin1String(row.nature);
    }
    return nature;
}

// "se -m?". Demands "Land Station number      : " with the station's field
// (STX, the id, ETX) behind it on its line, and the nature's word after
// "aritime "; the other lines and the words around the nature are open (no
// word of the nature table may stand among them, which the transceiver's own
// texts never hold).
void UsefullRoutines::ExtractNatureOfDistress(const QString& reply)
{
    // Cut before its prompt, or right behind the station's label: asked
    // again (or given up) by the request that asked it, and nothing of it is
    // read, as a blank station is no value the transceiver gave.
    static const OperatorRequests::WholeTest whole = OperatorRequests::wholeWithClosedFields({kStationLabel});
    if (!whole(reply))
        return;
    // Something of the settings was read (or a failure was told): the
    // window has what there is to show.
    bool read = false;
    try {
        // A reply without a label leaves its list as it is.
        if (const std::optional<QString> station = WholeFields::stxField(reply, kStationLabel)) {
            windows().setControlText(QStringLiteral("DistressGeneratorLMForm"), QStringLiteral("Combo1"),
                                      lesNames().displayName(*station));
            read = true;
        }
        const int m = find(reply, QStringLiteral("aritime "));
        const QString nature = m ? OtherReplies::natureOfDistress(mid(reply, m + 8)) : QString();
        if (!nature.isEmpty()) {
            windows().setControlText(QStringLiteral("Option112Form"), QStringLiteral("DistressNatureCombo"), nature);
            windows().setControlText(QStringLiteral("DistressGeneratorLMForm"), QStringLiteral("DistressNatureCombo"),
                                      nature);
            read = true;
        }
    } catch (const ReplyParseFailure& f) {
        queueFailure("ExtractNatureOfDistress", f);
        read = true;
    }
    // Asked with "se -m ALL_OCEANS" (product type 4), the alert LES of that
    // reply fill the window whatever this one held.
    if (!read && !OperatorRequests::askedWith(kSettingsLine, kAllOceansLine))
        nothingForTheAlertWindow(kSettingsLine);
}

// "st -m". Demands "Latest Link Test results", later "Test at UTC" and the
// CR LF ending that line, or "No test results available"; the lines between
// and their layout are shown as the transceiver printed them.
void Module1::ParseLinkTestReply(const QString& reply)
{
    const int p = find(reply, QStringLiteral("Latest Link Test results"));
    const int t = p ? find(reply, QStringLiteral("Test at UTC"), p) : 0;
    const int r = t ? find(reply, kCrLf, t) : 0;
    if (r) {
        // Through the line break that ends the "Test at UTC" line and one character more.
        gReplyText = LinkText::withoutStxEtx(mid(reply, p, r + 3 - p));
        windows().setControlText(QStringLiteral("LinkTestForm"), QStringLiteral("LinkTestResult"), gReplyText);
    }
    if (reply.contains(QLatin1String("No test results available"), Qt::CaseInsensitive))
        windows().setControlText(QStringLiteral("LinkTestForm"), QStringLiteral("LinkTestResult"), QStringLiteral("No LINK Test results available"));
    windows().hideIfVisible(kWaitForm);
    windows().show(QStringLiteral("LinkTestForm"));
}

// "ti u": what the transceiver fixes of its answer is in AnswerLayouts.
QString OtherReplies::utcTimeText(const QString& reply)
{
    const std::optional<AnswerLayouts::UtcTime> t = AnswerLayouts::utcTime(reply);
    if (!t)
        return {};
    const QString year = (t->year.toInt() >= 80 ? QStringLiteral("19") : QStringLiteral("20")) + t->year;
    return t->day + QStringLiteral(". ") + QLocale().monthName(t->month, QLocale::LongFormat) + u' ' + year + u' '
           + t->hour + u':' + t->minute;
}

void Module1::InsertUtcTimeReply(const QString& reply)
{
    const QString time = OtherReplies::utcTimeText(reply);
    // A refusal in place of the time ("ERROR 13: Invalid command") puts
    // nothing into the operator's message; the operator is told instead.
    if (time.isEmpty() && reply.contains(QLatin1String("ti u\r\n"))) {
        OperatorRequests::answeredWithNothing(QStringLiteral("ti u"), QStringLiteral("the UTC date and time"));
        return;
    }
    linkView().insertToEditor(QStringLiteral("UTC Time: ") + time + kCrLf);
    windows().hide(kWaitForm);
}
