// A contact made on the address card and a provider chosen in "Set Default
// ISP" reach the transceiver: the landed send pipeline uploads the message
// and sends it with exactly these "tr" and "tx" lines.
#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "link/CSession.h"
#include "link/LinkFixture.h"
#include "link/LinkSessionHandlers.h"
#include "messaging/AddressBook.h"
#include "messaging/CTransmission.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/ui/AddressCard.h"
#include "messaging/ui/DefaultISPForm.h"
#include "platform/QtSerialDevice.h"
#include "support/Fakes.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::SimulatorProcess;
using testing_support::waitUntil;
using testsupport::child;

namespace {

class AddressBookSendTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        QDir().mkpath(Module1::gSentItemsDir);
        QDir().mkpath(data.file(QStringLiteral("Addressbook")));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        LinkSessionHandlers::registerHandlers();
        MessagingHandlers::registerHandlers();
        LinkPort::setDevice(&device);
        device.onEvent = [](int event) { LinkPump::OnComm(event); };
        timer1.setInterval(60);
        QObject::connect(&timer1, &QTimer::timeout, [] { LinkPump::tick(); });
    }
    void TearDown() override
    {
        timer1.stop();
        device.onEvent = nullptr;
        LinkPort::setDevice(nullptr);
        AddressCard::unload();
        DefaultISPForm::unload();
        testsupport::runDeferredDeletes();
        Module1::ResetProgramState();
    }
    bool runUntilIdle()
    {
        return waitUntil(
            [] { return Module1::gCommandQueue.isEmpty() && Module1::gLinkState == Module1::LinkIdle; }, 15000);
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedComPorts ports;
    SimulatorProcess sim;
    platform::QtSerialDevice device;
    QTimer timer1;
};

TEST_F(AddressBookSendTest, ContactFromTheCardThroughTheChosenProvider)
{
    ASSERT_TRUE(sim.start(R"({"persona": "q726c"})")) << sim.error().toStdString();
    ports.map(1, sim.ptyPath());
    ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk);
    timer1.start();
    Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    ASSERT_TRUE(Module1::gSession->MesConnected());
    ASSERT_EQ(Module1::gSession->CurrentOcean(), 3) << "logged into the Indian Ocean";

    // The contact, made on the card as the operator makes it.
    AddressCard* card = AddressCard::ShowNew();
    child<QLineEdit>(card, "NameTextField")->setText(QStringLiteral("Fleet office"));
    child<QLineEdit>(card, "NumberTextField")->setText(QStringLiteral("office@example.org"));
    child<QPushButton>(card, "OKButton")->click();
    ASSERT_EQ(data.read(QStringLiteral("Addressbook/address.dat")), "Fleet office:Email:7:office@example.org\r\n");

    // The provider, chosen among those with a LES in the region.
    DefaultISPForm* dialog = DefaultISPForm::form(true);
    dialog->show();
    auto* combo = child<QComboBox>(dialog, "ISPComboBox");
    combo->setCurrentIndex(combo->findText(QStringLiteral("Nudol")));
    child<QPushButton>(dialog, "OKButton")->click();
    ASSERT_EQ(Module1::gConfiguration->DefaultISPLes(3), QStringLiteral("317"));

    const qsizetype before = sim.sentByProgram().size();
    CTransmission transmission;
    QString text = QStringLiteral("Arriving at 0600.");
    QString fileName;
    ASSERT_EQ(transmission.SendMessageToAddressBookEntry(QStringLiteral("Fleet office"), QStringLiteral("ETA"), text,
                                                         fileName),
              1000)
        << boxes.texts().join('|').toStdString();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    const QByteArray sent = sim.sentByProgram().mid(before);
    // The message goes through the chosen provider's LES (317 in the Indian
    // Ocean) to its service address (28), headed for the contact's address.
    const QByteArray name = fileName.toLatin1();
    EXPECT_EQ(sent, "tr " + name + " -b 53\rTO:office@example.org\r\nSUBJECT:ETA\r\nArriving at 0600.\r\n\r\n"
                    "ls " + name + "\r\ntx " + name + " -c 317 -s 0 -t 6 -l 0 -e 28 -n -v\r\n")
        << sim.conversation().toStdString();
}

} // namespace
