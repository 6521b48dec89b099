// A window that waits for an answer stands above the alarm windows, which
// keep themselves above every window, whether it opened before the alarm or
// while it flashes; once it is answered the alarm acknowledges. With no alarm
// up it is an ordinary dialog of its owner, kept above nothing else. One row
// per place the operator can open such a window from.
#include "config/ui/LesForms.h"
#include "core/CConfiguration.h"
#include "core/ui/BrowseDirectorysOnly.h"
#include "core/ui/ModalWindows.h"
#include "core/ui/cShowModal.h"
#include "platform/MessageBoxes.h"
#include "platform/Sound.h"
#include "platform/ui/QtMessageBoxes.h"
#include "platform/ui/ScreenSaverService.h"
#include "safety/ui/AlarmWindows.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"
#include "views/ui/CommonDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

class AlarmStackingTest : public testing_support::DataFolderTest {
public:
    using DataFolderTest::data;

protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        owner.setObjectName(QStringLiteral("MainForm"));
        owner.resize(640, 480);
        AlarmWindows::wire(&owner);
        LESConfigForm::setOwner(&owner);
        platform::setSoundPlayer(&player);
        platform::setScreenSaver(&screenSaver);
        boxes.setOwner(&owner);
        platform::setMessageBoxes(&boxes);
        owner.show();
        QApplication::setActiveWindow(&owner);
    }
    void TearDown() override
    {
        platform::setMessageBoxes(nullptr);
        DistressMessageForm::unload();
        EGC_DistressMsgForm::unload();
        LESConfigForm::unload();
        testsupport::runDeferredDeletes();
        platform::setSoundPlayer(nullptr);
        platform::setScreenSaver(nullptr);
        Module1::ResetProgramState();
    }

    static void alarmFlashes()
    {
        if (!DistressMessageForm::form(false))
            DistressMessageForm::start(3);
        DistressMessageForm::form(false)->FlashTimer_Timer();
        QCoreApplication::processEvents();
    }

    // A click that comes through the window system, as the operator's does.
    static void clickAsTheOperator(QPushButton* button)
    {
        QWidget* window = button->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(window, button->rect().center()));
    }

    QWidget owner;
    platform::QtMessageBoxes boxes;
    testing_support::FakeSoundPlayer player;
    testing_support::FakeScreenSaver screenSaver;

public:
    cShowModal showModal;
};

struct Opener {
    const char* name;
    std::function<void(AlarmStackingTest&, QWidget* owner)> open;
};

class WaitingWindowTest : public AlarmStackingTest,
                          public ::testing::WithParamInterface<std::tuple<Opener, bool>> {};

TEST_P(WaitingWindowTest, StandsAboveTheAlarmWhichAcknowledgesOnceItIsAnswered)
{
    const Opener& opener = std::get<0>(GetParam());
    const bool alarmFirst = std::get<1>(GetParam());
    if (alarmFirst)
        alarmFlashes();

    bool answered = false;
    bool keptAbove = false;
    bool innermost = false;
    bool alarmUp = false;
    std::string title;
    // Runs once the window waits (inside its own event loop where it has one).
    QTimer::singleShot(0, &owner, [&] {
        auto* waiting = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(waiting);
        title = waiting->windowTitle().toStdString();
        alarmFlashes();
        alarmFlashes();
        alarmUp = DistressMessageForm::form(false) && DistressMessageForm::form(false)->isVisible();
        keptAbove = ModalWindows::keptAbove(waiting);
        innermost = !ModalWindows::waiting().isEmpty() && ModalWindows::waiting().constLast() == waiting;
        waiting->reject();
        answered = true;
    });
    opener.open(*this, &owner);
    for (int i = 0; i < 20 && !answered; ++i)
        QCoreApplication::processEvents();
    testsupport::runDeferredDeletes();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(alarmUp) << title;
    EXPECT_TRUE(keptAbove) << title;
    EXPECT_TRUE(innermost) << title;
    EXPECT_TRUE(ModalWindows::waiting().isEmpty());

    // Answered: the next flash brings the alarm forward and its OK acknowledges.
    QPointer<DistressMessageForm> alarm = DistressMessageForm::form(false);
    ASSERT_TRUE(alarm);
    alarmFlashes();
    clickAsTheOperator(testsupport::child<QPushButton>(alarm, "OKButton"));
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(alarm);
}

