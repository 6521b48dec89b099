// The terminal window offscreen, driven by the pump on a fake line and by
// keys typed into its text box.
#include "LinkFixture.h"
#include "TerminalTestSupport.h"

#include "support/SimulatorProcess.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using link_testing::LinkLineTest;
using terminal_testing::kTerminalForm;

// Runs the terminal window against the fake line. SetUp plugs in a main window, a poll timer and
// the set of other visible windows, so a test can see the effects of terminal mode on the rest of
// the program.
class TerminalModeFormTest : public LinkLineTest {
protected:
    void SetUp() override
    {
        LinkLineTest::SetUp();
        mainWindow.setObjectName(QStringLiteral("MainForm"));
        mainWindow.resize(400, 300);
        mainWindow.show();
        terminal_testing::plugTerminalWindow(&mainWindow, &pollTimer, &visible);
        // Ten seconds is longer than the 3-second waits below. The timer has to be running before
        // a test starts, or stopping it could not be observed.
        pollTimer.setInterval(10000);
        pollTimer.start();
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override
    {
        // The plugged pointers lead to members of this fixture, so they are taken back before
        // those members are destroyed.
        terminal_testing::unplugTerminalWindow();
        LinkLineTest::TearDown();
    }
    // Passing false looks the window up without loading one, so the result is null while there is
    // none. It is looked up again on each call because a close and a new entry change the window.
    static TerminalModeForm* form() { return TerminalModeForm::window(false); }
    static QPlainTextEdit* textBox() { return form()->findChild<QPlainTextEdit*>(QStringLiteral("TerminalWindow")); }
    // Terminal mode asked for and the window shown by the pump's idle tick.
    void open()
    {
        // Entering just loads the window hidden; the pump shows it on a step with nothing left to
        // send.
        Module1::EnterTerminalMode();
        step();
        ASSERT_NE(form(), nullptr);
        ASSERT_TRUE(form()->isVisible());
    }
    void typeLine(const QString& command)
    {
        // Sends real key events to the text box, so the window's own key handling decides what is
        // queued.
        QTest::keyClicks(textBox(), command);
        QTest::keyClick(textBox(), Qt::Key_Return);
    }

    QWidget mainWindow;
    QTimer pollTimer;
    QSet<QString> visible; // the program's other windows
};

TEST_F(TerminalModeFormTest, EnteringLoadsTheWindowHiddenWithThePromptAndStopsThePoll)
{
    Module1::EnterTerminalMode();
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(form()->isVisible());
    EXPECT_EQ(form()->windowTitle(), QStringLiteral("Terminal Mode"));
    EXPECT_EQ(textBox()->toPlainText(), QStringLiteral(": "));
    // The cursor stands behind the two characters of the prompt, where typing begins.
    EXPECT_EQ(textBox()->textCursor().position(), 2);
    EXPECT_FALSE(pollTimer.isActive());
    EXPECT_EQ(form()->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Terminal Mode"));
    EXPECT_TRUE(form()->findChild<QLabel*>(QStringLiteral("Label2"))->text().startsWith(
        QStringLiteral("Note: The Terminal Mode window disables all usual communication")));

    // The busy box goes and the window comes once nothing is queued.
    visible.insert(QStringLiteral("WaitForm"));
    step();
    EXPECT_TRUE(form()->isVisible());
    EXPECT_FALSE(visible.contains(QStringLiteral("WaitForm")));
    // Focus arrives through window system events after the window is shown, so it is waited for
    // and not checked at once.
    EXPECT_TRUE(testing_support::waitUntil([] { return textBox()->hasFocus(); }, 3000));
}

TEST_F(TerminalModeFormTest, TypedLineIsSentAndItsReplyShownWithoutTheEcho)
{
    open();
    typeLine(QStringLiteral("st -s"));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -s\r\n"));
    step();
    EXPECT_EQ(written(), QStringLiteral("st -s\r\n"));
    // The literal is split after \x02 because a hex escape takes in as many hex digits as follow;
    // "\x024" would be read as one character.
    port.inject(QStringLiteral("st -s\r\nSignal strength : \x02") + QStringLiteral("4\x03\r\n: "));
    ASSERT_TRUE(runUntilIdle());

    // "st -s" appears once: it is there from typing, and the echo on the line is dropped. The STX
    // and ETX around the 4 are removed as well.
    EXPECT_EQ(textBox()->toPlainText(), QStringLiteral(": st -s\nSignal strength : 4\n: "));
    EXPECT_EQ(textBox()->textCursor().position(), textBox()->toPlainText().size());

    // Enter on the bare prompt sends a bare line end.
    QTest::keyClick(textBox(), Qt::Key_Return);
    // The prompt ": " is not part of the command, so nothing but the line end is left to send.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\n"));
}

TEST_F(TerminalModeFormTest, EnterWhileDisconnectedOnlyStartsANewLine)
{
    open();
    // The connection is dropped after the window is open, so it is the Enter key that has to check
    // it.
    Module1::gSession->setMesConnected(false);
    typeLine(QStringLiteral("st -w"));
    EXPECT_EQ(Module1::gCommandQueue, QString());
    EXPECT_EQ(textBox()->toPlainText(), QStringLiteral(": st -w\n"));
}

struct CloseCase {
    const char* name;
    std::function<void(TerminalModeForm*, QWidget* mainWindow)> close;
};

class TerminalModeCloseTest : public TerminalModeFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TerminalModeCloseTest, EndsTerminalModeAndRestartsThePoll)
{
    open();
    ASSERT_FALSE(pollTimer.isActive());
    // A QPointer turns null when its object is deleted, so the test can follow the window past its
    // end without a dangling pointer.
    QPointer<TerminalModeForm> window = form();
    GetParam().close(window, &mainWindow);
    // Some of the ways to close may finish through the event loop, so the end of terminal mode is
    // waited for.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !Module1::gTerminalModeActive; }, 3000));

