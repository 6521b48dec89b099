/*
 * Holds the busy bars' position, zero until something sets it.
 */
#include "shell/ShellState.h"

namespace Module1 {
quint8 gProgressStep = 0;
}
