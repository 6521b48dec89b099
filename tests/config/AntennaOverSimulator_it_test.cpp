// Selecting the antenna voltage on the simulated transceiver: the line goes
// before everything waiting, then the reply's message.
#include "config/AntennaVoltage.h"
#include "core/MessageQueue.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"


#include <gtest/gtest.h>

namespace {

// Sends antenna selections through the program's own command queue to the simulator and checks
// what comes back. Each test starts the simulator, makes a selection and runs until idle. It then
// reads the bytes sent, the queued operator message or the recorded menu state. Only the antenna
// handlers are registered.
class AntennaOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override { AntennaVoltage::registerHandlers(nullptr); }

    testing_support::RecordingWindows windows;
    testing_support::RecordingLinkView view;
};

TEST_F(AntennaOverSimulatorTest, SelectionGoesFirstThenItsMessage)
{
    startSimulator(QByteArray());
    Module1::QueueCommand(QStringLiteral("st -v"), false, false);
    Module1::SelectAntennaQ702L();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(sim.sentByProgram(), QByteArray("\r\nse -f 0\r\nst -v\r\n")) << sim.conversation().toStdString();
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Antenna Voltage set to: 9 Volt!"));
}

TEST_F(AntennaOverSimulatorTest, TransceiverWithoutTheSettingHidesTheMenu)
{
    startSimulator(R"({"replies": [{"command": "se -f*", "reply": "Illegal argument (f)\r\n"}]})");
    Module1::SelectAntennaQ705AB();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Setting of Antenna Voltage not supported!"));
    EXPECT_TRUE(Module1::gAntennaVoltageNotSupported);
    // The fallback is true, so a menu that nobody touched fails here; only a recorded hide passes.
    EXPECT_FALSE(view.menuVisible.value(QStringLiteral("AntennaMenu"), true));
}

} // namespace
