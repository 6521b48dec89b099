/*
 * Keeps the command handlers, their optional conditions and the single Forms handler apart, and
 * looks them up when a command is run. runCommand() applies the same test as hasHandler(), so a
 * command reported as unavailable does not run either. Setting or removing a handler or condition
 * ends in notify(), at which point listeners can ask hasHandler() again.
 */
#include "shell/CommandDispatcher.h"

bool CommandDispatcher::setHandler(HotListCommandId number, Handler handler)
{
    if (!HotListCommands::isMenuCommand(number))
        return false;
    if (handler)
        m_handlers.insert(number, std::move(handler));
    else
        m_handlers.remove(number);
    notify(number);
    return true;
}

void CommandDispatcher::setFormsHandler(std::function<void(int)> handler)
{
    m_formsHandler = std::move(handler);
    notify(-1);
}

void CommandDispatcher::setCondition(HotListCommandId number, std::function<bool()> canAct)
{
    if (canAct)
        m_conditions.insert(number, std::move(canAct));
    else
        m_conditions.remove(number);
    notify(number);
}

bool CommandDispatcher::hasHandler(HotListCommandId number) const
{
    if (HotListCommands::isFormsEntry(number))
        return static_cast<bool>(m_formsHandler);
    if (!m_handlers.contains(number))
        return false;
    // The condition is evaluated on each call and its result is not kept, so when its answer
    // changes by itself no listener is told.
    const auto condition = m_conditions.constFind(number);
    return condition == m_conditions.constEnd() || condition.value()();
}

bool CommandDispatcher::runCommand(HotListCommandId number) const
{
    if (HotListCommands::isFormsEntry(number)) {
        if (!m_formsHandler)
            return false;
        // Copied first: a handler may replace the handlers while it runs.
        const auto handler = m_formsHandler;
        handler(number);
        return true;
    }
    const auto it = m_handlers.constFind(number);
    // The condition is asked again at this point because it may have stopped holding since a menu
    // item was enabled.
    if (it == m_handlers.constEnd() || !hasHandler(number))
        return false;
    const Handler handler = it.value();
    handler();
    return true;
}

void CommandDispatcher::addListener(Listener listener)
{
    if (listener)
        m_listeners.append(std::move(listener));
}

void CommandDispatcher::notify(HotListCommandId number) const
{
    for (const Listener& listener : m_listeners)
        listener(number);
}
