#pragma once
// Where received messages meet remote configuration: a message that is a
// remote-configuration packet is handed over and never stored in the inbox.
// The remote-configuration subsystem installs it; uninstalled, no message is
// a packet, so every message is stored.
#include "core/Seam.h"

#include <QString>

class RemoteConfigPackets {
public:
    virtual ~RemoteConfigPackets() = default;
    // True when `text` (a fetched message, its trailer cut off) is a packet.
    virtual bool isPacket(const QString& text) const
    {
        Q_UNUSED(text);
        return false;
    }
    // Runs the packet; logging and the operator's box are the runner's.
    virtual void run(const QString& text) { Q_UNUSED(text); }
};

inline RemoteConfigPackets& remoteConfigPackets()
{
    return Seam<RemoteConfigPackets>::get();
}
