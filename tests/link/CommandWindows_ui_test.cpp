// The developer windows that queue command lines, offscreen.
#include "LinkFixture.h"

#include "link/ui/CommandForm.h"
#include "link/ui/SimInfoForm.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Shared by the tests of both forms. The forms are real widgets driven by simulated clicks and
// keys, and the results are read from the global queue and the recorded boxes.
class CommandWindowsUiTest : public ::testing::Test {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override
    {
        // A closed form is deleted through a posted event, which waits until it is delivered.
        // Delivering it here keeps a form from living on into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::ResetProgramState();
    }
    // Finds a child widget by type and object name. The check is not fatal, because GoogleTest's
    // fatal checks need a function that returns void; a missing widget is reported by name and the
    // caller still gets nullptr.
    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    testing_support::ScriptedMessageBoxes boxes;
};

TEST_F(CommandWindowsUiTest, CommandFormQueuesTheTrimmedLineFirstAndCloses)
{
    Module1::gCommandQueue = QStringLiteral("st -w\r\n");
    // QPointer becomes null by itself once the form is destroyed, which is how these tests notice
    // that a form has gone.
    QPointer<CommandForm> form = CommandForm::Show(nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
    child<QLineEdit>(form, "CommandLine")->setText(QStringLiteral("  ro  "));
    QTest::mouseClick(child<QPushButton>(form, "Command1"), Qt::LeftButton);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nro\r\nst -w\r\n"));
    // The click only closes the form and posts its deletion; without this call the pointer below
    // would not be null yet.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// The empty line is turned down, but the form closes all the same, so pressing the button with
// nothing typed acts as a way out.
TEST_F(CommandWindowsUiTest, CommandFormWithAnEmptyLineQueuesNothingAndCloses)
{
    QPointer<CommandForm> form = CommandForm::Show(nullptr);
    QTest::mouseClick(child<QPushButton>(form, "Command1"), Qt::LeftButton);
    EXPECT_EQ(Module1::gCommandQueue, QString());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(CommandWindowsUiTest, SimInfoFormEnterQueuesOnceAndStaysForTheNextNumber)
{
    QPointer<SimInfoForm> form = SimInfoForm::Show(nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Simulate Infos"));
    QLineEdit* field = child<QLineEdit>(form, "InfonumberField");
    // With at most four characters, the largest number that can be typed is 9999, which fits in 16
    // bits.
    EXPECT_EQ(field->maxLength(), 4);
    QTest::keyClicks(field, QStringLiteral("473"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\ndb usrrep 473 1\r\nst -l\r\n"));
    // Fatal, because the next line uses the form and would crash if Enter had closed it.
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());

    field->setText(QStringLiteral("12"));
    QTest::mouseClick(child<QPushButton>(form, "OKButton"), Qt::LeftButton);
    // The second number goes ahead of the first, so 12 is sent before 473. Each pair of lines
    // brings its own leading CR LF, which is why an empty line stands between them.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\ndb usrrep 12 1\r\nst -l\r\n\r\ndb usrrep 473 1\r\nst -l\r\n"));
    // The form stays open after queuing, so the test closes it itself; TearDown then carries out
    // the deletion.
    form->close();
}

// After the error box the form stays open with nothing queued, so the entry can be corrected and
// tried again.
TEST_F(CommandWindowsUiTest, SimInfoFormSaysWhenTheFieldIsNotANumber)
{
    QPointer<SimInfoForm> form = SimInfoForm::Show(nullptr);
    child<QLineEdit>(form, "InfonumberField")->setText(QStringLiteral("abc"));
    QTest::mouseClick(child<QPushButton>(form, "OKButton"), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error: not a number")});
    EXPECT_EQ(Module1::gCommandQueue, QString());
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    form->close();
}

// The button is given by its object name, which the test uses to find the widget to click.
struct SimInfoCloseCase {
    const char* name;
    const char* button; // nullptr: the Esc key
};

class SimInfoFormCloseTest : public CommandWindowsUiTest, public ::testing::WithParamInterface<SimInfoCloseCase> {};

// All three ways must end the same: form gone, queue empty and no box. OK on an empty field
// belongs here because an empty field means close, not a wrong number.
TEST_P(SimInfoFormCloseTest, ClosesWithoutQueuing)
{
    QPointer<SimInfoForm> form = SimInfoForm::Show(nullptr);
    if (GetParam().button)
        QTest::mouseClick(child<QPushButton>(form, GetParam().button), Qt::LeftButton);
    else
        QTest::keyClick(child<QLineEdit>(form, "InfonumberField"), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Module1::gCommandQueue, QString());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, SimInfoFormCloseTest,
                         ::testing::Values(SimInfoCloseCase{"OkOnAnEmptyField", "OKButton"},
                                           SimInfoCloseCase{"CancelButton", "CancelButton"},
                                           SimInfoCloseCase{"EscapeKey", nullptr}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
