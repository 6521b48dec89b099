/*
 * Holds the one shared Hooks object, built on first use.
 */
#include "shell/MenuCommandHooks.h"

namespace MenuCommandHooks {

Hooks& hooks()
{
    static Hooks h;
    return h;
}

void resetHooks()
{
    hooks() = Hooks {};
}

} // namespace MenuCommandHooks
