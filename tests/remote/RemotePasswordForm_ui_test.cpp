// The remote password dialog: the stored password changes only on the right
// old password and a matching confirmation; the dialog closes either way and
// opens empty again.
#include "core/UsefullRoutines_Passwords.h"
#include "core/ui/WindowRegistry.h"
#include "link/RemoteConfigPackets.h"
#include "remote/RemotePassword.h"
#include "remote/ui/RemoteConfigWindows.h"
#include "remote/ui/RemotePasswordForm.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::child;

// The member doubles are built before SetUp and destroyed after TearDown, so the registry, the
// message boxes and the installed window registry are in place during both. A test may therefore
// write a stored password before it opens the dialog.
class RemotePasswordFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        // Repeated for each test, since TearDown puts nullptr under the form's name and open()
        // goes by that name.
        RemoteConfigWindows::wire(nullptr, nullptr);
    }
    void TearDown() override
    {
        // The order matters: the form is unloaded first and its pending deletion run, so that no
        // instance with filled boxes reaches the next test.
        RemotePasswordForm::unload();
        testsupport::runDeferredDeletes();
        WindowRegistry::instance().add(QStringLiteral("RemotePasswordForm"), nullptr);
        Module1::ResetProgramState();
    }
    void storePlain(const QString& password)
    {
        // Writes the scrambled form straight into the store instead of going through
        // RemotePassword::change, so a starting password needs no old one.
        registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Remote Password"),
                                UsefullRoutines::ScrambleToHex(password));
    }
    QString storedForm() const
    {
        // The fallback tells "never written" from "stored as empty"; it is no hex text, so it
        // cannot be mistaken for a scrambled password.
        return registry.store.value(QStringLiteral("Config"), QStringLiteral("Remote Password"),
                                    QStringLiteral("<missing>"));
    }
    RemotePasswordForm* open()
    {
        // Showing goes by name through the registry. form(false) then only fetches the instance,
        // and answers nullptr once the dialog has closed.
        WindowRegistry::instance().show(QStringLiteral("RemotePasswordForm"));
        return RemotePasswordForm::form(false);
    }
    void fill(RemotePasswordForm* form, const char* oldBox, const char* newBox, const char* confirmBox)
    {
        child<QLineEdit>(form, "OldRemotePassword")->setText(QString::fromLatin1(oldBox));
        child<QLineEdit>(form, "RemotePassword")->setText(QString::fromLatin1(newBox));
        child<QLineEdit>(form, "ConfirmRemotePassword")->setText(QString::fromLatin1(confirmBox));
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
};

