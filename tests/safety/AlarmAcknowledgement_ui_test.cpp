// Both alarm windows up while the inbox and the EGC folder cannot be written
// (a distress message and a distress EGC that could not be stored): each
// acknowledgement shows its view, whose index cannot be made, and the boxes
// that say so are the real, modal ones. The operator acknowledges the other
// alarm while such a box is open, in every order; the box stands over the
// window that was active when it opened, which may be the alarm that is
// acknowledged and deleted meanwhile.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "link/LinkServices.h"
#include "platform/Sound.h"
#include "platform/ui/QtMessageBoxes.h"
#include "platform/ui/ScreenSaverService.h"
#include "safety/CEGC.h"
#include "safety/ui/AlarmWindows.h"
#include "safety/ui/SafetyForms.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"
#include "views/ui/MailboxViews.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers every real message box OK from inside its own event loop, after
// running the step given for it (one step per box, in the order the boxes
// open), and records what each box said.
class BoxScript : public QObject {
public:
    BoxScript() { qApp->installEventFilter(this); }
    ~BoxScript() override { qApp->removeEventFilter(this); }
    // Run inside the next box to open.
    void insideNextBox(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        texts << box->text();
        std::function<void()> step;
        if (!m_steps.empty()) {
            step = std::move(m_steps.front());
            m_steps.pop_front();
        }
        QTimer::singleShot(0, box, [box, step] {
            if (step)
                step();
            // What the step set going (a window deleting itself) comes first.
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
        });
        return false;
    }

private:
    std::deque<std::function<void()>> m_steps;
};

// A click that comes through the window system, as the operator's does: a
// window that a modal box blocks does not get it.
void clickAsTheOperator(QPushButton* button)
{
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(window, button->rect().center()));
}

struct OrderCase {
    const char* name;
    const char* activeAlarm; // the alarm that flashed last: the window a box opens over
    bool firstInsideQueuedBox; // the first acknowledgement is made inside the EGC's store-error box
    std::vector<const char*> acknowledged; // in turn; each later one inside the next box to open
};

class AlarmsOverUnwritableFolders : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Definitions::initVocabularies();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        // A file where each folder should be: nothing can be made in it, also
        // by root, as in a folder mounted read-only.
        Module1::gInboxDir = data.file(QStringLiteral("Inbox"));
        Module1::gEgcDir = data.file(QStringLiteral("EGC"));
        data.write(QStringLiteral("Inbox"), QByteArray());
        data.write(QStringLiteral("EGC"), QByteArray());
        platform::setSoundPlayer(&player);
        platform::setScreenSaver(&screenSaver);
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->SetDefaultWindowSize();
        form->show();
        form->MainFormSetUp();
        ASSERT_NE(MailboxViews::attach(form.get()), nullptr);
        SafetyWindows::wire(form.get());
        platform::setMessageBoxes(&realBoxes);
    }
    void TearDown() override
    {
        platform::setMessageBoxes(nullptr);
        form->DisableTimers();
        DistressMessageForm::unload();
        EGC_DistressMsgForm::unload();
        testsupport::runDeferredDeletes();
        form.reset();
        platform::setSoundPlayer(nullptr);
        platform::setScreenSaver(nullptr);
        Module1::ResetProgramState();
    }

    // A distress EGC arrives and cannot be stored: its alarm shows and its
    // error waits in the deferred queue.
    static void distressEgcArrives()
    {
        CEGC& egc = *Module1::gEGC;
        ASSERT_TRUE(egcListing().takeListing(QStringLiteral("ls egc.*\r\nEGC 013 12 24-01-31 14:06\r\n: ")));
        // Its entry is taken once two readings of the log agree on it.
        for (int reading = 0; reading < 2; ++reading)
            egc.HandleEGCLog(QStringLiteral("st -e\r\n\r\n102 14 3 7 24-01-31 14:06 12 7 0 0 Mem EGC.013\r\n: "));
        QString reply = QStringLiteral("ty EGC.013 -b -k\r\nEGC EGC.013\r\nReceived\r\nMAYDAY RELAY\r\n: ");
        egc.Transfer(reply);
        ASSERT_NE(EGC_DistressMsgForm::form(false), nullptr);
        ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    }

    static AlarmWindow* alarm(const QString& which)
    {
        if (which == QLatin1String("message"))
            return DistressMessageForm::form(false);
        return EGC_DistressMsgForm::form(false);
    }

    // The alarm flashes until it is up, and the operator brings it to the
    // front (the flash itself leaves the keyboard where it is).
    static void flash(const QString& which)
    {
        alarm(which)->FlashTimer_Timer();
        QCoreApplication::processEvents();
        alarm(which)->FlashTimer_Timer();
        alarm(which)->activateWindow();
        QApplication::setActiveWindow(alarm(which));
    }

    platform::QtMessageBoxes realBoxes;
    testing_support::ScopedMemoryRegistry registry;
    testing_support::FakeSoundPlayer player;
    testing_support::FakeScreenSaver screenSaver;
    std::unique_ptr<MainForm> form;
};

class AlarmAcknowledgementTest : public AlarmsOverUnwritableFolders, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(AlarmAcknowledgementTest, EveryOrderEndsWithBothAlarmsDownAndEveryFileNamed)
{
    distressEgcArrives();
    DistressMessageForm::start(3);
    flash(QStringLiteral("message"));
    flash(QStringLiteral("egc"));
    flash(QString::fromLatin1(GetParam().activeAlarm));

