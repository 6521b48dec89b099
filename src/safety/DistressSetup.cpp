/*
 * Carries the distress set-up from opening to OK. A reading is requested first, and its reply
 * fills the shared generator values. Lists of natures and LESs supply the choices, and the entry
 * made from them is checked field by field, then as whole coordinates. Only an accepted entry
 * changes the configuration and is turned into queued commands, which end with a fresh reading.
 * The tables of natures and fields are addressed by position, so their order is part of the
 * contract with the functions that index them.
 */
#include "safety/DistressSetup.h"

#include "core/CConfiguration.h"
#include "core/ResourceStrings.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Les.h"
#include "core/Windows.h"
#include "link/CSession.h"
#include "link/LinkServices.h"
#include "link/LinkState.h"
#include "link/ReplyText.h"

#include <QRegularExpression>

namespace DistressSetup {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Has to stay the same name that HandleGeneratorReply hides, or the busy box outlives the reading
// that put it up.
const QString kWaitForm = QStringLiteral("WaitForm");
// Stands for "always use the latest position from GPS" in the set command.
const QString kGpsTail = QStringLiteral(",S,127,63,0,W,255,63,0,23,59,359,180");
constexpr int kTransceiverNotConnected = 1003;

// Dereferences the global session unchecked, so gSession must be set before a function here that
// asks for the product type, mobile type or connection is called.
const CSession& session()
{
    return *Module1::gSession;
}

// The LES a list's text names: its first three characters when they are a
// number; otherwise (the auto item) nothing.
std::optional<QString> listedLes(const QString& text)
{
    // Between one and three digits and nothing else, so "204, Name" is cut to "204" and accepted,
    // while a text starting with letters yields no id.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,3}$"));
    const QString les = text.left(3);
    if (!number.match(les).hasMatch())
        return std::nullopt;
    return les;
}

// Maps a position in fields() to the matching member. The array below must keep exactly the order
// of fields(); swapping two entries in one place only would check one text against the limit of
// another.
QString fieldText(const DistressGeneratorValues& t, int i)
{
    const QString* const all[] = {&t.LatDeg, &t.LatMin, &t.LatHund, &t.NordSyd, &t.LonDeg, &t.LonMin,
                                  &t.LonHund, &t.OestVest, &t.TOPHour, &t.TOPMin, &t.Course, &t.Speed};
    return *all[i];
}

// Gives -1 for an unknown name. checkFields uses the result as an index without testing it, so
// every name in kCheckOrder must also stand in fields().
int fieldIndex(const char* control)
{
    for (int i = 0; i < int(fields().size()); ++i) {
        if (qstrcmp(fields()[size_t(i)].control, control) == 0)
            return i;
    }
    return -1;
}

// The empty text passes, which lets a field be left blank. A sign, a blank or a decimal point
// fails, so "-5" and "1.5" are refused before their size is looked at.
bool digitsOnly(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    return digits.match(text).hasMatch();
}

double number(const QString& text)
{
    return text.isEmpty() ? 0.0 : text.toDouble();
}

// The numbers are checked in this order, each with its range message.
const char* const kCheckOrder[] = {"LatDegText", "LatMinText", "LatHundText", "LonDegText", "LonMinText",
                                   "LonHundText", "SpeedText",  "CourseText",  "TOPMinText", "TOPHourText"};

// Accepts a blank or exactly one of the given capital letters. The length test is needed because
// contains alone would also accept the whole string "NS"; a lower-case "n" is refused.
std::optional<Refusal> hemisphere(const QString& text, const QString& letters, const char* control,
                                  const QString& message)
{
    if (text.isEmpty() || (text.size() == 1 && letters.contains(text)))
        return std::nullopt;
    return Refusal {message, kValidationCaption, true, QLatin1String(control)};
}

// Catches coordinates whose parts are each in range but whose sum is not. Hundredths of a minute
// are 1/6000 of a degree: 90, 0 and 1 give just over 90 and are refused as a latitude, while 89,
// 59 and 99 give about 89.9998 and pass.
std::optional<Refusal> total(const DistressGeneratorValues& t, bool latitude)
{
    const QString deg = latitude ? t.LatDeg : t.LonDeg;
    const QString min = latitude ? t.LatMin : t.LonMin;
    const QString hund = latitude ? t.LatHund : t.LonHund;
    const QString side = latitude ? t.NordSyd : t.OestVest;
    const int limit = latitude ? 90 : 180;
    if (number(deg) + number(min) / 60.0 + number(hund) / 6000.0 <= limit)
        return std::nullopt;
    const QString text = (latitude ? QStringLiteral("Error: Latitude is ") : QStringLiteral("Error: Longitude is "))
                         + deg + QStringLiteral("° ") + min + QLatin1Char('.') + hund + QStringLiteral("' ") + side
                         + kCrLf + QStringLiteral("It must be between 0 and %1 degrees").arg(limit);
    return Refusal {text, kValidationCaption, false,
                    latitude ? QStringLiteral("LatDegText") : QStringLiteral("LonDegText")};
}

// The LES of region `region` for the commands: the listed id, or for the
// auto item "401" on product type 4 (`forAlertList`: "0") and "0" elsewhere.
QString lesFor(const Entry& e, int region, bool forAlertList, bool* automatic)
{
    // A region outside the list is handled like the auto item, so the index is never used out of
    // bounds.
    const std::optional<QString> les =
        region >= 0 && region < int(e.lesTexts.size()) ? listedLes(e.lesTexts[size_t(region)]) : std::nullopt;
    *automatic = !les;
    if (les)
        return *les;
    return session().ProductType() == 4 && !forAlertList ? QStringLiteral("401") : QStringLiteral("0");
}

QString natureCode(const Entry& e)
{
    // Clamps the index to the table: -1 gives the first code, U, and a value past the end gives
    // the last, P.
    const int i = qBound(0, e.nature, int(natures().size()) - 1);
    return QString(QLatin1Char(natures()[size_t(i)].code));
}

} // namespace

