#pragma once
// The program's state as a fresh start has it: every test fixture starts and
// ends with it, so no test sees what an earlier one left behind.
namespace Module1 {
void ResetProgramState();
// Its first part, which the unload sequence ends with: the shared objects of
// the link, the notices and the sent items, in their unload order. (The rest
// of the state stays as the exit left it until the process ends.)
void ReleaseSharedObjects();
} // namespace Module1
