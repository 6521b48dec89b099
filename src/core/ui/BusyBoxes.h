#pragma once
// What the two busy boxes (WaitForm and PleaseWait) need from the layers above
// core, and the step the main window's 100 ms progress timer runs for them.
#include <QtGlobal>

namespace BusyBoxes {

// Whether the transceiver is connected (ShellView's answer; while no view is
// installed the boxes count it as not connected, as a fresh session does).
bool isMesConnected();

// Whether either busy box is loaded and shown (without loading one).
bool anyShown();

// Called by a box as it is shown: tells the shell, which runs the progress
// timer only while a box is shown.
void noteShown();

// One tick of the busy boxes' bars: a step of 0 or above 10 starts again at 1;
// both boxes' bars (range 1 to 10) are set to the step, loading the boxes
// hidden when they are not loaded; returns the next step. The main window
// keeps the counter: gProgressStep = BusyBoxes::progressTick(gProgressStep).
quint8 progressTick(quint8 step);

} // namespace BusyBoxes
