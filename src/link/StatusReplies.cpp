#include "link/StatusReplies.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ResourceStrings.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "link/ReplyText.h"
#include "link/WholeFields.h"
#include "core/Windows.h"
#include "link/LinkServices.h"
#include "link/LinkView.h"
#include "platform/Clock.h"

#include <QLocale>

using LinkText::find;
using LinkText::findCase;
using LinkText::kCrLf;
using LinkText::kEtx;
using LinkText::kStx;
using LinkText::mid;

namespace {

QString g_statusWindowText;

// The status window keeps the newest part only: past this length its oldest
// kStatusWindowDrop characters go.
constexpr int kStatusWindowLimit = 6000;
constexpr int kStatusWindowDrop = 1000;

QString oceanShortName(int ocean)
{
    if (ocean >= 0 && ocean < Definitions::gOceanShortNames.size())
        return Definitions::gOceanShortNames.at(ocean);
    return {};
}

quint8 oceanFromTdmOrigin(qint64 origin)
{
    if (origin <= 0 || origin >= 400)
        return Definitions::kNoOcean;
    return static_cast<quint8>(origin / 100);
}

// The captions of the status field, tested in this order; a later match
// wins. "Receiving EGC" must come after "Receiving" for that reason.
struct StatusCaption {
    const char* text;
    const char* caption;
};
const StatusCaption kStatusCaptions[] = {
    {"Logged in          : no", "Logged out"},
    {"Current protocol   : Pending", "Pending..."},
    {nullptr, nullptr}, // "Sending Distress" (handled with its colours)
    {"Current protocol   : Confirmation request", "Confirmation request"},
    {"Current protocol   : Login", "Logging in..."},
    {"Current protocol   : Logout", "Logging out..."},
    {"Current protocol   : Changing NCS", "Changing NCS"},
    {"Current protocol   : Scanning", "Scanning..."},
    {nullptr, nullptr}, // "Link Test" (handled with its banner)
    {"Current protocol   : Transmission", "Transmission"},
    {"Current protocol   : Receiving", "Receiving..."},
    {"Current protocol   : Receiving EGC", "Receiving EGC"},
    {"Current protocol   : Position report", "Position Report"},
    {"Current protocol   : Data report", "Data report"},
    {"Current protocol   : Enhanced data report", "Enhanced data report"},
    {"Current protocol   : Programmed report", "Programmed report"},
    {"Synchronization    : no", "Sync lost!"},
    {"Current protocol   : Init Track", "Searching..."},
};

void setStatusField(const QString& block, CSession& s)
{
    auto setMobileStatusField = [](const QString& caption) { linkView().setMobileStatusField(caption); };
    if (LinkText::contains(block, QStringLiteral("Current protocol   : Free")))
        setMobileStatusField(oceanShortName(s.CurrentOcean()));
    int row = 0;
    for (const StatusCaption& c : kStatusCaptions) {
        ++row;
        if (row == 3) {
            if (LinkText::contains(block, QStringLiteral("Current protocol   : Sending Distress"))) {
                setMobileStatusField(
                    LinkText::contains(block, QStringLiteral("Current protocol   : Sending Distress test"))
                        ? QStringLiteral("Sending Distress test!")
                        : QStringLiteral("Sending Distress!"));
                linkView().setMobileStatusAlarm(true);
            } else {
                linkView().setMobileStatusAlarm(false);
            }
            continue;
        }
        if (row == 9) {
            if (LinkText::contains(block, QStringLiteral("Current protocol   : Link Test"))) {
                setMobileStatusField(QStringLiteral("Link Test...."));
                linkView().showInfoBanner(ResourceStrings::text(105));
            }
            continue;
        }
        if (LinkText::contains(block, QLatin1String(c.text)))
            setMobileStatusField(QLatin1String(c.caption));
    }
}

void setPreferredOcean(const QString& block)
{
    static const char* const kMenus[][2] = {{"PreferredEastMenu", "E"},
                                            {"PreferredWestMenu", "W"},
                                            {"PreferredPacificMenu", "P"},
                                            {"PreferredIndianMenu", "I"},
                                            {"PreferredNoneMenu", "N"}};
    for (const auto& m : kMenus)
        linkView().setMenuChecked(QLatin1String(m[0]), false);
    for (const auto& m : kMenus) {
        if (LinkText::contains(block, QStringLiteral("Preferred ocean :  ") + QLatin1String(m[1])))
            linkView().setMenuChecked(QLatin1String(m[0]), true);
    }
}

// The text between the end of `label` and the next CR LF, when both are there.
bool valueToLineEnd(const QString& block, const QString& label, QString* out)
{
    const int p = find(block, label);
    if (!p)
        return false;
    const int start = p + int(label.size());
    const int e = find(block, kCrLf, start);
    if (!e)
        return false;
    *out = mid(block, start, e - start);
    return true;
}

void setFormCaption(const QString& form, const QString& caption)
{
    windows().setCaption(form, caption);
}

void appendToStatusWindow(const QString& block, const CSession& s)
{
    g_statusWindowText += LinkText::withoutStxEtx(block) + kCrLf + kCrLf;
    const QString caption = s.strGPSTime().isEmpty()
                                ? QStringLiteral("Transceiver Status updated")
                                : QStringLiteral("Transceiver Status last updated at ") + s.strGPSTime()
                                      + QStringLiteral(" UTC");
    setFormCaption(QStringLiteral("TransceiverStatusForm"), caption);
    if (g_statusWindowText.size() > kStatusWindowLimit)
        g_statusWindowText.remove(0, kStatusWindowDrop);
    windows().setControlText(QStringLiteral("TransceiverStatusForm"), QStringLiteral("StatusOutput"), g_statusWindowText);
}

void showStatusWindowWhenAsked()
{
    if (!Module1::gShowTransceiverStatus)
        return;
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    windows().show(QStringLiteral("TransceiverStatusForm"));
    Module1::gShowTransceiverStatus = false;
}

} // namespace

