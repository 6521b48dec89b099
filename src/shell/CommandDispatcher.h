#pragma once
// Runs a numbered command. The menu items, the hot-list popup and the Contacts
// button all come here, so a command behaves the same whichever way it was
// chosen. Each subsystem plugs in the handlers of its own commands; a handler
// records its use in the hot list itself (some only under conditions), so the
// dispatcher never does.
#include "shell/HotListCommandId.h"

#include <QHash>

#include <functional>

class CommandDispatcher {
public:
    using Handler = std::function<void()>;
    // Called with the command number whenever a handler is set or removed
    // (the Forms handler reports -1).
    using Listener = std::function<void(HotListCommandId)>;

    // Handler of an assigned menu command number (100 to 900); an empty
    // function removes it. Other numbers are ignored and give false.
    bool setHandler(HotListCommandId number, Handler handler);
    // The one handler of the Forms entries 0 to 63, given the entry's index.
    void setFormsHandler(std::function<void(int index)> handler);

    // What a command needs besides its handler before it can act (the window
    // it shows, the reply parser that closes its busy box). A command whose
    // condition does not hold counts as having no handler: its menu item is
    // disabled and running it does nothing. An empty function removes it.
    void setCondition(HotListCommandId number, std::function<bool()> canAct);

    // A handler is there and the command's condition, if any, holds.
    bool hasHandler(HotListCommandId number) const;

    // Runs the command: 0 to 63 the Forms handler with that index, an assigned
    // menu command its handler. Any other number, or one without a handler,
    // does nothing. Returns whether a handler ran.
    bool runCommand(HotListCommandId number) const;

    void addListener(Listener listener);

private:
    void notify(HotListCommandId number) const;

    QHash<HotListCommandId, Handler> m_handlers;
    QHash<HotListCommandId, std::function<bool()>> m_conditions;
    std::function<void(int)> m_formsHandler;
    QList<Listener> m_listeners;
};
