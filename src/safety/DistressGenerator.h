#pragma once
// The transceiver's distress generator: the prepared alert that its distress
// buttons send (alert LES per ocean region, nature of distress, position,
// time of position, course and speed). The reply to the bare "se -g" is read
// into DistressGeneratorValues, keeps the configuration's alert LES and last
// ocean region up to date, fills the land-mobile window's hidden fields and
// decides whether the maritime set-up window opens or closes.
#include <QString>

namespace Distress {

// The windows of the distress set-up, by name.
inline const QString kInfoForm = QStringLiteral("DistressInfoForm");
inline const QString kGeneratorForm = QStringLiteral("DistressGeneratorForm");
inline const QString kLandMobileForm = QStringLiteral("DistressGeneratorLMForm");
inline const QString kOption112Form = QStringLiteral("Option112Form");
inline const QString kModeForm = QStringLiteral("DistressModeForm");
inline const QString kLatestForm = QStringLiteral("LatestDistressForm");

// The text the land-mobile window's land station shows when the generator
// names no numeric LES; it is no LES id, so OK refuses it.
inline const QString kPleaseChooseLes = QStringLiteral("Please choose LES");

} // namespace Distress

// The generator as last read; all texts, empty at start.
struct DistressGeneratorValues {
    QString Nature;
    QString LatDeg;
    QString LatMin;
    QString LatHund;
    QString NordSyd;
    QString LonDeg;
    QString LonMin;
    QString LonHund;
    QString OestVest;
    QString TOPHour;
    QString TOPMin;
    QString Course;
    QString Speed;
};

namespace DistressGenerator {

DistressGeneratorValues& values();

// The reply to "se -g" (it begins with the echo). Every way out of it, error
// replies included, clears Module1::gShowDistressGeneratorForm, so a later
// reading (after an INFO notice, say) opens no window unasked, and takes down
// the busy box when the reading was asked for; a reading nobody waits for
// leaves the busy box of another request alone.
void HandleGeneratorReply(const QString& reply);

// The reply to a set command "se -g <values>": an ERROR line in it is shown
// ("Distress Generator Error") with "Distress generator not updated.".
void HandleSetReply(const QString& reply);

void reset();

} // namespace DistressGenerator

namespace Module1 {
// Open the maritime set-up window when the next reading of the generator
// arrives (set by the OK of the distress notice).
extern bool gShowDistressGeneratorForm;
} // namespace Module1