    EXPECT_TRUE(pollTimer.isActive());
    EXPECT_EQ(form(), nullptr); // unloaded: the next entry loads a fresh window
    EXPECT_FALSE(windows().isVisible(kTerminalForm));
    // The pump no longer brings it back, and replies go to the dispatch again.
    steps(3);
    EXPECT_EQ(form(), nullptr);
    // Deletion asked for with deleteLater() waits for the event loop; this carries it out now, so
    // the pointer can be checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Input in another window of the program closes the terminal just as its own button, Escape or
// close box does. The last row deletes the window directly, and terminal mode must end there too
// or the poll would stay stopped.
INSTANTIATE_TEST_SUITE_P(
    Ways, TerminalModeCloseTest,
    ::testing::Values(
        CloseCase{"CancelButton",
                  [](TerminalModeForm* w, QWidget*) {
                      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
                  }},
        CloseCase{"EscapeKey",
                  [](TerminalModeForm* w, QWidget*) {
                      QTest::keyClick(w->findChild<QPlainTextEdit*>(QStringLiteral("TerminalWindow")), Qt::Key_Escape);
                  }},
        CloseCase{"CloseBox", [](TerminalModeForm* w, QWidget*) { w->close(); }},
        CloseCase{"ClickIntoAnotherWindowOfTheProgram",
                  [](TerminalModeForm*, QWidget* mainWindow) { QTest::mouseClick(mainWindow, Qt::LeftButton); }},
        CloseCase{"KeyInAnotherWindowOfTheProgram",
                  [](TerminalModeForm*, QWidget* mainWindow) { QTest::keyClick(mainWindow, Qt::Key_A); }},
        // Unloaded with every other window at shutdown.
        CloseCase{"UnloadedWithTheProgram", [](TerminalModeForm* w, QWidget*) { delete w; }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TerminalModeFormTest, WindowsTheDesktopActivatesByThemselvesDoNotCloseIt)
{
    open();
    // The busy box going away hands the activation back to the main window.
    mainWindow.activateWindow();
    // Lets the activation change reach the windows before the checks. Unlike a click or a key
    // press, it must not end terminal mode.
    QApplication::processEvents();
    EXPECT_TRUE(Module1::gTerminalModeActive);
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    // So does a click inside the terminal window itself.
    QTest::mouseClick(textBox()->viewport(), Qt::LeftButton);
    EXPECT_TRUE(Module1::gTerminalModeActive);
}

TEST_F(TerminalModeFormTest, ReenteringAfterACloseStartsAFreshWindow)
{
    open();
    typeLine(QStringLiteral("ls"));
    // Calls the slot directly and enters again at once, with no event loop turn in between, so a
    // closed window that still awaits deletion must not be reused.
    form()->CancelButton_Click();
    Module1::EnterTerminalMode();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(textBox()->toPlainText(), QStringLiteral(": "));
    // Closing restarts the poll, so the second entry has to stop it again.
    EXPECT_FALSE(pollTimer.isActive());
}

} // namespace
