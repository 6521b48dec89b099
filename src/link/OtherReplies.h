#pragma once
// Parsers of the distress test mode replies ("se -q", "se -q 0", "se -q 1"),
// the land-mobile alert settings ("se -m ALL_OCEANS", "se -m?"), the latest
// link test ("st -m") and the UTC time ("ti u"). A test-mode or alert-LES
// reply the transceiver did not finish changes no setting.
#include <QString>

namespace Module1 {
// Test mode on or off: the menu item, the banner request and the session.
void SetDistressTestMode(bool on);
// Every reply whose first five characters are "se -q".
void ParseDistressModeReply(const QString& reply);
// "st -m": the latest link test into the link test window, which is shown.
void ParseLinkTestReply(const QString& reply);
// "ti u": inserts "UTC Time: <day>. <month> <year> <hh>:<mm>" into the editor.
void InsertUtcTimeReply(const QString& reply);
} // namespace Module1

namespace OtherReplies {
// The label before the land-mobile generator's station field in the answer
// to "se -m?"; the station stands between STX and ETX behind it.
inline const QString kLandStationLabel = QStringLiteral("Land Station number      : ");
} // namespace OtherReplies

namespace UsefullRoutines {
// "se -m ALL_OCEANS": the alert LES per ocean region (land-mobile, alert-LES
// or list form). Failures queue "(ExtractOption112Les) Error '<n>': ...".
void ExtractOption112Les(const QString& reply);
// "se -m?": the land station and the nature of distress of the land-mobile
// generator. Failures queue "(ExtractNatureOfDistress) Error '<n>': ...".
void ExtractNatureOfDistress(const QString& reply);
} // namespace UsefullRoutines

namespace OtherReplies {
// The time text of a "ti u" reply ("15. March 2024 10:42"), empty when the
// echo is missing or the month is not 1 to 12.
QString utcTimeText(const QString& reply);
// The land-mobile nature of distress named in `natureText` (the last row of
// the nature table that matches), empty when none does.
QString natureOfDistress(const QString& natureText);
} // namespace OtherReplies
