#pragma once
// What becomes of a fetched message or EGC that holds a remote-configuration
// packet; the inbox transfer and the EGC store both hand their texts here.
//
// Only an authenticated packet is consumed (its commands run, the caller
// deletes it on the transceiver and stores nothing). A packet that fails its
// digest (wrong digest, no remote password, no valid GPS time), whatever its
// size, is logged and announced, and stays an ordinary message or EGC. Two
// authenticated ones are consumed without running anything: a packet beyond
// the limits, so that an EGC never comes back for ever, and a packet that
// was already carried out once. A packet counts as carried out (and is
// consumed) only once its commands have returned; one cut short by the end
// of the program runs again when it is fetched again.
// With "AllowRemoteConfig" 0 every text is ordinary and nothing is logged.
#include "link/RemoteConfigPackets.h"

#include <functional>

class RemoteConfigReception : public RemoteConfigPackets {
public:
    // `rebuildFormsMenu`: runs after a packet was decoded, as a command may
    // have stored a forms page.
    explicit RemoteConfigReception(std::function<void()> rebuildFormsMenu = {});

    bool consume(const QString& text, const QString& transceiverFile, Source source) override;

    inline static const QString kSuccessLine = QStringLiteral("Remote configuration completed successfully");
    inline static const QString kSuccessBox = QStringLiteral("Remote configuration completed successfully.");
    inline static const QString kFailureLine = QStringLiteral("Error: Remote configuration failed");
    inline static const QString kFailureBox =
        QStringLiteral("Error: Remote configuration failed.\r\nPlease refer to 'RemoteLog.txt' for details.");
    // The trailing blank belongs to the line.
    inline static const QString kPasswordLine =
        QStringLiteral("Error: Remote configuration failed. Password not valid ");
    inline static const QString kPasswordBox = QStringLiteral(
        "Error: Remote configuration failed. Password not valid.\r\nPlease refer to 'RemoteLog.txt' for details.");
    inline static const QString kReplayLine = QStringLiteral("Error: packet already processed");
    inline static const QString kResumeLine =
        QStringLiteral("Packet begun before and not completed: carrying it out again");
    inline static const QString kNotRecordedLine =
        QStringLiteral("Error: packet could not be recorded as processed");

private:
    std::function<void()> m_rebuildFormsMenu;
};
