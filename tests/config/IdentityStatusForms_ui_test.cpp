// The identity and status windows offscreen, reached by name the way the link
// and the main window reach them.
#include "config/IdentityStatus.h"
#include "config/ui/ConfigWindows.h"
#include "config/ui/IdentityStatusForms.h"
#include "core/Definitions.h"
#include "core/Definitions_Version.h"
#include "core/MessageQueue.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/StatusReplies.h"
#include "platform/MessageBoxes.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// Registry names that TearDown() sets back to a null factory. A window that a new test opens by
// name belongs in this list and also in the row of unload() calls there, or it stays reachable in
// the tests that follow.
const QStringList kNames {IdentityStatus::kSystemInfoForm, IdentityStatus::kMobileNoChangeForm,
                          IdentityStatus::kTransceiverStatusForm, IdentityStatus::kGpsStatusForm,
                          IdentityStatus::kLinkTestForm};

// Taking the messages out empties the queue, so a second call in the same test would return just
// what was queued in between. Texts come back in the order in which they are dequeued.
QStringList queuedMessages()
{
    QStringList texts;
    while (Module1::gErrorQueue->Count() > 0)
        texts << Module1::gErrorQueue->Dequeue().toString();
    return texts;
}

// The tests share state through the Module1 globals and the window registry, both of which outlive
// a single test. That is why setting up and tearing down both reset the program state.
class IdentityStatusFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset has to come before the connected flag is set below, because that flag lives in
        // the session the reset puts back to its fresh state.
        Module1::ResetProgramState();
        Definitions::initVocabularies();
        Definitions::SetVersionFromResource();
        // wire() hands over its actions by number. Storing them in a map lets a test run one
        // directly, as the main window would, without building that window. The lambda captures
        // the fixture, so it must not be called after the fixture is gone.
        ConfigWindows::wire(nullptr, [this](int code, const std::function<void()>& action) { actions[code] = action; });
        // Connected is the starting point here; the test about a missing transceiver turns it off
        // again.
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override
    {
        // The windows are unloaded whether or not the test opened them. The pending deletions run
        // next, while the program state is still the one the windows were used with, and the reset
        // comes last.
        SystemInfoForm::unload();
        MobileNoChangeForm::unload();
        TransceiverStatusForm::unload();
        GPSStatusForm::unload();
        LinkTestForm::unload();
        testsupport::runDeferredDeletes();
        // The registry is one instance for the whole process, so names left in it would still lead
        // to these window factories in a later test.
        for (const QString& name : kNames)
            WindowRegistry::instance().add(name, nullptr);
        Module1::ResetProgramState();
    }
    WindowRegistry& registry() { return WindowRegistry::instance(); }

    testing_support::ScriptedMessageBoxes boxes;
    // Keeps one line per print or save, its parts joined by bars: "print|text" or
    // "save|file|title|text". Nothing goes to a printer or a file dialog.
    testing_support::RecordingConfigServices output;
    // As a member it is built before SetUp() runs and destroyed after TearDown(), so code that
    // asks for windows through the seam meets the real registry during both.
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
    std::map<int, std::function<void()>> actions;
};

TEST_F(IdentityStatusFormsTest, SystemInfoFollowsTheIdentityParserWhileOpen)
{
    // show() loads the window by name. form(false) then just looks it up and gives null when it is
    // not loaded, which is how these tests tell an open window from a closed one.
    registry().show(IdentityStatus::kSystemInfoForm);
    SystemInfoForm* form = SystemInfoForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(testsupport::child<QLabel>(form, "MobileNumber")->text(), QStringLiteral("<unknown>"));

    // The values go into the session while the window is open, and refresh() by name brings them
    // to the labels. Type 2 becomes the text that solasText(2) returns.
    Module1::gSession->setMobileNumber(412345678);
    Module1::gSession->setSolasType(2);
    registry().refresh(IdentityStatus::kSystemInfoForm);
    EXPECT_EQ(testsupport::child<QLabel>(form, "MobileNumber")->text(), QStringLiteral("412345678"));
    EXPECT_EQ(testsupport::child<QLabel>(form, "Solas")->text(), QStringLiteral("Non-SOLAS with Distress"));

    testsupport::child<QPushButton>(form, "OKButton")->click();
    // The clicked window goes away through a deferred delete, so the form pointer must not be used
    // after this line.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(SystemInfoForm::form(false), nullptr);
}

TEST_F(IdentityStatusFormsTest, MobileNumberOnTheLockTypedKeysAndAShortNumberRefused)
{
    // Asserted first because at(5) throws when no action was wired under that number.
    ASSERT_EQ(actions.count(5), 1u);
    actions.at(5)();
    MobileNoChangeForm* form = MobileNoChangeForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(testsupport::child<QLabel>(form, "Label1")->text(), QStringLiteral("Mobile Number: <unknown>"));

    auto* box = testsupport::child<QLineEdit>(form, "Text1");
    // An empty box takes a 4 as its first digit and no other. The first 5 is dropped, the 4 is
    // taken, and the second 5 then passes as a later digit, which leaves "45".
    QTest::keyClicks(box, QStringLiteral("545"));
    EXPECT_EQ(box->text(), QStringLiteral("45"));

    testsupport::child<QPushButton>(form, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Invalid Mobile Number!"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Mobilenumber"));
    // The refused text is cleared. If "45" stayed, the digits typed below would be added to it and
    // give "45412345678".
    EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_NE(MobileNoChangeForm::form(false), nullptr);

    QTest::keyClicks(box, QStringLiteral("412345678"));
    testsupport::child<QPushButton>(form, "OKButton")->click();
    testsupport::runDeferredDeletes();
    // Compared by its start because further commands follow the new number in the same queue.
    EXPECT_TRUE(Module1::gCommandQueue.startsWith(QStringLiteral("se -u 412345678\r\n")));
    EXPECT_EQ(MobileNoChangeForm::form(false), nullptr);
}

