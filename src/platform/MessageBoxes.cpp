#include "platform/MessageBoxes.h"

#include <cstdio>

namespace platform {
namespace {
MessageBoxPresenter* g_presenter = nullptr;
}

int firstButtonOf(int style)
{
    if (style == MbYesYesToAllNoToAll)
        return MbResultYes;
    switch (style & 0x0F) {
    case MbAbortRetryIgnore:
        return MbResultAbort;
    case MbYesNoCancel:
    case MbYesNo:
        return MbResultYes;
    case MbRetryCancel:
        return MbResultRetry;
    default:
        return MbResultOk;
    }
}

int StderrMessageBoxes::show(const QString& text, int style, const QString& caption)
{
    std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
    return firstButtonOf(style);
}

MessageBoxPresenter& messageBoxes()
{
    static StderrMessageBoxes fallback;
    return g_presenter ? *g_presenter : fallback;
}

void setMessageBoxes(MessageBoxPresenter* p)
{
    g_presenter = p;
}

int msgBox(const QString& text, int style, const QString& caption)
{
    return messageBoxes().show(text, style, caption);
}

} // namespace platform
