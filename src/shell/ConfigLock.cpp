/*
 * Runs a configuration action at once or holds it back until a password is accepted. Guard() picks
 * the path by whether a password is stored: without one it goes on to RunDirectAction(), otherwise
 * it leaves the code in gConfigPasswordAction and shows the dialog, whose acceptance leads to
 * RunAcceptedAction(). The action table and that one variable are the state these steps share.
 */
#include "shell/ConfigLock.h"

#include "core/Windows.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "platform/MessageBoxes.h"

#include <array>

namespace Module1 {
qint32 gConfigPasswordAction = 0;
}

namespace ConfigLock {
namespace {

std::array<Action, kActionCount>& table()
{
    // Local to the function, so the table is built on first use and can be filled even from
    // another file's static initialiser.
    static std::array<Action, kActionCount> actions;
    return actions;
}

bool isCode(int code)
{
    return code >= 0 && code < kActionCount;
}

void run(const std::function<void()>& f)
{
    // Copied first: an action may plug in a new one while it runs.
    if (const std::function<void()> copy = f)
        copy();
}

} // namespace

Action& action(int code)
{
    if (isCode(code))
        return table()[static_cast<size_t>(code)];
    static Action scratch;
    // Emptied on each call, so whatever was written through an earlier out-of-range reference, say
    // for code 14, does not linger.
    scratch = Action {};
    return scratch;
}

void setAction(int code, const std::function<void()>& both)
{
    if (!isCode(code))
        return;
    Action& a = action(code);
    a.direct = both;
    a.afterPassword = both;
}

void resetActions()
{
    table().fill(Action {});
}

QString StoredConfigPassword()
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Config"),
                                         QStringLiteral("Config Password"), QString());
}

bool IsConfigPasswordStored()
{
    return !StoredConfigPassword().isEmpty();
}

bool Guard(ConfigPasswordActionCode code)
{
    if (IsConfigPasswordStored()) {
        Module1::gConfigPasswordAction = code;
        // Shown again while open, it starts empty again.
        windows().setControlText(kVerifyDialog, QStringLiteral("Password"), QString());
        windows().show(kVerifyDialog);
        return true;
    }
    RunDirectAction(code);
    return false;
}

bool CanRun(ConfigPasswordActionCode code)
{
    if (!isCode(code))
        return false;
    // Follows the same choice as Guard(), testing the half that would run. The transceiver check
    // for ConfigEnid is not included, so that command can count as runnable and still end in the
    // message box.
    if (IsConfigPasswordStored())
        return static_cast<bool>(action(code).afterPassword) && windows().isRegistered(kVerifyDialog);
    return static_cast<bool>(action(code).direct);
}

void RunDirectAction(int code)
{
    if (!isCode(code))
        return;
    if (code == ConfigEnid && !Module1::gSession->MesConnected()) {
        platform::msgBox(kNoTransceiverText, platform::MbOkOnly | platform::MbCritical, kNoTransceiverCaption);
        return;
    }
    run(action(code).direct);
}

void RunAcceptedAction()
{
    const qint32 code = Module1::gConfigPasswordAction;
    if (isCode(code))
        run(action(code).afterPassword);
}

} // namespace ConfigLock
