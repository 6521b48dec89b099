/*
 * Tests the debug log window through its shared form: added lines get a time stamp and reach the
 * text field even when no window was loaded yet. form() gives the window, loading it hidden if
 * needed, and unload() drops it, so teardown unloads it to give the next test a new one.
 */
#include "core/CConfiguration.h"
#include "core/DebugLogText.h"
#include "core/ui/DebugLog.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::DataFolderTest;
using testing_support::FakeClock;

namespace {

class DebugLogWindowTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override
    {
        DebugLog::unload();
        Module1::ResetProgramState();
    }
    // Looks the field up by its object name, so renaming it in the form breaks these tests.
    QString windowText() { return DebugLog::form()->findChild<QPlainTextEdit*>(QStringLiteral("TextWindow"))->toPlainText(); }
    void click(const char* button)
    {
        DebugLog::form()->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }

    // A fixed start time makes the stamps predictable: advancing by 1000 milliseconds turns
    // 09:05:07 into 09:05:08.
    FakeClock clock{QDateTime(QDate(2005, 3, 3), QTime(9, 5, 7))};
};

TEST_F(DebugLogWindowTest, LinesReachTheHiddenWindowWhetherAddedBeforeOrAfterItLoaded)
{
    DebugLog::AddLine(QStringLiteral("early"));
    DebugLog* form = DebugLog::form();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Debug Log"));
    clock.advance(1000);
    DebugLog::AddLine(QStringLiteral("late"));

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(windowText(), QStringLiteral("2005-03-03 09:05:07  early\n2005-03-03 09:05:08  late\n"));
}

TEST_F(DebugLogWindowTest, ClearEmptiesTheTextAndOkHidesTheWindowKeepingIt)
{
    DebugLog::AddLine(QStringLiteral("one"));
    DebugLog::form()->show();
    click("Command1");
    EXPECT_FALSE(DebugLog::form()->isVisible());
    EXPECT_EQ(windowText(), QStringLiteral("2005-03-03 09:05:07  one\n"));

    click("ClearButton");
    EXPECT_EQ(windowText(), QString());
    // A window loaded again later does not bring the cleared lines back.
    DebugLog::unload();
    // Reading the text loads a new window, which would show lines still stored outside the old
    // one.
    EXPECT_EQ(windowText(), QString());
}

} // namespace
