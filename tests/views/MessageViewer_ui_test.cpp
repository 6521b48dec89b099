// The message viewer and the new-message notice on a main window, offscreen,
// through their controls' object names.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/TrayIconState.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/WindowRegistry.h"
#include "messaging/ReceivedMessageNotices.h"
#include "platform/MessageBoxes.h"
#include "platform/ui/TrayIconService.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WindowPlacement.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"
#include "views/IndexRewrites.h"
#include "views/MailboxIndex.h"
#include "views/MailboxViewer.h"
#include "views/MessagePlacement.h"
#include "views/ui/Composer.h"
#include "views/ui/InboxNoticeWindows.h"
#include "views/ui/MailboxViews.h"
#include "views/ui/MessageForm.h"
#include "views/ui/NewMessageForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <limits>

namespace {

using testsupport::child;
using testsupport::runDeferredDeletes;

// At 111 characters the line is too long for one wrapped row. The wrap test counts on it splitting
// into exactly three rows, so shortening it changes the break counts expected there.
const QByteArray kLongLine =
    "Please report your position, course and speed to the coordination centre every four hours until further notice.";
// Two lines with CRLF ends. The viewer's text box gives them back with plain line feeds, while the
// save test compares the file on disk with these exact bytes.
const QByteArray kMessage = "ETA 0800\r\n" + kLongLine + "\r\n";
// Kept without a line end, so SetUp adds the CRLF. The "No" before the file name is the read mark:
// opening 26121401.in turns it into "Yes" and leaves the other fields alone.
const QByteArray kIndexLine = "IN.001:102:0:0:26-12-14  09:05:  130:1234567:ROUTE01:No:26121401.in";

// Gives each test a main window on a temporary data folder with one message each in Inbox, Sent
// items and Egc. Tests open messages through open() and then read the window, the index file, the
// error queue or the stored settings. The windows are process-wide and not fixture members, so
// TearDown has to unload them itself.
class ViewerTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // The tests expect this name in error texts and the icon's tooltip, and setting() reads
        // the stored values under it.
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        for (const char* folder : {"Inbox", "Sent items", "Egc", "Drafts"})
            QDir(data.path()).mkpath(QString::fromLatin1(folder));
        // The folder globals are assigned after ReadIniFile, so whatever that call leaves in them,
        // the tests work inside the temporary folder.
        Module1::gInboxDir = data.file(QStringLiteral("Inbox"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        Module1::gEgcDir = data.file(QStringLiteral("Egc"));
        Module1::gDraftsDir = data.file(QStringLiteral("Drafts"));
        data.write(QStringLiteral("Inbox/26121401.in"), kMessage);
        data.write(QStringLiteral("Inbox/in.idx"), kIndexLine + "\r\n");
        // Sent items gets a message but no index. OpenedKinds expects a sent item to open without
        // queuing an error, unlike an inbox message, which fails when in.idx is gone.
        data.write(QStringLiteral("Sent items/26121401.out"), "Sent text\r\n");
        data.write(QStringLiteral("Egc/26121401.egc"), "NAVAREA warning\r\n");
        data.write(QStringLiteral("Egc/egc.idx"),
                   "EGC.001:102:2:0:26-12-14  10:15:  300:A1:31:NAVAREA:No:26121401.egc\r\n");

        // The fake goes in before the main window is built, so nothing the window does on start
        // can reach a real tray.
        platform::setTrayIcon(&tray);
        // A plain widget stands where the browser would be, so the main window can be built
        // offscreen without a browser engine.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->SetDefaultWindowSize();
        form->show();
        form->MainFormSetUp();
        composer = Composer::attach(form.get(), [](int) {});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // composer without checking it again.
        ASSERT_NE(composer, nullptr);
        MessageViewerWindows::wire(form.get());
    }
    // The order matters: the viewer and the notice are unloaded and their deferred deletes run
    // while the main window still lives. Then the main window goes, and only then is the tray
    // pointer cleared, before the fake it points to is destroyed with the fixture.
    void TearDown() override
    {
        MessageForm::unload();
        NewMessageForm::unload();
        runDeferredDeletes();
        form.reset();
        platform::setTrayIcon(nullptr);
        Module1::ResetProgramState();
    }

    // Returns what loadText returns, and there true means failure: tests write EXPECT_FALSE for a
    // message that was shown and EXPECT_TRUE for one that was not. The two flags enable the Next
    // and Prev buttons.
    bool open(const char* folder, const char* file, MailboxMessageType type, bool hasNext = false, bool hasPrev = false)
    {
        return messageViewer().loadText(data.file(QString::fromLatin1(folder)), QString::fromLatin1(file), hasNext,
                                        hasPrev, type);
    }
    // Looked up anew at each call, because the buttons and unload() destroy the window and a kept
    // pointer would dangle. It can be null when no viewer is loaded.
    MessageForm* viewer() { return MessageForm::form(false); }
    // QPlainTextEdit hands back its blocks joined with a single line feed, so expected texts use
    // "\n" even where the file has CRLF.
    QString shownText() { return child<QPlainTextEdit>(viewer(), "MessageText")->toPlainText(); }
    // Reading empties the queue, so a second call tells only what was queued since the first.
    // Tests use this both to compare the errors and to show that none came.
    static QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }
    static QString setting(const char* section, const char* key)
    {
        return UsefullRoutines::GetSettingEx(QStringLiteral("Kestrova"), QString::fromLatin1(section),
                                             QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    // Members are destroyed in reverse order of declaration. The fakes stand above form so that
    // they outlive the main window even if TearDown did not get as far as resetting it.
    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    testing_support::FakeTrayIcon tray;
    std::unique_ptr<MainForm> form;
    Composer* composer = nullptr;
};

// ---- opening ----------------------------------------------------------------

struct KindCase {
    const char* name;
    const char* folder;
    const char* file;
    MailboxMessageType type;
    const char* forwardCaption;
    // The text as the box returns it, with single line feeds, not the bytes of the file.
    QString text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of a dump of the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenedKinds : public ViewerTest, public testing::WithParamInterface<KindCase> {};

TEST_P(OpenedKinds, CaptionTextAndTheCopyButtonFollowTheKind)
{
    const KindCase& c = GetParam();
    // The flags are given opposite values so that a mix-up of the two buttons would show in the
    // enabled checks below.
    EXPECT_FALSE(open(c.folder, c.file, c.type, true, false)) << "shown";
    ASSERT_NE(viewer(), nullptr);
    EXPECT_TRUE(viewer()->isVisible());
    EXPECT_EQ(viewer()->windowTitle(), QStringLiteral("Message: ") + QLatin1String(c.file));
    EXPECT_EQ(child<QPushButton>(viewer(), "ForwardButton")->text(), QLatin1String(c.forwardCaption));
    EXPECT_EQ(shownText(), c.text);
    EXPECT_TRUE(child<QToolButton>(viewer(), "NextButton")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(viewer(), "PrevButton")->isEnabled());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// The last argument makes each case's name part of the test name. GoogleTest accepts only letters,
// digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OpenedKinds,
    testing::Values(KindCase {"InboxMessageIsAnsweredWithReply", "Inbox", "26121401.in", MailboxMessageType::Inbox,
                              "&Reply", QString::fromLatin1("ETA 0800\n" + kLongLine + "\n")},
                    KindCase {"SentItemIsForwarded", "Sent items", "26121401.out", MailboxMessageType::SentItem,
                              "&Forward", QStringLiteral("Sent text\n")},
                    KindCase {"EgcIsForwarded", "Egc", "26121401.egc", MailboxMessageType::Egc, "&Forward",
                              QStringLiteral("NAVAREA warning\n")}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ViewerTest, OpeningMarksTheMessageReadAndTakesTheNoticeAway)
{
    // The icon is raised first, so that the checks after opening prove it was taken away and not
    // merely never shown.
    NewMessageForm::showIcon();
    ASSERT_TRUE(Module1::gTrayIconShown);

    EXPECT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));

    // Only the mark differs from kIndexLine. "Yes" is one byte longer than "No", so everything
    // after it moves and the mark cannot be patched over the old bytes.
    EXPECT_EQ(data.read(QStringLiteral("Inbox/in.idx")),
              "IN.001:102:0:0:26-12-14  09:05:  130:1234567:ROUTE01:Yes:26121401.in\r\n");
    EXPECT_FALSE(Module1::gTrayIconShown);
    EXPECT_FALSE(tray.visible);
    EXPECT_TRUE(WindowRegistry::instance().isVisible(QStringLiteral("MessageForm")));
}

// A failed open changes part of the window: the text and caption of the first message stay, but
// the Next and Prev buttons take the flags of the failed call. The two calls pass opposite flags
// so that the change is visible.
TEST_F(ViewerTest, MissingFileIsToldAndTheOpenMessageStays)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox, true, false));
    const QString before = shownText();

    EXPECT_TRUE(open("Inbox", "26121402.in", MailboxMessageType::Inbox, false, true));

    EXPECT_EQ(queuedTexts(), QStringList {QStringLiteral("'") + data.file(QStringLiteral("Inbox")) +
                                          QStringLiteral("/26121402.in' Does not exist!\r\n"
                                                         "The file might have been manually deleted by operator.")});
    EXPECT_EQ(shownText(), before);
    EXPECT_EQ(viewer()->windowTitle(), QStringLiteral("Message: 26121401.in"));
    EXPECT_FALSE(child<QToolButton>(viewer(), "NextButton")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(viewer(), "PrevButton")->isEnabled());
}

