#include "shell/CommandDispatcher.h"
#include "shell/FormKeys.h"
#include "shell/HotListState.h"
#include "shell/cHotList.h"
#include "shell/ui/FormKeyFilter.h"
#include "shell/ui/HotListPopup.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The one Forms entry the tests use: form 0, "Index page".
class OneFormMenu : public IMainForm {
public:
    int GetMnuFomsIndex(const QString& fileName) const override { return fileName == "index.htm" ? 0 : -1; }
    QString GetMnuFomsFileName(int index) const override { return index == 0 ? "index.htm" : ""; }
    QString GetMnuFomsName(int index) const override { return index == 0 ? "Index page" : ""; }
};

// ---- which entries the popup offers ----

struct StateCase {
    const char* name;
    HotListState::Conditions conditions;
    QList<HotListCommandId> offered;

    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

class HotListOffers : public testing::TestWithParam<StateCase> {};

TEST_P(HotListOffers, EnabledEntriesFollowTheTransceiverState)
{
    cHotList list;
    // A transceiver command, a view, the distress set-up, COM settings,
    // compact mode, a preferred region and an antenna, in this order.
    const QList<HotListCommandId> used {700, 300, 500, 737, 305, 708, 732};
    for (HotListCommandId id : used)
        list.add(id);
    HotListState::EnableHotListItems(list, GetParam().conditions);
    QList<HotListCommandId> offered;
    for (const auto& entry : HotListState::popupEntries(list.GetItems()))
        offered << HotListState::chosenCommand(entry.itemId);
    EXPECT_EQ(offered, GetParam().offered);
    // Left-out entries keep their place.
    EXPECT_EQ(list.GetItems().size(), used.size());
}

INSTANTIATE_TEST_SUITE_P(
    HotListState, HotListOffers,
    testing::Values(StateCase {"Disconnected", {false, 0, true}, {300, 737, 305, 708}},
                    StateCase {"Connected", {true, 0, true}, {700, 300, 500, 305, 708, 732}},
                    StateCase {"ConnectedWithoutDistressFunction", {true, 1, true}, {700, 300, 305, 708, 732}},
                    StateCase {"SmallScreen", {false, 0, false}, {300, 737, 708}}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- the popup ----

class Popup : public testing::Test {
protected:
    Popup()
        : popup(&list, &dispatcher, &window)
    {
        list.MenuInterface(std::make_shared<OneFormMenu>());
        // The handlers count their own use, as every numbered command does.
        for (HotListCommandId id : {300, 700, 737}) {
            dispatcher.setHandler(id, [this, id] {
                ran << id;
                list.add(id);
            });
        }
        dispatcher.setFormsHandler([this](int index) {
            ran << index;
            list.add(index);
        });
        window.show();
    }
    ~Popup() override
    {
        if (popup.currentPopup())
            popup.currentPopup()->hide();
    }

    QStringList offeredTexts() const
    {
        QStringList texts;
        if (popup.currentPopup()) {
            for (const QAction* a : popup.currentPopup()->actions())
                texts << a->text();
        }
        return texts;
    }
    QAction* offered(const QString& text) const
    {
        for (QAction* a : popup.currentPopup()->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }

    QWidget window;
    cHotList list;
    CommandDispatcher dispatcher;
    HotListPopup popup;
    QList<HotListCommandId> ran;
};

TEST_F(Popup, WhileDisconnectedOffersOnlyWhatWorksAndRunsTheChoice)
{
    for (HotListCommandId id : {700, 700, 300, 737})
        list.add(id);
    HotListState::EnableHotListItems(list, {false, 0, true});

    popup.armHotListTimer();
    EXPECT_TRUE(popup.HotListTimer()->isActive());
    EXPECT_EQ(popup.HotListTimer()->interval(), 100);
    popup.HotListTimer_Timer();
    EXPECT_FALSE(popup.HotListTimer()->isActive());
    ASSERT_NE(popup.currentPopup(), nullptr);
    EXPECT_EQ(offeredTexts(), (QStringList {"View Editor", "COM setttings..."}));

    offered("COM setttings...")->trigger();
    EXPECT_EQ(ran, QList<HotListCommandId> {737});
    // The disabled login entry kept its place; COM settings counted and
    // passed the View entry.
    QList<HotListCommandId> order;
    for (const HotListItem& item : list.GetItems())
        order << item.MenuId;
    EXPECT_EQ(order, (QList<HotListCommandId> {700, 737, 300}));
}

TEST_F(Popup, EmptyListShowsNothingAndRunsNothing)
{
    popup.armHotListTimer();
    popup.HotListTimer_Timer();
    EXPECT_EQ(popup.currentPopup(), nullptr);
    EXPECT_FALSE(popup.HotListTimer()->isActive());
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(Popup, ClosingWithoutAChoiceRunsAndCountsNothing)
{
    list.add(300);
    popup.HotListTimer_Timer();
    ASSERT_NE(popup.currentPopup(), nullptr);
    popup.currentPopup()->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(popup.currentPopup(), nullptr);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(list.GetItems().first().Hits, 0);
}

TEST_F(Popup, FirstFormRunsLikeAnyOtherFormsEntry)
{
    list.add(0);
    popup.HotListTimer_Timer();
    ASSERT_EQ(offeredTexts(), QStringList {"Index page"});
    offered("Index page")->trigger();
    EXPECT_EQ(ran, QList<HotListCommandId> {0});
    EXPECT_EQ(list.GetItems().first().Hits, 1);
}

TEST_F(Popup, NoSecondPopupWhileOneIsOpen)
{
    list.add(300);
    popup.HotListTimer_Timer();
    QMenu* first = popup.currentPopup();
    popup.HotListTimer_Timer();
    EXPECT_EQ(popup.currentPopup(), first);
    EXPECT_EQ(window.findChildren<QMenu*>("HotListPopup").size(), 1);
}

// ---- the form-wide keys ----

struct KeyCase {
    const char* name;
    int keyCode;
    int shift;
    QString inHarbourButton;
    QStringList expected;

    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class FormKeyDown : public testing::TestWithParam<KeyCase> {};

TEST_P(FormKeyDown, CallsInOrder)
{
    QStringList calls;
    FormKeys::Actions actions;
    actions.composerHotKeys = [&](int key, int shift) { calls << QStringLiteral("composer %1 %2").arg(key).arg(shift); };
    actions.sendButtonClick = [&] { calls << "send"; };
    actions.handleFunctionKey = [&](int key, int mods) { calls << QStringLiteral("function %1 %2").arg(key).arg(mods); };
    actions.iniValue = [&](const QString& key) { return key == "[InHarbourButton]" ? GetParam().inHarbourButton : ""; };
    actions.pushInHarbourButton = [&] { calls << "in harbour"; };
    actions.armHotListTimer = [&] { calls << "hot list"; };
    FormKeys::Form_KeyDown(GetParam().keyCode, GetParam().shift, actions);
    EXPECT_EQ(calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FormKeys, FormKeyDown,
    testing::Values(
        KeyCase {"CtrlEnterSends", 13, 2, "0", {"composer 13 2", "send", "function 13 2"}},
        KeyCase {"EnterAloneDoesNotSend", 13, 0, "0", {"composer 13 0", "function 13 0"}},
        KeyCase {"CtrlShiftEnterDoesNotSend", 13, 3, "0", {"composer 13 3", "function 13 3"}},
        KeyCase {"HighShiftBitsAreNoModifiers", 13, 8 | 2, "0", {"composer 13 10", "send", "function 13 2"}},
        KeyCase {"F3GoesToTheFunctionKeys", 114, 0, "0", {"composer 114 0", "function 114 0"}},
        KeyCase {"F11PushesWhenTheButtonIsOn", 122, 0, "1", {"composer 122 0", "function 122 0", "in harbour"}},
        KeyCase {"F11DoesNothingWhenTheButtonIsOff", 122, 0, "0", {"composer 122 0", "function 122 0"}},
        KeyCase {"F12WithAltStillOpensTheHotList", 123, 4, "0", {"composer 123 4", "function 123 4", "hot list"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FormKeyFilterTest, SeesEachKeyOnceWithoutTakingItFromTheControl)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    QStringList calls;
    FormKeys::Actions actions;
    actions.composerHotKeys = [&](int key, int shift) { calls << QStringLiteral("%1 %2").arg(key).arg(shift); };
    new FormKeyFilter(&window, actions);
    window.show();
    field->setFocus();

    // F12 is not the field's: it travels on to the window, and still counts once.
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::AltModifier);
    QApplication::sendEvent(field, &f12);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    QApplication::sendEvent(field, &a);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QApplication::sendEvent(field, &enter);

    EXPECT_EQ(calls, (QStringList {"123 4", "65 1", "13 2"}));
    EXPECT_EQ(field->text(), "A");
}

} // namespace
