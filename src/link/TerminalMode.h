#pragma once
// Terminal mode: the operator types the transceiver's own command lines and
// sees its raw replies, while the program's polling rests and no reply is
// interpreted (the notices riding on "st -l" excepted; the pump sees to that).
//
// The course of a session:
//   1. Module1::EnterTerminalMode(): the flag goes up, the window is loaded
//      hidden with the prompt ": ", the 10 s poll timer stops.
//   2. The pump finds the queue empty and shows the window (Windows'
//      show("TerminalModeForm")), focusing its text box (TerminalView's
//      focus). From then on each reply goes to the window (TerminalView's
//      appendReply) instead of the reply dispatch.
//   3. Enter on the last line puts that line, prompt stripped, at the end of
//      the command queue (KeyPress below).
//   4. Any close of the window (Cancel, Esc, its close box, or the operator
//      clicking or typing in another window of the program) runs
//      EndTerminalMode(): the flag drops and the poll timer starts again.
//
// This file is the window-free part; TerminalModeForm (link/ui) is the window.
#include <QString>

namespace Module1 {
// Asks for terminal mode (the "Terminal Mode" menu, or the configuration
// password dialog when a password guards it).
void EnterTerminalMode();
} // namespace Module1

namespace TerminalMode {

// The window keeps only this many characters of its text before a reply is added.
constexpr int kMaxWindowText = 10000;
// The text the window starts with: the transceiver's prompt.
inline const QString kInitialPrompt = QStringLiteral(": ");
// The tag the 60 s position query leaves on the window: the next reply holding
// "Test Summary:" is kept out of the window once.
inline const QString kCheckGpsTag = QStringLiteral("CheckGPS");

// The last line of the window text: the part after its last line break, with
// no CR or LF.
QString LastLine(const QString& windowText);
// The command in a line typed behind a transceiver prompt:
//   ": st -w" and ":st -w" give "st -w";
//   "Enter filenumber > 3" gives "3" (the text after the first "> ", then
//   after the first " >", then after the first ": ");
//   a line without a prompt stays as it is.
QString StripPrompt(const QString& line);

// A key typed in the window's text box (character code; 13 for Enter),
// `windowText` being the text before the key takes effect. Every key restarts
// the pump's silence limit. Enter while the transceiver is connected appends
// the last line, prompt stripped, and CR LF to the end of the command queue
// (an empty line too: Enter on a bare prompt sends a bare CR LF). Returns true
// when a line was queued. The key itself is left to the text box.
bool KeyPress(int key, const QString& windowText);

// The window's tag (the 60 s position query sets kCheckGpsTag).
QString WindowTag();
void SetWindowTag(const QString& tag);
// Whether a reply the pump hands to the window is shown: a "Test Summary:"
// reply while the tag is "CheckGPS" is not, and clears the tag.
bool ShowsReply(const QString& text);
// The window text with a reply added: first cut to its last kMaxWindowText
// characters, then the reply appended.
QString WithReply(const QString& windowText, const QString& reply);

// The window has closed (by any of its ways): the flag drops, the tag is
// forgotten and the poll timer starts again. Safe to call more than once; only
// a call while terminal mode is active restarts the timer.
void EndTerminalMode();

} // namespace TerminalMode
