#pragma once
// The configuration lock: when the operator has stored a configuration
// password, each of the fourteen configuration actions waits until the
// password dialog accepts it; without one the action runs at once.
//
// The actions themselves belong to the subsystems that own the dialogs and
// requests; each plugs its own into the table below. An action not plugged
// in yet does nothing. The password dialog registers itself as the window
// kVerifyDialog (its text box "Password") and calls RunAcceptedAction() on a
// match.
#include <QString>
#include <QtGlobal>

#include <functional>

enum ConfigPasswordActionCode : qint32 {
    ConfigEgcSetup = 0,         // the EGC set-up query and window
    ConfigRouting = 1,          // the routing query and window
    ConfigDnids = 2,            // the DNID query and window
    ConfigTerminalMode = 3,     // busy box + Module1::EnterTerminalMode / EnterTerminalMode
    ConfigEMailServices = 4,    // the provider window / the same with its list loaded
    ConfigMobileNumber = 5,     // the mobile number window
    ConfigMessageReporting = 6, // the message position reporting query and window
    ConfigPuSettings = 7,       // the PU position reporting query and window
    ConfigAdsSettings = 8,      // the ADS position reporting query and window
    ConfigAntennaQ701AB = 9,    // the antenna voltage of the Q701A/B
    ConfigAntennaQ702L = 10,    // the antenna voltage of the Q702L
    ConfigAntennaQ705AB = 11,   // the antenna voltage of the Q705A/B
    ConfigAntennaQ705LM = 12,   // the antenna voltage of the Q705L/M
    ConfigEnid = 13,            // the ENID query and window (see RunDirectAction)
};

namespace Module1 {
// The action waiting for the password dialog. Each guarded command overwrites
// it just before it shows the dialog; nothing ever clears it, so accepting
// the password twice runs the same action twice.
extern qint32 gConfigPasswordAction;
} // namespace Module1

namespace ConfigLock {

constexpr int kActionCount = 14;

// What one code does: `direct` while no password is stored, `afterPassword`
// once the dialog accepted it. Empty members do nothing.
struct Action {
    std::function<void()> direct;
    std::function<void()> afterPassword;
};

// The action of a code 0 to 13; any other code gives a scratch entry that is
// never run.
Action& action(int code);
// Plugs the same function in as both halves of a code (most codes run the
// same action with or without a password).
void setAction(int code, const std::function<void()>& both);
// Empties the whole table (tests).
void resetActions();

// The password dialog's window name.
inline const QString kVerifyDialog = QStringLiteral("VerifyConfigPasswordForm");

// The stored (encoded) configuration password: registry section "Config",
// key "Config Password", "" when none.
QString StoredConfigPassword();
bool IsConfigPasswordStored();

// The guarded command of `code`: with a stored password it records the code
// in gConfigPasswordAction and asks for the dialog (returns true); without one
// it runs the direct action at once (returns false).
bool Guard(ConfigPasswordActionCode code);
// The guarded command of `code` can act: its action is plugged in and, while
// a password is stored, the password dialog is there to ask for it.
bool CanRun(ConfigPasswordActionCode code);
// The direct action of a code. ENIDs need the transceiver: while it is not
// connected the operator is told so instead.
void RunDirectAction(int code);
// The password was accepted: runs the after-password action of
// gConfigPasswordAction; a value outside 0 to 13 runs nothing.
void RunAcceptedAction();

// ENIDs asked for while the transceiver is not connected.
inline const QString kNoTransceiverText = QStringLiteral("Error: No transceiver commnuication");
inline const QString kNoTransceiverCaption = QStringLiteral("Information!");

} // namespace ConfigLock
