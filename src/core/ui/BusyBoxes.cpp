/*
 * Passes the busy boxes' questions and notices to the installed ShellView, and moves both progress
 * bars together.
 */
#include "core/ui/BusyBoxes.h"

#include "core/ShellView.h"

#include "core/ui/PleaseWait.h"
#include "core/ui/WaitForm.h"

namespace BusyBoxes {

bool isMesConnected()
{
    return Seam<ShellView>::get().transceiverConnected();
}

bool anyShown()
{
    return (WaitForm::isLoaded() && WaitForm::form()->isVisible())
           || (PleaseWait::isLoaded() && PleaseWait::form()->isVisible());
}

void noteShown()
{
    Seam<ShellView>::get().busyBoxShown();
}

quint8 progressTick(quint8 step)
{
    // Step 10 returns 11, which the next tick turns back into 1.
    if (step == 0 || step > 10)
        step = 1;
    PleaseWait::form()->setProgress(step);
    WaitForm::form()->setProgress(step);
    return quint8(step + 1);
}

} // namespace BusyBoxes
