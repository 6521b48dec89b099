// The antenna selections and the reply to "se -f".
#include "config/AntennaVoltage.h"
#include "core/MessageQueue.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "shell/ProgramState.h"
#include "support/SeamFakes.h"

#include <gtest/gtest.h>

namespace {

// Checks the antenna selections and the handling of their reply without a link. The fixture keeps
// the menu actions that registration hands out, so a test calls them by code and then reads the
// command queue, the recorded ticks and the wait window. The reply tests make no selection: they
// give reply text straight to the dispatcher. Program state is global, so it is reset before and
// after each test.
QStringList queuedMessages()
{
    QStringList texts;
    while (Module1::gErrorQueue->Count() > 0)
        texts << Module1::gErrorQueue->Dequeue().toString();
    return texts;
}

class AntennaVoltageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        AntennaVoltage::registerHandlers([this](int code, const std::function<void()>& action) {
            actions[code] = action;
        });
    }
    void TearDown() override { Module1::ResetProgramState(); }

    testing_support::RecordingLinkView view;
    testing_support::RecordingWindows windows;
    std::map<int, std::function<void()>> actions;
};

TEST_F(AntennaVoltageTest, SelectionChecksOnlyItsItemAndGoesFirstInTheQueue)
{
    Module1::QueueCommand(QStringLiteral("st -l"), false, false);
    // The codes are 9 to 12; at() throws for a code that was never registered.
    ASSERT_EQ(actions.size(), 4u);
    actions.at(10)(); // ZR-Q702L
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nse -f 0\r\nst -l\r\n"));
    EXPECT_TRUE(view.menuChecked.value(QStringLiteral("ZRQ702LMenu")));
    // The fallback is true, so each other item must have been cleared explicitly, not just left
    // alone.
    for (const char* other : {"ZRQ701ABFMenu", "ZRQ705ABMenu", "ZRQ705LMMenu"})
        EXPECT_FALSE(view.menuChecked.value(QString::fromLatin1(other), true)) << other;
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Setting Antenna Voltage..."));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));

    // Emptied so that the next comparison sees only the lines of the two selections below.
    Module1::gCommandQueue.clear();
    actions.at(9)(); // ZR-Q701A/B
    actions.at(11)(); // ZR-Q705A/B: a duplicate is allowed
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nse -f 1\r\n\r\nse -f 1\r\n"));
    actions.at(12)();
    EXPECT_TRUE(view.menuChecked.value(QStringLiteral("ZRQ705LMMenu")));
    // Code 11 ticked this item above, so selecting code 12 has to clear it again.
    EXPECT_FALSE(view.menuChecked.value(QStringLiteral("ZRQ705ABMenu")));
}

struct ReplyCase {
    const char* name;
    const char* reply;
    const char* message;
    bool menuHidden;
};

class AntennaReplyTest : public AntennaVoltageTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(AntennaReplyTest, ReplyGivesItsMessage)
{
    // Shown by hand, as no selection opened it; otherwise the check that the reply hides it would
    // prove nothing.
    windows.show(QStringLiteral("WaitForm"));
    ReplyDispatch::Dispatch(QString::fromLatin1(GetParam().reply));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    // Comparing the whole list also rules out a second message, such as the 9 Volt success text
    // beside an error line.
    EXPECT_EQ(queuedMessages(), QStringList{QString::fromLatin1(GetParam().message)});
    EXPECT_EQ(Module1::gAntennaVoltageNotSupported, GetParam().menuHidden);
    if (GetParam().menuHidden)
        EXPECT_FALSE(view.menuVisible.value(QStringLiteral("AntennaMenu"), true));
    else
        EXPECT_FALSE(view.menuVisible.contains(QStringLiteral("AntennaMenu")));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AntennaReplyTest,
    ::testing::Values(ReplyCase {"NineVolt", "se -f 0\r\n\r\n: ", "Antenna Voltage set to: 9 Volt!", false},
                      ReplyCase {"FourteenVolt", "se -f 1\r\n\r\n: ", "Antenna Voltage set to: 14 Volt!", false},
                      ReplyCase {"IllegalArgumentHidesTheMenu", "se -f 1\r\nIllegal argument (f)\r\n: ",
                                 "Setting of Antenna Voltage not supported!", true},
                      ReplyCase {"ErrorLineShownInsteadOfSuccess", "se -f 0\r\nERROR 120: Not allowed\r\n: ",
                                 "ERROR 120: Not allowed", false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
