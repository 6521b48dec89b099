// The default messages of F1 to F8: their files, the keys in the composer
// and the dialog that binds the editor's text to a key.
#include "ViewsFixture.h"

#include "shell/WindowServices.h"
#include "support/Widgets.h"
#include "views/DefaultMessages.h"
#include "views/ui/Composer.h"
#include "views/ui/EditorCommands.h"
#include "views/ui/FunctionKeyForm.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using testsupport::child;
using views_testing::ViewsTest;

// Gives back "<missing>" when the file cannot be opened, so that a failed comparison tells an
// absent file from one that exists but is empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ---- Names and bodies ---------------------------------------------------------

struct NameCase {
    const char* name;
    QByteArray content;
    // Expected from name(4, true). It differs from dialogName just when there is no file: the menu
    // then shows "Empty" while the dialog gets an empty name.
    QString menuName;
    QString dialogName;
    QString body;
    // Whether reading the file has to raise at least one message box; the number of boxes is not
    // checked here.
    bool errorBox;
};

class DefaultMessageFiles : public ViewsTest, public testing::WithParamInterface<NameCase> {};

// All four reads go to key 4, and the boxes are looked at last, so an error told by exists, name
// or body counts. A missing file must stay silent.
TEST_P(DefaultMessageFiles, NameAndBodyAsRead)
{
    const NameCase& c = GetParam();
    if (c.content != "<none>")
        data.write(QStringLiteral("Drafts/DefaultMsg4.txt"), c.content);
    EXPECT_EQ(DefaultMessages::exists(4), c.content != "<none>");
    EXPECT_EQ(DefaultMessages::name(4, true), c.menuName);
    EXPECT_EQ(DefaultMessages::name(4, false), c.dialogName);
    EXPECT_EQ(DefaultMessages::body(4), c.body);
    EXPECT_EQ(!boxes.shown.isEmpty(), c.errorBox);
}

// The name is the first line without its first and last character, whatever these are: "[A]" gives
// "A", but "Name" gives "am". A line of one character is kept whole, so "X" stays "X". The body
// starts after the first line end; with no line end, as in "[Only]", the name is still cut out but
// the whole text is the body as well.
INSTANTIATE_TEST_SUITE_P(
    Views, DefaultMessageFiles,
    testing::Values(NameCase {"Brackets", "[A]\r\nNoon report", "A", "A", "Noon report", false},
                    NameCase {"OneCharacter", "X\r\nbody", "X", "X", "body", false},
                    NameCase {"WithoutBrackets", "Name\r\nbody", "am", "am", "body", false},
                    NameCase {"EmptyName", "[]\r\nbody", "", "", "body", false},
                    NameCase {"NamedEmptyInLowerCase", "[empty]\r\nb\r\nc", "empty", "empty", "b\r\nc", false},
                    NameCase {"NoLineEndSendsItAll", "[Only]", "Only", "Only", "[Only]", false},
                    NameCase {"NoFile", "<none>", "Empty", "", "", false},
                    NameCase {"EmptyFileIsAnError", "", "", "", "", true}),
    [](const auto& p) { return std::string(p.param.name); });

struct KeyCase {
    const char* name;
    int keyCode;
    // Bits for the keys held down: 1 is Shift, 2 is Ctrl and 4 is Alt.
    int modifiers;
    // The expected key number from 1 to 8, or 0 for a key press that has no default message.
    int key;
};

class FunctionKeys : public testing::TestWithParam<KeyCase> {};

