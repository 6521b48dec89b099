#pragma once
// A sent-items folder on a connected link over the fake serial line, and the
// lines the send pipeline queues for a message, for the conversations of an
// upload with the transceiver.
#include "OutBoxFixture.h"

#include "core/MessageQueue.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "messaging/MessagingHandlers.h"
#include "support/Fakes.h"

namespace testing_support {

// Each message's text (the file holds it and CR LF, the "tr" line announces
// the text alone).
inline const QString kUploadText = QStringLiteral("Pilot ordered 1600 UTC");

inline QString trLine(const QString& name)
{
    return QStringLiteral("tr %1 -b %2").arg(name).arg(kUploadText.size());
}

inline QString txLine(const QString& name)
{
    return QStringLiteral("tx %1 -c 102 -s 0 -t 0 -l 0 -n -v").arg(name);
}

class UploadTest : public OutBoxTest {
protected:
    static constexpr qint64 kTickMs = 60;

    void SetUp() override
    {
        OutBoxTest::SetUp();
        MessagingHandlers::registerHandlers();
        port.open(1, QStringLiteral("4800,n,8,1"));
        LinkPort::setDevice(&port);
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override
    {
        LinkPort::setDevice(nullptr);
        OutBoxTest::TearDown();
    }

    // Queues the lines the send pipeline queues for a message: its upload,
    // the upload's check and its transmission.
    static void queueSendLines(const QString& name)
    {
        Module1::QueueCommand(trLine(name) + QStringLiteral("\r\n"), true, false);
        Module1::AddPendingUpload(name, qint32(kUploadText.size()));
        Module1::QueueCommand(QStringLiteral("ls ") + name, true, false);
        Module1::gCommandQueue += txLine(name) + QStringLiteral("\r\n");
    }

    FakeSerialDevice port;
};

} // namespace testing_support
