#pragma once
// The views subsystem's reply parsers: the transceiver's report file fetched
// with "type <name>" is printed without its first line (the echo).
namespace ViewsHandlers {
void registerHandlers();
} // namespace ViewsHandlers