// The position in this table is the value held in Entry::nature, so reordering it changes which
// code a selection sends. The first entry also serves as the fallback of natureIndex.
const std::array<Nature, 11>& natures()
{
    static const std::array<Nature, 11> list = {{
        {"Undesignated", 'U'},
        {"Explosion/Fire", 'E'},
        {"Flooding", 'F'},
        {"Collision", 'C'},
        {"Grounding", 'G'},
        {"Listing", 'L'},
        {"Sinking", 'S'},
        {"Disabled & adrift", 'D'},
        {"Abandoning ship", 'A'},
        {"Req. assistance", 'R'},
        {"Piracy", 'P'},
    }};
    return list;
}

// An empty or unknown code gives 0, the undesignated entry, as happens before the generator has
// been read for the first time.
int natureIndex(const QString& code)
{
    for (int i = 0; i < int(natures().size()); ++i) {
        if (code == QString(QLatin1Char(natures()[size_t(i)].code)))
            return i;
    }
    return 0;
}

void readGenerator()
{
    // Without a connection no reply would come to open the window, so it is opened at once with
    // the values held so far.
    if (!session().MesConnected()) {
        windows().show(Distress::kGeneratorForm);
        return;
    }
    // One entry: the empty line after "st -n" answers its question for a LES
    // id, and nothing else may come between.
    QString entry = QStringLiteral("st -i") + kCrLf;
    if (session().ProductType() == 4)
        entry += QStringLiteral("se -m ALL_OCEANS") + kCrLf;
    entry += QStringLiteral("st -n") + kCrLf + kCrLf + QStringLiteral("se -g") + kCrLf;
    Module1::QueueCommand(entry, true, false);
    // HandleGeneratorReply looks at this flag when the reply arrives: it lets the set-up window
    // open and the busy box be taken down, and is then cleared.
    Module1::gShowDistressGeneratorForm = true;
    windows().setCaption(kWaitForm, QStringLiteral("Getting Distress Generator..."));
    windows().show(kWaitForm);
}

bool gpsModeOffered()
{
    return session().ProductType() == 4;
}

int shownRegion()
{
    return Module1::gConfiguration->LastOcean();
}

