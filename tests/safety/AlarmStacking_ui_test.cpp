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
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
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
        // As the program does at start.
        ModalWindows::watch();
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

void PrintTo(const Opener& opener, std::ostream* os)
{
    *os << opener.name;
}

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

// The places the operator can open a waiting window from.
const Opener kMessageBox {"MessageBox", [](AlarmStackingTest&, QWidget*) {
                              platform::msgBox(QStringLiteral("Could not open the file"), platform::MbOkCancel,
                                               QStringLiteral("Error 70"));
                          }};
const Opener kSaveToFile {"SaveToFile", [](AlarmStackingTest& fixture, QWidget* owner) {
                              CommonDialogs::SaveToFile(owner, QStringLiteral("draft"), QStringLiteral("draft.txt"),
                                                        QStringLiteral("Save draft of Editor to file"), fixture.data.path());
                          }};
const Opener kFolderBrowser {"FolderBrowser", [](AlarmStackingTest& fixture, QWidget* owner) {
                                 BrowseDirectorysOnly::BrowseForFolder(owner, QStringLiteral("Select A Directory"),
                                                                       fixture.data.path(), [](const QString&) {});
                             }};
const Opener kChangeLesName {"ChangeLesName", [](AlarmStackingTest&, QWidget*) {
                                 LESConfigForm* list = LESConfigForm::form(true);
                                 list->LesList(1)->addItems({QStringLiteral("104, East Four"), QStringLiteral("102, Burum")});
                                 list->show();
                                 list->LesList(1)->setCurrentRow(0);
                                 list->EditButton_Click(1);
                             }};
const Opener kShowModalForm {"ShowModalForm", [](AlarmStackingTest& fixture, QWidget* owner) {
                                 auto* form = new QDialog;
                                 form->setAttribute(Qt::WA_DeleteOnClose);
                                 form->setWindowTitle(QStringLiteral("Distress test mode"));
                                 auto* field = new QLineEdit(form);
                                 field->setObjectName(QStringLiteral("Field"));
                                 (new QVBoxLayout(form))->addWidget(field);
                                 fixture.showModal.ShowModal(form, owner, [] {});
                             }};

INSTANTIATE_TEST_SUITE_P(
    Places, WaitingWindowTest,
    ::testing::Combine(::testing::Values(kMessageBox, kSaveToFile, kFolderBrowser, kChangeLesName, kShowModalForm),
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

// The window the window system hands the keyboard to while a window waits.
// After a click on an alarm's OK (which does nothing then) an X11 window
// manager gives it to the alarm, and Qt passes it on to the main window when
// the waiting window is modal to it; neither takes a key while the window
// waits.
struct KeyboardTaker {
    const char* name;
    std::function<QWidget*(QWidget* owner)> window;
};

void PrintTo(const KeyboardTaker& taker, std::ostream* os)
{
    *os << taker.name;
}

const KeyboardTaker kMainWindow {"MainWindow", [](QWidget* owner) { return owner; }};
const KeyboardTaker kMessageAlarm {"MessageAlarm", [](QWidget*) -> QWidget* { return DistressMessageForm::form(false); }};
const KeyboardTaker kEgcAlarm {"EgcAlarm", [](QWidget*) -> QWidget* { return EGC_DistressMsgForm::form(false); }};

// Notes whether a key reached one of the waiting window's controls.
class KeyWatch : public QObject {
public:
    explicit KeyWatch(QWidget* waiting)
        : m_waiting(waiting)
    {
        qApp->installEventFilter(this);
    }
    ~KeyWatch() override { qApp->removeEventFilter(this); }
    bool reached = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_waiting)
            reached = true;
        return false;
    }

private:
    QWidget* m_waiting;
};

class WaitingKeyboardTest : public AlarmStackingTest,
                            public ::testing::WithParamInterface<std::tuple<Opener, KeyboardTaker>> {};