    BoxScript script;
    std::deque<QString> toAcknowledge;
    for (const char* which : GetParam().acknowledged)
        toAcknowledge.push_back(QString::fromLatin1(which));
    QString last;
    std::function<void()> acknowledgeNext = [&] {
        const QString which = toAcknowledge.front();
        toAcknowledge.pop_front();
        if (!toAcknowledge.empty())
            script.insideNextBox(acknowledgeNext);
        QPointer<AlarmWindow> window = alarm(which);
        ASSERT_TRUE(window) << which.toStdString();
        last = which;
        testsupport::child<QPushButton>(window, "OKButton")->click();
    };
    if (GetParam().firstInsideQueuedBox)
        script.insideNextBox(acknowledgeNext);
    else
        acknowledgeNext();
    testsupport::runDeferredDeletes();
    // The main window's message-box timer shows what waits, one box at a time.
    for (int i = 0; i < 5 && Module1::gErrorQueue->Count() > 0; ++i) {
        form->MBoxTimer_Timer();
        testsupport::runDeferredDeletes();
    }

    EXPECT_TRUE(toAcknowledge.empty());
    EXPECT_EQ(DistressMessageForm::form(false), nullptr);
    EXPECT_EQ(EGC_DistressMsgForm::form(false), nullptr);
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
    EXPECT_EQ(form->MessageLogShown, last == QLatin1String("egc") ? MainForm::EgcView : MainForm::InboxView);
    // Each view's box names the index it could not make.
    const QString inboxIndex = data.file(QStringLiteral("Inbox/IN.IDX"));
    const QString egcIndex = data.file(QStringLiteral("EGC/EGC.IDX"));
    const QString shown = script.texts.join(QStringLiteral("\n---\n"));
    EXPECT_TRUE(shown.contains(QStringLiteral("(MainForm.InboxButton_Click) Error '76': Path not found.\r\n"
                                              "Could not open the file '")
                               + inboxIndex + QStringLiteral("'.")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("(MainForm.EGCButton_Click) Error '76': Path not found.\r\n"
                                              "Could not open the file '")
                               + egcIndex + QStringLiteral("'.")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("<Unknown file name>"))) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AlarmAcknowledgementTest,
    ::testing::Values(
        // The alarm that flashed last is the window a box opens over; it was
        // deleted, acknowledged from inside that box, with the box still
        // open on the stack.
        OrderCase {"MessageThenEgcInsideTheInboxBoxOverTheEgcAlarm", "egc", false, {"message", "egc"}},
        OrderCase {"MessageThenEgcInsideTheInboxBoxOverTheMessageAlarm", "message", false, {"message", "egc"}},
        OrderCase {"EgcThenMessageInsideTheQueuedBoxOverTheMessageAlarm", "message", false, {"egc", "message"}},
        OrderCase {"EgcInsideTheStoreErrorBoxOverTheEgcAlarmThenMessage", "egc", true, {"egc", "message"}},
        OrderCase {"MessageInsideTheStoreErrorBoxThenEgcInsideTheInboxBox", "egc", true, {"message", "egc"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The alarms keep themselves on top and flash every 333 ms; the box that waits
// for an answer blocks their OK buttons. The box must stay in front of them
// (on top as they are, and never raised over) and hold the keyboard, or the
// operator sees an alarm that cannot be acknowledged and no box to answer.
TEST_F(AlarmsOverUnwritableFolders, AWaitingBoxStaysInFrontOfTheFlashingAlarmsWhichAcknowledgeOnceItIsAnswered)
{
    distressEgcArrives();
    DistressMessageForm::start(3);
    flash(QStringLiteral("egc"));
    flash(QStringLiteral("message"));
    ASSERT_EQ(QApplication::activeWindow(), alarm(QStringLiteral("message")));

    BoxScript script;
    bool boxOnTop = false;
    std::string frontWhileOpen;
    bool alarmsShown = false;
    bool messageAlarmLeftUp = false;
    script.insideNextBox([&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && box->windowHandle()
                   && box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        // Both alarms flash while the box waits.
        alarm(QStringLiteral("egc"))->FlashTimer_Timer();
        alarm(QStringLiteral("message"))->FlashTimer_Timer();
        QCoreApplication::processEvents();
        QWidget* front = QApplication::activeWindow();
        frontWhileOpen = front == box ? "the box" : front ? front->objectName().toStdString() : "no window";
        alarmsShown = alarm(QStringLiteral("egc"))->isVisible() && alarm(QStringLiteral("message"))->isVisible();
        // The operator clicks the alarm's OK before answering the box.
        clickAsTheOperator(testsupport::child<QPushButton>(alarm(QStringLiteral("message")), "OKButton"));
        testsupport::runDeferredDeletes();
        messageAlarmLeftUp = alarm(QStringLiteral("message")) != nullptr;
    });
    form->MBoxTimer_Timer();
    ASSERT_EQ(script.texts.size(), 1) << script.texts.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(boxOnTop);
    EXPECT_TRUE(alarmsShown);
    EXPECT_TRUE(messageAlarmLeftUp);
    EXPECT_EQ(frontWhileOpen, "the box");

    // The box answered, the next flash brings each alarm forward and its OK
    // acknowledges it.
    for (const QString& which : {QStringLiteral("message"), QStringLiteral("egc")}) {
        QPointer<AlarmWindow> window = alarm(which);
        ASSERT_TRUE(window) << which.toStdString();
        flash(which);
        clickAsTheOperator(testsupport::child<QPushButton>(window, "OKButton"));
        testsupport::runDeferredDeletes();
        EXPECT_FALSE(window) << which.toStdString();
    }
}

} // namespace