// The message file itself is there, so the failure can only come from marking it read in the
// index. The viewer is loaded by then but never shown, and no new index is created in place of the
// lost one.
TEST_F(ViewerTest, MissingIndexIsAnErrorAndTheViewerStaysHidden)
{
    QFile::remove(data.file(QStringLiteral("Inbox/in.idx")));

    EXPECT_TRUE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));

    // The error names the index it was on, not the message.
    EXPECT_EQ(queuedTexts(), QStringList {QStringLiteral("(MessageForm.LoadText) Error '53': File not found.\r\n"
                                                         "File: '")
                                          + data.file(QStringLiteral("Inbox/in.idx"))
                                          + QStringLiteral("'.\r\n\r\n"
                                                           "Due to this error, Kestrova could not open the message.")});
    ASSERT_NE(viewer(), nullptr);
    EXPECT_FALSE(viewer()->isVisible());
    EXPECT_FALSE(data.exists(QStringLiteral("Inbox/in.idx")));
}

TEST_F(ViewerTest, WrapBoxCheckedForOneMessageStaysCheckedForTheNext)
{
    // Stores "0" outright so that the viewer starts unwrapped and the later check can tell that
    // the stored value was left alone.
    UsefullRoutines::SaveSettingEx(QStringLiteral("Kestrova"), QStringLiteral("MessageForm"), QStringLiteral("WrapText"),
                                   QStringLiteral("0"));
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    EXPECT_EQ(shownText().count(QLatin1Char('\n')), 2);
    child<QCheckBox>(viewer(), "CheckWrap")->click();
    // Two more breaks than before: the long line now takes three rows, and the ends of the two
    // original lines still count.
    EXPECT_EQ(shownText().count(QLatin1Char('\n')), 4) << "the long line wrapped";

    // The same window is loaded with another message, so the box keeps its state although the
    // stored setting still says "0".
    ASSERT_FALSE(open("Egc", "26121401.egc", MailboxMessageType::Egc));
    EXPECT_TRUE(child<QCheckBox>(viewer(), "CheckWrap")->isChecked());
    EXPECT_EQ(setting("MessageForm", "WrapText"), QStringLiteral("0")) << "stored only by OK";
}

