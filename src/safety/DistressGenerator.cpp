#include "safety/DistressGenerator.h"

#include "core/CConfiguration.h"
#include "core/ErrorHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Les.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkServices.h"
#include "link/ReplyText.h"

#include <QStringList>

namespace Module1 {
bool gShowDistressGeneratorForm = false;
}

namespace DistressGenerator {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kWaitForm = QStringLiteral("WaitForm");

// Each value begins this far behind the first character of its label.
constexpr qsizetype kValueOffset = 20;

// The reply does not hold what its labels promise (a time without ":", a
// line without its end, a course without its unit).
struct Unreadable {};

qsizetype indexOf(const QString& text, const QString& what, qsizetype from = 0,
                  Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    return text.indexOf(what, from, cs);
}

// The value of a label to the end of its line, trimmed.
QString lineValue(const QString& block, qsizetype label)
{
    const qsizetype start = label + kValueOffset;
    const qsizetype end = block.indexOf(kCrLf, start);
    if (start > block.size() || end < 0)
        throw Unreadable {};
    return block.mid(start, end - start).trimmed();
}

// The value from its start up to `unit`; nothing when the unit is missing or
// stands before the value.
std::optional<QString> valueUpTo(const QString& block, qsizetype label, const QString& unit)
{
    const qsizetype start = label + kValueOffset;
    const qsizetype end = indexOf(block, unit, label);
    if (end < 0 || end < start)
        return std::nullopt;
    return block.mid(start, end - start);
}

void setLandMobile(const QString& control, const QString& text)
{
    windows().setControlText(Distress::kLandMobileForm, control, text);
}

void closeSetupWindow()
{
    windows().close(Distress::kGeneratorForm);
}

bool pendingAlertEntry()
{
    return Module1::gSession->AddDistressAlertToOutbox();
}

// The alert LES: a numeric value of a known region becomes the alert LES of
// that region and the last ocean region; anything else leaves the stored
// values alone and asks the land-mobile operator to choose.
void takeLes(const QString& value)
{
    double number = 0;
    if (!LinkText::readNumber(value, &number)) {
        setLandMobile(QStringLiteral("Combo1"), Distress::kPleaseChooseLes);
        return;
    }
    qint16 id = 0;
    if (!LinkText::readInt16(value, &id))
        throw Unreadable {};
    const OceanRegion region = UsefullRoutines::OceanFromLesId(id);
    if (region > 3)
        return;
    CConfiguration& config = *Module1::gConfiguration;
    config.SetLastOcean(region);
    config.SetDistressGenLes(region, id);
    setLandMobile(QStringLiteral("Combo1"), lesNames().displayName(value));
}

QString twoDigits(const QString& part)
{
    return part.size() == 1 ? QStringLiteral("0") + part : part;
}

// Parses the "Parameters for Distress" block into the values. False when the
// block or its LES label is missing; throws Unreadable on a broken line.
bool parse(const QString& reply)
{
    const qsizetype start = indexOf(reply, kCrLf + QStringLiteral("Parameters for Distress"));
    if (start < 0)
        return false;
    const qsizetype knots = indexOf(reply, QStringLiteral("knots"), start + 2);
    if (knots < 0)
        return false;
    const QString block = reply.mid(start, knots + 5 + 2 - start);

    qsizetype les = indexOf(block, kCrLf + QStringLiteral("Current LES/NCS Id:"));
    if (les < 0)
        les = indexOf(block, kCrLf + QStringLiteral("LES/NCS Id        :"));
    if (les < 0)
        return false;
    DistressGeneratorValues& v = values();
    takeLes(lineValue(block, les + 2));

    const qsizetype nature = indexOf(block, kCrLf + QStringLiteral("Nature of Distress:"));
    if (nature >= 0)
        v.Nature = block.mid(nature + 2 + kValueOffset, 1);

    const qsizetype time = indexOf(block, QStringLiteral("Time of Position"));
    if (time >= 0) {
        const QString raw = block.mid(time + kValueOffset, 5);
        QString hhmm = raw;
        hhmm.remove(QLatin1Char('\r'));
        hhmm.remove(QLatin1Char('\n'));
        const qsizetype colon = hhmm.indexOf(QLatin1Char(':'));
        if (colon < 0)
            throw Unreadable {};
        v.TOPHour = twoDigits(hhmm.left(colon));
        v.TOPMin = twoDigits(hhmm.mid(colon + 1));
        setLandMobile(QStringLiteral("UpdatedLabel"), QStringLiteral("Updated at: ") + raw);
    }

    const qsizetype position = indexOf(block, QStringLiteral("Position"));
    if (position >= 0) {
        const QStringList fields = lineValue(block, position).split(QLatin1Char(' '));
        const bool eight = fields.size() == 8;
        QString* const targets[] = {&v.LatDeg, &v.LatMin, &v.LatHund, &v.NordSyd,
                                    &v.LonDeg, &v.LonMin, &v.LonHund, &v.OestVest};
        const char* const controls[] = {"LatDegText", "LatMinText", "LatHundText", "NordSydText",
                                        "LonDegText", "LonMinText", "LonHundText", "OestVestText"};
        for (int i = 0; i < 8; ++i) {
            *targets[i] = eight ? fields.at(i) : QString();
            setLandMobile(QLatin1String(controls[i]), *targets[i]);
        }
    }

    const qsizetype course = indexOf(block, QStringLiteral("Course"));
    if (course >= 0) {
        const std::optional<QString> text = valueUpTo(block, course, QStringLiteral(" deg/true"));
        if (!text)
            throw Unreadable {};
        v.Course = *text;
        setLandMobile(QStringLiteral("CourseText"), v.Course);
    }

    const qsizetype speed = indexOf(block, QStringLiteral("Speed"));
    if (speed >= 0) {
        const std::optional<QString> text = valueUpTo(block, speed, QStringLiteral(" knots"));
        v.Speed = text && !text->isEmpty() ? *text : QStringLiteral("0");
        setLandMobile(QStringLiteral("SpeedText"), v.Speed);
    }
    return true;
}

void unreadable(const QString& reply)
{
    if (pendingAlertEntry()) {
        closeSetupWindow();
        return;
    }
    if (Module1::gShowDistressGeneratorForm && !reply.contains(QLatin1String("Illegal argument")))
        windows().show(Distress::kGeneratorForm);
    Module1::QueueMessageBox(QStringLiteral("Error: Distress generator values could not be loaded"),
                             QStringLiteral("Error"));
}

void readable()
{
    if (pendingAlertEntry()) {
        closeSetupWindow();
        return;
    }
    const qint16 mobileType = Module1::gSession->MobileType();
    if (mobileType == 1 || mobileType == 4)
        return;
    if (Module1::gShowDistressGeneratorForm)
        windows().show(Distress::kGeneratorForm);
}

void handle(const QString& reply)
{
    if (!Module1::gSession->MesConnected())
        return;

    const qsizetype error = reply.indexOf(kCrLf + QStringLiteral("ERROR"));
    if (error >= 0) {
        const qsizetype from = error + 2;
        const qsizetype end = reply.indexOf(kCrLf, from);
        const QString text = end < 0 ? QStringLiteral("Unknown error occurred") : reply.mid(from, end - from);
        // The transceiver has no generator values to give yet; nothing to say.
        if (text.startsWith(QLatin1String("ERROR 550")))
            return;
        Module1::QueueMessageBox(text, QStringLiteral("Error"));
        closeSetupWindow();
        return;
    }

    bool read = false;
    try {
        read = parse(reply);
    } catch (const Unreadable&) {
        read = false;
    } catch (const LinkSession::ReplyParseFailure&) {
        read = false; // a LES list that cannot be read: the reply counts as unreadable
    }
    if (read)
        readable();
    else
        unreadable(reply);
}

} // namespace

DistressGeneratorValues& values()
{
    static DistressGeneratorValues v;
    return v;
}

void HandleGeneratorReply(const QString& reply)
{
    const bool asked = Module1::gShowDistressGeneratorForm;
    handle(reply);
    // Whatever the reply was, the reading asked for is over: the busy box of
    // the notice's OK would otherwise stand until Esc, and a later "se -g"
    // would open the window nobody asked for. A reading nobody waits for (a
    // new transceiver, a distress notice) leaves the busy box of whatever
    // else is under way alone.
    if (asked)
        windows().hideIfVisible(kWaitForm);
    Module1::gShowDistressGeneratorForm = false;
}

void HandleSetReply(const QString& reply)
{
    ErrorHandling::ShowReplyError(reply, nullptr, QStringLiteral("Distress Generator"),
                                  QStringLiteral("Distress generator not updated."));
}

void reset()
{
    values() = DistressGeneratorValues();
    Module1::gShowDistressGeneratorForm = false;
}

} // namespace DistressGenerator
