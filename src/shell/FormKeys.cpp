/*
 * Turns one key press into calls on the functions in Actions, and reads the form index from the
 * stored last-form value. The two functions share no state, so each can be called at any time.
 */
#include "shell/FormKeys.h"

#include "core/FileHandling.h"
#include "shell/HotListCommandId.h"

namespace FormKeys {

void Form_KeyDown(int keyCode, int shift, const Actions& actions)
{
    // Other bits of shift are dropped so that the exact comparison below works: Ctrl alone (2)
    // sends, Ctrl+Shift (3) does not.
    const int modifiers = shift & (kShift | kCtrl | kAlt);
    if (actions.composerHotKeys)
        actions.composerHotKeys(keyCode, shift);
    if (keyCode == kKeyReturn && modifiers == kCtrl && actions.sendButtonClick)
        actions.sendButtonClick();
    // Called for every key code, not just F1 to F8, so the callee has to pick out its own keys.
    if (actions.handleFunctionKey)
        actions.handleFunctionKey(keyCode, modifiers);
    // The setting is looked up at each press, and only the exact text "1" enables the key.
    if (keyCode == kKeyF11 && actions.pushInHarbourButton) {
        const QString key = QStringLiteral("[InHarbourButton]");
        const QString value = actions.iniValue ? actions.iniValue(key) : FileHandling::GetIniValue(key);
        if (value == QLatin1String("1"))
            actions.pushInHarbourButton();
    }
    if (keyCode == kKeyF12 && actions.armHotListTimer)
        actions.armHotListTimer();
}

// "  12abc" gives 12, "abc" gives 0, "64" and "-5" give nullopt, "-0" gives 0.
std::optional<int> lastFormIndex(const QString& lastFormValue)
{
    // The leading number, as the settings file's writer stored it; blanks in
    // front are skipped and anything after the digits is ignored.
    int pos = 0;
    while (pos < lastFormValue.size() && lastFormValue[pos] == QLatin1Char(' '))
        ++pos;
    bool negative = false;
    if (pos < lastFormValue.size() && (lastFormValue[pos] == QLatin1Char('-') || lastFormValue[pos] == QLatin1Char('+'))) {
        negative = lastFormValue[pos] == QLatin1Char('-');
        ++pos;
    }
    qint64 value = 0;
    // isDigit also accepts digits of other scripts; subtracting '0' is right only for ASCII ones,
    // hence the limit of 128.
    while (pos < lastFormValue.size() && lastFormValue[pos].isDigit() && lastFormValue[pos].unicode() < 128) {
        value = value * 10 + (lastFormValue[pos].unicode() - '0');
        // Testing inside the loop keeps a long digit string from overflowing: value is at most 63
        // before a step, so at most 639 after it.
        if (value > HotListCommands::kLastFormsEntry)
            return std::nullopt;
        ++pos;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace FormKeys