// The other combinations, Ctrl+Shift+A and Alt+A, are tried first, because a selection made by
// Ctrl+A would still be there and hide a wrong one.
TEST_F(ViewerTest, CtrlASelectsTheWholeTextOtherAsDoNot)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    auto* text = child<QPlainTextEdit>(viewer(), "MessageText");
    for (Qt::KeyboardModifiers other : {Qt::ControlModifier | Qt::ShiftModifier, Qt::KeyboardModifiers(Qt::AltModifier)}) {
        QTest::keyClick(text, Qt::Key_A, other);
        EXPECT_FALSE(text->textCursor().hasSelection()) << int(other);
    }
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    // Only the lengths are compared: selectedText() marks line breaks with the paragraph separator
    // U+2029 where toPlainText() has a line feed, so the strings themselves would differ.
    EXPECT_EQ(text->textCursor().selectedText().size(), text->toPlainText().size());
}

// ---- buttons ----------------------------------------------------------------

TEST_F(ViewerTest, NextAndPrevStepThroughTheViewOfTheMessagesKind)
{
    // Records each step as a direction and a number, so the test sees which view was asked to move
    // without any mailbox view being filled.
    testing_support::RecordingMailboxSteps steps;
    ASSERT_FALSE(open("Egc", "26121401.egc", MailboxMessageType::Egc, true, true));
    child<QToolButton>(viewer(), "NextButton")->click();
    child<QToolButton>(viewer(), "PrevButton")->click();
    ASSERT_FALSE(open("Sent items", "26121401.out", MailboxMessageType::SentItem, true, false));
    child<QToolButton>(viewer(), "NextButton")->click();
    // The number follows the kind last loaded into the window: 3 for the EGC message, then 2 once
    // a sent item is opened in the same viewer.
    EXPECT_EQ(steps.calls, (QStringList {QStringLiteral("next 3"), QStringLiteral("prev 3"), QStringLiteral("next 2")}));
}

