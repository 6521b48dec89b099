#pragma once
// The main window's form-wide keys, seen before the focused control (which
// still gets the key afterwards): Ctrl+Enter sends, F1 to F8 run the default
// messages, F11 pulses the in-harbour signal, F12 opens the hot-list popup.
// Key codes and shift states are those of the classic window toolkit (see
// FormKeyFilter for the translation from Qt's key events).
#include <QString>

#include <functional>
#include <optional>

namespace FormKeys {

inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF8 = 119;
inline constexpr int kKeyF11 = 122;
inline constexpr int kKeyF12 = 123;

// What the keys call. An empty function (other than iniValue) is a part not
// built yet: its key does nothing.
struct Actions {
    // The composer's own keys (Ctrl+A, Alt+T/./C/B), given the raw shift state.
    std::function<void(int keyCode, int shift)> composerHotKeys;
    // The Send button.
    std::function<void()> sendButtonClick;
    // F1 to F8, given the modifiers (the shift state's three low bits).
    std::function<void(int keyCode, int modifiers)> handleFunctionKey;
    // The settings file: "[InHarbourButton]" decides whether F11 works.
    // Empty: FileHandling::GetIniValue.
    std::function<QString(const QString& key)> iniValue;
    std::function<void()> pushInHarbourButton;
    // Arms the 100 ms HotListTimer; the popup opens when it fires.
    std::function<void()> armHotListTimer;
};

// Form_KeyDown: every step runs in order; none consumes the key.
void Form_KeyDown(int keyCode, int shift, const Actions& actions);

// The Forms button reopens the form used last: the index is the leading
// number of "[LastForm]" (0 when it is empty or starts with none). nullopt
// when that lies outside the Forms menu's 0 to 63.
std::optional<int> lastFormIndex(const QString& lastFormValue);

} // namespace FormKeys
