/*
 * Drives the configuration password form through its own widgets and checks what a wrong, right or
 * cancelled entry leads to. The stored password sits in an in-memory registry, message boxes are
 * recorded in a list, and a counter hooked to the selected action shows whether the form let that
 * action run. Each test stores a password first, then opens the form, types and presses a button.
 */
#include "core/UsefullRoutines_Passwords.h"
#include "shell/ConfigLock.h"
#include "shell/ProgramState.h"
#include "shell/ui/VerifyConfigPasswordForm.h"
#include "support/Fakes.h"
#include "support/Widgets.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using testsupport::child;

class VerifyConfigPasswordTest : public testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        // The callback captures this fixture, which is why TearDown resets the actions before the
        // fixture goes away.
        ConfigLock::action(ConfigEMailServices).afterPassword = [this] { ++ran; };
        Module1::gConfigPasswordAction = ConfigEMailServices;
    }
    void TearDown() override
    {
        // Pending deletions are run here because registry and boxes are destroyed only after
        // TearDown, so the form goes while they still exist.
        VerifyConfigPasswordForm::unload();
        testsupport::runDeferredDeletes();
        ConfigLock::resetActions();
        Module1::ResetProgramState();
    }
    QString stored() const { return registry.store.value(QStringLiteral("Config"), QStringLiteral("Config Password")); }
    void store(const QString& value)
    {
        registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Config Password"), value);
    }
    void enter(VerifyConfigPasswordForm* form, const QString& typed)
    {
        child<QLineEdit>(form, "Password")->setText(typed);
        child<QPushButton>(form, "OKButton")->click();
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    int ran = 0;
};

TEST_F(VerifyConfigPasswordTest, WrongThenRightPasswordRunsTheActionOnce)
{
    store(UsefullRoutines::HashPassword(QStringLiteral("secret"), 1000));
    VerifyConfigPasswordForm* form = VerifyConfigPasswordForm::form(true);
    form->show();
    EXPECT_EQ(child<QLineEdit>(form, "Password")->echoMode(), QLineEdit::Password);
    // Differs from the stored password only in the case of one letter, so a comparison that
    // ignored case would fail here.
    enter(form, QStringLiteral("Secret"));
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Invalid Config Password!"));
    EXPECT_TRUE(child<QLineEdit>(form, "Password")->text().isEmpty());
    EXPECT_TRUE(form->isVisible());
    enter(form, QStringLiteral("secret"));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(VerifyConfigPasswordTest, AnOldStoredFormIsStoredAgainAsAHashAfterAMatch)
{
    store(UsefullRoutines::EncodeNibbleText(QStringLiteral("secret")));
    enter(VerifyConfigPasswordForm::form(true), QStringLiteral("secret"));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(stored().startsWith(QStringLiteral("pbkdf2-sha256$")));
    // Verifying the new text proves the rewrite kept the same password, which the prefix alone
    // would not show.
    EXPECT_TRUE(UsefullRoutines::VerifyStoredPassword(stored(), QStringLiteral("secret")));
}

TEST_F(VerifyConfigPasswordTest, CancelRunsNothing)
{
    store(UsefullRoutines::HashPassword(QStringLiteral("secret"), 1000));
    VerifyConfigPasswordForm* form = VerifyConfigPasswordForm::form(true);
    // The right password is typed on purpose: only the button pressed can keep the action from
    // running.
    child<QLineEdit>(form, "Password")->setText(QStringLiteral("secret"));
    child<QPushButton>(form, "CancelButton")->click();
    EXPECT_EQ(ran, 0);
}

} // namespace
