/*
 * Swaps the program's message-box presenter for a queueing one while a scope object lives, so
 * callers inside a timer tick get an answer at once.
 */
#include "shell/LinkTickScope.h"

#include "core/MessageQueue.h"

namespace {
int g_depth = 0;
}

LinkTickScope::LinkTickScope()
    : m_previous(&platform::messageBoxes())
{
    ++g_depth;
    platform::setMessageBoxes(&m_deferring);
}

LinkTickScope::~LinkTickScope()
{
    // Nested scopes must end in reverse order: the inner one's m_previous is the outer one's
    // m_deferring.
    platform::setMessageBoxes(m_previous);
    --g_depth;
}

bool LinkTickScope::active()
{
    return g_depth > 0;
}

int LinkTickScope::deferredAnswer(int style)
{
    // Only the low four bits, the button set, decide the answer.
    switch (style & 0x0F) {
    case platform::MbOkCancel:
    case platform::MbYesNoCancel:
    case platform::MbRetryCancel:
        return platform::MbResultCancel;
    case platform::MbYesNo:
        return platform::MbResultNo;
    case platform::MbAbortRetryIgnore:
        return platform::MbResultIgnore;
    default:
        return platform::MbResultOk;
    }
}

int LinkTickScope::DeferringBoxes::show(const QString& text, int style, const QString& caption)
{
    Module1::QueueMessageBox(text, caption, style);
    return deferredAnswer(style);
}
