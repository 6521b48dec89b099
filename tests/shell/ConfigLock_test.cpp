/*
 * Exercises the gate in front of the configuration actions. Guard() either runs a code's direct
 * half at once and returns false, or, with a password stored, returns true, leaves the code in
 * Module1::gConfigPasswordAction and asks for the password dialog. RunAcceptedAction() later reads
 * that code and runs the matching afterPassword half. The recorders append to one shared list, so
 * a test sees which half ran, for which code and in what order.
 */
#include "link/CSession.h"
#include "shell/ConfigLock.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"

#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

namespace {

using testing_support::RecordingWindows;
using testing_support::ScopedMemoryRegistry;
using testing_support::ScriptedMessageBoxes;

// Every code's two halves plugged in with recorders; the password dialog is
// asked for through the windows by name.
class ConfigLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        for (int code = 0; code < ConfigLock::kActionCount; ++code) {
            ConfigLock::action(code).direct = [this, code] { ran << QStringLiteral("direct %1").arg(code); };
            ConfigLock::action(code).afterPassword = [this, code] { ran << QStringLiteral("after %1").arg(code); };
        }
    }
    void TearDown() override { Module1::ResetProgramState(); }
    // How often the password dialog was shown.
    int dialogs() const { return int(windows->shown.count(ConfigLock::kVerifyDialog)); }
    // Storing a value here is all it takes to move Guard() from the direct path to the dialog
    // path.
    void storePassword(const QString& encoded)
    {
        registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Config Password"), encoded);
    }

    ScopedMemoryRegistry registry;
    ScriptedMessageBoxes boxes;
    // Optional so that a test can destroy the recorder midway and leave no windows to ask.
    std::optional<RecordingWindows> windows {std::in_place};
    QStringList ran;
};

TEST_F(ConfigLockTest, WithoutPasswordTheDirectActionRunsAndNoDialog)
{
    EXPECT_FALSE(ConfigLock::Guard(ConfigRouting));
    EXPECT_EQ(ran, QStringList {QStringLiteral("direct 1")});
    EXPECT_EQ(dialogs(), 0);
}

TEST_F(ConfigLockTest, WithPasswordOnlyTheDialogIsAskedForAndTheCodeWaits)
{
    storePassword(QStringLiteral("4142"));
    EXPECT_TRUE(ConfigLock::Guard(ConfigDnids));
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(dialogs(), 1);
    // The fallback "untouched" tells a field that was never written from one set to an empty
    // string; a plain lookup would give an empty string for both.
    EXPECT_EQ(windows->texts.value(QStringLiteral("VerifyConfigPasswordForm.Password"), QStringLiteral("untouched")),
              QString())
        << "the dialog starts with an empty password";
    EXPECT_EQ(Module1::gConfigPasswordAction, 2);
}

TEST_F(ConfigLockTest, AcceptedPasswordRunsTheActionChosenLast)
{
    storePassword(QStringLiteral("4142"));
    ConfigLock::Guard(ConfigRouting);
    // Overwrites the single remembered code, 1 by 12, so only "after 12" runs although the dialog
    // was asked for twice.
    ConfigLock::Guard(ConfigAntennaQ705LM);
    ConfigLock::RunAcceptedAction();
    EXPECT_EQ(ran, QStringList {QStringLiteral("after 12")});
    EXPECT_EQ(dialogs(), 2);
    // Never cleared: accepting again runs it again.
    ConfigLock::RunAcceptedAction();
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(ConfigLockTest, AcceptedPasswordWithACodeOutsideTheTableRunsNothing)
{
    for (const qint32 code : {-1, 14, 1000}) {
        Module1::gConfigPasswordAction = code;
        ConfigLock::RunAcceptedAction();
    }
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(ConfigLockTest, EnidWithoutPasswordWhileDisconnectedTellsTheOperator)
{
    ConfigLock::Guard(ConfigEnid);
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error: No transceiver commnuication"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Information!"));
    EXPECT_EQ(boxes.shown[0].style, 16);
}

TEST_F(ConfigLockTest, EnidWithoutPasswordWhileConnectedAsksTheTransceiver)
{
    // The direct half of ENID depends on the connection: with this flag set the same call reaches
    // the recorder instead of the message box.
    Module1::gSession->setMesConnected(true);
    ConfigLock::Guard(ConfigEnid);
    EXPECT_EQ(ran, QStringList {QStringLiteral("direct 13")});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ConfigLockTest, EnidAfterPasswordWhileDisconnectedShowsNoBox)
{
    storePassword(QStringLiteral("4142"));
    ConfigLock::Guard(ConfigEnid);
    ConfigLock::RunAcceptedAction();
    EXPECT_EQ(ran, QStringList {QStringLiteral("after 13")});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ConfigLockTest, UnpluggedActionsAndDialogDoNothing)
{
    ConfigLock::resetActions();
    windows.reset();
    ConfigLock::Guard(ConfigEgcSetup);
    storePassword(QStringLiteral("4142"));
    // The result still reports the password path, although no dialog is there to be shown.
    EXPECT_TRUE(ConfigLock::Guard(ConfigEgcSetup));
    ConfigLock::RunAcceptedAction();
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(ConfigLockTest, SetActionPlugsBothHalves)
{
    int calls = 0;
    ConfigLock::setAction(ConfigMobileNumber, [&calls] { ++calls; });
    ConfigLock::Guard(ConfigMobileNumber);
    // Set by hand, because without a stored password Guard() took the direct path. The two calls
    // counted are one from each half.
    Module1::gConfigPasswordAction = ConfigMobileNumber;
    ConfigLock::RunAcceptedAction();
    EXPECT_EQ(calls, 2);
}

} // namespace
