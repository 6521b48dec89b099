#pragma once
// Where received messages and EGCs meet remote configuration: a fetched text
// that is an authenticated remote-configuration packet is run and consumed,
// never stored. The remote-configuration subsystem installs it; uninstalled,
// nothing is consumed, so every message and EGC is stored.
#include "core/Seam.h"

#include <QString>

class RemoteConfigPackets {
public:
    enum class Source { Message, Egc };

    virtual ~RemoteConfigPackets() = default;
    // Offers `text` (a fetched message or EGC body, its trailer cut off) that
    // came from `transceiverFile` ("IN.<nnn>", "EGC.<n>"). True: it was
    // consumed (the caller queues "del" and stores nothing, and moves no
    // new-file marks); false: it is an ordinary message or EGC. Logging and
    // the operator's box are the consumer's.
    virtual bool consume(const QString& text, const QString& transceiverFile, Source source)
    {
        Q_UNUSED(text);
        Q_UNUSED(transceiverFile);
        Q_UNUSED(source);
        return false;
    }
};

inline RemoteConfigPackets& remoteConfigPackets()
{
    return Seam<RemoteConfigPackets>::get();
}
