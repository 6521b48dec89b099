/*
 * Fixes the allocator's mapping threshold, which also turns off its automatic adjustment.
 */
#include "platform/Memory.h"

#include <malloc.h>

namespace platform {

void returnLargeBlocksAtOnce()
{
    ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
}

} // namespace platform
