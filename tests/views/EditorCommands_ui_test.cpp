// The editor's File and Edit commands on a stand-in main window that has the
// composer's controls, with a link view that inserts at the editor's caret
// as the main window does.
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "core/ui/WaitForm.h"
#include "core/ui/WindowRegistry.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/OperatorRequests.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"
#include "views/ui/DefineSignatureForm.h"
#include "views/ui/EditorCommands.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <optional>

namespace {

using testsupport::child;

// Stores one vessel setting under the current product name, so gProductName must be set before
// this is called. SetUp does that first.
void setVessel(const char* key, const QString& value)
{
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Settings"), QString::fromLatin1(key),
                                   value);
}

// Takes the place of the main window's link view for as long as the object lives, through its
// installed member. The editor pointer is not owned and must be set before the first insert, since
// insertToEditor uses it unchecked.
class EditorLinkView : public LinkView {
public:
    QPlainTextEdit* editor = nullptr;
    void insertToEditor(const QString& text) override
    {
        // textCursor() returns a copy. insertText on it replaces a selection if there is one, but
        // the editor's own caret follows only once the copy is set back.
        QTextCursor caret = editor->textCursor();
        caret.insertText(text);
        editor->setTextCursor(caret);
    }
    Seam<LinkView>::Installation installed {*this};
};

