/*
 * Gives main-window commands compile-time numbers in groups of a hundred, so the first digit tells
 * the group: 716 lies in Options, 802 in Help. The constants are inline, so the sources that
 * include them share one definition. Because a saved hot list holds the bare number, moving or
 * reusing one would make an old entry run another command, or none. Numbers within a group run
 * without gaps, so a new command takes the one after its group's last.
 */
#pragma once
// The menu command numbers, by name. Each is also the command's id in the hot
// list (stored in its file), so a number never changes once given.
//   100s File, 200s Edit, 300s View, 400s Messages, 500s Distress,
//   600 Position, 700s Options, 800s Help, 900 the Contacts button.
// The menu item that carries each number is in HotListCommandId.cpp.
#include "shell/HotListCommandId.h"

namespace MenuCommand {

// File
inline constexpr HotListCommandId kLoadFile = 100;
inline constexpr HotListCommandId kMergeFile = 101;
inline constexpr HotListCommandId kSaveEditor = 102;
inline constexpr HotListCommandId kClearEditor = 103;
inline constexpr HotListCommandId kPrintEditor = 104;

// Edit
inline constexpr HotListCommandId kInsertPosition = 200;
inline constexpr HotListCommandId kInsertSpeedCourse = 201;
inline constexpr HotListCommandId kInsertSignature = 202;
inline constexpr HotListCommandId kInsertMobileNumber = 203;
inline constexpr HotListCommandId kInsertUtcDateTime = 204;
inline constexpr HotListCommandId kInsertLocalDateTime = 205;
inline constexpr HotListCommandId kInsertVesselName = 206;
inline constexpr HotListCommandId kInsertVesselData = 207;
// A separate command from kInsertVesselData (207). The names differ by one word and the stored ids
// by one, so take care not to swap them.
inline constexpr HotListCommandId kVesselData = 208;
inline constexpr HotListCommandId kDefineSignature = 209;

// View
inline constexpr HotListCommandId kViewEditor = 300;
inline constexpr HotListCommandId kViewInbox = 301;
inline constexpr HotListCommandId kViewSentItems = 302;
inline constexpr HotListCommandId kViewEgc = 303;
inline constexpr HotListCommandId kViewInfoLog = 304;
inline constexpr HotListCommandId kCompactMode = 305;

// Messages
inline constexpr HotListCommandId kSendMessage = 400;
inline constexpr HotListCommandId kFunctionKeySetup = 401;
// Function key n has number 401 + n: key 1 is 402 and key 8 is 409. The eight numbers must stay
// consecutive for that sum to hold.
inline constexpr HotListCommandId kFunctionKey1 = 402;
inline constexpr HotListCommandId kFunctionKey2 = 403;
inline constexpr HotListCommandId kFunctionKey3 = 404;
inline constexpr HotListCommandId kFunctionKey4 = 405;
inline constexpr HotListCommandId kFunctionKey5 = 406;
inline constexpr HotListCommandId kFunctionKey6 = 407;
inline constexpr HotListCommandId kFunctionKey7 = 408;
inline constexpr HotListCommandId kFunctionKey8 = 409;

// Distress
inline constexpr HotListCommandId kDistressGenerator = 500;
inline constexpr HotListCommandId kLatestDistress = 501;
inline constexpr HotListCommandId kDistressTestMode = 502;
inline constexpr HotListCommandId kTestSound = 503;

// Position
inline constexpr HotListCommandId kPositionInfo = 600;

// Options
inline constexpr HotListCommandId kLoginEast = 700;
// The four logins run East, Pacific, Indian, West from 700 to 703; the logout that follows at 704
// names no region.
inline constexpr HotListCommandId kLoginPacific = 701;
inline constexpr HotListCommandId kLoginIndian = 702;
inline constexpr HotListCommandId kLoginWest = 703;
inline constexpr HotListCommandId kLogout = 704;
inline constexpr HotListCommandId kScan = 705;
inline constexpr HotListCommandId kSetDefaultLes = 706;
inline constexpr HotListCommandId kSetDefaultIsp = 707;
// The preferred-ocean choices stand in the same order as PreferredOcean::regions(), so row i of
// that table matches 708 + i: Indian is row 2 and 710, None is row 4 and 712. Reordering either
// list breaks that match.
inline constexpr HotListCommandId kPreferredEast = 708;
inline constexpr HotListCommandId kPreferredPacific = 709;
inline constexpr HotListCommandId kPreferredIndian = 710;
inline constexpr HotListCommandId kPreferredWest = 711;
inline constexpr HotListCommandId kPreferredNone = 712;
inline constexpr HotListCommandId kTransceiverStatus = 713;
inline constexpr HotListCommandId kGpsStatus = 714;
inline constexpr HotListCommandId kLinkTest = 715;
inline constexpr HotListCommandId kSettings = 716;
inline constexpr HotListCommandId kEgcSetup = 717;
inline constexpr HotListCommandId kRouting = 718;
inline constexpr HotListCommandId kPuSettings = 719;
inline constexpr HotListCommandId kAdsSettings = 720;
inline constexpr HotListCommandId kMessageReporting = 721;
inline constexpr HotListCommandId kDnids = 722;
inline constexpr HotListCommandId kEnid = 723;
inline constexpr HotListCommandId kLandMobileAlertSetting = 724;
inline constexpr HotListCommandId kTransmitPassword = 725;
inline constexpr HotListCommandId kConfigPassword = 726;
inline constexpr HotListCommandId kRemoteConfigPassword = 727;
inline constexpr HotListCommandId kTerminalMode = 728;
inline constexpr HotListCommandId kLesConfig = 729;
inline constexpr HotListCommandId kEMailServices = 730;
inline constexpr HotListCommandId kMobileNumber = 731;
// Each of the four antenna choices has its own number, 732 to 735, so a hot list entry can stand
// for one particular antenna.
inline constexpr HotListCommandId kAntennaQ701AB = 732;
inline constexpr HotListCommandId kAntennaQ702L = 733;
inline constexpr HotListCommandId kAntennaQ705AB = 734;
inline constexpr HotListCommandId kAntennaQ705LM = 735;
inline constexpr HotListCommandId kSetLocalTime = 736;
// The highest Options number in use; 738 to 799 are free before Help starts at 800.
inline constexpr HotListCommandId kCommSettings = 737;

// Help
inline constexpr HotListCommandId kAbout = 800;
inline constexpr HotListCommandId kSystemInfo = 801;
inline constexpr HotListCommandId kLogging = 802;

// The Contacts button.
inline constexpr HotListCommandId kContacts = 900;

} // namespace MenuCommand
