#pragma once
// The distress generator of land-mobile and aero transceivers: a land station
// and a nature of distress, answered to the transceiver's interactive
// "se -m ?" questions, and the alert LES of each ocean region with the nature
// ("se -m <w>,<e>,<p>,<i>" and "se -m <LES>,n,<code>"). Also the reply to
// "st -n", the transceiver's list of LES ids, which both the land-mobile and
// the maritime set-up read.
#include <QString>
#include <QStringList>

#include <optional>

namespace LandMobileDistress {

// The land-mobile natures in list order: caption and the code sent.
struct Nature {
    const char* caption;
    char code;
};
const QList<Nature>& natures();
// The code of the nature whose caption is exactly `caption`.
std::optional<QChar> natureCode(const QString& caption);

inline const QString kInvalidLesIdText = QStringLiteral("Invalid LES ID");

// The LES a list text names: its first three characters, when they are
// digits of a valid LES id (or "000" where `noneAllowed`).
std::optional<QString> lesOf(const QString& text, bool noneAllowed);

// What OK of a window sends, or why it sends nothing.
struct Outcome {
    QStringList entries;  // queue entries, in order
    QString refusal;      // shown to the operator; the window stays open
};

// OK of the land-mobile window: one entry of the four lines "se -m ?", the
// LES, an empty line and the nature's code. No entry for a nature that is
// no caption; a refusal for a land station that is no LES.
Outcome generatorOk(const QString& stationText, const QString& natureText);
// OK of the alert settings window: "se -m w,e,p,i" and, for a known nature,
// "se -m <LES>,n,<code>" with the first region LES that is not "000" (IOR's
// when all three are), each followed by an empty line.
Outcome alertSettingsOk(const QStringList& regionTexts, const QString& natureText);

// Queues the entries of an outcome (allow duplicates, at the end).
void queue(const Outcome& outcome);

// The Distress Alert Setup of land-mobile and aero transceivers: shows the
// busy box and asks, ahead of every line waiting, for the generator's land
// station and nature ("se -m?") and the LES list ("st -n", with the empty
// line that answers its question for a LES id). The window comes up once
// both answers came whole; a line whose answer was cut is asked once more,
// and when that answer is cut too the box closes and the operator is told.
void readGenerator();
// What the operator is told was not answered.
inline const QString kGeneratorRequest = QStringLiteral("the landmobile distress generator");

// The Landmobile Alert Setting: shows the busy box and asks, behind every
// line waiting, for the generator's nature ("se -m?") and, with `allOceans`
// (product type 4), the alert LES of each ocean region ("se -m ALL_OCEANS").
// The window comes up once every answer came whole: an answer cut is asked
// once more, and cut again the box closes and the operator is told; an
// answer holding nothing the window shows closes it with a word as well.
void readAlertSettings(bool allOceans);
inline const QString kAlertSettingsRequest = QStringLiteral("the landmobile distress settings");

// The answer to "st -n" came whole: the transceiver ended it with its
// question for a LES id (or its prompt), and no restart cut it.
bool lesListWhole(const QString& reply);

} // namespace LandMobileDistress

namespace Module1 {
// The reply to "st -n": the region's LES list is stored for the maritime
// set-up and fills the land-mobile window's land stations (keeping the text
// the window shows). It opens no window: the land-mobile window waits for
// the generator's settings as well (LandMobileDistress::readGenerator).
void ParseDistressLesListReply(const QString& reply);
} // namespace Module1
