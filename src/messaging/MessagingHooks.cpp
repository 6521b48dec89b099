/*
 * Keeps one process-wide set of hooks and, while no folder hook is set, takes the sent-items
 * folder from the settings.
 */
#include "messaging/MessagingHooks.h"

#include "core/FileHandling.h"

namespace MessagingHooks {

Hooks& hooks()
{
    static Hooks h;
    return h;
}

void resetHooks()
{
    hooks() = Hooks{};
}

QString sentItemsDir()
{
    if (hooks().sentItemsDir)
        return hooks().sentItemsDir();
    return FileHandling::GetIniValue(QStringLiteral("[outbox]"));
}

} // namespace MessagingHooks
