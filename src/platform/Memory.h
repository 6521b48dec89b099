#pragma once
// How the program's heap gives memory back to the system.

namespace platform {

// Blocks of a mebibyte and more are mapped on their own and go back to the
// system as soon as they are freed. The C library otherwise raises that
// bound after the first such block is freed (up to 32 MiB) and keeps the
// later ones in its heaps: a few large pages of the forms server would leave
// the program hundreds of mebibytes larger for good. Call once, at start.
void returnLargeBlocksAtOnce();

} // namespace platform
