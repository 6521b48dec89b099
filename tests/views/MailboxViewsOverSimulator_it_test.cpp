// The views over a real line: the transceiver simulator's notices move a sent
// item's status in the shown sent-items grid, a confirmation request goes out
// as "co" and its answer marks the entry, and a notice that arrives while the
// info log is shown becomes its first row.
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "link/LinkState.h"
#include "shell/ui/MainForm.h"
#include "support/Fakes.h"
#include "support/SimulatorLinkTest.h"
#include "views/ui/MailboxGridModels.h"
#include "views/ui/MailboxViews.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>

namespace {

// Runs the mailbox window against the simulated transceiver. The base fixture supplies the line
// and the temporary folder, and registerSubsystem() builds the window and attaches the views to
// it. A test writes its index, scripts the replies through connect(), opens a view by its button,
// and then calls poll() once per notice. The checks read the grid's model, so they see what the
// notice left in the shown rows.
class MailboxViewsOverSimulator : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::initVocabularies();
        FileHandling::ReadIniFile();
        QDir(data.path()).mkpath(QStringLiteral("Sent items"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->SetDefaultWindowSize();
        form->show();
        views = MailboxViews::attach(form.get());
    }
    // The views belong to the window, so the views pointer must not be used once form is reset
    // here.
    void unloadSubsystem() override { form.reset(); }

    // "st -l" answered with each notice in turn.
    static QByteArray noticesInTurn(const QStringList& notices)
    {
        // Each notice becomes an entry with "times": 1, so the first poll uses up the first entry
        // and the next poll gets the second. The notice is pasted in unescaped: its \r\n is still
        // backslash text here and becomes a line break when the JSON is read, and it may hold no
        // bare double quote.
        QByteArray replies;
        for (const QString& n : notices) {
            if (!replies.isEmpty())
                replies += ',';
            replies += R"({"command": "st -l", "times": 1, "reply": ")" + n.toLatin1() + R"("})";
        }
        return R"({"replies": [)" + replies + "]}";
    }
    void poll()
    {
        Module1::QueueCommand(QStringLiteral("st -l"), false, false);
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    }
    QString status() const { return views->model(MailboxRows::Grid::SentItems)->row(0).cells[9]; }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    std::unique_ptr<MainForm> form;
    MailboxViews* views = nullptr;
};

TEST_F(MailboxViewsOverSimulator, NoticesMoveTheStatusInTheShownGrid)
{
    data.write(QStringLiteral("Sent items/OUT.IDX"),
               "26121401.out;office@x.org;102;E-Mail 7 Bit;26-12-14;09:05;120;<None>;Initiated;0;;;;;;;;Office;;\r\n");
    // The order matters. The entry starts with "<None>" as its reference, the second notice brings
    // 4567, and the third names no file, only that reference, so it can find the entry only after
    // the second has been handled.
    connect(noticesInTurn({R"(INFO 82: Message stored as OUT.123 for transmission)",
                           R"(INFO 81: Delivered\r\nFile OUT.123\r\nReference number:4567)",
                           R"(INFO 141: Confirmation from LES 102 ok\r\nReference number:4567)"}));
    form->findChild<QPushButton*>(QStringLiteral("OutboxButton"))->click();
    ASSERT_EQ(status(), QStringLiteral("Initiated"));
    poll();
    EXPECT_EQ(status(), QStringLiteral("Sending"));
    poll();
    EXPECT_EQ(status(), QStringLiteral("Delivered"));
    EXPECT_EQ(views->model(MailboxRows::Grid::SentItems)->row(0).cells[8], QStringLiteral("4567"));
    poll();
    EXPECT_EQ(status(), QStringLiteral("Conf.OK"));
}

TEST_F(MailboxViewsOverSimulator, RequestConfirmationSendsCoAndTheAnswerConfirms)
{
    data.write(QStringLiteral("Sent items/OUT.IDX"),
               "26121401.out;office@x.org;102;E-Mail 7 Bit;26-12-14;09:05;120;4567;Delivered;0;;;;;;;;Office;;\r\n");
    connect(noticesInTurn({R"(INFO 141: Confirmation from LES 102 ok\r\nReference number:4567)"}));
    form->findChild<QPushButton*>(QStringLiteral("OutboxButton"))->click();
    form->findChild<QMenu*>(QStringLiteral("SentItemsPopup"))
        ->findChild<QAction*>(QStringLiteral("ResubmitMessage"))
        ->trigger();
    // The status changes as soon as the entry is triggered. The command itself still waits in the
    // queue and goes out in runUntilIdle(), built from the entry's reference 4567 and its station
    // 102.
    EXPECT_EQ(status(), QStringLiteral("ConfReq"));
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    EXPECT_TRUE(sentSinceConnect().contains("co 4567 102\r")) << sim.conversation().toStdString();
    poll();
    EXPECT_EQ(status(), QStringLiteral("Conf.OK"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(MailboxViewsOverSimulator, NoticeWhileTheInfoLogIsShownBecomesItsFirstRow)
{
    connect(noticesInTurn({R"(INFO 82: Message stored as OUT.007 for transmission)"}));
    form->mnuInfoLog_Click();
    // The count is taken after the log is opened and compared relatively, because connecting may
    // already have left entries in it.
    const int before = views->infoLogModel()->rowCount();
    poll();
    ASSERT_EQ(views->infoLogModel()->rowCount(), before + 1);
    const InfoLogRows::Row& first = views->infoLogModel()->rows().first();
    EXPECT_EQ(first.type, QStringLiteral("Info"));
    EXPECT_EQ(first.number, QStringLiteral("82"));
    EXPECT_TRUE(first.text.contains(QStringLiteral("OUT.007"))) << first.text.toStdString();
}

} // namespace