INSTANTIATE_TEST_SUITE_P(
    Places, WaitingWindowTest,
    ::testing::Combine(
        ::testing::Values(
            Opener {"MessageBox",
                    [](AlarmStackingTest&, QWidget*) {
                        platform::msgBox(QStringLiteral("Could not open the file"), platform::MbOkCancel,
                                         QStringLiteral("Error 70"));
                    }},
            Opener {"SaveToFile",
                    [](AlarmStackingTest& fixture, QWidget* owner) {
                        CommonDialogs::SaveToFile(owner, QStringLiteral("draft"), QStringLiteral("draft.txt"),
                                   QStringLiteral("Save draft of Editor to file"), fixture.data.path());
                    }},
            Opener {"FolderBrowser",
                    [](AlarmStackingTest& fixture, QWidget* owner) {
                        BrowseDirectorysOnly::BrowseForFolder(owner, QStringLiteral("Select A Directory"), fixture.data.path(),
                                                              [](const QString&) {});
                    }},
            Opener {"ChangeLesName",
                    [](AlarmStackingTest&, QWidget*) {
                        LESConfigForm* list = LESConfigForm::form(true);
                        list->LesList(1)->addItems({QStringLiteral("104, East Four"), QStringLiteral("102, Burum")});
                        list->show();
                        list->LesList(1)->setCurrentRow(0);
                        list->EditButton_Click(1);
                    }},
            Opener {"ShowModalForm",
                    [](AlarmStackingTest& fixture, QWidget* owner) {
                        auto* form = new QDialog;
                        form->setAttribute(Qt::WA_DeleteOnClose);
                        form->setWindowTitle(QStringLiteral("Distress test mode"));
                        fixture.showModal.ShowModal(form, owner, [] {});
                    }}),
        ::testing::Bool()),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + (std::get<1>(row.param) ? "_AlarmFirst" : "_AlarmWhileOpen");
    });

// With no alarm up a box is its owner's dialog and above nothing else; once
// the last alarm is acknowledged, a window still waiting is above nothing
// else again.
TEST_F(AlarmStackingTest, AWaitingWindowStaysAboveOtherProgramsOnlyWhileAnAlarmIsUp)
{
    CommonDialogs::SaveToFile(&owner, QStringLiteral("draft"), QStringLiteral("draft.txt"),
               QStringLiteral("Save draft of Editor to file"), data.path());
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(ModalWindows::keptAbove(dialog));
    alarmFlashes();
    EXPECT_TRUE(ModalWindows::keptAbove(dialog));
    // The alarm goes while the dialog still waits (the program unloads it).
    DistressMessageForm::unload();
    testsupport::runDeferredDeletes();
    ASSERT_EQ(DistressMessageForm::form(false), nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(ModalWindows::keptAbove(dialog));
    dialog->close();
}

TEST_F(AlarmStackingTest, ABoxIsTheMainWindowsDialogWithoutMinimiseOrMaximise)
{
    bool ownedByMain = false;
    bool transientOfMain = false;
    bool minMax = true;
    bool keptAbove = true;
    QTimer::singleShot(0, &owner, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        ownedByMain = box->parentWidget() == &owner && box->windowType() == Qt::Dialog;
        transientOfMain = box->windowHandle() && box->windowHandle()->transientParent() == owner.windowHandle();
        minMax = box->windowFlags() & Qt::WindowMinMaxButtonsHint;
        keptAbove = ModalWindows::keptAbove(box);
        box->accept();
    });
    platform::msgBox(QStringLiteral("Message not saved"), platform::MbOkOnly, QStringLiteral("Kestrova Info"));
    EXPECT_TRUE(ownedByMain);
    EXPECT_TRUE(transientOfMain);
    EXPECT_FALSE(minMax);
    EXPECT_FALSE(keptAbove);
}

} // namespace
