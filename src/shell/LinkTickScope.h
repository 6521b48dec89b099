#pragma once
// While the link's timers run (the pump, the status poll, the minute timer,
// the event timer) no modal box may open: its nested event loop would stall
// the pump in the middle of a reply and let the other timers run inside it.
// A LinkTickScope turns every box asked for meanwhile into a deferred one:
// the text joins Module1::gErrorQueue and the main window's message-box timer
// shows it once the tick is over.
#include "platform/MessageBoxes.h"

class LinkTickScope {
public:
    LinkTickScope();
    ~LinkTickScope();
    LinkTickScope(const LinkTickScope&) = delete;
    LinkTickScope& operator=(const LinkTickScope&) = delete;

    // True while a scope is open (nested scopes count as one).
    static bool active();

    // The answer a deferred box gives its caller at once: OK for a box that
    // only informs; for a question the answer that changes nothing (No,
    // Cancel or Ignore), because nobody was there to agree.
    static int deferredAnswer(int style);

private:
    class DeferringBoxes : public platform::MessageBoxPresenter {
    public:
        int show(const QString& text, int style, const QString& caption) override;
    };
    DeferringBoxes m_deferring;
    platform::MessageBoxPresenter* m_previous = nullptr;
};
