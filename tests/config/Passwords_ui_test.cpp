// The configuration and transmit passwords: changing them in their dialogs,
// and the configuration lock asking for the stored one.
#include "config/Passwords.h"
#include "config/ui/ConfigWindows.h"
#include "config/ui/PasswordForms.h"
#include "core/UsefullRoutines_Passwords.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ConfigLock.h"
#include "shell/ProgramState.h"
#include "shell/ui/VerifyConfigPasswordForm.h"
#include "support/QtPrinters.h"
#include "support/Fakes.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Few iterations keep the tests quick; the stored form is the same.
constexpr int kQuickIterations = 1000;

// Tests of the lock passwords run against a fake registry, recorded message boxes and the
// process-wide window registry, with the program state reset before and after. A test plants a
// stored value with store, lets Passwords::change or a dialog act on it, and reads the raw text
// back with stored. Both helpers use the Config section and the key of the lock, so they see
// exactly the value the password code works on.
class PasswordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        ConfigWindows::wire(nullptr, nullptr);
        // The windows have to be registered before a test can show one by name or let the
        // configuration lock open it.
        VerifyConfigPasswordForm::registerWindow();
    }
    void TearDown() override
    {
        // form(false) only looks a form up and gives null when there is none, hence the check
        // before close. The casts give both entries one type, which the braced list needs.
        for (QWidget* w : {static_cast<QWidget*>(ConfigPasswordForm::form(false)),
                           static_cast<QWidget*>(TransmitPasswordForm::form(false))}) {
            if (w)
                w->close();
        }
        VerifyConfigPasswordForm::unload();
        // Closed forms are deleted later, through the event queue. Running those deletes here
        // destroys them while the fixture's registry and message boxes still exist.
        testsupport::runDeferredDeletes();
        // The window registry outlives the fixture, so a null entry replaces each of these names;
        // otherwise the next test would find this one's windows.
        for (const char* name : {"ConfigPasswordForm", "TransmitPasswordForm", "VerifyConfigPasswordForm",
                                 "SystemInfoForm", "MobileNoChangeForm", "TransceiverStatusForm", "GPSStatusForm",
                                 "LinkTestForm"})
            WindowRegistry::instance().add(QString::fromLatin1(name), nullptr);
        Module1::ResetProgramState();
    }
    // Writes the text as it is, without going through Passwords::change, so a test can plant a
    // hash as well as an old encoded value.
    void store(const Passwords::Lock& lock, const QString& value)
    {
        registry.store.setValue(QStringLiteral("Config"), lock.key, value);
    }
    QString stored(const Passwords::Lock& lock) const
    {
        // The default tells an absent value from an empty one: an empty stored text means the lock
        // was switched off, which is a different outcome.
        return registry.store.value(QStringLiteral("Config"), lock.key, QStringLiteral("<missing>"));
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
};

// One attempt at a change: what is stored before, what is typed into the three boxes, and whether
// it succeeds. The name becomes part of the test name, so it may hold letters and digits but no
// blanks.
struct ChangeCase {
    const char* name;
    const char* storedPassword; // nullptr: none stored
    const char* oldBox;
    const char* newBox;
    const char* confirmBox;
    bool changed;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PasswordChange : public PasswordsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PasswordChange, ConfigPassword)
{
    const ChangeCase& c = GetParam();
    const Passwords::Lock& lock = Passwords::configLock();
    // With nullptr nothing is written at all, so the value stays absent instead of being the hash
    // of an empty password.
    if (c.storedPassword)
        store(lock, UsefullRoutines::HashPassword(QString::fromLatin1(c.storedPassword), kQuickIterations));
    // Read after planting. Comparing the whole text also catches a refused change that rewrites
    // the value in a form that would still verify.
    const QString before = stored(lock);
    const QString result = Passwords::change(lock, QString::fromLatin1(c.oldBox), QString::fromLatin1(c.newBox),
                                             QString::fromLatin1(c.confirmBox));
    if (!c.changed) {
        EXPECT_EQ(result, QStringLiteral("Config Password Failure!"));
        EXPECT_EQ(stored(lock), before);
        return;
    }
    EXPECT_EQ(result, QStringLiteral("New Config Password Registered OK!"));
    const QString now = stored(lock);
    // Every string contains the empty string, so the second condition keeps the row with an empty
    // new password from failing here.
    EXPECT_FALSE(now.contains(QString::fromLatin1(c.newBox)) && !now.isEmpty()) << "never stored in the clear";
    EXPECT_TRUE(UsefullRoutines::VerifyStoredPassword(now, QString::fromLatin1(c.newBox)));
    // The value must be present but empty: an absent one would read as "<missing>" and fail, and
    // so would a hash of the empty text.
    if (QString::fromLatin1(c.newBox).isEmpty()) {
        EXPECT_EQ(now, QString()) << "an empty password switches the lock off";
    }
}

// With nothing stored the old box has to be empty, so "x" is refused. Both comparisons respect
// letter case: "old" does not match "Old", and the confirmation "new" does not match "New". Two
// empty new boxes count as a valid change.
INSTANTIATE_TEST_SUITE_P(
    Rows, PasswordChange,
    ::testing::Values(ChangeCase {"NoneStoredEmptyOldBox", nullptr, "", "Secret1", "Secret1", true},
                      ChangeCase {"NoneStoredButOldBoxTyped", nullptr, "x", "Secret1", "Secret1", false},
                      ChangeCase {"RightOldPassword", "Old", "Old", "New", "New", true},
                      ChangeCase {"WrongOldPassword", "Old", "old", "New", "New", false},
                      ChangeCase {"ConfirmationDiffersInCase", "Old", "Old", "New", "new", false},
                      ChangeCase {"EmptyNewPasswordTurnsTheLockOff", "Old", "Old", "", "", true}),
    [](const ::testing::TestParamInfo<ChangeCase>& row) { return std::string(row.param.name); });

