#include "platform/Sound.h"

namespace platform {
namespace {
SoundPlayer* g_player = nullptr;
}

SoundPlayer* soundPlayer()
{
    return g_player;
}

void setSoundPlayer(SoundPlayer* player)
{
    g_player = player;
}

} // namespace platform
