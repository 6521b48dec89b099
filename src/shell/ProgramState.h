#pragma once
// The program's state as a fresh start has it. The unload sequence ends with
// it (the shared objects released in their unload order, the configuration
// last), and every test fixture starts and ends with it, so no test sees what
// an earlier one left behind.
namespace Module1 {
void ResetProgramState();
} // namespace Module1
