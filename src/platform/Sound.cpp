/*
 * Holds the process-wide player pointer and estimates when a sound ends. The default two-argument
 * play() starts the other overload, then arms a timer with the length wavDurationMs() finds by
 * walking the file's chunks.
 */
#include "platform/Sound.h"

#include <QFile>
#include <QTimer>
#include <QtEndian>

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

void SoundPlayer::play(const QString& wavPath, std::function<void()> finished)
{
    play(wavPath);
    // A length of 0 still goes through the event loop, so the callback never runs inside this
    // call.
    if (finished)
        QTimer::singleShot(wavDurationMs(wavPath), std::move(finished));
}

int wavDurationMs(const QString& wavPath)
{
    QFile f(wavPath);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    for (int guard = 0; guard < 64; ++guard) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return 0;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = f.read(size);
            if (fmt.size() < 12)
                return 0;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (size % 2)
                f.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return 0;
            // 64-bit arithmetic keeps the product from overflowing. 176400 bytes at 88200 a second
            // give 2000 ms; longer sounds are capped at one minute.
            return int(qMin<quint64>(quint64(size) * 1000 / byteRate, 60000));
        } else if (!f.seek(f.pos() + size + (size % 2))) {
            return 0;
        }
    }
    return 0;
}

} // namespace platform
