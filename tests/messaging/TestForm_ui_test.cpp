/*
 * Clicks through the form of TestForm and checks what its fields show after each step. The buttons
 * add to or delete from an error list picked by the MsgEgcChoice box, and the form then shows that
 * list and its count. The list lives in program state, which is reset before and after each test.
 */
#include "messaging/ui/TestForm.h"

#include "messaging/MessageHandling_RxErrors.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testsupport::child;

namespace {

class TestFormTest : public ::testing::Test {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override
    {
        TestForm::unload();
        testsupport::runDeferredDeletes();
        Module1::ResetProgramState();
    }
    testing_support::ScopedMemoryRegistry registry;
};

TEST_F(TestFormTest, ButtonsChangeTheChosenListAndShowIt)
{
    TestForm* w = TestForm::form(true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Form1"));
    child<QLineEdit>(w, "InputField")->setText(QStringLiteral("5"));
    child<QCheckBox>(w, "MsgEgcChoice")->setChecked(true);
    child<QPushButton>(w, "AddError")->click();
    child<QPushButton>(w, "AddError")->click();
    // Two clicks with 5 give one entry with the count 2, not two entries.
    EXPECT_EQ(child<QLineEdit>(w, "OutputField")->text(), QStringLiteral(";5,2"));
    EXPECT_EQ(child<QLabel>(w, "CountLabel")->text(), QStringLiteral("2"));
    EXPECT_EQ(MessageHandling::GetRxErrorCount(MessageHandling::kRxErrorKindEgc, 5), 0);

    // Not a number: "100" stands in.
    child<QLineEdit>(w, "InputField")->setText(QStringLiteral("x"));
    child<QCheckBox>(w, "MsgEgcChoice")->setChecked(false);
    child<QPushButton>(w, "AddError")->click();
    EXPECT_EQ(child<QLineEdit>(w, "InputField")->text(), QStringLiteral("100"));
    // The 5 added with the box ticked is absent, so the box switches between separate lists.
    EXPECT_EQ(child<QLineEdit>(w, "OutputField")->text(), QStringLiteral(";100,1"));
    child<QPushButton>(w, "DelError")->click();
    // Taking the last 100 removes its entry instead of leaving ";100,0".
    EXPECT_EQ(child<QLineEdit>(w, "OutputField")->text(), QString());
    EXPECT_EQ(child<QLabel>(w, "CountLabel")->text(), QStringLiteral("0"));
}

} // namespace
