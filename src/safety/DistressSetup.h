#pragma once
// The maritime distress alert set-up: the notice's OK reads the generator
// ("st -i", the alert LES on product type 4, "st -n" with its answer, "se -g"),
// and the set-up window shows what was read and writes it back with
// "se -g <14 values>" (and, on product type 4, the alert LES of every region
// with "se -m"), followed by a read-back.
#include "safety/DistressGenerator.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace DistressSetup {

// The maritime natures in option order (index 0 to 10): caption and code.
struct Nature {
    const char* caption;
    char code;
};
const std::array<Nature, 11>& natures();
// The option of a stored code; "Undesignated" (0) for any other value.
int natureIndex(const QString& code);
constexpr int kPiracy = 10;

inline const QString kAutoLesItem = QStringLiteral("LES automatically selected by mobile");

// The OK of "Distress Info.": while connected it asks for the generator in
// one entry (its reply opens the set-up window) and shows the busy box;
// otherwise the set-up window opens at once with the values last read.
void readGenerator();

// How the set-up window starts.
// Product type 4 shows every region's list and the GPS box (ticked).
bool gpsModeOffered();
// The region's list can be chosen from when the window shows `shown`
// (shownRegion() at its opening); otherwise it shows the auto label.
bool lesListEnabled(int region, int shown);
// Only "Piracy" may be chosen (mobile type 5).
bool onlyPiracy();
// The items of a region's list: the auto item first and, when the list is
// enabled, "<id>, <name>" for every valid id of the region's available LES.
QStringList lesItems(int region, int regionShown);
// The item showing the region's stored alert LES, or 0 (the auto item).
int selectedLesItem(int region, const QStringList& items);

// The twelve text boxes, by control name, in the order their checks run.
struct Field {
    const char* control;
    int limit;          // 0 for the two hemisphere boxes
    const char* messageStart;
};
const std::array<Field, 12>& fields();

// The ocean region whose list a set-up window opened now offers to choose
// from (the last region logged in to); Definitions::kNoOcean when none.
int shownRegion();

// What the window holds when OK is pressed.
struct Entry {
    bool gps = false;                  // "Always use latest position from GPS"
    int nature = 0;                    // option index
    // The region whose list the window showed (shownRegion() when it
    // opened): its LES is the one sent, even if the region logged in to has
    // moved since, so that what is sent is what the operator saw.
    int region = 4;
    std::array<QString, 4> lesTexts;   // the text each region's list shows
    // LatDeg, LatMin, LatHund, NordSyd, LonDeg, LonMin, LonHund, OestVest,
    // TOPHour, TOPMin, Course, Speed.
    DistressGeneratorValues texts;
};

// Why OK does nothing: the text, the caption, whether the box offers Cancel
// (a field check: OK then puts the caret into `control`), and the control.
struct Refusal {
    QString text;
    QString caption;
    bool okCancel = false;
    QString control;
};

inline const QString kValidationCaption = QStringLiteral("Validation error");
inline const QString kNoOceanText =
    QStringLiteral("Can not set distress generator. Please log in to an Ocean region and try again");

// The field checks of a hand-entered position: each number box holds only
// digits (an empty one counts as 0) within its range, N/S and E/W hold one
// letter or nothing, and latitude and longitude stay within 90 and 180
// degrees.
std::optional<Refusal> checkFields(const DistressGeneratorValues& t);

// The OK of the set-up window: refused, or the commands queued (and the
// alert LES stored) after which the window closes.
std::optional<Refusal> applyOk(const Entry& e);
// The command lines the OK queues, in order, once it got past its checks.
QStringList okCommands(const Entry& e);

} // namespace DistressSetup