void Module1::QueueStatusPoll()
{
    CSession& s = *gSession;
    if (s.SolasType() != 1 && s.ProductModel() != 1 && s.ProductModel() != 6)
        QueueCommand(QStringLiteral("se -q"), false, false);
    // "st -v" tells the identity parser which family keywords mean, so it
    // stays ahead of "st -i".
    for (const char* c : {"st -v", "st -i", "st -s", "st -w", "ru -g"})
        QueueCommand(QLatin1String(c), false, false);
    if (s.ProductModel() != 0 && s.ProductModel() != 1 && s.ProductModel() != 6)
        QueueCommand(QStringLiteral("se -r 1"), false, false);
    if (!s.ProcessingMsgs())
        QueueCommand(QStringLiteral("ls in.*"), false, false);
    if (!s.ProcessingEgcs())
        QueueCommand(QStringLiteral("ls egc.*"), false, false);
    if ((s.CurrentProtocol() == QLatin1String("Free") || s.CurrentChannel() == QLatin1String("NCS"))
        && !IsCommandQueued(QStringLiteral("stat -n"))) {
        // The empty line behind it answers the prompt that "stat -n" opens.
        QueueCommand(QStringLiteral("stat -n\r\n"), true, false);
    }
}

// "st -w". Demands what every transceiver of the family prints in its status
// block: the block from "HARDWARE" to "of 100"; its first four lines ended by
// CR LF with the signal digit closing the fourth; "System Clock " with the
// date and time at their offsets behind it; "Version " and four characters;
// the labels below with their blanks ("TDM origin         : ",
// "Current protocol   : ", "Logged in          : ", "Mobile no       :  ",
// ...), each value behind its label up to its line's CR LF; the protocol line
// right above the TDM origin line; and the reply ended at its prompt (a cut
// one says nothing sure). Left open, and read whatever stands there: where
// the labelled lines stand and in which order, the other lines of the block
// and their columns, blanks and further words behind a value, and what
// follows the block.
void Module1::ParseTransceiverStatus(const QString& reply)
{
    CSession& s = *gSession;
    if (!s.MesConnected())
        return;

    const int h = find(reply, QStringLiteral("HARDWARE"));
    const int o = h ? find(reply, QStringLiteral("of 100"), h) : 0;
    showStatusWindowWhenAsked();
    // Without its block, or cut short, the reply says nothing sure about the
    // transceiver: the values of the last whole reply stay.
    if (!h || !o || !WholeFields::isWhole(reply))
        return;
    const QString block = mid(reply, h, o + 6 - h);
    gReplyText = block;

    const int clock = findCase(block, QStringLiteral("System Clock "));
    if (clock && block.size() >= clock + 30) {
        s.setStrGPSDate(mid(block, clock + 13, 10));
        s.setStrGPSTime(mid(block, clock + 25, 5).trimmed());
    }

    // The signal digit ends the fourth line of the block.
    int lineEnd = find(block, kCrLf, 3);
    for (int i = 1; i < 4 && lineEnd; ++i)
        lineEnd = find(block, kCrLf, lineEnd + 2);
    if (lineEnd > 1) {
        const QChar c = block.at(lineEnd - 2);
        if (c >= u'0' && c <= u'5')
            s.setSignalStrength(quint8(c.unicode() - '0'));
    }

    const int version = find(block, QStringLiteral("Version "));
    if (version) {
        const QString text = mid(block, version + 8, 4);
        double unused = 0;
        if (LinkText::readNumber(text, &unused))
            s.setSwVersion(text);
    }

    const QString tdmLabel = QStringLiteral("TDM origin         : ");
    const int tdm = find(block, tdmLabel);
    if (tdm) {
        // Only the digits count; anything else reads 0, no region.
        const QString digits = mid(block, tdm + 21, 3);
        qint64 origin = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9')
                break;
            origin = origin * 10 + (c.unicode() - '0');
        }
        s.setTDMOrigin(qint16(origin));
        s.setCurrentOcean(oceanFromTdmOrigin(origin));
        if (s.CurrentOcean() != Definitions::kNoOcean)
            gConfiguration->SetLastOcean(s.CurrentOcean());
    }

    if (LinkText::contains(block, QStringLiteral("Logged in          : yes")))
        linkView().setMobileStatusField(oceanShortName(s.CurrentOcean()));

    const int protocol = find(block, QStringLiteral("Current protocol"));
    const int origin = find(block, QStringLiteral("TDM origin"));
    // The protocol line sits right above the TDM origin line; any other
    // layout gives no protocol text rather than a slice of the wrong line.
    if (protocol && origin && origin - protocol - 23 >= 0)
        s.setCurrentProtocol(mid(block, protocol + 21, origin - protocol - 23).trimmed());

    setStatusField(block, s);

    s.setCurrentChannel(LinkText::contains(block, QStringLiteral("Current channel    : NCS")) ? QStringLiteral("NCS")
                                                                                             : QString());

    QString value;
    if (valueToLineEnd(block, QStringLiteral("serial no       :  "), &value))
        gTransceiverSerialNo = value;
    if (valueToLineEnd(block, QStringLiteral("Mobile no       :  "), &value)) {
        qint32 number = 0;
        if (LinkText::readInt32(value, &number))
            s.setMobileNumber(number);
    }

    setPreferredOcean(block);
    appendToStatusWindow(block, s);
}

