/*
 * Forwards calls to whatever callables are plugged into one process-wide Hooks object. The
 * functions look up their member at call time, so hooks can be plugged in late and in any order.
 * No lock guards them, so assigning and calling must not overlap across threads.
 */
#include "link/SessionHooks.h"

namespace LinkSession {

namespace {
Hooks& theHooks()
{
    // Built on first use, so static initialisers in other source files can already plug hooks in.
    static Hooks h;
    return h;
}
} // namespace

Hooks& hooks()
{
    return theHooks();
}

void resetHooks()
{
    // Assigns into the same object: references taken from hooks() stay valid and see the emptied
    // members.
    theHooks() = Hooks();
}

void setMobileStatusField(const QString& caption)
{
    // Calling an empty std::function throws std::bad_function_call; this test, repeated below,
    // prevents that.
    if (theHooks().setMobileStatusField)
        theHooks().setMobileStatusField(caption);
}

void setMobileStatusFieldAlarm(bool alarm)
{
    if (theHooks().setMobileStatusFieldAlarm)
        theHooks().setMobileStatusFieldAlarm(alarm);
}

void showInfoBanner(const QString& text)
{
    if (theHooks().showInfoBanner)
        theHooks().showInfoBanner(text);
}

void setMenuVisible(const QString& menu, bool visible)
{
    if (theHooks().setMenuVisible)
        theHooks().setMenuVisible(menu, visible);
}

void setMenuEnabled(const QString& menu, bool enabled)
{
    if (theHooks().setMenuEnabled)
        theHooks().setMenuEnabled(menu, enabled);
}

void setMenuChecked(const QString& menu, bool checked)
{
    if (theHooks().setMenuChecked)
        theHooks().setMenuChecked(menu, checked);
}

void setTransceiverStatusOutput(const QString& text)
{
    if (theHooks().setTransceiverStatusOutput)
        theHooks().setTransceiverStatusOutput(text);
}

void setGpsStatusOutput(const QString& text)
{
    if (theHooks().setGpsStatusOutput)
        theHooks().setGpsStatusOutput(text);
}

void setLinkTestResult(const QString& text)
{
    if (theHooks().setLinkTestResult)
        theHooks().setLinkTestResult(text);
}

void setComboText(const QString& form, const QString& combo, const QString& text)
{
    if (theHooks().setComboText)
        theHooks().setComboText(form, combo, text);
}

void insertToEditor(const QString& text)
{
    if (theHooks().insertToEditor)
        theHooks().insertToEditor(text);
}

void updateSystemInfo()
{
    if (theHooks().updateSystemInfo)
        theHooks().updateSystemInfo();
}

QString lesDisplayName(const QString& lesId)
{
    // An exception from the hook passes through to the caller; with no hook, "12" comes back as
    // "12".
    if (theHooks().lesDisplayName)
        return theHooks().lesDisplayName(lesId);
    return lesId;
}

} // namespace LinkSession
