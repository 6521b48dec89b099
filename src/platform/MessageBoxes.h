#pragma once
// One presenter shows every message box, so tests can script the answers and
// record what the operator would have seen. Styles and results keep the
// classic message-box numbers the program's logic is written in.
#include <QString>

namespace platform {

enum MsgBoxStyle : int {
    MbOkOnly = 0,
    MbOkCancel = 1,
    MbAbortRetryIgnore = 2,
    MbYesNoCancel = 3,
    MbYesNo = 4,
    MbRetryCancel = 5,
    MbCritical = 16,
    MbQuestion = 32,
    MbExclamation = 48,
    MbInformation = 64,
    MbDefaultButton2 = 256,
    MbDefaultButton3 = 512,
    // The delete confirmation: "Yes", "Yes to all", "No to all", answered
    // MbResultYes (6), 7 and 2. A style of its own, not combined with others.
    MbYesYesToAllNoToAll = 103,
};

enum MsgBoxResult : int {
    MbResultOk = 1,
    MbResultCancel = 2,
    MbResultAbort = 3,
    MbResultRetry = 4,
    MbResultIgnore = 5,
    MbResultYes = 6,
    MbResultNo = 7,
};

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    // Shows a box and returns the button chosen (an MsgBoxResult).
    virtual int show(const QString& text, int style, const QString& caption) = 0;
    // The process is ending: the boxes this presenter has open close now, as
    // their close box closes them, so each show() returns. A presenter that
    // opens no window has nothing to close.
    virtual void closeOpenBoxes() {}
};

// Used when no window system is set up: writes the box to stderr and answers
// with the first button of the style.
class StderrMessageBoxes : public MessageBoxPresenter {
public:
    int show(const QString& text, int style, const QString& caption) override;
};

MessageBoxPresenter& messageBoxes();
// Installs `p` (not owned); nullptr restores the stderr presenter.
void setMessageBoxes(MessageBoxPresenter* p);

// Shows a box through messageBoxes(), unless the boxes have ended: then it
// answers closedAnswer(style) at once and nothing opens.
int msgBox(const QString& text, int style = MbOkOnly, const QString& caption = QString());

// The process is told to end (a termination signal, the end of the desktop
// session): every box open now closes (each presenter that has one open is
// told), and from here on no box opens; each answers closedAnswer(). The
// code that waits on a box goes on at once, whatever nested event loop it
// ran, and its caller can finish before the program unloads.
void endMessageBoxes();
bool messageBoxesEnded();
// Boxes open again: a fresh start (Module1::ResetProgramState).
void allowMessageBoxes();
// Boxes msgBox() has open now, nested ones each counted.
int openMessageBoxes();

// The answer of a box closed by its close box rather than a button: Cancel
// or No where the box offers one ("No to all" answers Cancel), else its
// first button (OK, Abort). Never Retry: a loop that asks again ends.
int closedAnswer(int style);

// The button a style offers first (OK, Abort, Yes or Retry).
int firstButtonOf(int style);

} // namespace platform