TEST_F(ViewerTest, ReplyCopiesTheShownTextIntoTheEmptyEditorAndCloses)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    child<QCheckBox>(viewer(), "CheckWrap")->click();
    // Taken before the click, because Reply closes the viewer and the window cannot be asked
    // afterwards.
    const QString wrapped = viewer()->strWrappedText;
    // Leaves the editor view first, so that finding EditorView after the click shows that Reply
    // switched to it.
    form->InboxButton_Click();

    child<QPushButton>(viewer(), "ForwardButton")->click();
    runDeferredDeletes();

    EXPECT_TRUE(boxes.shown.isEmpty()) << "no question for an empty editor";
    // The editor gets the wrapped text because the wrap box is checked, whereas saving to a file
    // takes the unwrapped one.
    EXPECT_EQ(composer->editorText(), wrapped);
    EXPECT_EQ(form->MessageLogShown, MainForm::EditorView);
    EXPECT_FALSE(MessageForm::isLoaded());
    // Reply stores the state of the wrap box as it closes the viewer; Cancel does not.
    EXPECT_EQ(setting("MessageForm", "WrapText"), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "ToFieldText")->text(), QString()) << "no address is copied";
}

TEST_F(ViewerTest, ForwardAsksBeforeReplacingTheEditorsText)
{
    composer->setEditorText(QStringLiteral("Draft in progress"));
    ASSERT_FALSE(open("Sent items", "26121401.out", MailboxMessageType::SentItem));

    // The answer has to be in place before the click, since the question is asked and answered
    // while click() runs.
    boxes.answer(platform::MbResultNo);
    child<QPushButton>(viewer(), "ForwardButton")->click();
    // Fatal on a wrong count, because the lines below index into the list.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Replace text in Editor ?"));
    EXPECT_EQ(boxes.shown[0].style, platform::MbYesNoCancel);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("The Editor is not empty. Do you want to replace the text in the Editor with the message "
                             "text ? This will delete the text already in the Editor.\r\n"
                             "Remember you can save the editor by clicking the save draft button."));
    EXPECT_EQ(composer->editorText(), QStringLiteral("Draft in progress"));
    // Answering No keeps both the draft and the viewer, which is why the same button can be
    // clicked again below.
    EXPECT_TRUE(viewer() && viewer()->isVisible());

    boxes.answer(platform::MbResultYes);
    child<QPushButton>(viewer(), "ForwardButton")->click();
    // The editor receives the message with its CRLF ends, not the line feeds that the viewer's box
    // would return.
    EXPECT_EQ(composer->editorText(), QStringLiteral("Sent text\r\n"));
}

TEST_F(ViewerTest, SaveWritesTheUnwrappedTextWhateverTheBoxShows)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    child<QCheckBox>(viewer(), "CheckWrap")->click();
    child<QPushButton>(viewer(), "SaveButton")->click();
    // The dialog does not block: click() has returned while it is still open, so the test can find
    // it by name among the viewer's children.
    auto* dialog = viewer()->findChild<QFileDialog*>(QStringLiteral("SaveMessageDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save message to file"));
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList {QStringLiteral("Text Files (*.txt)"), QStringLiteral("In Files (*.in)"),
                            QStringLiteral("Out Files (*.out)"), QStringLiteral("EGC Files (*.egc)"),
                            QStringLiteral("All Files (*.*)")}));
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(data.file(QStringLiteral("Drafts"))).absolutePath());

    // Emitting the signal by hand takes the place of the user's choice, and the file is written in
    // the slot before emit returns.
    emit dialog->fileSelected(data.file(QStringLiteral("Drafts/copy.txt")));

    // The bytes equal the message as received, CRLF included, although the box shows the long line
    // in three rows.
    EXPECT_EQ(data.read(QStringLiteral("Drafts/copy.txt")), kMessage);
    dialog->reject();
}

