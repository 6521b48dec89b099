#pragma once
// The sound output, reachable from the QtCore layers (the alarm and the test
// sound are started from logic code, the Qt player lives in platform_ui).
#include <QString>

#include <functional>

namespace platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing a WAV file and returns at once; silent where there is no
    // audio output or the file cannot be played.
    virtual void play(const QString& wavPath) = 0;
    virtual void stop() = 0;
    // Starts playing and calls `finished` once, when the sound has ended.
    // Outputs that never report the end (no audio device) take the length
    // the WAV header gives; a file that cannot be read ends at once. Never
    // blocks.
    virtual void play(const QString& wavPath, std::function<void()> finished);
};

// The playing time of a WAV file from its header (data size over byte
// rate), in milliseconds; 0 when the header cannot be read.
int wavDurationMs(const QString& wavPath);

// The player in force, or nullptr when none is installed (then nothing sounds).
SoundPlayer* soundPlayer();
// Installs `player` (not owned); nullptr removes it.
void setSoundPlayer(SoundPlayer* player);

} // namespace platform
