#pragma once
// Puts the notice interpreter and what it writes to back to a program that
// has seen no notice: session, notice object, info log, deferred boxes, queue.
// Header-only: only tests that link the link layer include it.
#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/cInfoLog.h"

namespace testing_support {

inline void resetNoticeState()
{
    Module1::gSession.reset();
    Module1::gInfo.reset();
    Module1::gInfoLog.reset();
    Module1::gErrorQueue.reset();
    Module1::gCommandQueue.clear();
    Module1::gInfo116Shown = false;
    Module1::gInfo552Count = 0;
}

} // namespace testing_support
