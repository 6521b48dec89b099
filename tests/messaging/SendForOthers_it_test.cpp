// A message sent for the forms server reaches the transceiver as exactly one
// upload, its size check and one send line, and the upload checks out.
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "messaging/CTransmission.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "support/Fakes.h"
#include "support/SimulatorLinkTest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class SendForOthersConversation : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        // The ini file is read before the sent-items folder is pointed into the test's own data,
        // so the folder set here is the one in force when the test sends.
        FileHandling::ReadIniFile();
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        QDir().mkpath(Module1::gSentItemsDir);
        MessagingHandlers::registerHandlers();
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
};

TEST_F(SendForOthersConversation, SendMessageToAddressQueuesTheExactLines)
{
    startSimulator(R"({"persona": "q726c"})");
    Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    ASSERT_TRUE(Module1::gSession->MesConnected());
    // The provider's LES is set below for ocean 3, so a login to another region would leave the
    // send without the LES this test expects.
    ASSERT_EQ(Module1::gConfiguration->LastOcean(), 3) << "logged into the Indian Ocean";
    ASSERT_TRUE(FileHandling::ReadIspFile());
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Nudol"), false);
    // This LES is what the send line must carry as "-c 317".
    Module1::gConfiguration->SetDefaultISPLes(3, QStringLiteral("317"));

    // Marks where the login conversation ends, so that the comparison below covers the lines of
    // this one message and nothing before them.
    const qsizetype before = sim.sentByProgram().size();
    CTransmission transmission;
    QString text = QStringLiteral("Noon report.");
    QString fileName;
    ASSERT_EQ(transmission.SendMessageToAddress(QStringLiteral("ops@example.org;master@example.org"), 0, 1,
                                                QStringLiteral("Noon"), text, fileName),
              1000)
        << boxes.texts().join('|').toStdString();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    const QByteArray name = fileName.toLatin1();
    // The header lines count towards the upload size: 39 bytes for the "TO:" line, 14 for
    // "SUBJECT:" and 12 for the text make "-b 65". The line end sent after the body is not
    // counted.
    const QByteArray body = "TO:ops@example.org;master@example.org\r\nSUBJECT:Noon\r\nNoon report.";
    EXPECT_EQ(sim.sentByProgram().mid(before),
              "tr " + name + " -b " + QByteArray::number(body.size()) + "\r" + body + "\r\n"
              "ls " + name + "\r\n"
              "tx " + name + " -c 317 -s 0 -t 6 -l 0 -e 28 -n -v\r\n")
        << sim.conversation().toStdString();
    // The size check after the upload found the whole file on the transceiver.
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

} // namespace
