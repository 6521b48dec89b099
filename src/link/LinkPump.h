#pragma once
// The link pump: the only code that reads or writes the serial line. The main
// window's 60 ms timer (Timer1) calls tick(); each tick runs one step of the
// four-state machine in Module1::gLinkState (0 idle, 1 receiving, 2 reply
// complete, 3 uploading). It sends the first queued line, collects the reply
// until it ends at a prompt (or after 4 s of silence), hands it to the reply
// dispatch and writes the announced file after a "tr " echo.
//
// Nothing here blocks: the transceiver needs 0.5 s after a "tr " line before
// its echo is read and 0.1 s before the first piece of an upload; both are
// deadlines on platform::clock(). An upload writes one 100-character piece per
// tick. Bytes on the line are Windows-1252; the port is LinkPort::device().
#include <QString>

#include <functional>

namespace LinkPump {

// One 60 ms step (MainForm::Timer1_Timer forwards here). Never re-entered.
void tick();
// The serial device's communication event (MainForm::MSComm1_OnComm): a
// receive event while idle starts collecting at once.
void OnComm(int event);

// The reply collected so far, until the dispatch takes it.
QString replyBuffer();
// Puts the pump back to its start-up state: idle, empty buffer, no upload,
// no deadlines (start-up and tests).
void reset();

// What the pump reaches outside itself. The first three stand in for the
// link's own supervision and notices, which run when they are left unplugged;
// the others do nothing when unplugged.
struct Hooks {
    // Instead of Module1::OnMobileDisconnected (the silence limit).
    std::function<void()> onMobileDisconnected;
    // Instead of Module1::HandleCommEvent (after a port error and after each
    // "st -l" reply).
    std::function<void()> handleCommEvent;
    // Instead of CInfo::CheckInfos then CInfo::CheckErrors on the "st -l" reply.
    std::function<void(const QString& reply)> checkNotices;
    // The terminal window shows a reply: its echo line left out, STX/ETX and
    // line feeds without a carriage return removed. The window cuts its own
    // text to the last 10000 characters and handles its "CheckGPS" tag.
    std::function<void(const QString& text)> appendToTerminal;
    // Gives the terminal window's text box the focus.
    std::function<void()> focusTerminal;
    // The progress bar of MSG_Transfer (minimum 1), set before each piece.
    std::function<void(int value, int maximum)> setTransferProgress;
    // The debug labels: Label4 (the queue) and Label10 ("T1: ***").
    std::function<void(const QString& label4, const QString& label10)> showDebugLabels;
    // The sent-items folder the uploads are read from (Module1.gSentItemsDir).
    std::function<QString()> sentItemsDir;
};
Hooks& hooks();
void resetHooks();

} // namespace LinkPump
