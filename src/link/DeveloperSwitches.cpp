/*
 * Looks up a Test menu item's check mark by name at each call and keeps no copy.
 */
#include "link/DeveloperSwitches.h"

#include "link/LinkView.h"

namespace DeveloperSwitches {

bool simulateEgcRxError()
{
    return linkView().isMenuChecked(QStringLiteral("mnuSimEgcRxError"));
}

bool simulateMsgRxError()
{
    return linkView().isMenuChecked(QStringLiteral("mnuSimMsgRxError"));
}

} // namespace DeveloperSwitches
