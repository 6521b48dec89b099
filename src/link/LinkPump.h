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

} // namespace LinkPump
