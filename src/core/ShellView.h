#pragma once
// What the routines and busy boxes of core ask of the program around them:
// the status bar, whether the transceiver answers, what closing the
// working box by hand means and that a busy box needs its progress timer. The main window implements it; uninstalled,
// nothing is shown and the transceiver counts as not connected.
#include "core/Seam.h"

#include <QString>

class ShellView {
public:
    virtual ~ShellView() = default;
    // The status bar's text (already stamped with the time).
    virtual void setStatusBarText(const QString& text) { Q_UNUSED(text); }
    // The transceiver has answered at a prompt and not been lost since.
    virtual bool transceiverConnected() const { return false; }
    // The operator closed the working box ("PleaseWait") by hand.
    virtual void workingBoxClosedByHand() {}
    // A busy box (WaitForm or PleaseWait) was shown: the timer that moves
    // their bars runs only while one is (BusyBoxes::anyShown()).
    virtual void busyBoxShown() {}
};
