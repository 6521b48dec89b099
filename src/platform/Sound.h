#pragma once
// The sound output, reachable from the QtCore layers (the alarm and the test
// sound are started from logic code, the Qt player lives in platform_ui).
#include <QString>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing a WAV file and returns at once; silent where there is no
    // audio output or the file cannot be played.
    virtual void play(const QString& wavPath) = 0;
    virtual void stop() = 0;
};

// The player in force, or nullptr when none is installed (then nothing sounds).
SoundPlayer* soundPlayer();
// Installs `player` (not owned); nullptr removes it.
void setSoundPlayer(SoundPlayer* player);

} // namespace platform
