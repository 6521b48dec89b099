// The "status -n" exchange with the simulated transceiver: the listing is
// answered with the LES asked about before anything else queued, the
// services are shown, and the prompt is left with an empty line.
#include "config/LesHandlers.h"
#include "config/LesLists.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LesServicesOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override { LesHandlers::registerHandlers(owner.get()); }
    void unloadSubsystem() override { owner.reset(); }

    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    testing_support::RecordingWindows windows;
};

TEST_F(LesServicesOverSimulatorTest, TheListingIsAnsweredAtTheFrontOfTheQueue)
{
    connect(R"({"replies": [
        {"command": "status -n", "reply": "LES list\r\n 101 Eik\r\n 112 Burum\r\nChoose a LES id"},
        {"command": "112", "reply": "LES id \u0002112\u0003 at Frequency 1537.70\r\n  Telex   Fax\r\nChoose a LES id"}
    ]})");

    Module1::gSession->setCurrentOcean(1);
    windows.show(LesLists::kLesEditForm);
    ASSERT_EQ(LesLists::requestServices(QStringLiteral("112")), LesLists::ServicesRequest::Queued);
    Module1::QueueCommand(QStringLiteral("st -s"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    EXPECT_EQ(sim.sentByProgram(), QByteArray("st -v\r\nstatus -n\r\n112\r\n\r\nst -s\r\n"));
    EXPECT_TRUE(windows.isVisible(LesLists::kLesServicesForm));
    EXPECT_EQ(windows.texts.value(QStringLiteral("LesServicesForm.ServicesText")),
              QStringLiteral("LES id 112 at Frequency 1537.70\r\n  Telex   Fax\r\n"));
}

} // namespace