// Two kinds of state part ways on Cancel: the window's place is stored and used at the next open,
// while the wrap box is forgotten and comes back unchecked.
TEST_F(ViewerTest, CancelClosesWithoutStoringTheWrapSettingButKeepsThePlacement)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    child<QCheckBox>(viewer(), "CheckWrap")->click();
    viewer()->move(40, 30);
    viewer()->resize(640, 420);
    // Measured before the click, as the window is gone after the deferred deletes have run.
    const QRect placed = viewer()->frameGeometry();

    child<QPushButton>(viewer(), "CancelButton")->click();
    runDeferredDeletes();
    EXPECT_FALSE(MessageForm::isLoaded());
    EXPECT_EQ(setting("MessageForm", "WrapText"), QStringLiteral("<none>"));

    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    EXPECT_EQ(viewer()->frameGeometry(), placed) << "the placement round trip";
    EXPECT_FALSE(child<QCheckBox>(viewer(), "CheckWrap")->isChecked());
}

TEST_F(ViewerTest, MainWindowPlacementSavedThroughTheViewersRoutineComesBackWhenTheMainWindowRestores)
{
    form->move(24, 16);
    form->resize(700, 520);
    const QRect placed = form->frameGeometry();
    ASSERT_TRUE(Seam<WindowPlacement>::isInstalled());
    Seam<WindowPlacement>::get().save(QStringLiteral("Kestrova"), form.get());
    // Sizes are stored in twips, 15 to the pixel: a frame 700 pixels wide is kept as 10500.
    EXPECT_EQ(setting("MainForm", "Width"), QString::number(placed.width() * 15));
    EXPECT_EQ(setting("MainForm", "WindowState"), QStringLiteral("0"));

    // Moves and resizes the window away from the saved place, so that the match below can only
    // come from the restore.
    form->move(200, 100);
    form->resize(640, 480);
    form->RestoreFormPosition(QStringLiteral("Kestrova"), form.get());
    EXPECT_EQ(form->frameGeometry(), placed);
}

TEST_F(ViewerTest, WithoutStoredPlacementTheViewerOpensCentred)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    // 1280 x 1024 pixels at 15 twips per pixel.
    EXPECT_EQ(viewer()->frameGeometry(), QRect(327, 231, 626, 562));
}

TEST_F(ViewerTest, TileHorizontalPutsTheViewerRightOfTheMainWindow)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox, false, true));
    child<QToolButton>(viewer(), "HTileButton")->click();

    const QRect v = viewer()->frameGeometry();
    const QRect m = form->frameGeometry();
    // QRect::right() is the last column inside the rectangle, left + width - 1, so one is added to
    // get the edge.
    EXPECT_EQ(v.right() + 1, 1280) << "at the screen's right edge";
    // 0.3 of 1280 is 384 pixels, or 5760 twips, which is under 7370. The least width wins, and
    // 7370 / 15 gives 491 whole pixels, leaving the main window the 789 columns to the left.
    EXPECT_EQ(v.width(), 491) << "0.3 of the screen is below the least width, 7370 twips";
    EXPECT_EQ(m.topLeft(), QPoint(0, 0));
    EXPECT_EQ(m.right() + 1, v.left());
    EXPECT_EQ(m.height(), v.height());
}

TEST_F(ViewerTest, TileVerticalPutsTheViewerBelowTheMainWindow)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    child<QToolButton>(viewer(), "VTileButton")->click();

    const QRect v = viewer()->frameGeometry();
    const QRect m = form->frameGeometry();
    EXPECT_EQ(v.left(), 0);
    EXPECT_EQ(v.width(), 1280);
    EXPECT_EQ(m.topLeft(), QPoint(0, 0));
    EXPECT_EQ(m.width(), 1280);
    // The two windows meet without gap or overlap: the row after the main window's last one is the
    // viewer's first.
    EXPECT_EQ(m.bottom() + 1, v.top());
}

// ---- the picture buttons -------------------------------------------------------

struct PictureButtonCase {
    const char* name;
    const char* button;
    const char* said; // what a screen reader and the tooltip say of it
};

void PrintTo(const PictureButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureButtons : public ViewerTest, public testing::WithParamInterface<PictureButtonCase> {};

// A button that shows only a picture is named for screen readers and the
// keyboard, and tells the mouse what it does.
TEST_P(PictureButtons, AreNamedAndTellWhatTheyDo)
{
    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox, true, true));
    auto* b = child<QToolButton>(viewer(), GetParam().button);
    EXPECT_TRUE(b->text().isEmpty()) << "only a picture";
    EXPECT_EQ(b->accessibleName(), QString::fromLatin1(GetParam().said));
    EXPECT_EQ(b->toolTip(), QString::fromLatin1(GetParam().said));
    // Tests the single TabFocus bit, so a policy that also takes focus by click passes too.
    EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << "reached with Tab";
}