TEST_F(IdentityStatusFormsTest, MobileNumberWithoutTheTransceiverKeepsTheWindowAndSendsNothing)
{
    Module1::gSession->setMesConnected(false);
    Module1::ShowMobileNoChangeForm();
    MobileNoChangeForm* form = MobileNoChangeForm::form(false);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(testsupport::child<QLineEdit>(form, "Text1"), QStringLiteral("412345678"));
    // The number is valid, so the missing connection is the one reason left to refuse it. Deferred
    // deletes run before the check, so a window that had been told to close would be gone by then.
    testsupport::child<QPushButton>(form, "OKButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_NE(MobileNoChangeForm::form(false), nullptr);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(IdentityStatusFormsTest, StatusTextsFilledByNamePrintAndSave)
{
    // Text and caption are set before show(). Setting by name must therefore work on a window
    // nobody has opened yet, and show() must keep what was set.
    registry().setControlText(IdentityStatus::kTransceiverStatusForm, QStringLiteral("StatusOutput"),
                              QStringLiteral("HARDWARE ok"));
    registry().setCaption(IdentityStatus::kTransceiverStatusForm, QStringLiteral("Transceiver Status updated"));
    registry().show(IdentityStatus::kTransceiverStatusForm);
    TransceiverStatusForm* status = TransceiverStatusForm::form(false);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->windowTitle(), QStringLiteral("Transceiver Status updated"));
    testsupport::child<QPushButton>(status, "PrintButton")->click();
    testsupport::child<QPushButton>(status, "SaveButton")->click();

    // This window is never shown: setControlText() alone loads it, which is why form(false) finds
    // it below.
    registry().setControlText(IdentityStatus::kGpsStatusForm, QStringLiteral("statusoutput"),
                              QStringLiteral("Test Summary: OK"));
    GPSStatusForm* gps = GPSStatusForm::form(false);
    ASSERT_NE(gps, nullptr);
    testsupport::child<QPushButton>(gps, "SaveButton")->click();

    // One comparison of the whole list also fixes the order of the three calls and shows that no
    // button caused a second one.
    EXPECT_EQ(output.calls, (QStringList {QStringLiteral("print|HARDWARE ok"),
                                          QStringLiteral("save|Status.txt|Save Transceiver status|HARDWARE ok"),
                                          QStringLiteral("save|GPSStatus.txt|Save GPS status|Test Summary: OK")}));

    testsupport::child<QPushButton>(status, "OKButton")->click();
    testsupport::child<QPushButton>(gps, "CancelButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_EQ(TransceiverStatusForm::form(false), nullptr);
    EXPECT_EQ(GPSStatusForm::form(false), nullptr);
}

TEST_F(IdentityStatusFormsTest, LinkTestCancelledWarningQueuesNothing)
{
    registry().show(IdentityStatus::kLinkTestForm);
    LinkTestForm* form = LinkTestForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(testsupport::child<QLabel>(form, "LinkTestResult")->text(), QStringLiteral("No test results"));
    // The answer has to be scripted before the click, because the warning is asked and answered
    // while the click is being handled.
    boxes.answer(platform::MbResultCancel);
    testsupport::child<QPushButton>(form, "ExecuteButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Linktest warning"));
    EXPECT_EQ(boxes.shown[0].style, platform::MbOkCancel | platform::MbExclamation);
    // Cancel leaves three things alone: no command for the transceiver, no message for the user,
    // and the window still loaded.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(queuedMessages().isEmpty());
    EXPECT_NE(LinkTestForm::form(false), nullptr);
}

TEST_F(IdentityStatusFormsTest, LinkTestConfirmedSendsTestAndTellsSo)
{
    registry().setControlText(IdentityStatus::kLinkTestForm, QStringLiteral("LinkTestResult"),
                              QStringLiteral("Latest Link Test results"));
    LinkTestForm* form = LinkTestForm::form(false);
    ASSERT_NE(form, nullptr);
    testsupport::child<QPushButton>(form, "PrintButton")->click();
    EXPECT_EQ(output.calls, QStringList {QStringLiteral("print|Latest Link Test results")});

    // With OK the same click queues exactly one command and one message and then closes the
    // window, the reverse of the cancelled case in all three points.
    boxes.answer(platform::MbResultOk);
    testsupport::child<QPushButton>(form, "ExecuteButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("test\r\n"));
    EXPECT_EQ(queuedMessages(), QStringList {QStringLiteral("The Link Test Request has been sent.")});
    EXPECT_EQ(LinkTestForm::form(false), nullptr);
}

} // namespace