TEST_P(WaitingKeyboardTest, KeysReachTheWaitingWindowWhateverTookTheKeyboardMeanwhile)
{
    const Opener& opener = std::get<0>(GetParam());
    const KeyboardTaker& taker = std::get<1>(GetParam());
    EGC_DistressMsgForm::start(3);
    for (int i = 0; i < 2; ++i) {
        alarmFlashes();
        EGC_DistressMsgForm::form(false)->FlashTimer_Timer();
    }

    bool done = false;
    bool waitingHasKeyboard = false;
    int keysReached = 0;
    bool alarmsUp = false;
    std::string title;
    QTimer::singleShot(0, &owner, [&] {
        auto* waiting = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(waiting);
        title = waiting->windowTitle().toStdString();
        QWidget* taken = taker.window(&owner);
        ASSERT_TRUE(taken && taken->windowHandle());
        taken->windowHandle()->requestActivate();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        waitingHasKeyboard = QGuiApplication::focusWindow() == waiting->windowHandle();
        // Keys go where the window system sends them: to the window that
        // has the keyboard.
        for (Qt::Key key : {Qt::Key_X, Qt::Key_Y, Qt::Key_Z}) {
            KeyWatch watch(waiting);
            if (QWindow* focus = QGuiApplication::focusWindow())
                QTest::keyClick(focus, key);
            keysReached += watch.reached ? 1 : 0;
        }
        alarmsUp = DistressMessageForm::form(false) && DistressMessageForm::form(false)->isVisible()
                   && EGC_DistressMsgForm::form(false) && EGC_DistressMsgForm::form(false)->isVisible();
        waiting->reject();
        done = true;
    });
    opener.open(*this, &owner);
    for (int i = 0; i < 20 && !done; ++i)
        QCoreApplication::processEvents();
    testsupport::runDeferredDeletes();
    ASSERT_TRUE(done);
    EXPECT_TRUE(waitingHasKeyboard) << title;
    EXPECT_EQ(keysReached, 3) << title;
    // The keys were the waiting window's: neither alarm took them.
    EXPECT_TRUE(alarmsUp) << title;
}

INSTANTIATE_TEST_SUITE_P(
    AfterAClickElsewhere, WaitingKeyboardTest,
    ::testing::Combine(::testing::Values(kMessageBox, kSaveToFile, kChangeLesName, kShowModalForm),
                       ::testing::Values(kMainWindow, kMessageAlarm, kEgcAlarm)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
    });

// A dialog modal to the main window leaves a window of its own (one with no
// owner) open to the operator: clicked, it keeps the keyboard.
TEST_F(AlarmStackingTest, AWindowTheWaitingOneDoesNotBlockKeepsTheKeyboard)
{
    alarmFlashes();
    CommonDialogs::SaveToFile(&owner, QStringLiteral("draft"), QStringLiteral("draft.txt"),
                              QStringLiteral("Save draft of Editor to file"), data.path());
    QPointer<QWidget> dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    other.windowHandle()->requestActivate();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), other.windowHandle());
    if (QWindow* focus = QGuiApplication::focusWindow())
        QTest::keyClick(focus, Qt::Key_X);
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    dialog->close();
}

// openbox gives a waiting window a minimise button whatever the window asks
// for, and minimises the main window with it: nothing would be left on the
// screen to answer, and no panel to bring it back.
class MinimisedWaitingWindowTest : public AlarmStackingTest, public ::testing::WithParamInterface<Opener> {};

TEST_P(MinimisedWaitingWindowTest, ComesBackAtOnceWithTheWindowsItStandsOver)
{
    bool done = false;
    bool back = false;
    bool ownerBack = false;
    bool active = false;
    std::string title;
    QTimer::singleShot(0, &owner, [&] {
        auto* waiting = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(waiting);
        title = waiting->windowTitle().toStdString();
        owner.setWindowState(owner.windowState() | Qt::WindowMinimized);
        waiting->setWindowState(waiting->windowState() | Qt::WindowMinimized);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        back = waiting->isVisible() && !waiting->isMinimized();
        ownerBack = !owner.isMinimized();
        active = QApplication::activeWindow() == waiting;
        waiting->reject();
        done = true;
    });
    GetParam().open(*this, &owner);
    for (int i = 0; i < 20 && !done; ++i)
        QCoreApplication::processEvents();
    testsupport::runDeferredDeletes();
    ASSERT_TRUE(done);
    EXPECT_TRUE(back) << title;
    EXPECT_TRUE(ownerBack) << title;
    EXPECT_TRUE(active) << title;
}

INSTANTIATE_TEST_SUITE_P(Places, MinimisedWaitingWindowTest,
                         ::testing::Values(kMessageBox, kSaveToFile, kChangeLesName, kShowModalForm),
                         [](const auto& row) { return std::string(row.param.name); });

// With nothing waiting the operator may minimise the program as ever.
TEST_F(AlarmStackingTest, TheMainWindowStaysMinimisedWhileNothingWaits)
{
    owner.setWindowState(owner.windowState() | Qt::WindowMinimized);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(owner.isMinimized());
}

} // namespace