// The prefix and the case name frame the suite in the full test name, as in
// Viewer/PictureButtons.AreNamedAndTellWhatTheyDo/Next, which is what a test filter has to match.
INSTANTIATE_TEST_SUITE_P(Viewer, PictureButtons,
                         testing::Values(PictureButtonCase {"TileVertical", "VTileButton", "Tile vertical"},
                                         PictureButtonCase {"TileHorizontal", "HTileButton", "Tile horizontal"},
                                         PictureButtonCase {"Next", "NextButton", "Next message"},
                                         PictureButtonCase {"Previous", "PrevButton", "Previous message"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the new-message notice -------------------------------------------------

TEST_F(ViewerTest, WithoutATrayTheNoticeStandsInTheStatusBarAndItsClickShowsTheInbox)
{
    // Set before showIcon(), which then puts a button in the status bar in place of the tray icon.
    tray.available = false;
    NewMessageForm::showIcon();
    NewMessageForm::showIcon();

    const QList<QToolButton*> standIns = form->statusBar()->findChildren<QToolButton*>(QStringLiteral("NewMessageIcon"));
    ASSERT_EQ(standIns.size(), 1) << "one icon however many messages";
    QToolButton* icon = standIns.front();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->toolTip(), QStringLiteral("New messages in Kestrova inbox"));
    EXPECT_EQ(icon->accessibleName(), QStringLiteral("New messages")) << "only a picture: named for screen readers";
    // Raising the icon loads the notice window but does not show it, so it must exist here and be
    // hidden.
    auto* notice = NewMessageForm::form(false);
    ASSERT_NE(notice, nullptr) << "loaded for its picture";
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("Message Notification!"));

    // Goes to the editor view first, so that finding InboxView afterwards shows that the click
    // switched to it.
    form->EditorButton_Click();
    icon->click();
    // A widget waiting for its deferred delete is still found by findChildren(), so the deletes
    // have to run before the status bar is searched.
    runDeferredDeletes();

    EXPECT_EQ(form->MessageLogShown, MainForm::InboxView);
    EXPECT_FALSE(Module1::gTrayIconShown);
    EXPECT_TRUE(form->statusBar()->findChildren<QToolButton*>(QStringLiteral("NewMessageIcon")).isEmpty());
}

TEST_F(ViewerTest, StoredMessageNoticeRaisesTheIconAndOpeningAMessageTakesTheStandInAway)
{
    tray.available = false;
    // Connects the notices interface to the window code, so the call below reaches the same icon
    // that the other tests raise directly through NewMessageForm.
    InboxNoticeWindows::wire(form.get());
    receivedMessageNotices().showNewMessageIcon();
    ASSERT_EQ(form->statusBar()->findChildren<QToolButton*>(QStringLiteral("NewMessageIcon")).size(), 1);

    ASSERT_FALSE(open("Inbox", "26121401.in", MailboxMessageType::Inbox));
    runDeferredDeletes();
    EXPECT_TRUE(form->statusBar()->findChildren<QToolButton*>(QStringLiteral("NewMessageIcon")).isEmpty());
    EXPECT_FALSE(Module1::gTrayIconShown);
}

TEST_F(ViewerTest, WithATrayTheNoticeIsOnlyInTheTray)
{
    NewMessageForm::showIcon();
    EXPECT_TRUE(tray.visible);
    EXPECT_TRUE(form->statusBar()->findChildren<QToolButton*>(QStringLiteral("NewMessageIcon")).isEmpty());
}

TEST_F(ViewerTest, NoticeBoxOkUnloadsIt)
{
    // Nothing has loaded the notice in this test, so it is asked for with true; form(false) is for
    // a window that may not be there.
    NewMessageForm* notice = NewMessageForm::form(true);
    notice->show();
    EXPECT_EQ(child<QLabel>(notice, "Label1")->text(), QStringLiteral("New Message Received!"));
    child<QPushButton>(notice, "OKButton")->click();
    runDeferredDeletes();
    EXPECT_FALSE(NewMessageForm::isLoaded());
}

// ---- the read mark of a large index, made off the window's thread -----------

struct LargeIndexCase {
    const char* name;
    const char* folder;
    const char* file;  // the message opened
    const char* other; // another message, deleted meanwhile
    MailboxMessageType type;
    const char* index; // in the data folder
    // The cases leave the folder out because the temporary folder is known only while a test runs;
    // the delete test fills it in on its own copy.
    MailboxIndex::Files files;
    QByteArray lines;        // three lines: the message's (its mark in capitals), the other's, one
                             // ending with the message's name in other capitals
    QByteArray withoutOther; // the same without the other's line
};

void PrintTo(const LargeIndexCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the viewer against an index whose read mark is rewritten on a worker thread. The tests
// compare that with the same mark made on the window's thread, so the two ways are held to the
// same bytes and the same error text.
class LargeIndexViewer : public ViewerTest, public testing::WithParamInterface<LargeIndexCase> {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        views = MailboxViews::attach(form.get());
        ASSERT_EQ(views, MailboxViews::current());
        ASSERT_NE(views, nullptr);
        const LargeIndexCase& c = GetParam();
        data.write(QStringLiteral("%1/%2").arg(QLatin1String(c.folder), QLatin1String(c.other)), "other\r\n");
        data.write(QString::fromLatin1(c.index), c.lines);
        // With the threshold at 1 even these three-line indexes count as large and go to the
        // worker thread. It comes last, after the index has been written and the views attached.
        MailboxViews::setBackgroundFillFrom(1);
    }
    void TearDown() override
    {
        // The threshold is static and would otherwise carry over into tests that expect the mark
        // at once.
        MailboxViews::setBackgroundFillFrom(m_from);
        ViewerTest::TearDown();
    }
    QByteArray index() const { return data.read(QString::fromLatin1(GetParam().index)); }
    bool openIt() { return open(GetParam().folder, GetParam().file, GetParam().type); }
    // What opening the message leaves in the index `before` when the mark is
    // made on the window's thread, and the queued texts it told; the index
    // is then as the case has it and the viewer unloaded.
    QByteArray markedOnTheWindowsThread(const QByteArray& before, QStringList* told = nullptr)
    {
        // No file reaches this size, so the mark is made directly and the index can be read as
        // soon as openIt() returns.
        MailboxViews::setBackgroundFillFrom(std::numeric_limits<qint64>::max());
        data.write(QString::fromLatin1(GetParam().index), before);
        openIt();
        const QByteArray result = index();
        // Emptied here even when the caller does not ask for the texts, so they cannot be taken
        // for errors of the background run that follows.
        const QStringList texts = queuedTexts();
        if (told)
            *told = texts;
        MessageForm::unload();
        runDeferredDeletes();
        data.write(QString::fromLatin1(GetParam().index), GetParam().lines);
        MailboxViews::setBackgroundFillFrom(1);
        return result;
    }
    // Every rewrite has ended and what it posted has been handled.
    void settle()
    {
        // Waiting for the threads ends the writing, and processing events handles what the worker
        // posted. It loops because one rewrite can be queued behind another, as with a delete
        // followed by a mark, and the second needs another round.
        while (views->rewrites().busy()) {
            MailboxViews::fillThreads()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    MailboxViews* views = nullptr;

private:
    // Initialised when the fixture is constructed, before SetUp changes the threshold, so it holds
    // the value to restore.
    qint64 m_from = MailboxViews::backgroundFillFrom();
};

TEST_P(LargeIndexViewer, OpensAtOnceAndTheIndexGetsTheBytesOfTheMarkOnTheWindowsThread)
{
    // The expected bytes come from a real run and not from the table, so the case need not spell
    // out how "NO" in capitals or the name in other capitals is treated. The check below makes
    // sure that the run changed something.
    const QByteArray expected = markedOnTheWindowsThread(GetParam().lines);
    ASSERT_NE(expected, GetParam().lines);

    EXPECT_FALSE(openIt());
    EXPECT_TRUE(viewer()->isVisible());
    // Untouched until the event loop runs.
    EXPECT_TRUE(views->rewrites().busy());
    // Whatever the worker has written by now, the index is replaced only by an event handled on
    // this thread, and no events have run since the viewer opened.
    EXPECT_EQ(index(), GetParam().lines);
    settle();
    EXPECT_EQ(index(), expected);
    EXPECT_FALSE(
        data.exists(QStringLiteral("%1/%2").arg(QLatin1String(GetParam().folder), GetParam().files.workCopyName)));
    EXPECT_TRUE(queuedTexts().isEmpty());
}

TEST_P(LargeIndexViewer, AMarkAskedBehindADeleteOfAnotherMessageLandsOnTheDeletesResult)
{
    const LargeIndexCase& c = GetParam();
    // Starts from the index without the other message. A mark worked out from the old lines would
    // bring the deleted line back and fail the comparison.
    const QByteArray expected = markedOnTheWindowsThread(c.withoutOther);
    MailboxIndex::Files files = c.files;
    files.folder = data.file(QString::fromLatin1(c.folder));
    views->rewrites().submit(
        files, MailboxIndex::Edit {MailboxIndex::Edit::Kind::Delete, QString::fromLatin1(c.other)}, views,
        [](const MailboxIndex::Outcome&) {});
    // The delete is written, not yet put in place, when the viewer opens.
    MailboxViews::fillThreads()->waitForDone();
    EXPECT_FALSE(openIt());
    EXPECT_EQ(index(), c.lines);
    settle();
    EXPECT_EQ(index(), expected);
    EXPECT_TRUE(queuedTexts().isEmpty());
}

TEST_P(LargeIndexViewer, AWriteErrorLeavesTheIndexWholeAndIsToldWithTheSameBoxOnceTheRewriteEnds)
{
    const LargeIndexCase& c = GetParam();
    // A folder where the side copy would go: it cannot be written.
    QDir(data.path()).mkpath(QStringLiteral("%1/%2/x").arg(QLatin1String(c.folder), c.files.sideCopyName));
    QStringList toldAtOnce;
    markedOnTheWindowsThread(c.lines, &toldAtOnce);
    ASSERT_EQ(toldAtOnce.size(), 1);

    // The background rewrite goes through the work copy, so that name is blocked in the same way.
    QDir(data.path()).mkpath(QStringLiteral("%1/%2/x").arg(QLatin1String(c.folder), c.files.workCopyName));
    // Opening succeeds although the mark is going to fail: the message is shown first, and the
    // error is told only when the rewrite ends.
    EXPECT_FALSE(openIt());
    EXPECT_TRUE(queuedTexts().isEmpty());
    settle();
    EXPECT_EQ(queuedTexts(), toldAtOnce);
    EXPECT_EQ(index(), c.lines);
}

// Both indexes have the same three traps: a mark already in capitals, a line for another message,
// and a last line whose file name differs from the opened one only in capitals.
INSTANTIATE_TEST_SUITE_P(
    Viewer, LargeIndexViewer,
    testing::Values(
        LargeIndexCase {"Inbox", "Inbox", "26121401.in", "26121402.in", MailboxMessageType::Inbox, "Inbox/in.idx",
                        {QString(), QStringLiteral("IN.IDX"), QStringLiteral("in.bak"), QStringLiteral("in.new")},
                        "IN.001:102:0:0:26-12-14  09:05:  130:1234567:ROUTE01:NO:26121401.in\r\n"
                        "IN.002:102:0:0:26-12-14  09:06:  130:1234568:ROUTE01:No:26121402.in\r\n"
                        "IN.003:102:0:0:26-12-14  09:07:  130:1234569:ROUTE01:No:26121401.IN\r\n",
                        "IN.001:102:0:0:26-12-14  09:05:  130:1234567:ROUTE01:NO:26121401.in\r\n"
                        "IN.003:102:0:0:26-12-14  09:07:  130:1234569:ROUTE01:No:26121401.IN\r\n"},
        LargeIndexCase {"Egc", "Egc", "26121401.egc", "26121402.egc", MailboxMessageType::Egc, "Egc/egc.idx",
                        {QString(), QStringLiteral("EGC.IDX"), QStringLiteral("egc.bak"), QStringLiteral("egc.new")},
                        "EGC.001:102:2:0:26-12-14  10:15:  300:A1:31:NAVAREA:NO:26121401.egc\r\n"
                        "EGC.002:102:2:0:26-12-14  10:16:  300:A2:31:NAVAREA:No:26121402.egc\r\n"
                        "EGC.003:102:2:0:26-12-14  10:17:  300:A3:31:NAVAREA:No:26121401.EGC\r\n",
                        "EGC.001:102:2:0:26-12-14  10:15:  300:A1:31:NAVAREA:NO:26121401.egc\r\n"
                        "EGC.003:102:2:0:26-12-14  10:17:  300:A3:31:NAVAREA:No:26121401.EGC\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
