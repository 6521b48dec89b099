// The inbox, sent-items, EGC and info-log views on the main window, driven
// offscreen through the controls' object names: fills, marks, whole-row
// selection, opening and stepping, deleting, marking unread, confirmation
// requests, column widths and the rows other subsystems add.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkServices.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/cInfoLog.h"
#include "messaging/DatedFiles.h"
#include "messaging/FetchedFiles.h"
#include "platform/Files.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"
#include "messaging/ReceivedMessageNotices.h"
#include "messaging/ui/TestForm.h"
#include "shell/WindowServices.h"
#include "safety/CEGC.h"
#include "views/ui/InboxNoticeWindows.h"
#include "views/ui/MailboxGridModels.h"
#include "views/IndexRewrites.h"
#include "views/ui/MailboxViews.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include <limits>

namespace {

using MailboxRows::Grid;
using testsupport::child;

// Three inbox lines, oldest first, so the last line is grid row 0. The third field is the priority
// (0 Routine, 2 Urgent, 3 Distress) and the Yes or No before the file name tells whether the
// message was read: IN.002 is the one read message and so the one row not bold. The tests count on
// these row positions, for example row 1 being 26121402.in.
const QByteArray kInboxIndex = "IN.001:102:0:0:26-12-14 09:05:120  :1001:R1:No:26121401.in\r\n"
                               "IN.002:102:2:0:26-12-14 09:06:130  :1002:R2:Yes:26121402.in\r\n"
                               "IN.003:102:3:0:26-12-14 09:07:140  :1003:R3:No:26121403.in\r\n";

// Only the first entry has a station reference, 4567; the other two hold "-" and "<None>", which
// is what the confirmation tests need for their refusals. The recipient's name near the end of the
// line is what grid column 1 shows, and the SEARCH & RESCUE entry is the red row.
const QByteArray kSentIndex =
    "26121401.out;office@x.org;112;E-Mail 7 Bit;26-12-14;09:05;120;4567;Delivered;0;;;;;;;;Office;;\r\n"
    "26121402.out;00000;102;Telex 7 Bit;26-12-14;09:06;14;-;Sending;0;;;;;;;;SEARCH & RESCUE;;\r\n"
    "26121403.out;12123456;102;Telex 5 Bit;26-12-14;09:07;50;<None>;Initiated;0;;;;;;;;Agent;;\r\n";

// The same shape as the inbox data, with EGC.002 as the read entry in the middle. The third field
// selects the service text and the fourth the priority text in the grid.
const QByteArray kEgcIndex = "EGC.001:112:31:1:0:26-12-14 09:05:100:11:+M:No:26121401.egc\r\n"
                             "EGC.002:112:14:3:0:26-12-14 09:06:100:12:+M:Yes:26121402.egc\r\n"
                             "EGC.003:112:31:0:0:26-12-14 09:07:100:13:+M:No:26121403.egc\r\n";

// Base of the view tests: a real main window over a temporary data folder with three entries in
// the inbox, the sent items and the EGC log. Tests act through the controls' object names and
// check the grid models, the files on disk, the scripted message boxes and the queue of deferred
// error texts. Nothing is filled until a test clicks a view's button, so a test can still change
// an index after SetUp().
class MailboxViewsTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Definitions::initVocabularies();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        // The folders are assigned after the program state is reset and the settings are read, so
        // the tests work in the temporary folder whatever those two steps put there.
        Module1::gInboxDir = folder("Inbox", kInboxIndex, "IN.IDX", "in");
        Module1::gSentItemsDir = folder("Sent items", kSentIndex, "OUT.IDX", "out");
        Module1::gEgcDir = folder("Egc", kEgcIndex, "egc.idx", "egc");
        // The factory must be in place before the window is built. A plain widget stands in for
        // the browser, which these tests do not need.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->SetDefaultWindowSize();
        form->show();
        views = MailboxViews::attach(form.get());
        ASSERT_NE(views, nullptr);
    }
    void TearDown() override
    {
        // The window goes first because closing it can still finish an index rewrite, and that
        // work needs the program state that the next line resets.
        form.reset();
        Module1::ResetProgramState();
    }
    // A message folder with its index and three message files.
    QString folder(const char* name, const QByteArray& index, const char* indexName, const char* extension)
    {
        const QString dir = QString::fromLatin1(name) + QLatin1Char('/');
        data.write(dir + QString::fromLatin1(indexName), index);
        // With i = 1 and the extension "in" this writes 26121401.in, the name in the last field of
        // the first index line. Index and files have to agree, since the delete tests compare
        // both.
        for (int i = 1; i <= 3; ++i)
            data.write(dir + QStringLiteral("2612140%1.%2").arg(i).arg(QString::fromLatin1(extension)), "text");
        return data.file(QString::fromLatin1(name));
    }
    QTableView* grid(const char* name) { return child<QTableView>(form.get(), name); }
    void click(const char* button) { child<QPushButton>(form.get(), button)->click(); }
    // Takes the texts from the model, top row first, so the expected lists are in the grid's order
    // and not in the order of the index file.
    QStringList column(Grid g, int c) const
    {
        QStringList texts;
        for (const MailboxRows::Row& r : views->model(g)->rows())
            texts << r.cells[c];
        return texts;
    }
    // Empties the queue while reading it. A second call returns nothing new, so a test that needs
    // the texts more than once keeps the returned list.
    static QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }
    QString prompt(const QString& dir, const QString& name) const
    {
        return QStringLiteral("Delete ") + UsefullRoutines::AddBackslash(dir) + name + QStringLiteral(" ?");
    }
    // Selects whole rows and makes the first in the list the current one. NoUpdate moves the
    // current index without replacing the selection just made: {1, 2} leaves both rows selected
    // and row 1 current. The list may not be empty, because rows.first() is read.
    void selectRows(QTableView* g, const QList<int>& rows)
    {
        g->clearSelection();
        for (int r : rows)
            g->selectionModel()->select(g->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        g->selectionModel()->setCurrentIndex(g->model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    }
    // Triggers the action directly, without opening the menu. Both object names must exist in the
    // window, since the result of each lookup is used unchecked.
    QAction* popupEntry(const char* menu, const char* entry)
    {
        return form->findChild<QMenu*>(QString::fromLatin1(menu))->findChild<QAction*>(QString::fromLatin1(entry));
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    // Records an open as one line: a number for the kind of message (1 inbox, 2 sent item, 3 EGC),
    // the folder, the file, and whether there is a row to step to. At the newest row next is 0, at
    // the oldest prev is 0. Setting fails makes the opens that follow fail.
    testing_support::RecordingMessageViewer viewer;
    std::unique_ptr<MainForm> form;
    MailboxViews* views = nullptr;
};

// The delegate's look of a cell, as it paints it.
class PaintedDelegate : public SelectedTextDelegate {
public:
    // initStyleOption() is protected, and this subclass opens it to the tests. The selected state
    // is set before the call so the delegate prepares the option as for a selected cell, and the
    // colour is read from the palette it leaves behind.
    QColor selectedText(const QModelIndex& index)
    {
        QStyleOptionViewItem option;
        option.state |= QStyle::State_Selected;
        initStyleOption(&option, index);
        return option.palette.color(QPalette::Active, QPalette::HighlightedText);
    }
};

TEST_F(MailboxViewsTest, InboxListsNewestFirstUnreadBoldUrgentAndDistressRed)
{
    click("InboxButton");
    QTableView* g = grid("InboxMSGrid");
    ASSERT_TRUE(g->isVisible());
    MailboxGridModel* m = views->model(Grid::Inbox);
    EXPECT_EQ(column(Grid::Inbox, 0), (QStringList {"26121403.in", "26121402.in", "26121401.in"}));
    EXPECT_EQ(column(Grid::Inbox, 3), (QStringList {"Distress", "Urgent", "Routine"}));
    EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Date & Time"));
    // Bold and red are independent marks. Row 0 is unread and so bold, row 1 is read but urgent
    // and so red without bold, and row 2 is routine and stays black.
    EXPECT_TRUE(m->index(0, 4).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(1, 4).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->index(1, 8).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->index(2, 8).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    // Whole row 1 selected; a distress row's selected text is red, a routine one's black.
    EXPECT_EQ(g->currentIndex().row(), 0);
    // Nine selected cells are one row across the inbox's nine columns, which shows that the
    // selection covers the row and not just a cell.
    EXPECT_EQ(g->selectionModel()->selectedIndexes().size(), 9);
    PaintedDelegate delegate;
    EXPECT_EQ(delegate.selectedText(m->index(0, 2)), QColor(255, 0, 0));
    EXPECT_EQ(delegate.selectedText(m->index(2, 2)), QColor(0, 0, 0));
    EXPECT_EQ(Module1::gSession->MessagePriority(), 0);
}

TEST_F(MailboxViewsTest, EveryGridModelKeepsTheModelContractThroughFillsAndChanges)
{
    // The testers check a model whenever it signals a change and end the run at the first broken
    // rule. They are attached before the first fill so that the fills are checked along with the
    // later inserts, removals and sorts.
    QAbstractItemModelTester inbox(views->model(Grid::Inbox), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester sent(views->model(Grid::SentItems),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester egc(views->model(Grid::Egc), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester info(views->infoLogModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Module1::gInfoLog->AddInfo(QDateTime(QDate(2026, 12, 14), QTime(9, 0)), 1, 82, QStringLiteral("handed over"));
    Module1::gInfoLog->AddInfo(QDateTime(QDate(2026, 12, 14), QTime(9, 1)), 2, 21, QStringLiteral("alert"));

    click("InboxButton");
    views->addInboxRow(QStringLiteral("IN.004:102:0:0:26-12-14 09:08:5:1004:R4:No:26121404.in"));
    // The answer 7 accepts all remaining rows at the first prompt, so one answer is enough for the
    // two rows selected next. The row just added is row 0 and is one of them.
    boxes.answer(7);
    selectRows(grid("InboxMSGrid"), {0, 1});
    views->InboxDeleteMessage_Click();
    views->InboxMarkUnread_Click();
    click("OutboxButton");
    // Fills the view again while it is already shown, which takes the model through a refill over
    // existing rows.
    views->LoadSentItemsGrid();
    click("EGCButton");
    egcViewRows().addEgcRow(QStringList {"26121404.egc", "EGC.004"}, true);
    boxes.answer(6);
    views->EGCDelete_Click();
    form->mnuInfoLog_Click();
    linkView().addInfoLogRow(QDateTime(QDate(2026, 12, 14), QTime(9, 2)), 1, 81, QStringLiteral("delivered"));
    views->MessageGrid_ColumnClick(3);
    // Two entries came from the log and one was added while the view was shown. Sorting by another
    // column changes their order, not their number.
    EXPECT_EQ(views->infoLogModel()->rowCount(), 3);
}

TEST_F(MailboxViewsTest, EnterOpensTheRowInTheViewerAndClearsItsBold)
{
    click("InboxButton");
    QTableView* g = grid("InboxMSGrid");
    QTest::keyClick(g, Qt::Key_Return);
    ASSERT_EQ(viewer.calls.size(), 1);
    EXPECT_EQ(viewer.calls[0], QStringLiteral("1 %1|26121403.in next=0 prev=1").arg(Module1::gInboxDir));
    EXPECT_FALSE(views->model(Grid::Inbox)->row(0).bold);
    // A failed open keeps the row bold.
    viewer.fails = true;
    // Row 2 is unread too, so it starts out bold and a wrongly cleared mark would show. It is the
    // oldest row, hence next=1 and prev=0 in the call recorded for it.
    selectRows(g, {2});
    QTest::keyClick(g, Qt::Key_Enter);
    EXPECT_EQ(viewer.calls.last(), QStringLiteral("1 %1|26121401.in next=1 prev=0").arg(Module1::gInboxDir));
    EXPECT_TRUE(views->model(Grid::Inbox)->row(2).bold);
}

TEST_F(MailboxViewsTest, NextAndPrevStepAndStayAtTheEnds)
{
    click("EGCButton");
    QTableView* g = grid("EGCMSGrid");
    // prev goes to the older message, one row down, and next to the newer one, one row up. From
    // row 0 the steps are 1, 0 and then 0 again.
    mailboxSteps().prev(MailboxMessageType::Egc);
    EXPECT_EQ(g->currentIndex().row(), 1);
    mailboxSteps().next(MailboxMessageType::Egc);
    mailboxSteps().next(MailboxMessageType::Egc);
    EXPECT_EQ(g->currentIndex().row(), 0);
    const QString dir = Module1::gEgcDir;
    // Three steps give three calls. The last two are equal: a step beyond the newest row stays
    // there and opens that row again.
    EXPECT_EQ(viewer.calls, (QStringList {QStringLiteral("3 %1|26121402.egc next=1 prev=1").arg(dir),
                                          QStringLiteral("3 %1|26121403.egc next=0 prev=1").arg(dir),
                                          QStringLiteral("3 %1|26121403.egc next=0 prev=1").arg(dir)}));
    // When the viewer fails, the row current before is current again.
    viewer.fails = true;
    mailboxSteps().prev(MailboxMessageType::Egc);
    EXPECT_EQ(g->currentIndex().row(), 0);
}

// One way through the delete prompts. Answers are used in order: 6 deletes the row asked about, 7
// deletes it and the rest without asking again, and 2 stops with the remaining rows kept. The
// field left lists the surviving files in grid order, newest first.
struct DeleteCase {
    const char* name;
    QList<int> answers;
    const char* key; // "Delete", "Backspace" or the popup
    int prompts;
    QStringList left;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class InboxDelete : public MailboxViewsTest, public ::testing::WithParamInterface<DeleteCase> {};

// Rows are taken from the bottom up, so the first prompt names 26121401.in, the oldest. With the
// answers 6 and 2 that file goes, the second prompt asks about 26121402.in, and the stop leaves
// 26121403.in and 26121402.in.
TEST_P(InboxDelete, LastSelectedRowFirst)
{
    const DeleteCase& c = GetParam();
    click("InboxButton");
    QTableView* g = grid("InboxMSGrid");
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g->selectionModel()->selectedRows().size(), 3);
    // The answers are queued before the key is sent, because the prompts come up and are answered
    // while the key event is still being handled.
    for (int a : c.answers)
        boxes.answer(a);
    // The key is turned into a QByteArray so that the text is compared and not the pointer. The
    // Delete case also holds Shift, which must not stop the key from deleting.
    if (QByteArray(c.key) == "Delete")
        QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
    else if (QByteArray(c.key) == "Backspace")
        QTest::keyClick(g, Qt::Key_Backspace);
    else
        popupEntry("InboxPopup", "InboxDeleteMessage")->trigger();
    // This stops the test when no box came up, since the next lines read the first one.
    ASSERT_EQ(boxes.shown.size(), c.prompts);
    EXPECT_EQ(boxes.shown[0].text, prompt(Module1::gInboxDir, QStringLiteral("26121401.in")));
    EXPECT_EQ(boxes.shown[0].style, 103);
    EXPECT_EQ(column(Grid::Inbox, 0), c.left);
    QStringList files;
    for (const QString& f : QDir(Module1::gInboxDir).entryList({QStringLiteral("*.in")}, QDir::Files, QDir::Name))
        files << f;
    // The directory listing is sorted by name and the expected rows are newest first, so a sorted
    // copy is compared.
    QStringList expected = c.left;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    // Each index line ends in one line feed, so counting them counts the entries left.
    EXPECT_EQ(data.read(QStringLiteral("Inbox/IN.IDX")).count('\n'), c.left.size());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// The cases cover both keys and the popup, and each kind of answer at the first prompt and after a
// yes. The last argument turns the case name into the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, InboxDelete,
    ::testing::Values(DeleteCase {"YesToAllAtTheFirstPrompt", {7}, "Delete", 1, {}},
                      DeleteCase {"NoToAllAtTheFirstPrompt", {2}, "Backspace", 1,
                                  {"26121403.in", "26121402.in", "26121401.in"}},
                      DeleteCase {"YesThenNoToAll", {6, 2}, "Popup", 2, {"26121403.in", "26121402.in"}},
                      DeleteCase {"YesEachTime", {6, 6, 6}, "Delete", 3, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MailboxViewsTest, DeletingTheLastRowLeavesTheNewLastRowCurrent)
{
    click("OutboxButton");
    QTableView* g = grid("OutboxMSGrid");
    selectRows(g, {2});
    boxes.answer(6);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(column(Grid::SentItems, 0), (QStringList {"26121403.out", "26121402.out"}));
    // Row 2 was current and no longer exists, so the current row moves up to row 1, the new last
    // one. Without that the next key press would have no row to act on.
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_FALSE(data.exists(QStringLiteral("Sent items/26121401.out")));
    // Nothing goes to the transceiver for a deleted sent item.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(MailboxViewsTest, MarkUnreadWritesTheIndexAndShowsTheRowsBold)
{
    click("InboxButton");
    // Row 1 is the one entry marked as read, in the inbox and in the EGC log alike, so a change
    // from Yes to No can be seen.
    selectRows(grid("InboxMSGrid"), {1});
    popupEntry("InboxPopup", "InboxMarkUnread")->trigger();
    EXPECT_TRUE(views->model(Grid::Inbox)->row(1).bold);
    // The reference before the flag and the file name after it tie the change to this line: a No
    // written to another entry would not match.
    EXPECT_TRUE(data.read(QStringLiteral("Inbox/IN.IDX")).contains("R2:No:26121402.in\r\n"));
    EXPECT_EQ(grid("InboxMSGrid")->currentIndex().row(), 1);

    click("EGCButton");
    selectRows(grid("EGCMSGrid"), {1});
    popupEntry("EGCPopup", "EGCMarkUnread")->trigger();
    EXPECT_TRUE(views->model(Grid::Egc)->row(1).bold);
    EXPECT_TRUE(data.read(QStringLiteral("Egc/egc.idx")).contains("+M:No:26121402.egc\r\n"));
}

TEST_F(MailboxViewsTest, EgcDeleteFailureIsQueuedAndTheOtherRowsAreStillOffered)
{
    click("EGCButton");
    // Puts a folder where the delete writes its side copy of the index. The inner folder keeps it
    // from being empty, so it cannot simply be removed or replaced, and the rewrite has to fail.
    QDir(Module1::gEgcDir).mkpath(QStringLiteral("egc.bak/x"));
    QTableView* g = grid("EGCMSGrid");
    selectRows(g, {0, 1});
    boxes.answer(6);
    boxes.answer(6);
    popupEntry("EGCPopup", "EGCDelete")->trigger();
    // Both rows are asked about although the first delete failed, yet the two refusals leave one
    // text in the queue.
    EXPECT_EQ(boxes.shown.size(), 2);
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(MainForm.EGCDelete_Click) Error '"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral(
        "Please set a valid path for EGC's in Options->Configuration->Routing and make sure you have write access.")));
    // The error names the index it was on.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("File: '") + platform::dataFile(Module1::gEgcDir, QStringLiteral("egc.idx"))
                                  + QStringLiteral("'.")))
        << texts[0].toStdString();
    // Byte for byte the old index: a failed rewrite may not leave a partly changed file.
    EXPECT_EQ(data.read(QStringLiteral("Egc/egc.idx")), kEgcIndex);
}

TEST_F(MailboxViewsTest, ColumnWidthsAreReadAtEachFillAndWrittenOnFocusLoss)
{
    // Widths are stored in twips, separated by colons. Only the first two columns get a real width
    // here; the third holds -1 and the remaining six are missing.
    UsefullRoutines::SaveSettingEx(QStringLiteral("Kestrova"), QStringLiteral("Config"), QStringLiteral("INBOXGRID"),
                                   QStringLiteral(" 1500: 300:-1"));
    click("InboxButton");
    QTableView* g = grid("InboxMSGrid");
    // In proportion to the setting, and at least a pixel for 15 twips.
    EXPECT_GE(g->columnWidth(0), 100);
    // 1500 to 300 is five to one. The tolerance allows for the narrow column being rounded to
    // whole pixels, an error that the factor 5 enlarges.
    EXPECT_NEAR(g->columnWidth(0), 5 * g->columnWidth(1), 5);
    EXPECT_EQ(g->columnWidth(8), 0);
    // Columns left alone go back exactly as read; a widened one in proportion.
    g->setColumnWidth(1, g->columnWidth(0));
    // The event is sent directly and handled before sendEvent() returns, so the setting can be
    // read back in the next statement without depending on where the offscreen focus is.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(g, &out);
    const QStringList pieces = UsefullRoutines::GetSettingEx(QStringLiteral("Kestrova"), QStringLiteral("Config"),
                                                             QStringLiteral("INBOXGRID"))
                                   .split(QLatin1Char(':'));
    // Nine columns, each followed by a colon, split into ten pieces with the last one empty.
    ASSERT_EQ(pieces.size(), 10);
    EXPECT_EQ(pieces[0], QStringLiteral(" 1500"));
    // Column 1 was widened to the width of column 0, so it should come back as about 1500. One
    // pixel of rounding is worth up to 15 twips.
    EXPECT_NEAR(pieces[1].trimmed().toInt(), 1500, 15);
    // The -1 and the six missing widths are all written as 0.
    EXPECT_EQ(pieces.mid(2).join(QLatin1Char(':')), QStringLiteral(" 0: 0: 0: 0: 0: 0: 0:"));
}

TEST_F(MailboxViewsTest, DefaultWidthsShowTheInboxCellsWhole)
{
    // Written before the view's first fill. The seven-digit reference and the longer route text
    // give the columns realistic content to hold.
    data.write(QStringLiteral("Inbox/IN.IDX"),
               "IN.001:102:0:0:26-12-14  09:05:   83:1234567:ROUTE01:No:26121401.in\r\n");
    click("InboxButton");
    QTableView* g = grid("InboxMSGrid");
    ASSERT_EQ(g->model()->rowCount(), 1);
    // The entry is unread and drawn bold, so the bold font is the one that must fit. Measuring
    // with the grid's plain font would accept columns that are too narrow.
    QFont bold = g->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column : {0, 3, 5, 7}) {
        const QString text = g->model()->index(0, column).data().toString();
        EXPECT_GE(g->columnWidth(column), metrics.horizontalAdvance(text) + 4) << column << " " << text.toStdString();
    }
}

// At the window's default size the sent items show every column up to
// Status without scrolling sideways, the date and time whole; widths the
// operator has set win.
TEST_F(MailboxViewsTest, DefaultWidthsShowTheSentItemsStatusWithoutScrolling)
{
    // Guards the test itself: in a wider window the columns could fit without any adjustment and
    // the checks below would show nothing.
    ASSERT_LE(form->width(), 821);
    // Two hundred entries, from 26121000.out with reference 4000000 to 26121199.out with 4000199.
    // They bring up the vertical scroll bar, which takes width from the columns, and their
    // addresses are longer than those of the three standard entries.
    QByteArray many;
    for (int i = 0; i < 200; ++i)
        many += "2612" + QByteArray::number(1000 + i) + ".out;someone@example.com;102;E-Mail 7 Bit;26-12-14;09:05;1200;"
            + QByteArray::number(4000000 + i) + ";Initiated;0;;;;;;;;Some One;Ship agent;Fleet office\r\n";
    // A few rows, and enough for the vertical scroll bar, with addresses long
    // enough that the fit takes every column down to its text.
    for (const QByteArray& index : {kSentIndex, many}) {
        data.write(QStringLiteral("Sent items/OUT.IDX"), index);
        click("OutboxButton");
        // Lets pending layout work finish, so that the widths and the viewport are measured in
        // their final state.
        QApplication::processEvents();
        QTableView* g = grid("OutboxMSGrid");
        const int status = 9;
        QStringList widths;
        for (int c = 0; c < 10; ++c)
            widths << QString::number(g->columnWidth(c));
        // Adds the column widths and the viewport width to the message of a failing check, which
        // also tells which of the two indexes was in use.
        SCOPED_TRACE(widths.join(QLatin1Char(' ')).toStdString() + " in " + std::to_string(g->viewport()->width()));
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(g->columnViewportPosition(status) + g->columnWidth(status), g->viewport()->width());
        // The address column gives way to the others but keeps at least 40 pixels.
        EXPECT_GE(g->columnWidth(1), 40);
        // Whole, not elided: the room the style gives the cell's text (the
        // cell less its grid line and margins) holds the text as laid out.
        const QFontMetricsF metrics(g->font());
        for (int column : {0, 5, 6, 8, status}) {
            // Thirty rows are enough for the long index, since its lines differ only in digits.
            for (int row = 0; row < std::min(g->model()->rowCount(), 30); ++row) {
                const QModelIndex cell = g->model()->index(row, column);
                const QString text = cell.data().toString();
                QStyleOptionViewItem option;
                option.initFrom(g->viewport());
                option.rect = g->visualRect(cell);
                // Without this flag the style would take the cell as having no text, and the
                // rectangle it returns would not be the room the text really gets.
                option.features = QStyleOptionViewItem::HasDisplay;
                option.text = text;
                option.font = g->font();
                const QRect room = g->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, g);
                EXPECT_GE(room.width(), metrics.horizontalAdvance(text)) << column << " " << text.toStdString();
            }
        }
    }
}

TEST_F(MailboxViewsTest, SentItemsWidthsTheOperatorSetWinOverTheFit)
{
    // The widths add up to 12975 twips, which is at least 865 pixels at 15 twips to the pixel.
    // That is more than the window holds, so a sideways scroll range shows that the stored widths
    // were kept and not squeezed to fit.
    const QString set = QStringLiteral(" 3000: 2325: 1350: 630: 1560: 795: 600: 705: 1005: 1005:");
    UsefullRoutines::SaveSettingEx(QStringLiteral("Kestrova"), QStringLiteral("Config"), QStringLiteral("SENTITEMSGRID"),
                                   set);
    click("OutboxButton");
    QTableView* g = grid("OutboxMSGrid");
    // Column 4 is set to 1560, and twice that is 3120, so column 0 with 3000 must be 3000/3120 of
    // the doubled width. At 15 twips to the pixel that is 104, doubled 208, and 200 for column 0.
    // Comparing columns keeps the check independent of the scale.
    EXPECT_NEAR(g->columnWidth(0), 2 * g->columnWidth(4) * 3000 / 3120.0, 2);
    EXPECT_GT(g->horizontalScrollBar()->maximum(), 0);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(g, &out);
    // No column was resized, so the setting has to come back exactly, without rounding from twips
    // to pixels and back.
    EXPECT_EQ(UsefullRoutines::GetSettingEx(QStringLiteral("Kestrova"), QStringLiteral("Config"),
                                            QStringLiteral("SENTITEMSGRID")),
              set);
}

// The row counts from the newest entry: row 2 is 26121401.out with reference 4567, row 1 holds "-"
// and row 0 "<None>". An empty command stands for a refusal.
struct ConfirmCase {
    const char* name;
    int row;             // in the grid sorted newest first
    const char* command; // "" when refused
};

void PrintTo(const ConfirmCase& c, std::ostream* os)
{
    *os << c.name;
}

class RequestConfirmation : public MailboxViewsTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(RequestConfirmation, OnlyForAnEntryWithALesReference)
{
    const ConfirmCase& c = GetParam();
    click("OutboxButton");
    selectRows(grid("OutboxMSGrid"), {c.row});
    const QString file = views->model(Grid::SentItems)->fileName(c.row);
    popupEntry("SentItemsPopup", "ResubmitMessage")->trigger();
    const QByteArray index = data.read(QStringLiteral("Sent items/OUT.IDX"));
    // Tests the first character, so an empty string takes the refusal branch.
    if (*c.command) {
        EXPECT_EQ(Module1::gCommandQueue, QString::fromLatin1(c.command) + QStringLiteral("\r\n"));
        // The whole line up to the status is compared: the request changes Delivered to ConfReq
        // and leaves the fields before it alone.
        EXPECT_TRUE(index.contains(file.toLatin1() + ";office@x.org;112;E-Mail 7 Bit;26-12-14;09:05;120;4567;ConfReq"));
        EXPECT_TRUE(boxes.shown.isEmpty());
    } else {
        EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
        // A refusal has to leave the queue and the index untouched; the box is its only effect.
        EXPECT_EQ(index, kSentIndex);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("ConfReq of this message not possible"));
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Confirmation Request"));
    }
}

INSTANTIATE_TEST_SUITE_P(References, RequestConfirmation,
                         ::testing::Values(ConfirmCase {"Delivered", 2, "co 4567 112"},
                                           ConfirmCase {"DistressAlert", 1, ""},
                                           ConfirmCase {"NotSentYet", 0, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MailboxViewsTest, SentItemsRedRowAndRefillAfterAChangeKeepsTheCurrentEntry)
{
    click("OutboxButton");
    EXPECT_EQ(column(Grid::SentItems, 1), (QStringList {"Agent", "SEARCH & RESCUE", "Office"}));
    EXPECT_TRUE(views->model(Grid::SentItems)->row(1).red);
    // The added line stops after its status and still becomes a row, so the trailing fields may be
    // missing.
    data.write(QStringLiteral("Sent items/OUT.IDX"), kSentIndex + "26121404.out;x;102;T;26-12-14;09:08;5;R;Sent\r\n");
    linkView().reloadSentItems();
    EXPECT_EQ(column(Grid::SentItems, 0).first(), QStringLiteral("26121404.out"));
    // The entry that was current at row 0 is now at row 1, below the new one. The current row
    // follows the entry, not the position.
    EXPECT_EQ(grid("OutboxMSGrid")->currentIndex().row(), 1);
    // Another view shown: the grid waits for its next showing.
    click("InboxButton");
    data.write(QStringLiteral("Sent items/OUT.IDX"), kSentIndex);
    linkView().reloadSentItems();
    // The file has three entries again, but the model keeps the four from the last showing because
    // the reload skips a hidden view.
    EXPECT_EQ(views->model(Grid::SentItems)->rowCount(), 4);
}

// The index changes under the view between the operator's selection and
// their Delete (a message sent, a delivery notice, a stored message or EGC):
// the rows they chose stay selected, and the Delete asks about and deletes
// those entries, not the newest or the oldest.
enum class Change { MessageSent, DeliveryNotice, EgcStored, EgcLogRepaired, MessageStored };

// A change to the index while rows are selected. The field asked names the lowest selected row,
// since deleting starts from the bottom, and deleted lists the files that have to be gone after a
// single "yes to all".
struct RefillCase {
    const char* name;
    Grid grid;
    Change change;
    QList<int> selected; // rows, the first one current
    const char* asked;   // the first prompt's file
    QStringList deleted; // the files gone afterwards
};

void PrintTo(const RefillCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefillUnasked : public MailboxViewsTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillUnasked, KeepsTheSelectionForTheNextDelete)
{
    const RefillCase& c = GetParam();
    // Connects the notices for received messages to this window. The MessageStored case needs it
    // for its row to reach the grid.
    InboxNoticeWindows::wire(form.get());
    const char* button = c.grid == Grid::Inbox ? "InboxButton" : c.grid == Grid::SentItems ? "OutboxButton" : "EGCButton";
    const char* gridName = c.grid == Grid::Inbox ? "InboxMSGrid" : c.grid == Grid::SentItems ? "OutboxMSGrid" : "EGCMSGrid";
    const QString dir = c.grid == Grid::Inbox ? Module1::gInboxDir
                        : c.grid == Grid::SentItems ? Module1::gSentItemsDir
                                                    : Module1::gEgcDir;
    click(button);
    QTableView* g = grid(gridName);
    selectRows(g, c.selected);
    QStringList chosen;
    // File names are kept instead of row numbers, because the change moves the rows. After a new
    // newest entry, the file at row 1 is found at row 2.
    for (int r : c.selected)
        chosen << views->model(c.grid)->fileName(r);

    switch (c.change) {
    case Change::MessageSent:
        data.write(QStringLiteral("Sent items/OUT.IDX"),
                   kSentIndex + "26121404.out;x;102;T;26-12-14;09:08;5;R;Sent\r\n");
        linkView().reloadSentItems();
        break;
    case Change::DeliveryNotice:
        // The replacement is made on a copy, as replace() alters the array it is called on. The
        // number of lines stays at three; only a status differs.
        data.write(QStringLiteral("Sent items/OUT.IDX"), QByteArray(kSentIndex).replace("Sending", "Delivered"));
        linkView().reloadSentItems();
        break;
    case Change::EgcStored:
        data.write(QStringLiteral("Egc/egc.idx"), kEgcIndex + "EGC.004:112:31:1:0:26-12-14 09:08:100:14:+M:No:26121404.egc\r\n");
        egcViewRows().refillIfShown();
        break;
    case Change::EgcLogRepaired:
        data.write(QStringLiteral("Egc/egc.idx"), QByteArray(kEgcIndex).replace(":No:", ":Yes:"));
        egcViewRows().refillIfShown();
        break;
    case Change::MessageStored:
        // Sorted in between the selected rows.
        receivedMessageNotices().addInboxRow(
            InboxRow {QStringLiteral("26121404.in"), QStringLiteral("IN.004"), QStringLiteral("102"), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("26-12-14 09:055"), QStringLiteral("150  "),
                      QStringLiteral("1004"), QStringLiteral("R4")});
        break;
    }
    // A delivery notice and a log repair change lines without adding any; the other three changes
    // add one entry to the three.
    ASSERT_EQ(views->model(c.grid)->rowCount(), c.change == Change::DeliveryNotice || c.change == Change::EgcLogRepaired ? 3 : 4);
    QStringList stillSelected;
    for (const QModelIndex& i : g->selectionModel()->selectedRows())
        stillSelected << views->model(c.grid)->fileName(i.row());
    // The current row too.
    EXPECT_EQ(views->model(c.grid)->fileName(g->currentIndex().row()), chosen.first());
    // Both lists are sorted before they are compared, because the order of selectedRows() is not
    // fixed. The current row was checked first, while chosen still began with it.
    std::sort(stillSelected.begin(), stillSelected.end());
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(stillSelected, chosen);

    // One answer of 7 covers all the selected rows, so exactly one box is expected however many
    // rows the case selects.
    boxes.answer(7);
    QTest::keyClick(g, Qt::Key_Delete);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, prompt(dir, QString::fromLatin1(c.asked)));
    // Only the chosen files are looked up on disk. The entry added by the change has an index line
    // or a row, but no message file in this test.
    for (const QString& name : chosen)
        EXPECT_EQ(QFileInfo::exists(dir + QLatin1Char('/') + name), !c.deleted.contains(name)) << name.toStdString();
    for (const QString& name : column(c.grid, 0))
        EXPECT_FALSE(c.deleted.contains(name)) << name.toStdString();
    // Rows left plus files deleted must equal the rows before the delete, so an entry that was not
    // chosen cannot have gone with the others.
    EXPECT_EQ(column(c.grid, 0).size() + c.deleted.size(),
              c.change == Change::DeliveryNotice || c.change == Change::EgcLogRepaired ? 3 : 4);
}

INSTANTIATE_TEST_SUITE_P(
    Views, RefillUnasked,
    ::testing::Values(
        RefillCase {"SentItemsAfterAMessageSent", Grid::SentItems, Change::MessageSent, {1}, "26121402.out",
                    {"26121402.out"}},
        RefillCase {"SentItemsTwoRowsAfterAMessageSent", Grid::SentItems, Change::MessageSent, {0, 2}, "26121401.out",
                    {"26121403.out", "26121401.out"}},
        RefillCase {"SentItemsAfterADeliveryNotice", Grid::SentItems, Change::DeliveryNotice, {0}, "26121403.out",
                    {"26121403.out"}},
        RefillCase {"EgcAfterAnEgcStored", Grid::Egc, Change::EgcStored, {1, 2}, "26121401.egc",
                    {"26121402.egc", "26121401.egc"}},
        RefillCase {"EgcAfterItsIndexIsRepaired", Grid::Egc, Change::EgcLogRepaired, {1}, "26121402.egc",
                    {"26121402.egc"}},
        RefillCase {"InboxAfterAMessageStoredAmidTheSelection", Grid::Inbox, Change::MessageStored, {1, 2},
                    "26121401.in", {"26121402.in", "26121401.in"}}),
    [](const auto& row) { return std::string(row.param.name); });

// A delete or mark unread refused on a full disk changed nothing: the box
// says so, and not that a message was not saved and information lost.
struct FullDiskCase {
    const char* name;
    Grid grid;
    const char* folder;
    // The name under which the rewrite writes its copy of the index. The test puts a link to a
    // full device there.
    const char* sideCopy;
    const char* index;
    const char* popup;
    const char* entry;
    // How the message begins for this action; the delete and the mark unread word it differently.
    const char* said;
};

void PrintTo(const FullDiskCase& c, std::ostream* os)
{
    *os << c.name;
}

class FullDisk : public MailboxViewsTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, ARefusedChangeSaysNothingWasLost)
{
    const FullDiskCase& c = GetParam();
    // The device exists on Linux and refuses writes as a full disk does. Elsewhere the test is
    // skipped, because the failure cannot be produced this way.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const char* button = c.grid == Grid::Inbox ? "InboxButton" : c.grid == Grid::SentItems ? "OutboxButton" : "EGCButton";
    const char* gridName = c.grid == Grid::Inbox ? "InboxMSGrid" : c.grid == Grid::SentItems ? "OutboxMSGrid" : "EGCMSGrid";
    const QString folder = QString::fromLatin1(c.folder);
    // Read before the action, so that the comparison at the end shows whether the refused change
    // altered the index.
    const QByteArray before = data.read(folder + QLatin1Char('/') + QString::fromLatin1(c.index));
    click(button);
    selectRows(grid(gridName), {1});
    // The link is made after the fill and the selection, so that only the rewrite meets it.
    // Writing the side copy through it fails for lack of space, although the link itself can be
    // created and opened.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), data.file(folder + QLatin1Char('/') + QString::fromLatin1(c.sideCopy))));
    // Used by the delete cases. Mark unread asks nothing and leaves the answer unused.
    boxes.answer(6);
    popupEntry(c.popup, c.entry)->trigger();
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QString::fromLatin1(c.said))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("nothing was lost"))) << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains(QStringLiteral("Information was lost"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(data.file(folder + QLatin1Char('/') + QString::fromLatin1(c.index))));
    EXPECT_EQ(data.read(folder + QLatin1Char('/') + QString::fromLatin1(c.index)), before);
    // The row may not vanish from the grid either, since its entry is still in the index and its
    // message file still on disk.
    EXPECT_EQ(views->model(c.grid)->rowCount(), 3);
    for (const QString& name : column(c.grid, 0))
        EXPECT_TRUE(data.exists(folder + QLatin1Char('/') + name)) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Views, FullDisk,
    ::testing::Values(FullDiskCase {"SentItemsDelete", Grid::SentItems, "Sent items", "OUT.BAK", "OUT.IDX",
                                    "SentItemsPopup", "SentItemsDeleteMessage", "The delete was not done"},
                      FullDiskCase {"InboxDelete", Grid::Inbox, "Inbox", "in.bak", "IN.IDX", "InboxPopup",
                                    "InboxDeleteMessage", "The delete was not done"},
                      FullDiskCase {"EgcDelete", Grid::Egc, "Egc", "egc.bak", "egc.idx", "EGCPopup", "EGCDelete",
                                    "The delete was not done"},
                      FullDiskCase {"InboxMarkUnread", Grid::Inbox, "Inbox", "in.bak", "IN.IDX", "InboxPopup",
                                    "InboxMarkUnread", "The entry was not marked unread"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MailboxViewsTest, SentItemsIndexThatCannotBeMadeIsAWarningLater)
{
    // The directory does not exist, so there is no index to read and none can be made in it.
    Module1::gSentItemsDir = data.file(QStringLiteral("No such folder"));
    click("OutboxButton");
    EXPECT_EQ(views->model(Grid::SentItems)->rowCount(), 0);
    // The warning is only queued at this point; no box interrupts the opening of the view.
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Default Sent Items Directory (")));
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral(" and restart Kestrova.")));
}

// A view whose folder is gone stays empty, names the index it could not
// make and says how to mend the path: the inbox at once, the EGC log through
// the deferred boxes.
struct MissingFolderCase {
    const char* name;
    const char* button;
    Grid grid;
    // True when the error comes up as a box during the click, false when it is queued for later.
    bool atOnce;
    const char* procedure;
    const char* index;
    const char* advice;
};

class MissingFolder : public MailboxViewsTest, public testing::WithParamInterface<MissingFolderCase> {};

TEST_P(MissingFolder, LeavesTheGridEmptyAndNamesTheRoutingSetting)
{
    const MissingFolderCase& c = GetParam();
    (c.grid == Grid::Inbox ? Module1::gInboxDir : Module1::gEgcDir) = data.file(QStringLiteral("No such folder"));
    click(c.button);
    EXPECT_EQ(views->model(c.grid)->rowCount(), 0);
    // The text is taken from the channel the case expects, and the next line checks that the other
    // one stayed empty, so the error is not told twice.
    const QStringList texts = c.atOnce ? boxes.texts() : queuedTexts();
    EXPECT_EQ(c.atOnce ? queuedTexts().size() : boxes.shown.size(), 0);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(%1) Error '76': ").arg(QString::fromLatin1(c.procedure))))
        << texts[0].toStdString();
    // The path ends in the index name as the program spells it. For the EGC log that is EGC.IDX in
    // capitals, as there is no file on disk whose spelling could be used.
    const QString index = data.file(QStringLiteral("No such folder/") + QString::fromLatin1(c.index));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("\r\nCould not open the file '") + index + QStringLiteral("'.\r\n")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QString::fromLatin1(c.advice))) << texts[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Views, MissingFolder,
    testing::Values(MissingFolderCase {"Inbox", "InboxButton", Grid::Inbox, true, "MainForm.InboxButton_Click", "IN.IDX",
                                       "Please set a valid Inbox path in Options->Configuration->Routing and make "
                                       "sure you have write access."},
                    MissingFolderCase {"Egc", "EGCButton", Grid::Egc, false, "MainForm.EGCButton_Click", "EGC.IDX",
                                       "Please set a valid path for EGC's in Options->Configuration->Routing and "
                                       "make sure you have write access."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MailboxViewsTest, StoredEgcRowGoesOnTopShownOrNot)
{
    // The view has not been shown yet, so the model is empty and this row becomes its only one.
    // The second argument asks for the red mark.
    egcViewRows().addEgcRow(QStringList {"26121409.egc", "EGC.009", "112"}, true);
    ASSERT_EQ(views->model(Grid::Egc)->rowCount(), 1);
    EXPECT_TRUE(views->model(Grid::Egc)->row(0).bold);
    EXPECT_TRUE(views->model(Grid::Egc)->row(0).red);
    // Does nothing while the view is hidden, and the single row stays.
    egcViewRows().refillIfShown();
    EXPECT_EQ(views->model(Grid::Egc)->rowCount(), 1);
    click("EGCButton");
    // The first showing reads the index, which has no line for 26121409.egc, so the added row is
    // replaced by the three entries on file.
    EXPECT_EQ(column(Grid::Egc, 0), (QStringList {"26121403.egc", "26121402.egc", "26121401.egc"}));
    egcViewRows().addEgcRow(QStringList {"26121409.egc", "EGC.009", "112"}, false);
    EXPECT_EQ(column(Grid::Egc, 0).first(), QStringLiteral("26121409.egc"));
    egcViewRows().refillIfShown();
    // The same happens to a row added while the view is shown: a refill goes by the index and
    // drops it again.
    EXPECT_EQ(views->model(Grid::Egc)->rowCount(), 3);
}

TEST_F(MailboxViewsTest, InfoLogOpensNewestFirstAndTakesNewEntriesOnTopWhileShown)
{
    const QDate day(2026, 12, 14);
    // The third argument is the message number and the second selects the type text: 1 becomes
    // "Info" and 4 the product's own type. Number 21 is a highlighted entry and 10000 is not.
    Module1::gInfoLog->AddInfo(QDateTime(day, QTime(9, 0)), 4, 10000, QStringLiteral("In harbour"));
    Module1::gInfoLog->AddInfo(QDateTime(day, QTime(9, 1)), 1, 21, QStringLiteral("Distress"));
    form->mnuInfoLog_Click();
    QTableView* g = grid("MessageGrid");
    InfoLogModel* m = views->infoLogModel();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->rows()[0], (InfoLogRows::Row {"2026-12-14 09:01:00", "Info", "21", "Distress", true}));
    EXPECT_EQ(m->rows()[1].type, QStringLiteral("Kestrova info"));
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(g->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(m->index(0, 3).data(Qt::FontRole).value<QFont>().bold());

    // Clicks five pixels into the first header section. The log opened sorted by date, newest
    // first, so the click turns the order round and the 09:00 entry comes to the top.
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(m->rows()[0].number, QStringLiteral("10000"));
    linkView().addInfoLogRow(QDateTime(day, QTime(9, 2)), 4, 10000, QStringLiteral("Pressed"));
    // The new entry goes to the top even though the grid now sorts oldest first. Its type is
    // spelled "Kestrova Info" here and "Kestrova info" in the filled row above; both comparisons
    // are exact.
    EXPECT_EQ(m->rows()[0], (InfoLogRows::Row {"2026-12-14 09:02:00", "Kestrova Info", "10000", "Pressed", false}));

    click("InboxButton");
    linkView().addInfoLogRow(QDateTime(day, QTime(9, 3)), 1, 82, QStringLiteral("Hidden"));
    // Two entries from the log and one added while it was shown. The entry that came while the
    // inbox was shown is not a row.
    EXPECT_EQ(m->rowCount(), 3);
}

TEST_F(MailboxViewsTest, StoredMessageJoinsTheShownInboxInItsPlaceOnly)
{
    InboxNoticeWindows::wire(form.get());
    const InboxRow row {QStringLiteral("26121404.in"), QStringLiteral("IN.004"), QStringLiteral("102"),
                        QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("26-12-14 09:08"),
                        QStringLiteral("150  "), QStringLiteral("1004"), QStringLiteral("R4")};
    // Not shown: the row waits for the next fill.
    receivedMessageNotices().addInboxRow(row);
    EXPECT_EQ(views->model(Grid::Inbox)->rowCount(), 0);
    click("InboxButton");
    receivedMessageNotices().addInboxRow(row);
    // The row is in once, although the same notice came twice: the first came while the inbox was
    // hidden and left nothing in the model.
    EXPECT_EQ(column(Grid::Inbox, 0), (QStringList {"26121404.in", "26121403.in", "26121402.in", "26121401.in"}));
    const MailboxRows::Row& added = views->model(Grid::Inbox)->row(0);
    // The raw fields are turned into what the grid shows: priority 2 becomes "Urgent", the 0 after
    // it "7 Bit IA5", and the padded size "150  " loses its blanks.
    EXPECT_EQ(added.cells, (QStringList {"26121404.in", "IN.004", "102", "Urgent", "7 Bit IA5", "26-12-14 09:08",
                                         "150", "1004", "R4"}));
    EXPECT_TRUE(added.bold);
    EXPECT_TRUE(added.red);
    // The row the operator had stays current.
    EXPECT_EQ(grid("InboxMSGrid")->currentIndex().row(), 1);
}

TEST_F(MailboxViewsTest, TestRxErrorMenuShowsTheReceptionErrorWindow)
{
    Seam<MailboxServices>::get().showTestRxErrorForm();
    ASSERT_TRUE(TestForm::isLoaded());
    EXPECT_TRUE(TestForm::form(false)->isVisible());
    // The window is not part of the main form, so it is unloaded here and does not stay open for
    // the tests that follow.
    TestForm::unload();
}

// The developer menu's "Repair EGC log" completes the EGC store's "Unk"
// lines from the log it last read, and the shown EGC view takes the result.
TEST_F(MailboxViewsTest, RepairEgcLogMenuCompletesTheIndexFromTheStoresLog)
{
    // An entry whose details were unknown when it was stored. Only its EGC name, its flag and its
    // file name are usable, and the name is what links it to the log.
    data.write(QStringLiteral("Egc/egc.idx"), "EGC.005:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:No:26121405.egc\r\n");
    click("EGCButton");
    ASSERT_EQ(column(Grid::Egc, 3), QStringList {"Unknown"});
    // The log line for EGC.005 supplies the station 1, the service 31, the priority 2, the time
    // and the two numbers 1520 and 345. The last column of the log is the name to match.
    QString log = QStringLiteral("st -e\r\n\r\n  1 31 2 0 24-01-31 14:05  1520   345 0 0 +M EGC.005\r\n: ");
    Module1::gEGC->DecodeEgcLog(log);
    Seam<MailboxServices>::get().repairEgcLog();
    // The unknown fields are filled in, while the No and the file name keep their values, so the
    // message stays unread and still finds its file.
    EXPECT_EQ(data.read(QStringLiteral("Egc/egc.idx")),
              "EGC.005:1:31:2:0:24-01-31 14:05:1520:345:+M:No:26121405.egc\r\n");
    EXPECT_EQ(column(Grid::Egc, 3), QStringList {"MET/NAV Warning/Forecast"});
    EXPECT_EQ(column(Grid::Egc, 4), QStringList {"Urgent"});
}

TEST_F(MailboxViewsTest, HiddenSortEntriesStayHiddenAndOpenEntriesOpen)
{
    // One sort entry from each of the three popups.
    for (const auto& [menu, entry] : {std::pair {"InboxPopup", "InSortColumn"}, {"SentItemsPopup", "SentItemsSortColumn"},
                                      {"EGCPopup", "EGCSortColumn"}})
        EXPECT_FALSE(popupEntry(menu, entry)->isVisible()) << entry;
    click("OutboxButton");
    popupEntry("SentItemsPopup", "SentItemsOpenMessage")->trigger();
    EXPECT_EQ(viewer.calls, (QStringList {QStringLiteral("2 %1|26121403.out next=0 prev=1").arg(Module1::gSentItemsDir)}));
}

} // namespace

// ---- Large files read off the window's thread ----------------------------

struct BackgroundFillCase {
    const char* name;
    // The number the views use for themselves: 1 inbox, 2 sent items, 3 EGC log, 4 info log.
    // fillPending() takes it and the filled signal carries it.
    int view;
    void (MainForm::*click)();
    const char* file; // in the data folder
    QByteArray before;
    QByteArray after; // what the fill under test reads
};

void PrintTo(const BackgroundFillCase& c, std::ostream* os)
{
    *os << c.name;
}

class BackgroundFill : public MailboxViewsTest, public testing::WithParamInterface<BackgroundFillCase> {
protected:
    // The limit for reading in the background is shared by all windows, so it is put back to the
    // value it had before this test.
    void TearDown() override
    {
        MailboxViews::setBackgroundFillFrom(m_from);
        MailboxViewsTest::TearDown();
    }
    // Writes the file first and then calls the view's click handler, which reads it. Whether the
    // read is over on return depends on the current limit.
    void fill(const QByteArray& bytes)
    {
        data.write(QString::fromLatin1(GetParam().file), bytes);
        (form.get()->*GetParam().click)();
    }
    // What the view shows: every row with its marks, the current row, and
    // the info log's sort indicator.
    QStringList shown() const
    {
        QStringList out;
        const int view = GetParam().view;
        if (view == 4) {
            for (const InfoLogRows::Row& r : views->infoLogModel()->rows())
                out << QStringList {r.date, r.type, r.number, r.text, r.highlighted ? "!" : ""}.join('|');
            const QHeaderView* header = child<QTableView>(form.get(), "MessageGrid")->horizontalHeader();
            out << QStringLiteral("sorted %1 %2").arg(header->sortIndicatorSection()).arg(int(header->sortIndicatorOrder()));
            return out;
        }
        // The grid values follow the view numbers, one lower, and the names below are in that same
        // order. A change to either order breaks this lookup.
        const Grid g = Grid(view - 1);
        for (const MailboxRows::Row& r : views->model(g)->rows())
            out << r.cells.join('|') + (r.bold ? " bold" : "") + (r.red ? " red" : "");
        const char* names[] = {"InboxMSGrid", "OutboxMSGrid", "EGCMSGrid"};
        out << QStringLiteral("current %1").arg(child<QTableView>(form.get(), names[view - 1])->currentIndex().row());
        return out;
    }
    // The rows a fill of `bytes` shows when read on the window's thread.
    QStringList shownAtOnce(const QByteArray& bytes)
    {
        // With the largest possible limit no file is big enough for the background, so the rows
        // are in when fill() returns. The limit is then left at 0, and fills started later by the
        // test are read on a worker thread.
        MailboxViews::setBackgroundFillFrom(std::numeric_limits<qint64>::max());
        fill(bytes);
        EXPECT_FALSE(views->fillPending(GetParam().view));
        MailboxViews::setBackgroundFillFrom(0);
        return shown();
    }
    // Every read has ended and whatever it posted has been handled.
    static void settle()
    {
        // Waits for the readers first and handles events second: a read posts its rows when it
        // ends, so the other order could miss them.
        MailboxViews::fillThreads()->waitForDone();
        QCoreApplication::processEvents();
    }

private:
    qint64 m_from = MailboxViews::backgroundFillFrom();
};

TEST_P(BackgroundFill, ShowsWhatAFillOnTheWindowsThreadShowsAndTheOldRowsMeanwhile)
{
    const BackgroundFillCase& c = GetParam();
    // The expected rows are produced first and the old ones second, so the old rows are what the
    // view shows when the background fill starts. The two must differ, or the check for the old
    // rows would prove nothing.
    const QStringList expected = shownAtOnce(c.after);
    const QStringList old = shownAtOnce(c.before);
    ASSERT_NE(expected, old);
    QSignalSpy filled(views, &MailboxViews::filled);
    fill(c.after);
    // No event has been handled since the fill began, so its rows cannot be in yet, however fast
    // the read was.
    EXPECT_TRUE(views->fillPending(c.view));
    EXPECT_EQ(shown(), old);
    ASSERT_TRUE(filled.wait(10000));
    EXPECT_EQ(filled.takeFirst().value(0).toInt(), c.view);
    EXPECT_FALSE(views->fillPending(c.view));
    EXPECT_EQ(shown(), expected);
}

TEST_P(BackgroundFill, ARefillAskedWhileOneIsReadEndsWithTheNewestFilesRows)
{
    const BackgroundFillCase& c = GetParam();
    const QStringList expected = shownAtOnce(c.after);
    QSignalSpy filled(views, &MailboxViews::filled);
    // shownAtOnce() left the limit at 0, so this read goes to a worker. It reads the older
    // content, which must lose against the fill started below.
    fill(c.before);
    // Its read has ended; its rows wait for the event loop, behind the
    // newer fill.
    MailboxViews::fillThreads()->waitForDone();
    fill(c.after);
    ASSERT_TRUE(filled.wait(10000));
    // Gives a late result of the first read the chance to arrive before the signals are counted.
    settle();
    // The older read's rows never came in, before or after.
    EXPECT_EQ(filled.size(), 1);
    EXPECT_EQ(shown(), expected);
}

TEST_P(BackgroundFill, ClosingTheWindowWhileAFillIsReadIsClean)
{
    MailboxViews::setBackgroundFillFrom(0);
    fill(GetParam().after);
    ASSERT_TRUE(views->fillPending(GetParam().view));
    // Read, its rows not put in yet: they are let go with the window.
    MailboxViews::fillThreads()->waitForDone();
    // The finished read has posted rows for a window that is now destroyed. settle() then runs the
    // event loop, where a result still aimed at the old window would do harm.
    form.reset();
    settle();
    EXPECT_EQ(MailboxViews::current(), nullptr);
}

// The data after the change is deliberately untidy: entries out of time order, a line too short to
// be an entry and a damaged log line, so both ways of reading must sort and skip alike. The log
// fields are separated by the byte 2, and the literals are split after it because "\x02" directly
// followed by a digit would be read as one longer escape.
INSTANTIATE_TEST_SUITE_P(
    Views, BackgroundFill,
    testing::Values(
        BackgroundFillCase {"Inbox", 1, &MainForm::InboxButton_Click, "Inbox/IN.IDX", kInboxIndex,
                            kInboxIndex + "IN.009:102:0:0:26-12-13 23:59:7  :1009:R9:No:26121309.in\r\n"
                                          "IN.004:102:2:0:26-12-14 09:08:8  :1004:R4:No:26121404.in\r\n"},
        BackgroundFillCase {"SentItems", 2, &MainForm::OutboxButton_Click, "Sent items/OUT.IDX", kSentIndex,
                            "26121409.out;a@x.org;112;E-Mail 7 Bit;26-12-14;08:00;9;88;Delivered;0;;;;;;;;A;;\r\n"
                                + kSentIndex},
        BackgroundFillCase {"Egc", 3, &MainForm::EGCButton_Click, "Egc/egc.idx", kEgcIndex,
                            kEgcIndex + "EGC.004:112:31:2:0:26-12-14 09:08:100:14:+M:No:26121404.egc\r\n"
                                        "short:line\r\n"},
        BackgroundFillCase {"InfoLog", 4, &MainForm::mnuInfoLog_Click, "InfoLog.txt",
                            "2026-12-14 09:01:00\x02" "1\x02" "21\x02" "Distress\r\n",
                            "2026-12-14 09:03:00\x02" "4\x02" "10000\x02" "In harbour\r\n"
                            "2026-12-14 09:02:00\x02" "2\x02" "82\x02" "handed over\r\n"
                            "2026-12-14 09:05:00\x02" "1\x02" "21\x02" "Out of order\r\n"
                            "damaged\r\n"
                            "2026-12-14 09:01:00\x02" "1\x02" "21\x02" "Distress\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MailboxViewsTest, AMessageStoredWhileTheInboxIsReadIsAmongItsRows)
{
    InboxNoticeWindows::wire(form.get());
    const qint64 from = MailboxViews::backgroundFillFrom();
    // With the limit at 0 even this short index is read in the background.
    MailboxViews::setBackgroundFillFrom(0);
    QSignalSpy filled(views, &MailboxViews::filled);
    click("InboxButton");
    ASSERT_TRUE(views->fillPending(1));
    // The read ended before the message came; its rows wait for the loop.
    MailboxViews::fillThreads()->waitForDone();
    // As the inbox stores a message: its index line first, then the notice.
    data.write(QStringLiteral("Inbox/IN.IDX"),
               kInboxIndex + "IN.004:102:2:0:26-12-14 09:08:150  :1004:R4:No:26121404.in\r\n");
    // The finished read knows nothing of this message, while the index already has its line. The
    // row must neither be lost when the older rows arrive nor appear twice.
    receivedMessageNotices().addInboxRow(InboxRow {QStringLiteral("26121404.in"), QStringLiteral("IN.004"),
                                                   QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"),
                                                   QStringLiteral("26-12-14 09:08"), QStringLiteral("150  "),
                                                   QStringLiteral("1004"), QStringLiteral("R4")});
    ASSERT_TRUE(filled.wait(10000));
    MailboxViews::fillThreads()->waitForDone();
    QCoreApplication::processEvents();
    MailboxViews::setBackgroundFillFrom(from);
    // One fill is announced, and its four rows hold the new message once, in its place at the top.
    EXPECT_EQ(filled.size(), 1);
    EXPECT_EQ(column(Grid::Inbox, 0), (QStringList {"26121404.in", "26121403.in", "26121402.in", "26121401.in"}));
}

// The settings name the folder in another case than the disk: a missing
// index is made in the folder that is there, not reported as a missing path.
TEST_F(MailboxViewsTest, AMissingIndexIsMadeInTheFolderTheSettingsSpellInAnotherCase)
{
    // Removes the file but leaves the folder, which is called Inbox on disk while the next line
    // sets it as inbox.
    QFile::remove(data.file(QStringLiteral("Inbox/IN.IDX")));
    Module1::gInboxDir = data.file(QStringLiteral("inbox"));
    click("InboxButton");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral("\n")).toStdString();
    // The new index lies in the existing folder, and no box has come up.
    EXPECT_TRUE(data.exists(QStringLiteral("Inbox/IN.IDX")));
    EXPECT_EQ(views->model(Grid::Inbox)->rowCount(), 0);
}

TEST_F(MailboxViewsTest, AnIndexThatCannotBeReadIsToldTheSameWayWhenReadOffTheWindowsThread)
{
    // A folder where the index should be: it opens, but does not read.
    QFile::remove(data.file(QStringLiteral("Inbox/IN.IDX")));
    ASSERT_TRUE(QDir(data.file(QStringLiteral("Inbox"))).mkdir(QStringLiteral("IN.IDX")));
    click("InboxButton");
    // The text of the error when the read happens during the click. It serves as the reference for
    // the second half of the test.
    const QStringList atOnce = boxes.texts();
    ASSERT_EQ(atOnce.size(), 1);
    EXPECT_TRUE(atOnce[0].startsWith(QStringLiteral("(MainForm.InboxButton_Click) Error '"))) << atOnce[0].toStdString();
    EXPECT_TRUE(atOnce[0].contains(QStringLiteral("\r\nCould not open the file '") + data.file(QStringLiteral("Inbox/IN.IDX"))
                                   + QStringLiteral("'.\r\n")))
        << atOnce[0].toStdString();
    boxes.shown.clear();

    // Leaves the inbox, so that the second click shows it anew.
    click("EGCButton");
    const qint64 from = MailboxViews::backgroundFillFrom();
    MailboxViews::setBackgroundFillFrom(0);
    QSignalSpy filled(views, &MailboxViews::filled);
    click("InboxButton");
    // The read has failed or will fail on the worker, but its box can only come once the event
    // loop runs in the wait below.
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_TRUE(filled.wait(10000));
    MailboxViews::setBackgroundFillFrom(from);
    EXPECT_EQ(boxes.texts(), atOnce);
    EXPECT_EQ(views->model(Grid::Inbox)->rowCount(), 0);
}

// ---- Index changes made off the window's thread -----------------------------

struct RewriteCase {
    const char* name;
    void (MainForm::*show)();
    const char* grid;
    const char* popup;
    const char* action; // the popup entry: a delete or a mark unread
    // True for the deletes. It also tells the tests whether the message file should be gone
    // afterwards, since marking a message unread keeps the file.
    bool asks;          // the delete's box
    const char* index;  // in the data folder
    // The copy a rewrite on the window's thread goes through. The background rewrite uses
    // workCopy, so the two can be blocked separately.
    const char* sideCopy;
    const char* workCopy;
    QByteArray original;
    const char* messageFiles; // the folder and the extension of its three message files
    const char* extension;
    // Given without its line end, which both ways of storing add.
    QByteArray stored; // a line the link stores meanwhile
    bool storedByAppending; // else by a rewrite through the side copy, as the inbox stores
};

void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class BackgroundRewrite : public MailboxViewsTest, public testing::WithParamInterface<RewriteCase> {
protected:
    // The view is shown right away, so each test starts with a grid filled from the original
    // index.
    void SetUp() override
    {
        MailboxViewsTest::SetUp();
        (form.get()->*GetParam().show)();
    }
    void TearDown() override
    {
        MailboxViews::setBackgroundFillFrom(m_from);
        MailboxViewsTest::TearDown();
    }
    QString indexPath() const { return data.file(QString::fromLatin1(GetParam().index)); }
    QByteArray index() const { return data.read(QString::fromLatin1(GetParam().index)); }
    // The case's action on `row` of the shown grid.
    void act(int row)
    {
        const RewriteCase& c = GetParam();
        selectRows(grid(c.grid), {row});
        if (c.asks)
            boxes.answer(6);
        popupEntry(c.popup, c.action)->trigger();
    }
    // The index and the message files as the test began, the grid filled
    // again from them.
    void restore()
    {
        const RewriteCase& c = GetParam();
        data.write(QString::fromLatin1(c.index), c.original);
        for (int i = 1; i <= 3; ++i)
            data.write(QStringLiteral("%1/2612140%2.%3").arg(QString::fromLatin1(c.messageFiles)).arg(i).arg(
                           QString::fromLatin1(c.extension)),
                       "text");
        settle();
        (form.get()->*c.show)();
        // The show above may have started a background fill, so restore() ends only when the rows
        // are in.
        settle();
    }
    // What `steps` leave in the index when every change is made on the
    // window's thread; the files are then as they were.
    QByteArray onTheWindowsThread(const std::function<void()>& steps)
    {
        MailboxViews::setBackgroundFillFrom(std::numeric_limits<qint64>::max());
        restore();
        steps();
        EXPECT_FALSE(views->rewrites().busy());
        const QByteArray result = index();
        restore();
        MailboxViews::setBackgroundFillFrom(0);
        return result;
    }
    // Every change and every fill under way has ended and what it posted
    // has been handled.
    void settle()
    {
        // One round may not be enough: handling the end of a change can start the next one or a
        // refill, so the loop runs until nothing is pending. A test that has closed the window
        // sets views to null, and the loop then ends at once.
        while (views && (views->rewrites().busy() || views->fillPending(1) || views->fillPending(2)
                         || views->fillPending(3))) {
            MailboxViews::fillThreads()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    // A line stored as the link stores it.
    void storeLine()
    {
        const RewriteCase& c = GetParam();
        // Appending leaves the existing lines where they are; the other way replaces the whole
        // file through the side copy. The two disturb a rewrite in progress differently, and each
        // case uses the way its store works.
        if (c.storedByAppending) {
            ASSERT_TRUE(Module1::AppendLineToFile(indexPath(), QString::fromLatin1(c.stored)));
            return;
        }
        ASSERT_EQ(FetchedFiles::replaceIndex(indexPath(), index() + c.stored + "\r\n",
                                             data.file(QString::fromLatin1(c.sideCopy))),
                  0);
    }
    Grid shownGrid() const
    {
        // Compares with a QByteArray so that the text counts and not the address of the literal.
        return GetParam().grid == QByteArray("InboxMSGrid") ? Grid::Inbox
            : GetParam().grid == QByteArray("EGCMSGrid")    ? Grid::Egc
                                                            : Grid::SentItems;
    }
    // The bold mark is part of the text, so a mark unread shows as a difference just as a deleted
    // row does.
    QStringList names() const
    {
        QStringList out;
        for (const MailboxRows::Row& r : views->model(shownGrid())->rows())
            out << r.cells.join('|') + (r.bold ? " bold" : "");
        return out;
    }
    // The message file of `row` of the shown grid, in the data folder.
    QString messageFile(int row) const
    {
        return QString::fromLatin1(GetParam().messageFiles) + QLatin1Char('/')
            + views->model(shownGrid())->fileName(row);
    }

private:
    qint64 m_from = MailboxViews::backgroundFillFrom();
};

TEST_P(BackgroundRewrite, WritesTheSameBytesAsOnTheWindowsThreadAndShowsTheChangeAtOnce)
{
    QStringList rowsAfter;
    const QByteArray expected = onTheWindowsThread([&] {
        act(1);
        // Taken inside the steps, because onTheWindowsThread() restores the files and the grid
        // before it returns.
        rowsAfter = names();
    });
    ASSERT_NE(expected, GetParam().original);
    act(1);
    // The index is replaced only once the event loop runs again; the grid
    // shows the change already.
    EXPECT_TRUE(views->rewrites().busy());
    // The old index is still in place while the grid shows the change already. Only the event
    // loop, which has not run yet, puts the new file there.
    EXPECT_EQ(index(), GetParam().original);
    EXPECT_EQ(names(), rowsAfter);
    settle();
    EXPECT_EQ(index(), expected);
    // The work copy has become the index and may not be left behind.
    EXPECT_FALSE(data.exists(QString::fromLatin1(GetParam().workCopy)));
    EXPECT_TRUE(queuedTexts().isEmpty());
}

TEST_P(BackgroundRewrite, ASecondChangeAskedMeanwhileIsMadeOnTheResultOfTheFirst)
{
    // In the inbox case the first delete takes 26121402.in and the second 26121403.in, so one line
    // remains. Had the second change started from the index on disk, it would have brought the
    // first entry back.
    const QByteArray expected = onTheWindowsThread([&] {
        act(1);
        act(0);
    });
    act(1);
    // The first is written, not yet put in place, when the second comes.
    MailboxViews::fillThreads()->waitForDone();
    act(0);
    settle();
    EXPECT_EQ(index(), expected);
}

TEST_P(BackgroundRewrite, ALineStoredWhileTheIndexIsRewrittenIsInTheFinalFile)
{
    // Storing before the change and storing during it must lead to the same file. The grid is not
    // refilled in between, so row 1 is the same entry both times.
    const QByteArray expected = onTheWindowsThread([&] {
        storeLine();
        act(1);
    });
    ASSERT_TRUE(expected.contains(GetParam().stored + "\r\n"));
    act(1);
    MailboxViews::fillThreads()->waitForDone();
    // The work copy is finished by now and lacks this line. Putting it in place unchanged would
    // lose the stored entry.
    storeLine();
    settle();
    EXPECT_EQ(index(), expected);
}

TEST_P(BackgroundRewrite, AFillAskedWhileTheIndexIsRewrittenShowsTheChange)
{
    QStringList rowsAfter;
    onTheWindowsThread([&] {
        act(1);
        (form.get()->*GetParam().show)();
        rowsAfter = names();
    });
    // The fill asked next may find the old index on disk, yet it must not bring back a deleted row
    // or clear a mark just set.
    act(1);
    (form.get()->*GetParam().show)();
    settle();
    EXPECT_EQ(names(), rowsAfter);
}

TEST_P(BackgroundRewrite, ClosingTheWindowMidRewriteFinishesIt)
{
    const QByteArray expected = onTheWindowsThread([&] { act(1); });
    const QString file = messageFile(1);
    act(1);
    // Closing has to complete the change itself: the index is read straight afterwards, with no
    // event loop run in between.
    form.reset();
    // The views went with the window, and the null keeps settle() from using them.
    views = nullptr;
    EXPECT_EQ(index(), expected);
    EXPECT_FALSE(data.exists(QString::fromLatin1(GetParam().workCopy)));
    // A deleted entry's message goes with its line.
    EXPECT_EQ(data.exists(file), !GetParam().asks);
}

TEST_P(BackgroundRewrite, AWriteErrorLeavesTheIndexAndTheMessageWholeAndIsToldAsOnTheWindowsThread)
{
    const RewriteCase& c = GetParam();
    // A folder where the side copy would go: it cannot be written.
    MailboxViews::setBackgroundFillFrom(std::numeric_limits<qint64>::max());
    restore();
    const QStringList rowsBefore = names();
    const QString file = messageFile(1);
    // The inner folder makes it a folder that is not empty, so it can be neither overwritten nor
    // simply removed.
    QDir(data.path()).mkpath(QString::fromLatin1(c.sideCopy) + QStringLiteral("/x"));
    act(1);
    const QStringList toldAtOnce = queuedTexts();
    ASSERT_EQ(toldAtOnce.size(), 1);
    ASSERT_EQ(index(), c.original);
    EXPECT_TRUE(data.exists(file));
    restore();
    MailboxViews::setBackgroundFillFrom(0);

    // The background change writes elsewhere, so that name is blocked as well. The operator must
    // be told the same text as before, although a different copy failed.
    QDir(data.path()).mkpath(QString::fromLatin1(c.workCopy) + QStringLiteral("/x"));
    act(1);
    settle();
    EXPECT_EQ(queuedTexts(), toldAtOnce);
    EXPECT_EQ(index(), c.original);
    EXPECT_TRUE(data.exists(file));
    // The rows as the index still holds them.
    if (c.asks) {
        // The grid had dropped the row at once, so after the failure it has to return: the entry
        // is still in the index.
        EXPECT_EQ(names().size(), rowsBefore.size());
    }
}

// A program ended between the two steps of a change (the side copy written,
// not yet renamed over the index) leaves a delete not begun: the message file
// goes only once its line has left the index.
TEST_P(BackgroundRewrite, TheMessageFileGoesOnlyOnceItsLineHasLeftTheIndex)
{
    const RewriteCase& c = GetParam();
    MailboxViews::setBackgroundFillFrom(0);
    const QString file = messageFile(1);
    act(1);
    // Waits without handling events, which holds the change exactly between its two steps: the
    // copy is complete, but it has not replaced the index.
    MailboxViews::fillThreads()->waitForDone();
    ASSERT_TRUE(data.exists(QString::fromLatin1(c.workCopy)));
    EXPECT_EQ(index(), c.original);
    EXPECT_TRUE(data.exists(file));
    settle();
    EXPECT_NE(index(), c.original);
    // Now that the line is out of the index a delete may remove the file. A mark unread leaves it
    // alone.
    EXPECT_EQ(data.exists(file), !c.asks);
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// Deletes and mark unread for the inbox and the EGC log, and the delete for the sent items. The
// inbox lines are stored by a rewrite, those of the other two by appending. Each stored line is
// newer than the three originals and names a fourth file, so it cannot be mistaken for an entry
// being changed.
INSTANTIATE_TEST_SUITE_P(
    Views, BackgroundRewrite,
    testing::Values(
        RewriteCase {"InboxDelete", &MainForm::InboxButton_Click, "InboxMSGrid", "InboxPopup", "InboxDeleteMessage",
                     true, "Inbox/IN.IDX", "Inbox/in.bak", "Inbox/in.new", kInboxIndex, "Inbox", "in",
                     "IN.004:102:2:0:26-12-14 09:08:150  :1004:R4:No:26121404.in", false},
        RewriteCase {"InboxMarkUnread", &MainForm::InboxButton_Click, "InboxMSGrid", "InboxPopup", "InboxMarkUnread",
                     false, "Inbox/IN.IDX", "Inbox/in.bak", "Inbox/in.new", kInboxIndex, "Inbox", "in",
                     "IN.004:102:2:0:26-12-14 09:08:150  :1004:R4:No:26121404.in", false},
        RewriteCase {"EgcDelete", &MainForm::EGCButton_Click, "EGCMSGrid", "EGCPopup", "EGCDelete", true,
                     "Egc/egc.idx", "Egc/egc.bak", "Egc/egc.new", kEgcIndex, "Egc", "egc",
                     "EGC.004:112:31:2:0:26-12-14 09:08:100:14:+M:No:26121404.egc", true},
        RewriteCase {"EgcMarkUnread", &MainForm::EGCButton_Click, "EGCMSGrid", "EGCPopup", "EGCMarkUnread", false,
                     "Egc/egc.idx", "Egc/egc.bak", "Egc/egc.new", kEgcIndex, "Egc", "egc",
                     "EGC.004:112:31:2:0:26-12-14 09:08:100:14:+M:No:26121404.egc", true},
        RewriteCase {"SentItemsDelete", &MainForm::OutboxButton_Click, "OutboxMSGrid", "SentItemsPopup",
                     "SentItemsDeleteMessage", true, "Sent items/OUT.IDX", "Sent items/OUT.BAK", "Sent items/OUT.NEW",
                     kSentIndex, "Sent items", "out",
                     "26121404.out;b@x.org;112;E-Mail 7 Bit;26-12-14;09:08;9;89;Delivered;0;;;;;;;;B;;", true}),
    [](const auto& row) { return std::string(row.param.name); });
