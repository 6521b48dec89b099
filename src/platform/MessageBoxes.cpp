#include "platform/MessageBoxes.h"

#include <QList>

#include <cstdio>

namespace platform {
namespace {
MessageBoxPresenter* g_presenter = nullptr;
bool g_ended = false;
// The presenter of each box open now, the innermost last: a presenter
// installed for a while (a link tick's) may not be the one whose box is open.
QList<MessageBoxPresenter*> g_open;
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
    if (g_ended)
        return closedAnswer(style);
    MessageBoxPresenter& presenter = messageBoxes();
    g_open.append(&presenter);
    struct Closed {
        ~Closed() { g_open.removeLast(); }
    } closed;
    const int answer = presenter.show(text, style, caption);
    // A box the end closed answers as closed, whatever the presenter made of it.
    return g_ended ? closedAnswer(style) : answer;
}

void endMessageBoxes()
{
    if (g_ended)
        return;
    g_ended = true;
    // Each presenter once, the innermost box's first; its closing only asks
    // the nested loops to end, so the list stays as it is meanwhile.
    QList<MessageBoxPresenter*> told;
    for (qsizetype i = g_open.size() - 1; i >= 0; --i) {
        MessageBoxPresenter* presenter = g_open.at(i);
        if (told.contains(presenter))
            continue;
        told.append(presenter);
        presenter->closeOpenBoxes();
    }
}

bool messageBoxesEnded()
{
    return g_ended;
}

void allowMessageBoxes()
{
    g_ended = false;
}

int openMessageBoxes()
{
    return int(g_open.size());
}

int closedAnswer(int style)
{
    if (style == MbYesYesToAllNoToAll)
        return MbResultCancel;
    switch (style & 0x0F) {
    case MbOkCancel:
    case MbYesNoCancel:
    case MbRetryCancel:
        return MbResultCancel;
    case MbYesNo:
        return MbResultNo;
    case MbAbortRetryIgnore:
        return MbResultAbort;
    default:
        return MbResultOk;
    }
}

} // namespace platform
