/*
 * Connects the configuration dialogs to the rest of the program at start-up. Each dialog class is
 * told its owner window and entered in the window registry under a name, so other code can ask for
 * it without knowing the class. Reply rows are tied to the functions that parse them, and two lock
 * codes to the actions they release.
 */
#include "config/ui/ConfigWindows.h"

#include "config/IdentityStatus.h"
#include "config/ui/IdentityStatusForms.h"
#include "config/ui/PasswordForms.h"
#include "config/ui/RoutingForm.h"
#include "config/ui/SettingsForm.h"
#include "config/ProgramSettings.h"
#include "config/Routing.h"
#include "config/ui/TimeForms.h"
#include "config/PcTime.h"
#include "link/ReplyDispatch.h"
#include "core/ui/WindowRegistry.h"

namespace ConfigWindows {
namespace {

constexpr int kRoutingLockCode = 1;
constexpr int kMobileNumberLockCode = 5;

// W needs a static setOwner() and form(load). The owner is set before the name is registered, so
// it is known by the time the registry first asks for the form.
template <class W>
void add(const QString& name, QWidget* ownerWindow)
{
    W::setOwner(ownerWindow);
    WindowRegistry::instance().add(name, [](bool load) -> QWidget* { return W::form(load); });
}

} // namespace

void wire(QWidget* ownerWindow, const PlugLockAction& plugLockAction)
{
    add<SystemInfoForm>(IdentityStatus::kSystemInfoForm, ownerWindow);
    add<MobileNoChangeForm>(IdentityStatus::kMobileNoChangeForm, ownerWindow);
    add<TransceiverStatusForm>(IdentityStatus::kTransceiverStatusForm, ownerWindow);
    add<GPSStatusForm>(IdentityStatus::kGpsStatusForm, ownerWindow);
    add<LinkTestForm>(IdentityStatus::kLinkTestForm, ownerWindow);
    ConfigPasswordForm::setOwner(ownerWindow);
    TransmitPasswordForm::setOwner(ownerWindow);
    WindowRegistry::instance().add(QStringLiteral("ConfigPasswordForm"),
                                   [](bool load) -> QWidget* { return ConfigPasswordForm::form(load); });
    WindowRegistry::instance().add(QStringLiteral("TransmitPasswordForm"),
                                   [](bool load) -> QWidget* { return TransmitPasswordForm::form(load); });
    add<SetTimeForm>(QStringLiteral("SetTimeForm"), ownerWindow);
    add<SetLocalTimeForm>(QStringLiteral("SetLocalTimeForm"), ownerWindow);
    ReplyDispatch::setHandler(ReplyDispatch::Row::TiL, [](const QString& reply) { UsefullRoutines::SetPcTimeFromReply(reply); });
    ReplyDispatch::setHandler(ReplyDispatch::Row::SeZ, [](const QString& reply) { Module1::ParseTimeZoneReply(reply); });
    add<RoutingForm>(Routing::kRoutingForm, ownerWindow);
    add<SettingsForm>(ProgramSettings::kSettingsForm, ownerWindow);
    // These two rows answer the command pair queued by RequestRoutingSetup: the first sets the
    // printer option, the second fills the boxes and shows the dialog.
    ReplyDispatch::setHandler(ReplyDispatch::Row::SetZ, [](const QString& reply) { Module1::ParsePrinterRoutingReply(reply); });
    ReplyDispatch::setHandler(ReplyDispatch::Row::Ro, [](const QString& reply) { Module1::ParseRoutingReply(reply); });
    // An empty std::function throws when called, so without a lock action the two entries are
    // skipped and the rest of the wiring stands.
    if (plugLockAction) {
        plugLockAction(kMobileNumberLockCode, [] { Module1::ShowMobileNoChangeForm(); });
        plugLockAction(kRoutingLockCode, [] { Module1::RequestRoutingSetup(); });
    }
}

} // namespace ConfigWindows
