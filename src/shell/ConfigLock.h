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
    ConfigEgcSetup = 0,         // Module1::RequestEgcSetup
    ConfigRouting = 1,          // Module1::RequestRoutingSetup
    ConfigDnids = 2,            // Module1::RequestDnids
    ConfigTerminalMode = 3,     // busy box + Module1::EnterTerminalMode / EnterTerminalMode
    ConfigEMailServices = 4,    // EMailServicesForm / Module1::LoadIspList
    ConfigMobileNumber = 5,     // Module1::ShowMobileNoChangeForm
    ConfigMessageReporting = 6, // Module1::RequestMessageReportingSetup
    ConfigPuSettings = 7,       // Module1::RequestPUSettings
    ConfigAdsSettings = 8,      // Module1::RequestADSSettings
    ConfigAntennaQ701AB = 9,    // Module1::SelectAntennaQ701AB
    ConfigAntennaQ702L = 10,    // Module1::SelectAntennaQ702L
    ConfigAntennaQ705AB = 11,   // Module1::SelectAntennaQ705AB
    ConfigAntennaQ705LM = 12,   // Module1::SelectAntennaQ705LM
    ConfigEnid = 13,            // Module1::RequestEnid (see RunDirectAction)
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
