#pragma once
// Puts back everything a start-up of the main window sets up in the program's
// globals and hooks, so each start-up test begins from a program never started.
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "link/SessionHooks.h"
#include "link/TerminalMode.h"
#include "messaging/MessagingHooks.h"
#include "messaging/cOutBox.h"

namespace startup_test {

inline void resetStartupGlobals()
{
    FileHandling::resetIniState();
    FileHandling::setDefaultIspFileWriter(nullptr);
    LinkTimers::resetForTests();
    LinkPump::resetHooks();
    LinkPump::reset();
    LinkSession::resetHooks();
    ReplyDispatch::clearHandlers();
    TerminalMode::resetHooks();
    MessagingHooks::resetHooks();
    NoticeHooks::resetHooks();
    Module1::gCommandQueue.clear();
    Module1::gClosingDown = false;
    Module1::gCommLogging = false;
    Module1::gSession.reset();
    Module1::gOutBox.reset();
    Module1::gErrorQueue.reset();
    Module1::gConfiguration.reset();
    for (QString* dir : {&Module1::gAddressBookDir, &Module1::gDraftsDir, &Module1::gEgcDir, &Module1::gInboxDir,
                         &Module1::gSentItemsDir, &Module1::gSavedFilesDir})
        dir->clear();
}

} // namespace startup_test