// "ru -g". Demands "Test Summary: " with the two-letter state behind it and
// the prompt that ends the reply; the lines around it, and whether " mph"
// closes the summary, are the transceiver's (the window then shows it all).
void Module1::ParseGpsStatusReply(const QString& reply)
{
    // A summary cut short ("O" of "OK") is no status.
    if (!WholeFields::isWhole(reply))
        return;
    const int t = find(reply, QStringLiteral("Test Summary"));
    const int m = t ? find(reply, QStringLiteral(" mph"), t) : 0;
    const QString text = (t && m) ? mid(reply, t, m + 4 - t) : reply;
    windows().setControlText(QStringLiteral("GPSStatusForm"), QStringLiteral("statusoutput"), LinkText::withoutStxEtx(text));

    // Without the label this reads characters 14 and 15 of the text, which
    // normally are no "OK".
    const int label = find(text, QStringLiteral("Test Summary: "));
    gSession->SetGpsStatus(mid(text, label + 14, 2));

    const QString stamp = QLocale().toString(platform::clock().now(), QLocale::ShortFormat);
    setFormCaption(QStringLiteral("GPSStatusForm"), QStringLiteral("GPS Status last updated at ") + stamp);
}

// "se -p". Demands each value as a field: its label with its blanks, STX
// right behind it, ETX closing it on the same line ("Position : " in this
// letter case), " at " and the fix time behind the position's ETX, and the
// prompt ending the reply; a field without its ETX is one a cut or lost
// bytes left open. Left open: the order of the lines, other lines, blanks
// inside a field (" 87"), units and further words behind an ETX.
void Module1::ParsePositionReply(const QString& reply)
{
    // Course and speed stand in fields of their own lines; a reply cut inside
    // one of them ("Course   : " STX "3" for 321, or the restart notice where
    // the speed was) would store a wrong value, so a cut reply changes nothing.
    if (!WholeFields::isWhole(reply))
        return;
    const std::optional<QString> position =
        WholeFields::stxField(reply, QStringLiteral("Position : "), Qt::CaseSensitive);
    if (!position)
        return;

    // A missing label gives an empty text, which keeps the stored value; the
    // transceiver writes at most three characters.
    const auto valueOf = [&reply](const QString& label) {
        return WholeFields::stxField(reply, label).value_or(QString()).left(3);
    };
    const QString course = valueOf(QStringLiteral("Course   : "));
    const QString speed = valueOf(QStringLiteral("Speed    : "));
    const int at = find(reply, kEtx + QStringLiteral(" at "));
    CSession& s = *gSession;
    const QString fixTime = at ? mid(reply, at + 5, 12) : s.GetPosition().Updated;
    const bool valid = !LinkText::contains(reply, QStringLiteral("Not Valid"));
    s.SetPos(*position, course, fixTime, speed, valid);
}