// One attempt: what is stored, what is typed into the three boxes, and whether the password should
// change. The expected message and stored value both follow from the last field.
struct ChangeCase {
    const char* name;
    const char* stored; // nullptr: nothing stored yet
    const char* oldBox;
    const char* newBox;
    const char* confirmBox;
    bool changed;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ChangeCase;
// without it a failing row would be printed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RemotePasswordChange : public RemotePasswordFormTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RemotePasswordChange, StoresTheScrambledFormOrNothing)
{
    const ChangeCase& c = GetParam();
    if (c.stored)
        storePlain(QString::fromLatin1(c.stored));
    // Taken before the dialog opens, so a refused change is compared with the exact earlier state,
    // "<missing>" included.
    const QString before = storedForm();
    RemotePasswordForm* form = open();
    ASSERT_NE(form, nullptr);
    fill(form, c.oldBox, c.newBox, c.confirmBox);
    child<QPushButton>(form, "OKButton")->click();
    // Runs the pending deletes of the closed dialog. The form pointer must not be used after this,
    // which is why the check below asks form(false).
    testsupport::runDeferredDeletes();

    // Has to be fatal, because the next checks index the first box.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Kestrova"));
    EXPECT_EQ(boxes.shown[0].text, c.changed ? QStringLiteral("New Remote Password Registered OK!")
                                             : QStringLiteral("Remote Password Failure!"));
    EXPECT_EQ(RemotePasswordForm::form(false), nullptr) << "closed after the box, also after a failure";
    if (c.changed) {
        // Checked twice: the raw stored text must be the scrambled form, and reading it back must
        // give the typed password.
        EXPECT_EQ(storedForm(), UsefullRoutines::ScrambleToHex(QString::fromLatin1(c.newBox)));
        EXPECT_EQ(RemotePassword::stored(), QString::fromLatin1(c.newBox));
    } else {
        EXPECT_EQ(storedForm(), before);
    }
}

// With nothing stored the old password counts as empty, so an empty old box passes and "x" fails.
// Comparison minds letter case: "quay" does not match "Quay", nor "pier" the new "Pier". An empty
// new password is accepted when the confirmation is empty too.
INSTANTIATE_TEST_SUITE_P(
    Rows, RemotePasswordChange,
    ::testing::Values(ChangeCase {"NoneStoredEmptyOldBox", nullptr, "", "Harbour7", "Harbour7", true},
                      ChangeCase {"NoneStoredButOldBoxTyped", nullptr, "x", "Harbour7", "Harbour7", false},
                      ChangeCase {"RightOldPassword", "Quay", "Quay", "Pier", "Pier", true},
                      ChangeCase {"WrongOldPassword", "Quay", "quay", "Pier", "Pier", false},
                      ChangeCase {"ConfirmationDiffersInCase", "Quay", "Quay", "Pier", "pier", false},
                      ChangeCase {"EmptyNewPasswordIsStoredEmpty", "Quay", "Quay", "", "", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RemotePasswordFormTest, LooksAsTheOperatorExpects)
{
    RemotePasswordForm* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Remote Password"));
    for (const char* box : {"OldRemotePassword", "RemotePassword", "ConfirmRemotePassword"})
        EXPECT_EQ(child<QLineEdit>(form, box)->echoMode(), QLineEdit::Password) << box;
    EXPECT_TRUE(child<QPushButton>(form, "OKButton")->isDefault());
}

TEST_F(RemotePasswordFormTest, ReopenedAfterAFailureAllBoxesAreEmpty)
{
    RemotePasswordForm* form = open();
    fill(form, "wrong", "New", "New");
    child<QPushButton>(form, "OKButton")->click();
    testsupport::runDeferredDeletes();
    // Fetched again because the first dialog was deleted with the pending deletes.
    form = open();
    ASSERT_NE(form, nullptr);
    for (const char* box : {"OldRemotePassword", "RemotePassword", "ConfirmRemotePassword"})
        EXPECT_TRUE(child<QLineEdit>(form, box)->text().isEmpty()) << box;
}

TEST_F(RemotePasswordFormTest, CancelAndEscapeStoreNothing)
{
    RemotePasswordForm* form = open();
    // With nothing stored an empty old box is right, so OK would accept these entries; only the
    // way of closing keeps them from being stored.
    fill(form, "", "New", "New");
    child<QPushButton>(form, "CancelButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_EQ(RemotePasswordForm::form(false), nullptr);
    form = open();
    fill(form, "", "New", "New");
    QTest::keyClick(form, Qt::Key_Escape);
    testsupport::runDeferredDeletes();
    EXPECT_EQ(RemotePasswordForm::form(false), nullptr);
    EXPECT_EQ(storedForm(), QStringLiteral("<missing>"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(RemotePasswordFormTest, ControlKeysMoveTheFocusOn)
{
    RemotePasswordForm* form = open();
    auto* oldBox = child<QLineEdit>(form, "OldRemotePassword");
    auto* newBox = child<QLineEdit>(form, "RemotePassword");
    auto* confirm = child<QLineEdit>(form, "ConfirmRemotePassword");
    // Qt reports a focus widget only for the active window, so the focus checks need the dialog
    // activated first.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QWidget* order[] {oldBox, newBox, confirm, child<QPushButton>(form, "OKButton")};
    // Runs over the three boxes only; the OK button is the last target, never a sender.
    for (int i = 0; i < 3; ++i) {
        order[i]->setFocus();
        // Ctrl+J carries a line feed as its text. The event is delivered synchronously, so the
        // focus can be checked right after it.
        QKeyEvent lineFeed(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
        QApplication::sendEvent(order[i], &lineFeed);
        EXPECT_EQ(QApplication::focusWidget(), order[i + 1]) << i;
    }
    EXPECT_TRUE(oldBox->text().isEmpty());
}

TEST_F(RemotePasswordFormTest, WiringInstallsThePacketConsumerForTheOwnersLifetime)
{
    {
        // The inner block ends the owner's life before the last check, which shows that the
        // consumer goes with it.
        QWidget owner;
        RemoteConfigWindows::wire(&owner, [] {});
        RemoteConfigWindows::wire(&owner, [] {}); // once only
        EXPECT_TRUE(Seam<RemoteConfigPackets>::isInstalled());
    }
    EXPECT_FALSE(Seam<RemoteConfigPackets>::isInstalled());
}

TEST_F(RemotePasswordFormTest, APasswordTheStoredFormCannotHoldIsRefused)
{
    // No Windows-1252 byte for these: stored, it would come back as "??".
    EXPECT_EQ(RemotePassword::change(QString(), QStringLiteral("\u6e2f\u53e3"), QStringLiteral("\u6e2f\u53e3")),
              RemotePassword::kFailureText);
    // The refusal comes before anything is written, so the entry still does not exist.
    EXPECT_EQ(storedForm(), QStringLiteral("<missing>"));
}

} // namespace