// Codes 112 to 119 stand for F1 to F8, so the key number is the code less 111: 119 gives 8. Code
// 120 is just past the range and gives 0, as does 112 with a modifier.
TEST_P(FunctionKeys, OnlyPlainF1ToF8)
{
    EXPECT_EQ(DefaultMessages::keyOf(GetParam().keyCode, GetParam().modifiers), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Views, FunctionKeys,
                         testing::Values(KeyCase {"F1", 112, 0, 1}, KeyCase {"F8", 119, 0, 8},
                                         KeyCase {"ShiftF1", 112, 1, 0}, KeyCase {"CtrlF1", 112, 2, 0},
                                         KeyCase {"AltF1", 112, 4, 0}, KeyCase {"F9", 120, 0, 0},
                                         KeyCase {"F12", 123, 0, 0}, KeyCase {"LetterA", 65, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ViewsTest, DraftsFolderIsCreatedWhenMissing)
{
    // The folder has to be absent beforehand, or the write would prove nothing about creating it.
    ASSERT_FALSE(QDir(data.file(QStringLiteral("Drafts"))).exists());
    EXPECT_TRUE(DefaultMessages::write(3, QString(), QStringLiteral("text")));
    // An empty name is replaced by "Default message" and the key number. The body follows the
    // header line as it is, with no line end added after it.
    EXPECT_EQ(readAll(DefaultMessages::path(3)), QByteArray("[Default message 3]\r\ntext"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ViewsTest, MessageThatCannotBeWrittenIsToldAndTheOldOneStays)
{
    // A neighbouring key with a message of its own: the failed write for key 5 must leave it
    // untouched.
    data.write(QStringLiteral("Drafts/DefaultMsg2.txt"), "[Old]\r\nold");
    // A folder where the file would be renamed to: the write cannot finish.
    QDir(data.path()).mkpath(QStringLiteral("Drafts/DefaultMsg5.txt"));
    EXPECT_FALSE(DefaultMessages::write(5, QStringLiteral("New"), QStringLiteral("new")));
    ASSERT_EQ(boxes.shown.size(), 1);
    // Just the start is compared, because the error number and its description depend on how the
    // write failed.
    EXPECT_TRUE(boxes.shown.first().text.startsWith(QStringLiteral("(FunctionKeyForm.SaveButton_Click) Error '")))
        << boxes.shown.first().text.toStdString();
    EXPECT_TRUE(boxes.shown.first().caption.startsWith(QStringLiteral("Error ")));
    EXPECT_EQ(readAll(DefaultMessages::path(2)), QByteArray("[Old]\r\nold"));
}

// ---- The keys in the main window and the dialog -----------------------------

class FunctionKeyTest : public ViewsTest {
protected:
    // Builds the smallest window the composer can work with. The widgets and actions get their
    // object names before attach is called, since attach is handed nothing but the window and a
    // callback.
    void SetUp() override
    {
        ViewsTest::SetUp();
        editor = new QPlainTextEdit(&window);
        editor->setObjectName(QStringLiteral("Editor"));
        for (const char* name : {"ToFieldText", "CCFieldText", "BccFieldText", "SubjectFieldText"}) {
            auto* row = new QLineEdit(&window);
            row->setObjectName(QString::fromLatin1(name));
        }
        for (int key = 1; key <= 8; ++key) {
            auto* item = new QAction(QStringLiteral("F%1").arg(key), &window);
            item->setObjectName(QStringLiteral("mnuF%1").arg(key));
        }
        // The callback notes command numbers instead of running them, so a test can tell whether
        // and how often a send was asked for.
        composer = Composer::attach(&window, [this](int number) { commands << number; });
        ASSERT_NE(composer, nullptr);
    }
    // The dialog and the composer go while the window and the command list still exist. Deferred
    // deletes are run before the base class cleans up, so nothing is left pending for the next
    // test.
    void TearDown() override
    {
        FunctionKeyForm::unload();
        delete composer;
        testsupport::runDeferredDeletes();
        ViewsTest::TearDown();
    }
    // Looks the dialog up afresh on each call and gives null when there is none. After an unload
    // it can still be found until the deferred deletes have run.
    FunctionKeyForm* dialog() { return window.findChild<FunctionKeyForm*>(QStringLiteral("FunctionKeyForm")); }
    QString menuText(int key) { return window.findChild<QAction*>(QStringLiteral("mnuF%1").arg(key))->text(); }
    // Keeps the event loop running for 150 ms, so that work the dialog does on a timer after
    // opening is finished before its fields are read.
    void waitForTimer() { QTest::qWait(150); }

    QWidget window;
    QPlainTextEdit* editor = nullptr;
    Composer* composer = nullptr;
    QList<int> commands;
};

TEST_F(FunctionKeyTest, KeyWithMessageLoadsItAndRunsSendOnce)
{
    data.write(QStringLiteral("Drafts/DefaultMsg3.txt"), "[Noon]\r\nPos noon\r\nall well");
    window.findChild<QLineEdit*>(QStringLiteral("ToFieldText"))->setText(QStringLiteral("Office;"));
    editor->setPlainText(QStringLiteral("draft"));
    // Code 114 is F3. The file's CR LF pairs arrive in the editor as single line feeds, the draft
    // is replaced, and the recipient stays.
    Seam<ComposerKeys>::get().functionKey(114, 0);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Pos noon\nall well"));
    EXPECT_EQ(commands, QList<int>({400}));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("ToFieldText"))->text(), QStringLiteral("Office;"));
    // The same key with Ctrl must do nothing: no second send and no dialog.
    Seam<ComposerKeys>::get().functionKey(114, 2);
    EXPECT_EQ(commands.size(), 1);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(FunctionKeyTest, MenuItemsDoWhatTheKeysDo)
{
    data.write(QStringLiteral("Drafts/DefaultMsg3.txt"), "[Noon]\r\nnoon");
    const QList<EditorCommands::Command> all = EditorCommands::commands(&window);
    // Gives false for a number that is not in the list, so a missing menu command fails the test
    // instead of passing unnoticed.
    const auto run = [&all](int number) {
        for (const EditorCommands::Command& c : all) {
            if (c.number == number)
                return c.run();
        }
        return false;
    };
    // The command number is the key number plus 401: 404 is F3, which has a message and sends it,
    // and 409 is F8, which has none and opens the dialog.
    EXPECT_TRUE(run(404));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("noon"));
    EXPECT_EQ(commands, QList<int>({400}));
    EXPECT_TRUE(run(409));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(child<QComboBox>(dialog(), "FKeyList")->currentText(), QStringLiteral("F8 [Empty]"));
    EXPECT_EQ(commands.size(), 1);
}

TEST_F(FunctionKeyTest, KeyWithoutMessageOpensTheDialogAndSaveBindsTheEditorText)
{
    editor->setPlainText(QStringLiteral("line 1\nline 2"));
    Seam<ComposerKeys>::get().functionKey(114, 0);
    EXPECT_TRUE(commands.isEmpty());
    FunctionKeyForm* f = dialog();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Set default message"));
    auto* list = child<QComboBox>(f, "FKeyList");
    // The list index equals the key number, because another entry stands before F1.
    EXPECT_EQ(list->currentIndex(), 3);
    EXPECT_EQ(list->currentText(), QStringLiteral("F3 [Empty]"));
    EXPECT_EQ(child<QLineEdit>(f, "NameBox")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(f, "NameBox")->maxLength(), 20);

    child<QPushButton>(f, "SaveButton")->click();
    // The empty name box leads to the default name, and the editor's line feeds are written as CR
    // LF. Saving also renews the menu text and the list entry, and leaves the dialog open.
    EXPECT_EQ(readAll(DefaultMessages::path(3)), QByteArray("[Default message 3]\r\nline 1\r\nline 2"));
    EXPECT_EQ(menuText(3), QStringLiteral("F3 [Default message 3]"));
    EXPECT_EQ(menuText(4), QStringLiteral("F4 [Empty]"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(list->currentText(), QStringLiteral("F3 [Default message 3]"));
}

// "Empty" is what the menu shows for a key without a message, so a message of that name could not
// be told from none. The comparison is case-sensitive, which is why "empty" is accepted.
TEST_F(FunctionKeyTest, NameEmptyIsRefusedOtherCasesAreNot)
{
    FunctionKeyForm::showForKey(&window, 1);
    FunctionKeyForm* f = dialog();
    ASSERT_NE(f, nullptr);
    child<QLineEdit>(f, "NameBox")->setText(QStringLiteral("Empty"));
    child<QPushButton>(f, "OkButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, QStringLiteral("Illegal name, 'Empty'. Please change the name."));
    EXPECT_FALSE(DefaultMessages::exists(1));
    EXPECT_TRUE(f->isVisible());

    child<QLineEdit>(f, "NameBox")->setText(QStringLiteral("empty"));
    child<QPushButton>(f, "OkButton")->click();
    // The OK button closes the dialog after a successful save, but the object goes with the
    // deferred deletes; from here on f must not be used.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(readAll(DefaultMessages::path(1)), QByteArray("[empty]\r\n"));
    EXPECT_EQ(dialog(), nullptr);
}

// The file of zero bytes is read for the list and again for the menu, yet one box appears. Its
// name comes out empty, hence "F4 []" and not "F4 [Empty]", and the keys after it are still filled
// in.
TEST_F(FunctionKeyTest, DamagedKeyFileIsToldOnceWhenTheListAndTheMenuAreFilled)
{
    data.write(QStringLiteral("Drafts/DefaultMsg4.txt"), "");
    FunctionKeyForm::showForKey(&window, 1);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.first().text.startsWith(QStringLiteral("(CheckFileExists) Error '62': ")));
    EXPECT_EQ(child<QComboBox>(dialog(), "FKeyList")->itemText(4), QStringLiteral("F4 []"));
    EXPECT_EQ(menuText(4), QStringLiteral("F4 []"));
    EXPECT_EQ(menuText(5), QStringLiteral("F5 [Empty]"));
}

TEST_F(FunctionKeyTest, OverwriteAnsweredNoKeepsTheOldFile)
{
    data.write(QStringLiteral("Drafts/DefaultMsg2.txt"), "[Old]\r\nold");
    editor->setPlainText(QStringLiteral("new"));
    FunctionKeyForm::showForKey(&window, 2);
    FunctionKeyForm* f = dialog();
    ASSERT_NE(f, nullptr);
    // The stored name has to be in the box before saving, as the second save below writes it back
    // with the new text.
    waitForTimer();
    EXPECT_EQ(child<QLineEdit>(f, "NameBox")->text(), QStringLiteral("Old"));
    // The reply is set before the click, because the question is asked and answered while the
    // click is being handled.
    boxes.answer(platform::MbResultNo);
    child<QPushButton>(f, "SaveButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().caption, QStringLiteral("Overwrite?"));
    EXPECT_EQ(readAll(DefaultMessages::path(2)), QByteArray("[Old]\r\nold"));
    EXPECT_TRUE(f->isVisible());

    boxes.answer(platform::MbResultYes);
    child<QPushButton>(f, "SaveButton")->click();
    EXPECT_EQ(readAll(DefaultMessages::path(2)), QByteArray("[Old]\r\nnew"));
}

TEST_F(FunctionKeyTest, ClearDeletesOrTellsThatThereWasNothing)
{
    data.write(QStringLiteral("Drafts/DefaultMsg5.txt"), "[Five]\r\n5");
    FunctionKeyForm::showForKey(&window, 6);
    FunctionKeyForm* f = dialog();
    ASSERT_NE(f, nullptr);
    boxes.answer(platform::MbResultYes);
    child<QPushButton>(f, "ClearButton")->click();
    // F6 has no file, so the confirmed question is followed by the error box, and the dialog stays
    // open for another choice.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown.at(0).text, QStringLiteral("Clear message linked with key F6?"));
    EXPECT_EQ(boxes.shown.at(1).text, QStringLiteral("Error, file could not be deleted"));
    EXPECT_TRUE(f->isVisible());

    // F5 pressed inside the dialog selects its entry and sends nothing.
    QTest::keyClick(child<QComboBox>(f, "FKeyList"), Qt::Key_F5);
    EXPECT_EQ(child<QComboBox>(f, "FKeyList")->currentText(), QStringLiteral("F5 [Five]"));
    EXPECT_TRUE(commands.isEmpty());
    boxes.answer(platform::MbResultYes);
    child<QPushButton>(f, "ClearButton")->click();
    // Clearing an existing message closes the dialog, and its menu item falls back to "Empty".
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(DefaultMessages::exists(5));
    EXPECT_EQ(menuText(5), QStringLiteral("F5 [Empty]"));
    EXPECT_EQ(dialog(), nullptr);
}

} // namespace
