#include "link/TerminalMode.h"

#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/LinkView.h"
#include "link/TerminalView.h"
#include "platform/Clock.h"

namespace TerminalMode {
namespace {

constexpr int kEnterKey = 13;

QString& tagStore()
{
    static QString tag;
    return tag;
}

// The rest of `text` behind the first `marker`, or `text` itself without one.
QString behindFirst(const QString& text, QLatin1String marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? text : text.mid(at + marker.size());
}

} // namespace

QString LastLine(const QString& windowText)
{
    // The text box may hold CR LF (replies) or LF alone (lines the operator
    // started with Enter); either ends a line.
    const qsizetype cr = windowText.lastIndexOf(QLatin1Char('\r'));
    const qsizetype lf = windowText.lastIndexOf(QLatin1Char('\n'));
    QString line = windowText.mid(qMax(cr, lf) + 1);
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return line;
}

QString StripPrompt(const QString& line)
{
    if (line.startsWith(QLatin1Char(':'))) {
        // The plain prompt: one blank behind it belongs to the prompt, the
        // rest is the command as typed.
        QString rest = line.mid(1);
        if (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
        return rest;
    }
    // Questions of the transceiver's dialogues ("Enter filenumber > ") and
    // prompts of its sub-menus.
    QString rest = behindFirst(line, QLatin1String("> "));
    rest = behindFirst(rest, QLatin1String(" >"));
    return behindFirst(rest, QLatin1String(": "));
}

bool KeyPress(int key, const QString& windowText)
{
    // Typing counts as traffic: the pump's silence limit must not cut off a
    // reply while the operator is still writing the next line.
    Module1::gLastRxTime = platform::clock().monotonicMs();
    if (key != kEnterKey || !Module1::gSession->MesConnected())
        return false;
    // Written straight into the queue string, behind everything pending: the
    // line is the operator's, sent exactly as typed, duplicates included.
    Module1::gCommandQueue += StripPrompt(LastLine(windowText)) + QLatin1String("\r\n");
    return true;
}

QString WindowTag()
{
    return tagStore();
}

void SetWindowTag(const QString& tag)
{
    tagStore() = tag;
}

bool ShowsReply(const QString& text)
{
    if (tagStore() == kCheckGpsTag && text.contains(QLatin1String("Test Summary:"))) {
        tagStore().clear();
        return false;
    }
    return true;
}

QString WithReply(const QString& windowText, const QString& reply)
{
    return windowText.right(kMaxWindowText) + reply;
}

void EndTerminalMode()
{
    // The tag lives as long as the window does.
    tagStore().clear();
    if (!Module1::gTerminalModeActive)
        return;
    Module1::gTerminalModeActive = false;
    linkView().setPollTimerRunning(true);
}

} // namespace TerminalMode

namespace Module1 {

void EnterTerminalMode()
{
    gTerminalModeActive = true;
    terminalView().load();
    linkView().setPollTimerRunning(false);
}

} // namespace Module1