TEST_F(PasswordsTest, AnOldNibbleValueIsAcceptedAndReplacedByAHash)
{
    const Passwords::Lock& lock = Passwords::transmitLock();
    // The old value is encoded rather than hashed, so the change has to recognise this form too
    // before it can compare the old box with it.
    store(lock, UsefullRoutines::EncodeNibbleText(QStringLiteral("Harbour")));
    EXPECT_EQ(Passwords::change(lock, QStringLiteral("Harbour"), QStringLiteral("Quay"), QStringLiteral("Quay")),
              QStringLiteral("New Transmit Password Registered OK!"));
    // The prefix shows that the new password is not written back in the old encoding.
    EXPECT_TRUE(stored(lock).startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(UsefullRoutines::VerifyStoredPassword(stored(lock), QStringLiteral("Quay")));
}

TEST_F(PasswordsTest, ConfigDialogStoresAndTellsAndUnloads)
{
    WindowRegistry::instance().show(QStringLiteral("ConfigPasswordForm"));
    ConfigPasswordForm* form = ConfigPasswordForm::form(false);
    ASSERT_NE(form, nullptr);
    for (const char* box : {"OldConfigPassword", "ConfigPassword", "ConfirmConfigPassword"})
        EXPECT_EQ(testsupport::child<QLineEdit>(form, box)->echoMode(), QLineEdit::Password) << box;
    // The old box is left empty, which is the right answer while no password is stored.
    testsupport::child<QLineEdit>(form, "ConfigPassword")->setText(QStringLiteral("Bridge"));
    testsupport::child<QLineEdit>(form, "ConfirmConfigPassword")->setText(QStringLiteral("Bridge"));
    testsupport::child<QPushButton>(form, "OKButton")->click();
    // OK closes the form and its deletion is still pending; after this line the form pointer must
    // not be used.
    testsupport::runDeferredDeletes();
    // Stops the test when no box was shown, since the next lines index the first entry.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("New Config Password Registered OK!"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Kestrova"));
    EXPECT_EQ(ConfigPasswordForm::form(false), nullptr);
    EXPECT_TRUE(UsefullRoutines::VerifyStoredPassword(stored(Passwords::configLock()), QStringLiteral("Bridge")));
}

TEST_F(PasswordsTest, TransmitDialogTakesAtMostTwentyCharactersAndControlKeysMoveOn)
{
    WindowRegistry::instance().show(QStringLiteral("TransmitPasswordForm"));
    TransmitPasswordForm* form = TransmitPasswordForm::form(false);
    ASSERT_NE(form, nullptr);
    auto* oldBox = testsupport::child<QLineEdit>(form, "OldTransmitPassword");
    auto* newBox = testsupport::child<QLineEdit>(form, "TransmitPassword");
    auto* confirm = testsupport::child<QLineEdit>(form, "ConfirmTransmitPassword");
    // Keyboard focus is reported only for the active window, so the focus check below depends on
    // this activation.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // Of the 25 typed characters the first 20 stay in the box.
    QTest::keyClicks(newBox, QString(25, u'k'));
    EXPECT_EQ(newBox->text().size(), 20);
    EXPECT_EQ(confirm->maxLength(), 20);

    oldBox->setFocus();
    // Ctrl+J carries a line feed as its text. The box must take it as a step to the next field and
    // not insert it.
    QKeyEvent lineFeed(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
    QApplication::sendEvent(oldBox, &lineFeed);
    EXPECT_EQ(QApplication::focusWidget(), newBox);
    EXPECT_EQ(oldBox->text(), QString());
}

TEST_F(PasswordsTest, WrongThenRightConfigPasswordRunsTheLastChosenActionOnce)
{
    store(Passwords::configLock(), UsefullRoutines::HashPassword(QStringLiteral("Helm"), kQuickIterations));
    QStringList ran;
    ConfigLock::setAction(ConfigRouting, [&ran] { ran << QStringLiteral("routing"); });
    ConfigLock::setAction(ConfigMobileNumber, [&ran] { ran << QStringLiteral("mobile"); });
    // True means that the lock holds the action back until the password is given. The second call
    // replaces the waiting action, so only the mobile number action is left to run.
    EXPECT_TRUE(ConfigLock::Guard(ConfigRouting));
    EXPECT_TRUE(ConfigLock::Guard(ConfigMobileNumber));
    VerifyConfigPasswordForm* form = VerifyConfigPasswordForm::form(false);
    ASSERT_NE(form, nullptr);
    auto* box = testsupport::child<QLineEdit>(form, "Password");

    // The wrong letter case is enough to be refused. The box is emptied and the waiting action is
    // kept, so the same form can be tried again.
    box->setText(QStringLiteral("helm"));
    testsupport::child<QPushButton>(form, "OKButton")->click();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Invalid Config Password!")});
    EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(ran.isEmpty());

    box->setText(QStringLiteral("Helm"));
    testsupport::child<QPushButton>(form, "OKButton")->click();
    EXPECT_EQ(ran, QStringList {QStringLiteral("mobile")});
    // The actions hold a reference to the local list, so they are dropped before it goes out of
    // scope.
    ConfigLock::resetActions();
}

} // namespace
