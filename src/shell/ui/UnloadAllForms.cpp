/*
 * Tears the user interface down at exit by walking a fixed list of names and running the function
 * registered for each. unloadOrder() supplies the sequence, a table supplies the functions, and
 * setUnloader() changes the table without touching the sequence. A name with no function is passed
 * over, so the list may hold names that nothing has registered. After the walk the main window is
 * hidden, the shared objects are released and the configuration goes last.
 */
#include "shell/ui/UnloadAllForms.h"

#include "shell/ProgramState.h"

#include "core/CConfiguration.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/ui/DebugLog.h"
#include "core/ui/MsgOceanRegionNotFound.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/WaitForm.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/cInfoLog.h"
#include "link/ui/TerminalModeForm.h"
#include "messaging/cOutBox.h"
#include "shell/ui/ASISForm.h"
#include "shell/ui/AboutQuorin.h"
#include "shell/ui/SystemSummaryBox.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/frmSplash.h"

#include <QHash>

namespace Module1 {

namespace {

// A window that may be the one whose button started the exit (the
// disclaimer's "I don't accept", the terminal window): it goes once its
// handler has returned.
void unloadLater(QWidget* window)
{
    // Null is accepted, so an entry can pass on the result of a lookup that found no window.
    if (!window)
        return;
    // Hiding takes effect at once, while the object stays valid until the event loop handles the
    // deferred delete. A direct delete here would destroy a window whose click handler may still
    // be on the call stack.
    window->hide();
    window->deleteLater();
}

// The table is built on the first call and the same one is returned afterwards, so
// UnloadAllForms() sees what setUnloader() stored. Its keys must match the names in unloadOrder()
// to the letter, since QHash lookups on QString are case-sensitive.
QHash<QString, std::function<void()>>& unloaders()
{
    static QHash<QString, std::function<void()>> table {
        {QStringLiteral("AboutQuorin"), [] { AboutQuorin::unload(); }},
        {QStringLiteral("ASISForm"), [] {
             // The check comes first so that form() is asked only while the window is loaded.
             if (ASISForm::isLoaded())
                 unloadLater(ASISForm::form());
         }},
        {QStringLiteral("DebugLog"), [] { DebugLog::unload(); }},
        {QStringLiteral("frmSplash"), [] { frmSplash::unload(); }},
        {QStringLiteral("MsgOceanRegionNotFound"), [] { MsgOceanRegionNotFound::unload(); }},
        {QStringLiteral("PleaseWait"), [] { PleaseWait::unload(); }},
        {QStringLiteral("TerminalModeForm"), [] { unloadLater(TerminalModeForm::window(false)); }},
        {QStringLiteral("WaitForm"), [] { WaitForm::unload(); }},
    };
    return table;
}

} // namespace

// The position here alone decides when something is unloaded, as a QHash keeps no dependable
// order. A new window needs both its name in this list and an unloader: a function stored under a
// name that is not listed is never called.
QStringList unloadOrder()
{
    return {
        // Windows.
        QStringLiteral("AboutQuorin"), QStringLiteral("AddressCard"), QStringLiteral("AddressListForm"),
        QStringLiteral("AddressBookForm"), QStringLiteral("ADSReportingForm"), QStringLiteral("ASISForm"),
        QStringLiteral("CommandForm"), QStringLiteral("CommSettingsForm"), QStringLiteral("ConfigPasswordForm"),
        QStringLiteral("DebugForm"), QStringLiteral("DebugLog"), QStringLiteral("DefaultISPForm"),
        QStringLiteral("DefaultLESForm"), QStringLiteral("DefineSignatureForm"), QStringLiteral("DistressGeneratorForm"),
        QStringLiteral("DistressGeneratorLMForm"), QStringLiteral("DistressInfoForm"),
        QStringLiteral("DistressMessageForm"), QStringLiteral("DistressModeForm"), QStringLiteral("DNIDADSProgramForm"),
        QStringLiteral("DNIDForm"), QStringLiteral("DNIDPUProgramForm"), QStringLiteral("EGC_DistressMsgForm"),
        QStringLiteral("EGCForm"), QStringLiteral("EMailServicesForm"), QStringLiteral("ENIDForm"),
        QStringLiteral("FunctionKeyForm"), QStringLiteral("frmSplash"), QStringLiteral("GPSStatusForm"),
        QStringLiteral("LatestDistressForm"), QStringLiteral("LESConfigForm"), QStringLiteral("LesEditForm"),
        QStringLiteral("LesServicesForm"), QStringLiteral("LinkTestForm"), QStringLiteral("MessageForm"),
        QStringLiteral("MessageReportingForm"), QStringLiteral("MobileNoChangeForm"), QStringLiteral("MSG_Transfer"),
        QStringLiteral("MsgAdsNotSupportedForm"), QStringLiteral("MsgDebugOFF"), QStringLiteral("MsgDebugON"),
        QStringLiteral("MsgOceanRegionNotFound"), QStringLiteral("NewDirectoryForm"), QStringLiteral("NewMessageForm"),
        QStringLiteral("NoMsgRepForm"), QStringLiteral("Option112Form"), QStringLiteral("PleaseWait"),
        QStringLiteral("PositionForm"), QStringLiteral("ProgramStatusForm"), QStringLiteral("PUReportingForm"),
        QStringLiteral("RemotePasswordForm"), QStringLiteral("RoutingForm"), QStringLiteral("SendingForm"),
        QStringLiteral("SetLocalTimeForm"), QStringLiteral("SetTimeForm"), QStringLiteral("SettingsForm"),
        QStringLiteral("SimInfoForm"), QStringLiteral("SystemInfoForm"), QStringLiteral("TerminalModeForm"),
        QStringLiteral("TestForm"), QStringLiteral("TestSoundForm"), QStringLiteral("TransceiverStatusForm"),
        QStringLiteral("TransmitPasswordForm"), QStringLiteral("VerifyConfigPasswordForm"),
        QStringLiteral("VerifyTransmitPasswordForm"),
        QStringLiteral("VesselDataForm"), QStringLiteral("WaitForm"), QStringLiteral("WaitLMDistressGenerator"),
        // Shared objects.
        QStringLiteral("gEGC"), QStringLiteral("gENID"), QStringLiteral("gErrorLog"), QStringLiteral("gInbox"),
        QStringLiteral("gInfo"), QStringLiteral("gInfoLog"), QStringLiteral("gErrorQueue"), QStringLiteral("gOutBox"),
        QStringLiteral("gSession"), QStringLiteral("gInHarbourButton"),
    };
}

// Registering a name again replaces its earlier function, the built-in entries included. The
// function is kept until the exit, so whatever it captures must still be valid then.
void setUnloader(const QString& name, std::function<void()> unload)
{
    if (unload)
        unloaders().insert(name, std::move(unload));
    else
        unloaders().remove(name);
}

void UnloadAllForms()
{
    // Nothing here may stop the exit: every entry runs whatever the others did.
    for (const QString& name : unloadOrder()) {
        // The function is called where it lies in the table, so an unloader must not change the
        // table through setUnloader() while it runs.
        const auto it = unloaders().constFind(name);
        if (it == unloaders().constEnd() || !it.value())
            continue;
        try {
            it.value()();
        } catch (...) {
        }
    }
    // The process owns the main window object; unloading it here hides it.
    if (MainForm* main = MainForm::instance())
        main->hide();
    // The shared objects in their unload order, the configuration last.
    ReleaseSharedObjects();
    // Code that reads through gConfiguration, such as DefaultMessages::path(), must not run after
    // this point.
    gConfiguration.reset();
}

} // namespace Module1
