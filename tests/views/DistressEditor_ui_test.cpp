// Entering and leaving the distress message editor on a stand-in main window
// with the composer's controls and the View menu item.
#include "ViewsFixture.h"

#include "safety/ui/DistressPrompts.h"
#include "shell/WindowServices.h"
#include "support/Widgets.h"
#include "views/ComposerFields.h"
#include "views/ui/Composer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using testsupport::child;
using views_testing::ViewsTest;

// Each test gets a bare window holding just the controls the composer works with. Composer::attach
// is given no more than that window and a callback, so the object names are what ties the controls
// to it. The callback appends each command number to the commands list instead of running it,
// which is why the inserts asked for on entering can be checked as numbers while the editor itself
// stays untouched.
class DistressEditorTest : public ViewsTest {
protected:
    // The named controls and the menu item are made before attach, and the rows are filled after
    // it, so the composer starts on empty rows. The four texts must stay equal to the list in
    // before, which the tests compare with.
    void SetUp() override
    {
        ViewsTest::SetUp();
        editor = new QPlainTextEdit(&window);
        editor->setObjectName(QStringLiteral("Editor"));
        for (const char* name : {"ToFieldText", "CCFieldText", "BccFieldText", "SubjectFieldText"}) {
            auto* r = new QLineEdit(&window);
            r->setObjectName(QString::fromLatin1(name));
        }
        item = new QAction(QStringLiteral("&Distress Message Editor"), &window);
        item->setObjectName(QStringLiteral("mnuViewDistressEditor"));
        composer = Composer::attach(&window, [this](int number) { commands << number; });
        ASSERT_NE(composer, nullptr);
        row("ToFieldText")->setText(QStringLiteral("Office;"));
        row("CCFieldText")->setText(QStringLiteral("Agent;"));
        row("BccFieldText")->setText(QStringLiteral("Desk;"));
        row("SubjectFieldText")->setText(QStringLiteral("Noon"));
    }
    // The composer goes first, while the window and its controls, which are members of the
    // fixture, still exist. The deferred deletes are then run so that nothing queued is left over
    // when the base class tears down.
    void TearDown() override
    {
        delete composer;
        testsupport::runDeferredDeletes();
        ViewsTest::TearDown();
    }
    QLineEdit* row(const char* name) { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Pending deletes are run before the search. Otherwise a prompt that was already answered
    // could still be a child of the window and be found again. Null means that no prompt of this
    // type is open.
    template <class Prompt>
    Prompt* prompt()
    {
        testsupport::runDeferredDeletes();
        return window.findChild<Prompt*>();
    }
    QStringList rows()
    {
        return {row("ToFieldText")->text(), row("CCFieldText")->text(), row("BccFieldText")->text(),
                row("SubjectFieldText")->text()};
    }
    // Answers both prompts with OK. A failed ASSERT in here ends this helper and not the calling
    // test, which then runs on with the editor not entered.
    void enter()
    {
        item->trigger();
        auto* first = prompt<DistressEditorInfo1>();
        ASSERT_NE(first, nullptr);
        child<QPushButton>(first, "OKButton")->click();
        auto* second = prompt<DistressEditorInfo2>();
        ASSERT_NE(second, nullptr);
        child<QPushButton>(second, "OKButton")->click();
        testsupport::runDeferredDeletes();
    }

    QWidget window;
    QPlainTextEdit* editor = nullptr;
    QAction* item = nullptr;
    Composer* composer = nullptr;
    QList<int> commands;
    // In the order of rows(): To, CC, Bcc, Subject.
    const QStringList before {"Office;", "Agent;", "Desk;", "Noon"};
};

TEST_F(DistressEditorTest, EnteringAfterBothPromptsSavesTheRowsAndInsertsTheShipsData)
{
    item->trigger();
    auto* first = prompt<DistressEditorInfo1>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Continue to Distress Message Editor ?"));
    EXPECT_EQ(child<QLabel>(first, "DistressEditorInfoText")->text(),
              QStringLiteral("A message with distress priority will automatically be sent to Maritime Rescue "
                             "Coordination Centre (MRCC).\r\n\r\nContinue to Distress Message Editor ?"));
    // The priority is already 1 while the first prompt is still waiting for its answer, so a
    // refusal has to set it back.
    EXPECT_EQ(Module1::gSession->MessagePriority(), 1);
    child<QPushButton>(first, "OKButton")->click();
    auto* second = prompt<DistressEditorInfo2>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Important"));
    // The inserts must wait for the second OK. The first one alone requests none.
    EXPECT_TRUE(commands.isEmpty());
    child<QPushButton>(second, "OKButton")->click();

    EXPECT_EQ(rows(), QStringList({"SEARCH & RESCUE;", "", "", ""}));
    EXPECT_TRUE(row("ToFieldText")->isReadOnly());
    EXPECT_FALSE(row("CCFieldText")->isEnabled());
    EXPECT_EQ(Module1::gSession->MessagePriority(), 1);
    // Position, mobile number and vessel data, each as its menu command.
    EXPECT_EQ(commands, QList<int>({200, 203, 207}));

    // Clicking again while it is active asks nothing and inserts nothing.
    item->trigger();
    // The count of 3 on the next line shows that the second trigger did not request the inserts
    // again.
    EXPECT_EQ(prompt<DistressEditorInfo1>(), nullptr);
    EXPECT_EQ(commands.size(), 3);

    // Leaving: the rows exactly as before.
    Seam<ComposerView>::get().beforeEditorShown();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(Module1::gSession->MessagePriority(), 0);
}

TEST_F(DistressEditorTest, NoAtTheFirstPromptLeavesTheComposerAsItWas)
{
    item->trigger();
    auto* first = prompt<DistressEditorInfo1>();
    ASSERT_NE(first, nullptr);
    child<QPushButton>(first, "CancelButton")->click();
    EXPECT_EQ(prompt<DistressEditorInfo2>(), nullptr);
    // The prompt had raised the priority to 1, and No has to undo that as well as leave the rows
    // alone.
    EXPECT_EQ(Module1::gSession->MessagePriority(), 0);
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(DistressEditorTest, SearchAndRescueTypedByHandIsAnOrdinaryRow)
{
    enter();
    // The message went out: the send dialog empties the composer.
    Seam<ComposerFields>::get().clear();
    // With the composer emptied and the priority back at 0, the saved rows from entering are out
    // of date. The next beforeEditorShown must neither bring back "Office;" and the others nor
    // wipe the address typed here, although it reads the same as the one the distress editor puts
    // in.
    Module1::gSession->setMessagePriority(0);
    row("ToFieldText")->setText(QStringLiteral("SEARCH & RESCUE;"));
    Seam<ComposerView>::get().beforeEditorShown();
    EXPECT_EQ(rows(), QStringList({"SEARCH & RESCUE;", "", "", ""}));

    // Without any visit to the distress editor the same.
    Seam<ComposerView>::get().beforeEditorShown();
    EXPECT_EQ(rows(), QStringList({"SEARCH & RESCUE;", "", "", ""}));
}

} // namespace