// On product type 4 each region has its own choice; on other types only the region shown can be
// changed, and the rest offer just the auto item.
bool lesListEnabled(int region, int shown)
{
    return gpsModeOffered() || region == shown;
}

bool onlyPiracy()
{
    return session().MobileType() == 5;
}

// The auto item is always first, and selectedLesItem relies on that. Each further item starts with
// the id as stored in the configuration, because listedLes and selectedLesItem read it back from
// the text.
QStringList lesItems(int region, int regionShown)
{
    QStringList items {kAutoLesItem};
    if (!lesListEnabled(region, regionShown))
        return items;
    const QString available = Module1::gConfiguration->AvailableLESs(OceanRegion(region));
    if (available.isEmpty())
        return items;
    for (const QString& id : available.split(QLatin1Char(','))) {
        if (!UsefullRoutines::IsValidLesId(qint16(LinkText::leadingNumber(id))))
            continue;
        // The name from the region's LES list; "" where the list has none
        // or cannot be read.
        QString shown;
        try {
            shown = lesNames().displayName(id);
        } catch (const LinkSession::ReplyParseFailure&) {
        }
        // Only the part after the first comma and blank is kept, since the id is put in front
        // again below. A display name "204, Name" gives the item "204, Name"; without a comma the
        // item is "204, " with no name.
        const qsizetype comma = shown.indexOf(QStringLiteral(", "));
        const QString name = comma < 0 ? QString() : shown.mid(comma + 2);
        items << id + QStringLiteral(", ") + name;
    }
    return items;
}

// Starts at 1 to skip the auto item. A stored id that is not among the items falls back to 0, so
// the auto item is selected.
int selectedLesItem(int region, const QStringList& items)
{
    const qint16 stored = Module1::gConfiguration->GetDistressGenLes(OceanRegion(region));
    for (int i = 1; i < items.size(); ++i) {
        if (LinkText::leadingNumber(items.at(i)) == stored)
            return i;
    }
    return 0;
}

// Shares its order with fieldText. The two hemisphere entries have no limit or message because
// hemisphere checks them; adding them to kCheckOrder would pass a null message start to the
// refusal.
const std::array<Field, 12>& fields()
{
    static const std::array<Field, 12> list = {{
        {"LatDegText", 90, "Error: Latitude degrees field must contain a value between "},
        {"LatMinText", 59, "Error: Latitude minutes field must contain a value between "},
        {"LatHundText", 99, "Error: Latitude minutes/100 field must contain a value between "},
        {"NordSydText", 0, nullptr},
        {"LonDegText", 180, "Error: Longitude degrees field must contain a value between "},
        {"LonMinText", 59, "Error: Longitude minutes field must contain a value between "},
        {"LonHundText", 99, "Error: Longitude minutes/100 field must contain a value between "},
        {"OestVestText", 0, nullptr},
        {"TOPHourText", 23, "Error: Hour field must contain a value between "},
        {"TOPMinText", 59, "Error: Minutes field must contain a value between "},
        {"CourseText", 360, "Error: Course field must contain a value between "},
        {"SpeedText", 200, "Error: Speed field must contain a value between "},
    }};
    return list;
}

std::optional<Refusal> checkFields(const DistressGeneratorValues& t)
{
    for (const char* control : kCheckOrder) {
        const int i = fieldIndex(control);
        const Field& f = fields()[size_t(i)];
        const QString text = fieldText(t, i);
        // Pasted text passes no key filter: anything but digits is refused
        // here, never sent.
        if (digitsOnly(text) && number(text) <= f.limit)
            continue;
        return Refusal {QLatin1String(f.messageStart) + QStringLiteral("0 and ") + QString::number(f.limit),
                        kValidationCaption, true, QLatin1String(control)};
    }
    if (auto r = hemisphere(t.NordSyd, QStringLiteral("NS"), "NordSydText",
                            QStringLiteral("Error: N/S field must contain N or S")))
        return r;
    if (auto r = hemisphere(t.OestVest, QStringLiteral("EW"), "OestVestText",
                            QStringLiteral("Error: W/E field must contain E or W")))
        return r;
    if (auto r = total(t, true))
        return r;
    return total(t, false);
}

