#include "link/DeveloperSwitches.h"

namespace DeveloperSwitches {

namespace {
std::function<bool()> g_egcReader;
std::function<bool()> g_msgReader;

bool read(const std::function<bool()>& reader)
{
    return reader ? reader() : false;
}
} // namespace

bool simulateEgcRxError()
{
    return read(g_egcReader);
}

bool simulateMsgRxError()
{
    return read(g_msgReader);
}

void setEgcRxErrorReader(std::function<bool()> reader)
{
    g_egcReader = std::move(reader);
}

void setMsgRxErrorReader(std::function<bool()> reader)
{
    g_msgReader = std::move(reader);
}

} // namespace DeveloperSwitches
