#pragma once
// The requests behind the menu commands "DNID &PU Position Reporting",
// "DNID &ADS Position Reporting" and "&DNIDs", the ADS position-format probe,
// and where the replies to "pg -d" and "st -d" go. Replies are not matched
// to requests: the variables' values when a reply is processed decide.
#include <QString>

namespace Module1 {
// Where the next "st -d" reply goes: 0 the DNID list, 1 the PU program
// set-up, 2 the ADS program set-up. (gPosReportKind, the link's, does the
// same for "pg -d": 1 ADS, 2 PU.)
extern int gDnidListTarget;

// Connected: the busy box and "pg -d", "se -z posformat=pu". Otherwise the PU
// window at once with its transceiver actions hidden.
void RequestPUSettings();
// Connected: the busy box and "se -z POSFORMAT=ADS", "se -z ". Otherwise the
// ADS window at once with its transceiver actions hidden.
void RequestADSSettings();
// The reply to "se -z ": "pg -d" when the transceiver takes the ADS format,
// otherwise the notice, the ADS menu item hidden and PU from now on.
void ParsePosFormatReply(const QString& reply);
// Connected: the busy box and "st -d" for the DNID list. Otherwise the DNID
// list read earlier in this run.
void RequestDnids();
} // namespace Module1
