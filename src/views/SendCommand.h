#pragma once
// Whether a composed message may be sent now: the Send command's checks, in
// their order, before the transmit password and the send dialog.
#include <QString>
#include <QtGlobal>

namespace SendCommand {

enum class Refusal {
    None,
    NoOceanRegion,   // status empty or "Mobile not connected", or no region
    SendingDistress, // a distress alert is being sent
    LinkTest,        // a link test runs
    NoDefaultLes,    // the region's default LES (or, for a normal message, the provider's LES) is not set
};

// The first check that refuses for this status field text, ocean region
// (CConfiguration::LastOcean) and priority (1 distress). A distress message
// goes to the region's default LES only, so it never needs a provider.
Refusal check(const QString& statusText, quint8 ocean, quint8 priority);

// The box of a refusal (SendingDistress, LinkTest, NoDefaultLes): text and
// caption. NoOceanRegion shows a notice window instead.
QString refusalText(Refusal refusal);
QString refusalCaption(Refusal refusal);

// Config "Transmit Password" holds a password.
bool transmitPasswordSet();

} // namespace SendCommand
