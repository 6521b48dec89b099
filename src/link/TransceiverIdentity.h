#pragma once
// The transceiver's identity from its "st -i" reply: keywords in the free
// text give the mobile type, product family, model and SOLAS type of the
// session; the distress menus follow from them.
#include <QString>

class CSession;

namespace cmdStatus {
// Set by start-up; cleared once the keep-the-PC-awake advice has been queued,
// so it comes at most once per run.
extern bool gPcAdvicePending;
// The "st -i" reply: identity, distress menus, system information window,
// and the advice for a terminal with a distress function. A reply cut short
// does none of it.
void HandleReply(const QString& reply);
} // namespace cmdStatus

namespace Module1 {
// Writes the four identity members from the keywords of `reply`; a reply
// with no keyword, or one the transceiver did not finish, leaves them as
// they were.
void IdentifyMobileType(const QString& reply);
// Shows or hides the Distress menu and "Landmobile Alert Setting".
void UpdateDistressMenuVisibility();
} // namespace Module1

namespace TransceiverIdentity {
struct DistressMenus {
    bool distressMenu = false;   // the Distress menu
    bool lmAlertSetting = false; // "Landmobile Alert Setting" in the configuration menu
};
// Which of the two menus the session's identity shows.
DistressMenus distressMenuDecision(const CSession& session);
// The advice box text (lines joined and ended by CR LF).
QString pcAdviceText();
} // namespace TransceiverIdentity