// "st -s". Demands the digit right behind the reply's first STX and the
// prompt ending the reply; the label before the STX and what follows the
// digit are the transceiver's.
void UsefullRoutines::ParseSignalStrength(const QString& reply)
{
    // A reply cut right behind its STX would read as a lost signal.
    if (!WholeFields::isWhole(reply))
        return;
    const int stx = find(reply, QString(kStx));
    if (!stx)
        return;
    const QString c = mid(reply, stx + 1, 1);
    const quint8 value = (!c.isEmpty() && c.at(0) >= u'0' && c.at(0) <= u'9') ? quint8(c.at(0).unicode() - '0') : 0;
    Module1::gSession->setSignalStrength(value);
    // A lost signal is followed by the full status reply.
    if (value == 0 && !Module1::IsCommandQueued(QStringLiteral("st -w")))
        Module1::QueueCommand(QStringLiteral("st -w"), true, false);
}

// "st -v". Demands only the words "Inmarsat-C Software" somewhere in a
// reply ended at its prompt; the banner's other words and lines are open.
void MainFormReplies::ParseStVReply(const QString& reply)
{
    // The banner decides what the identity's keywords mean: one cut short
    // would change the model the next identity gives.
    if (!WholeFields::isWhole(reply))
        return;
    Module1::gSession->setMobileTypeQ720AB(LinkText::contains(reply, QStringLiteral("Inmarsat-C Software")));
}

QString StatusReplies::positionInsertText()
{
    const CSession& s = *Module1::gSession;
    if (s.GetPosition().Valid)
        return QStringLiteral("Position: ") + s.PositionText() + kCrLf;
    return QStringLiteral("Position: not available") + kCrLf;
}

QString StatusReplies::speedCourseInsertText()
{
    const CSession& s = *Module1::gSession;
    if (s.GetPosition().Valid)
        return QStringLiteral("Speed: ") + s.SpeedText() + QStringLiteral(" knots, Course: ") + s.CourseText()
               + QStringLiteral(" deg.") + kCrLf;
    return QStringLiteral("Speed: not available") + kCrLf;
}

void Module1::InsertPositionText()
{
    linkView().insertToEditor(StatusReplies::positionInsertText());
}

void Module1::InsertSpeedCourseText()
{
    linkView().insertToEditor(StatusReplies::speedCourseInsertText());
}

QString StatusReplies::transceiverStatusText()
{
    return g_statusWindowText;
}

void StatusReplies::clearTransceiverStatusText()
{
    g_statusWindowText.clear();
}