// Builds the lines without sending them. The hemisphere letter goes before its degrees, unlike the
// order of the fields in the window: N, 55, 40, 12 becomes "N,55,40,12". A blank text still keeps
// its place between the commas.
QStringList okCommands(const Entry& e)
{
    const int ocean = e.region;
    bool automatic = false;
    const QString les = lesFor(e, ocean, false, &automatic);
    QStringList lines;
    if (e.gps) {
        lines << QStringLiteral("se -g ") + les + QLatin1Char(',') + natureCode(e) + kGpsTail;
    } else {
        const DistressGeneratorValues& t = e.texts;
        const QStringList values {
            les,
            natureCode(e),
            UsefullRoutines::RemoveSpaces(t.NordSyd),
            UsefullRoutines::RemoveSpaces(t.LatDeg),
            UsefullRoutines::RemoveSpaces(t.LatMin),
            UsefullRoutines::RemoveSpaces(t.LatHund),
            UsefullRoutines::RemoveSpaces(t.OestVest),
            UsefullRoutines::RemoveSpaces(t.LonDeg),
            UsefullRoutines::RemoveSpaces(t.LonMin),
            UsefullRoutines::RemoveSpaces(t.LonHund),
            t.TOPHour,
            t.TOPMin,
            t.Course,
            t.Speed,
        };
        lines << QStringLiteral("se -g ") + values.join(QLatin1Char(','));
    }
    // Product type 4 also gets one LES for each of the four regions, in region order, with "0" for
    // an auto item. A choice only for region 1 gives "se -m 0,204,0,0" when that id is 204.
    if (session().ProductType() == 4) {
        QStringList all;
        for (int region = 0; region < 4; ++region)
            all << lesFor(e, region, true, &automatic);
        lines << QStringLiteral("se -m ") + all.join(QLatin1Char(','));
        lines << QStringLiteral("se -m ALL_OCEANS");
    }
    // The bare command reads the generator back, so the stored values follow what the transceiver
    // now reports.
    lines << QStringLiteral("se -g");
    return lines;
}

// Returns a refusal before anything is stored or queued, so a refused entry leaves the
// configuration as it was. An empty result means the commands are in the queue, not that the
// transceiver has accepted them.
std::optional<Refusal> applyOk(const Entry& e)
{
    CConfiguration& config = *Module1::gConfiguration;
    // The region the window showed, not the one logged in to now: the
    // status poll may have moved that under the open window.
    const int ocean = e.region;
    const Refusal noOcean {kNoOceanText, QStringLiteral("Info"), false, QString()};
    if (e.gps) {
        if (ocean < 0 || ocean > 3)
            return noOcean;
    } else {
        if (auto refused = checkFields(e.texts))
            return refused;
        // Closing the window would look like success while nothing reached
        // the transceiver.
        if (!session().MesConnected())
            return Refusal {ResourceStrings::text(kTransceiverNotConnected), QStringLiteral("Info"), false, QString()};
        // No region known: there is no list to take the alert LES from.
        if (ocean < 0 || ocean > 3)
            return noOcean;
        // Shown only after the last possible refusal, so that no busy box is left standing over a
        // refusal message.
        windows().show(kWaitForm);
    }

    // The auto item stores 0 as the alert LES of the region it stands for.
    bool automatic = false;
    if (session().ProductType() == 4) {
        for (int region = 0; region < 4; ++region) {
            // Called just for its flag; the returned id is dropped. A listed id is not stored
            // here, only the auto choice is.
            lesFor(e, region, true, &automatic);
            if (automatic)
                config.SetDistressGenLes(OceanRegion(region), 0);
        }
    } else {
        // The region is known to be 0 to 3 at this point, as both branches above refuse any other
        // value.
        lesFor(e, ocean, false, &automatic);
        if (automatic)
            config.SetDistressGenLes(OceanRegion(ocean), 0);
    }
    for (const QString& line : okCommands(e))
        Module1::QueueCommand(line, true, false);
    return std::nullopt;
}

} // namespace DistressSetup
