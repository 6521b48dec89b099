/*
 * Puts the program's global state back to its starting values. ResetProgramState first releases
 * the shared objects, then resets the link, the stores, the shell and the folders, and drops the
 * configuration at the very end. It works from a written-out list, so a new global needs its own
 * line here or its value leaks into the next test. ReleaseSharedObjects can also run alone, and
 * then leaves the rest untouched.
 */
#include "shell/ProgramState.h"

#include "config/LesLists.h"
#include "config/AntennaVoltage.h"
#include "core/CConfiguration.h"
#include "core/DebugLogText.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/TrayIconState.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/OperatorRequests.h"
#include "link/ReplyDispatch.h"
#include "link/StatusReplies.h"
#include "link/TerminalMode.h"
#include "link/TransceiverIdentity.h"
#include "link/cInfoLog.h"
#include "messaging/AddressBook.h"
#include "messaging/AddressCardLogic.h"
#include "messaging/CInbox.h"
#include "messaging/InboxTransfer.h"
#include "messaging/IspTable.h"
#include "messaging/cOutBox.h"
#include "platform/MessageBoxes.h"
#include "safety/CEGC.h"
#include "safety/DistressGenerator.h"
#include "safety/EgcSetup.h"
#include "safety/cENID.h"
#include "reporting/InHarbourButton.h"
#include "remote/cHttpServerProcessing.h"
#include "reporting/ReportingHandlers.h"
#include "shell/ConfigLock.h"
#include "shell/ShellState.h"
#include "shell/StartupSteps.h"
#include "views/PrintLayout.h"

namespace Module1 {

// The order is part of the contract, with the session released after the logs, boxes and stores.
// gConfiguration is not released here, so it is still there for code that runs during the release.
void ReleaseSharedObjects()
{
    gErrorLog.reset();
    gInfo.reset();
    gInfoLog.reset();
    gErrorQueue.reset();
    gOutBox.reset();
    gInbox.reset();
    gEGC.reset();
    gENID.reset();
    gHttpServerProcessing.reset();
    gSession.reset();
    InHarbour::releaseAtExit();
}

void ResetProgramState()
{
    ReleaseSharedObjects();

    // The link: queue, requests, uploads, pump, dispatch, supervision.
    gCommandQueue.clear();
    // Reset together with the queue, so that an empty queue is not left marked busy.
    gCommandQueueBusy = false;
    InboxTransfer::reset();
    EgcStore::reset();
    gClosingDown = false;
    gTerminalModeActive = false;
    gDebugMode = false;
    gCommLogging = false;
    gShowTransceiverStatus = false;
    gShowGpsStatus = false;
    gPositionInfoRequested = false;
    gLatestDistressRequested = false;
    // 0 is the mode for "Ask", the same value applyPcTimeSetting falls back to.
    gSetPcTimeMode = 0;
    gPosReportKind = 0;
    gLesServicesRequested = false;
    LesLists::reset();
    EgcSetup::reset();
    gAntennaVoltageNotSupported = false;
    DistressGenerator::reset();
    gPrintUploadTexts.clear();
    gPrinterSetupSent = false;
    ClearPendingUploads();
    gKnownMobileIdentity = MobileIdentity();
    gReplyText.clear();
    gTransceiverSerialNo.clear();
    gShowDistressModeForm = false;
    gShowOption112Form = false;
    gInfo116Shown = false;
    gInfo552Count = 0;
    cmdStatus::gPcAdvicePending = false;
    StatusReplies::clearTransceiverStatusText();
    TerminalMode::SetWindowTag(QString());
    ReplyDispatch::clearHandlers();
    LinkPump::reset();
    LinkTimers::reset();
    OperatorRequests::reset();

    // The sent-items index's access counts, the address book and the
    // provider table as nothing has read them yet.
    OutBox::resetIndexAccess();
    AddressBook::resetToEmptyBook();
    AddressBook::clearCardEntries();
    FileHandling::gIspList.clear();
    ReportingHandlers::resetState();

    // The shell's own, the tray icon, what start-up learns of the system, and
    // the debug log's text.
    gConfigPasswordAction = 0;
    ConfigLock::resetActions();
    gProgressStep = 0;
    gElectronicFormsAvailable = false;
    gTrayIconShown = false;
    gOsMajorVersion = 0;
    gOsSuiteMask = 0;
    DebugLogText::instance().clear();
    // A process told to end opens no box; a fresh start does.
    platform::allowMessageBoxes();

    // Folders and the settings file, then the configuration last.
    for (QString* dir : {&gAddressBookDir, &gDraftsDir, &gEgcDir, &gInboxDir, &gSentItemsDir, &gSavedFilesDir})
        dir->clear();
    // The folder variables were emptied through their addresses just above; a further folder
    // variable has to join that list to be cleared.
    FileHandling::resetIniState();
    // Drops a writer plugged in earlier, so a test that wants one has to set it again after the
    // reset.
    FileHandling::setDefaultIspFileWriter(nullptr);
    // Kept until last so that the resets above still run with a configuration in place.
    gConfiguration.reset();
}

} // namespace Module1