// Gives each test fresh program state, a temporary data folder, a fixed clock and a window with
// the named editor and rows. Tests start a command by its number through run(), and what it does
// shows up in the editor, the command queue, the scripted message boxes or the stored settings.
// Inserted text comes back through link, which writes to the same editor.
class EditorCommandsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        // The data path is set after the reset and before the ini file is read, so that the reset
        // cannot undo it and the reading already sees it.
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        // The expected texts spell the month in English ("07. March 2005"), so the result must not
        // hang on the locale of the machine that runs the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        editor = new QPlainTextEdit(&window);
        editor->setObjectName(QStringLiteral("Editor"));
        for (const char* name : {"ToFieldText", "CCFieldText", "BccFieldText", "SubjectFieldText"}) {
            auto* row = new QLineEdit(&window);
            row->setObjectName(QString::fromLatin1(name));
        }
        link.editor = editor;
    }
    void TearDown() override
    {
        // The signature dialog is a child of the window and may still be open when a test ends, as
        // in the one where storing fails. It is unloaded here while the window still exists. The
        // default locale is shared by the whole process and so is set back too.
        DefineSignatureForm::unload();
        QLocale::setDefault(QLocale::c());
        Module1::ResetProgramState();
    }

    // Runs a command by its number; whether it asked to be counted.
    bool run(int number)
    {
        // The list is built anew for this window on each call. A number that is not in it adds a
        // failure but does not stop the test, and the false returned then looks the same as a
        // command that did not want to be counted.
        for (const EditorCommands::Command& c : EditorCommands::commands(&window)) {
            if (c.number == number)
                return c.run();
        }
        ADD_FAILURE() << "no command " << number;
        return false;
    }
    void setEditor(const QString& text, int selectionStart, int selectionLength)
    {
        // The text goes in first because setPlainText resets the cursor. The first setPosition
        // moves anchor and caret together, the second moves just the caret: start 6 and length 5
        // in "Hello world" select "world" and leave the caret at 11. Length 0 gives a plain caret
        // without a selection.
        editor->setPlainText(text);
        QTextCursor c = editor->textCursor();
        c.setPosition(selectionStart);
        c.setPosition(selectionStart + selectionLength, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
    }
    QLineEdit* row(const char* name) { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    // The local time insert is checked against this moment, down to the minute.
    testing_support::FakeClock clock {QDateTime(QDate(2005, 3, 7), QTime(14, 22, 0))};
    EditorLinkView link;
    QWidget window;
    QPlainTextEdit* editor = nullptr;
};

// ---- Inserts -------------------------------------------------------------------

struct InsertCase {
    const char* name;
    int command;
    const char* editorText;
    int selectionStart;
    int selectionLength;
    // Runs after the editor is filled and before the command. It may be empty, and the test checks
    // for that because calling an empty std::function throws.
    std::function<void()> prepare;
    const char* expected;
    // Counted in the editor's characters, where a line end is one character even if the stored
    // text has "\r\n".
    int caret;
};

class Inserts : public EditorCommandsTest, public testing::WithParamInterface<InsertCase> {};

// The command has to return true in each case, also where it inserts nothing because the vessel
// name is unset: running it counts, not the text it yields.
TEST_P(Inserts, PutTheTextInPlaceOfTheSelectionWithTheCaretBehind)
{
    const InsertCase& c = GetParam();
    setEditor(QString::fromLatin1(c.editorText), c.selectionStart, c.selectionLength);
    if (c.prepare)
        c.prepare();
    EXPECT_TRUE(run(c.command));
    EXPECT_EQ(editor->toPlainText(), QString::fromLatin1(c.expected));
    EXPECT_EQ(editor->textCursor().position(), c.caret);
    EXPECT_FALSE(editor->textCursor().hasSelection());
}

// The caret numbers follow from the texts. For the local time, "Hello " is 6 characters, "Local
// Time: " 12, the date and time 20 and the line end 1, which makes 39. With the mobile number, the
// "a" before the caret is 1, the label 12, the nine digits and the line end 10, together 23, and
// the "b" stays behind the caret. An empty signature still replaces the selection, so "world"
// disappears and the caret stands at 6.
INSTANTIATE_TEST_SUITE_P(
    EditorCommands, Inserts,
    testing::Values(
        InsertCase {"LocalTimeOverSelection", 205, "Hello world", 6, 5, {},
                    "Hello Local Time: 07. March 2005 14:22\n", 39},
        InsertCase {"MobileNumberBeforeItIsKnown", 203, "", 0, 0, {}, "Mobile No.: 0\n", 14},
        InsertCase {"MobileNumber", 203, "ab", 1, 0,
                    [] { Module1::gSession->setMobileNumber(423456789); }, "aMobile No.: 423456789\nb", 23},
        InsertCase {"VesselDataSubsetInOrder", 207, "", 0, 0,
                    [] {
                        // The cargo is stored before the name on purpose: the lines must come out
                        // in the command's own order, name first. The four settings left unset
                        // give no line, not an empty label.
                        setVessel("VesselCargo", QStringLiteral("GRAIN"));
                        setVessel("VesselName", QStringLiteral("ALBA"));
                    },
                    "Vessel name: ALBA\nCargo: GRAIN\n", 31},
        InsertCase {"VesselDataAllSix", 207, "", 0, 0,
                    [] {
                        // With one letter for each value the six lines are 15, 15, 8, 15, 9 and 11
                        // characters long, line ends included, which gives the caret at 73.
                        setVessel("VesselName", QStringLiteral("N"));
                        setVessel("VesselType", QStringLiteral("T"));
                        setVessel("VesselFlag", QStringLiteral("F"));
                        setVessel("VesselDestination", QStringLiteral("D"));
                        setVessel("VesselCargo", QStringLiteral("C"));
                        setVessel("VesselComment", QStringLiteral("X"));
                    },
                    "Vessel name: N\nVessel type: T\nFlag: F\nDestination: D\nCargo: C\nComment: X\n", 73},
        InsertCase {"VesselNameUnsetInsertsNothing", 206, "abc", 1, 0, {}, "abc", 1},
        InsertCase {"VesselName", 206, "", 0, 0, [] { setVessel("VesselName", QStringLiteral("ALBA")); },
                    "Vessel name: ALBA\n", 18},
        InsertCase {"EmptySignatureRemovesTheSelection", 202, "Hello world", 6, 5, {}, "Hello ", 6},
        InsertCase {"SignatureUnchanged", 202, "", 0, 0,
                    [] { FileHandling::SetIniValue(QStringLiteral("[Signature]"), QStringLiteral("Capt.\r\nALBA"), false); },
                    "Capt.\nALBA", 10}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EditorCommandsTest, PositionWhileNotConnectedDoesNothingAndIsNotCounted)
{
    // Everything is selected, so an insert of even an empty text would show up as a loss of "abc".
    setEditor(QStringLiteral("abc"), 0, 3);
    EXPECT_FALSE(run(200));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc"));
}

TEST_F(EditorCommandsTest, UtcTimeAsksTheTransceiverFirstOnlyWhileConnected)
{
    // Without a connection the command still counts as run, but no request may be left in the
    // queue.
    EXPECT_TRUE(run(204));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    Module1::gSession->setMesConnected(true);
    // A command already waiting shows the order: the time request has to be placed in front of
    // "st", not behind it.
    Module1::QueueCommand(QStringLiteral("st"), false, false);
    EXPECT_TRUE(run(204));
    EXPECT_TRUE(Module1::gCommandQueue.startsWith(QStringLiteral("\r\nti u\r\n"))) << Module1::gCommandQueue.toStdString();
    // The editor is still empty because the time can be inserted only when the transceiver has
    // answered.
    EXPECT_EQ(editor->toPlainText(), QString());
}

// Fault pinned: a cut answer left the busy box on top. The link sent
// "ti u" twice and went on each time without its whole answer: asked once
// more, then the busy box goes and the operator is told.
TEST_F(EditorCommandsTest, UtcTimeUnansweredIsAskedOnceMoreThenTheOperatorIsTold)
{
    // The busy box reached by name, as the main window installs it.
    Seam<Windows>::Installation byName(WindowRegistry::instance());
    Module1::gSession->setMesConnected(true);
    EXPECT_TRUE(run(204));
    ASSERT_TRUE(WaitForm::form()->isVisible());
    // Takes out the first request, so that what the queue holds after the first turn can only be
    // the repeated one.
    Module1::gCommandQueue.clear();
    for (int turn = 0; turn < 2; ++turn) {
        // Each turn reports the request as sent and then an empty line, with no answer between
        // them. The first turn must put "ti u" into the queue again. The second gives up, which
        // the checks after the loop show by the hidden busy box and one entry in the error queue.
        OperatorRequests::lineSent(QStringLiteral("ti u"));
        OperatorRequests::lineSent(QString());
        if (turn == 0) {
            EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\nti u\r\n"));
        }
    }
    EXPECT_FALSE(WaitForm::form()->isVisible());
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(),
              OperatorRequests::notAnsweredText(QStringLiteral("the UTC date and time")));
    EXPECT_EQ(editor->toPlainText(), QString());
    // The busy box is reached through a static accessor and not owned by the fixture, so it is
    // unloaded here, while the window registry is still installed.
    WaitForm::unload();
}

// ---- Load, merge and clear -----------------------------------------------------

struct LoadCase {
    const char* name;
    bool merge;
    // Text in the editor before the command. For a refused case the expected text is the same, as
    // nothing may change.
    QString editorText;
    int selectionStart;
    int selectionLength;
    // The raw bytes of the file, so a case can fix the line ends and the character set exactly.
    QByteArray file;
    QString expected;
    // True where readIntoEditor must return false and show one message box that names the limit.
    bool refused;
};

class LoadAndMerge : public EditorCommandsTest, public testing::WithParamInterface<LoadCase> {};

// The file is written into the test's data folder and read directly through readIntoEditor,
// without the open dialog. An accepted file must show no message box at all.
TEST_P(LoadAndMerge, FileTextGoesInWholeOrNotAtAll)
{
    const LoadCase& c = GetParam();
    setEditor(c.editorText, c.selectionStart, c.selectionLength);
    data.write(QStringLiteral("in.txt"), c.file);
    const QString path = data.file(QStringLiteral("in.txt"));
    EXPECT_EQ(EditorCommands::readIntoEditor(&window, path, c.merge), !c.refused);
    EXPECT_EQ(editor->toPlainText(), c.expected);
    if (c.refused) {
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown.first().text.contains(QStringLiteral("32000"))) << boxes.shown.first().text.toStdString();
    } else {
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

// Ten characters below the limit of 32000, so that a merge of ten fits exactly and one of eleven
// does not.
const QString k31990 = QString(31990, QLatin1Char('e'));

INSTANTIATE_TEST_SUITE_P(
    EditorCommands, LoadAndMerge,
    testing::Values(
        LoadCase {"LoadReplacesEverythingAlsoTheSelection", false, "old text", 0, 3, "A\r\nB", "A\nB", false},
        LoadCase {"MergeAtTheStartGoesInFront", true, "tail", 0, 0, "head ", "head tail", false},
        LoadCase {"MergeReplacesTheSelection", true, "one two three", 4, 3, "2", "one 2 three", false},
        LoadCase {"MergeReadsWindows1252", true, "", 0, 0, "\xe9t\xe9", QStringLiteral("\u00e9t\u00e9"), false},
        LoadCase {"LoadUpToTheLimit", false, "x", 0, 0, QByteArray(32000, 'a'), QString(32000, QLatin1Char('a')), false},
        LoadCase {"LoadPastTheLimitIsRefused", false, "keep", 0, 0, QByteArray(32001, 'a'), "keep", true},
        // Line ends count two characters in the message file.
        LoadCase {"LoadPastTheLimitByLineEnds", false, "keep", 0, 0, QByteArray(31997, 'a') + "\r\n\r\n", "keep", true},
        LoadCase {"MergeUpToTheLimit", true, k31990, 0, 0, "0123456789", "0123456789" + k31990, false},
        LoadCase {"MergePastTheLimitIsRefused", true, k31990, 0, 0, "0123456789A", k31990, true},
        LoadCase {"MergeOverASelectionCountsWhatItReplaces", true, k31990, 0, 5, "0123456789ABCDE",
                  "0123456789ABCDE" + k31990.mid(5), false}),
    [](const auto& p) { return std::string(p.param.name); });

// The open dialog of Load or Merge, answered with `path` (or cancelled).
void answerOpenDialog(QWidget& window, const QString& path)
{
    // The dialog is looked up as a child of the window, so the command must have opened it and
    // returned without waiting for an answer.
    auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("OpenTextFileDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open text file"));
    if (path.isEmpty()) {
        QMetaObject::invokeMethod(dialog, "reject");
    } else {
        dialog->selectFile(path);
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    }
    // Removes the answered dialog. The tests open a second one, and the search by name must not
    // find the first again.
    testsupport::runDeferredDeletes();
}

TEST_F(EditorCommandsTest, LoadThroughTheOpenDialogAndCancel)
{
    data.write(QStringLiteral("Drafts/noon.txt"), "Noon\r\nall well");
    Module1::gDraftsDir = data.file(QStringLiteral("Drafts"));
    setEditor(QStringLiteral("old"), 0, 0);
    // The command returns while the dialog is still open, so it counts as run even though the
    // dialog is cancelled next.
    EXPECT_TRUE(run(100));
    answerOpenDialog(window, QString());
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("old"));

    EXPECT_TRUE(run(100));
    answerOpenDialog(window, data.file(QStringLiteral("Drafts/noon.txt")));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Noon\nall well"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(EditorCommandsTest, MissingFileIsOfferedToBeCreated)
{
    setEditor(QStringLiteral("old"), 0, 0);
    const QString path = data.file(QStringLiteral("new.txt"));
    // The answer is scripted before the dialog is accepted, because the question comes up while
    // the chosen path is being handled.
    boxes.answer(platform::MbResultNo);
    EditorCommands::LoadTextFileIntoEditor(&window, false, QString());
    answerOpenDialog(window, path);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.first().text.contains(QStringLiteral("Do you want to create it?")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("old"));

    boxes.answer(platform::MbResultYes);
    EditorCommands::LoadTextFileIntoEditor(&window, false, QString());
    answerOpenDialog(window, path);
    // Yes creates the file and then loads it. It is empty, and so the old text in the editor is
    // replaced by nothing.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(editor->toPlainText(), QString());
}

TEST_F(EditorCommandsTest, UnreadableFileIsToldAndTheEditorKeepsItsText)
{
    setEditor(QStringLiteral("keep"), 0, 0);
    // The path goes straight to readIntoEditor, which does not offer to create a missing file as
    // the way through the dialog does. It reports the error and returns false.
    EXPECT_FALSE(EditorCommands::readIntoEditor(&window, data.file(QStringLiteral("missing.txt")), false));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("keep"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.first().text.startsWith(QStringLiteral("(MainForm.LoadTextFileIntoEditor) Error '53'")))
        << boxes.shown.first().text.toStdString();
    EXPECT_EQ(boxes.shown.first().caption, QStringLiteral("Error 53"));
}

TEST_F(EditorCommandsTest, ClearWithAnEmptyEditorEmptiesTheRowsWithoutAsking)
{
    // The question depends on the editor's text alone. Filled rows are emptied without asking as
    // long as the editor is empty.
    row("ToFieldText")->setText(QStringLiteral("Office;"));
    row("SubjectFieldText")->setText(QStringLiteral("Noon"));
    EXPECT_TRUE(run(103));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(row("ToFieldText")->text(), QString());
    EXPECT_EQ(row("SubjectFieldText")->text(), QString());
}

TEST_F(EditorCommandsTest, ClearAsksAndNoLeavesEverything)
{
    setEditor(QStringLiteral("text"), 0, 0);
    row("CCFieldText")->setText(QStringLiteral("Agent;"));
    boxes.answer(platform::MbResultNo);
    EXPECT_TRUE(run(103));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().text, QStringLiteral("Clear Editor?"));
    EXPECT_EQ(boxes.shown.first().caption, QStringLiteral("Confirm!"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("text"));
    EXPECT_EQ(row("CCFieldText")->text(), QStringLiteral("Agent;"));

    boxes.answer(platform::MbResultYes);
    run(103);
    // Yes clears the editor and the address rows together, just as No kept both.
    EXPECT_EQ(editor->toPlainText(), QString());
    EXPECT_EQ(row("CCFieldText")->text(), QString());
}

// ---- The signature dialog ------------------------------------------------------

TEST_F(EditorCommandsTest, SignatureDialogStoresOnOkOnlyAndRereadsOnOpening)
{
    FileHandling::SetIniValue(QStringLiteral("[Signature]"), QStringLiteral("Old"), false);
    run(209);
    DefineSignatureForm* f = window.findChild<DefineSignatureForm*>(QStringLiteral("DefineSignatureForm"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Define Signature"));
    auto* text = child<QPlainTextEdit>(f, "SignatureText");
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Old"));
    // This text is dropped by Cancel. The dialog opened next must show "Old" again, which proves
    // that it reads the stored value and does not keep the last typed one.
    text->setPlainText(QStringLiteral("Unsaved"));
    child<QPushButton>(f, "CancelButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(DefineSignatureForm::isLoaded());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Signature]")), QStringLiteral("Old"));

    run(209);
    // The first dialog was destroyed with the deferred deletes, so the old pointer must not be
    // used and both pointers are fetched again.
    f = DefineSignatureForm::form();
    text = child<QPlainTextEdit>(f, "SignatureText");
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Old"));
    text->setPlainText(QStringLiteral("Capt. Berg\nALBA"));
    child<QPushButton>(f, "OKButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(DefineSignatureForm::isLoaded());
    // The editor's "\n" is stored as "\r\n". Inserting the signature turns it back into a single
    // line end.
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Signature]")), QStringLiteral("Capt. Berg\r\nALBA"));
    // Saved at once: the file read again holds it.
    FileHandling::ReadIniFile();
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Signature]")), QStringLiteral("Capt. Berg\r\nALBA"));
}

TEST_F(EditorCommandsTest, SignatureThatCannotBeStoredIsToldAndTheDialogStays)
{
    run(209);
    DefineSignatureForm* f = DefineSignatureForm::form();
    // A signature containing the line "[End Of Signature]" is turned down when it is stored, which
    // makes it a simple way to provoke the failure. The dialog stays loaded so that the typed text
    // is not lost.
    child<QPlainTextEdit>(f, "SignatureText")->setPlainText(QStringLiteral("a\n[End Of Signature]\nb"));
    child<QPushButton>(f, "OKButton")->click();
    testsupport::runDeferredDeletes();
    ASSERT_TRUE(DefineSignatureForm::isLoaded());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown.first().text.startsWith(QStringLiteral("(DefineSignatureForm) Error '")));
    EXPECT_TRUE(boxes.shown.first().text.endsWith(QStringLiteral("The signature might not have been saved.")));
}

} // namespace
