// "Adjust PC time ?" answered from the keyboard, offscreen, through its
// controls' object names.
#include "config/ui/TimeForms.h"
#include "link/LinkState.h"
#include "shell/ProgramState.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::child;

class PcTimeQuestionKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gSetPcTimeMode = 0;
        form = SetTimeForm::form(true);
        form->show();
        yes = child<QPushButton>(form, "CommandYes");
        yes->setFocus();
    }
    void TearDown() override
    {
        SetTimeForm::unload();
        testsupport::runDeferredDeletes();
        Module1::ResetProgramState();
    }
    // A key event as the window system delivers it to the focused button.
    void send(QEvent::Type type, Qt::Key key, bool autoRepeat)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(yes, &event);
    }
    bool answered() const { return Module1::gSetPcTimeMode != 0; }

    SetTimeForm* form = nullptr;
    QPushButton* yes = nullptr;
};

// Enter held on the box before the question came up repeats into it, and its
// release arrives here: neither answers "Yes".
TEST_F(PcTimeQuestionKeys, AKeyHeldSinceBeforeItAppearedAnswersNothing)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        send(QEvent::KeyPress, key, true);
        send(QEvent::KeyRelease, key, true);
        send(QEvent::KeyPress, key, true);
        send(QEvent::KeyRelease, key, false);
    }
    EXPECT_FALSE(answered());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(SetTimeForm::form(false), form);
}

struct FreshKeyCase {
    const char* name;
    Qt::Key key;
    int mode; // what the answer sets
};

void PrintTo(const FreshKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class FreshKeys : public PcTimeQuestionKeys, public testing::WithParamInterface<FreshKeyCase> {};

TEST_P(FreshKeys, AKeyPressedWhileItIsShownAnswersIt)
{
    send(QEvent::KeyPress, GetParam().key, true); // a repeat from before first
    EXPECT_FALSE(answered());
    QTest::keyClick(yes, GetParam().key);
    EXPECT_EQ(Module1::gSetPcTimeMode, GetParam().mode);
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, FreshKeys,
                         testing::Values(FreshKeyCase {"EnterTakesTheDefaultYes", Qt::Key_Return, 2},
                                         FreshKeyCase {"SpaceOnYes", Qt::Key_Space, 2},
                                         FreshKeyCase {"EscapeCancels", Qt::Key_Escape, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
