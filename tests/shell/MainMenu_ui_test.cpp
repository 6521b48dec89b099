/*
 * Checks the main menu that MainMenu::build puts on a QMenuBar: its menus and rows, the numbers of
 * its commands, and how choosing an item reaches a handler. Tests that need the menu get a fresh
 * dispatcher and menu bar from MenuFixture, and the table-driven ones compare live actions,
 * flattened to rows, with expected rows. The numbering tests cross-check the action in the menu,
 * its number and the static HotListCommands table. The behaviour tests plug in handlers, trigger
 * actions and read what the handlers recorded. The fixture builds widgets, so a QApplication must
 * exist before it is constructed.
 */
#include "shell/CommandDispatcher.h"
#include "shell/HotListCommandId.h"
#include "shell/MenuCommands.h"
#include "shell/ui/MainMenu.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// One line of a menu as the operator sees it: "-" for a separator, else the
// item's object name, text and shortcut.
struct Row {
    QString name;
    // Kept with its ampersands: a single & marks the mnemonic letter and && is a literal
    // ampersand, so moving a mnemonic fails the comparison.
    QString text;
    QString shortcut;

    friend bool operator==(const Row&, const Row&) = default;
    // GoogleTest finds this by argument-dependent lookup and uses it to print rows that differ.
    friend void PrintTo(const Row& r, std::ostream* os)
    {
        *os << r.name.toStdString() << " \"" << r.text.toStdString() << "\" " << r.shortcut.toStdString();
    }
};

// Leaves text and shortcut empty, so a separator matches by position alone and the expected tables
// need not know any name it carries.
Row sep()
{
    return Row {QStringLiteral("-"), QString(), QString()};
}

// Works on a menu bar's actions as well as a menu's. A submenu shows up as one row, through its
// menu action, and is not descended into, so each submenu needs a table entry of its own.
QList<Row> rowsOf(const QList<QAction*>& actions)
{
    QList<Row> rows;
    for (const QAction* a : actions) {
        if (a->isSeparator())
            rows << sep();
        else
            rows << Row {a->objectName(), a->text(), a->shortcut().toString(QKeySequence::PortableText)};
    }
    return rows;
}

// Deliberately not derived from testing::Test: the fixtures below combine it with either Test or
// TestWithParam, and the latter already brings in Test as a base.
class MenuFixture {
protected:
    MenuFixture()
        : bar(std::make_unique<QMenuBar>())
        , menu(MainMenu::build(bar.get(), &dispatcher))
    {
    }
    // Must stay declared before bar and menu. Members are built in declaration order and destroyed
    // in reverse, so the dispatcher exists when build() receives its address and outlives the menu
    // bar.
    CommandDispatcher dispatcher;
    std::unique_ptr<QMenuBar> bar;
    // Raw pointer returned by build(); the fixture never deletes it.
    MainMenu* menu;
};

class MenuBar : public MenuFixture, public testing::Test {};

// Order counts here, because the lists are compared element by element. The rows also require each
// menu's action to carry an object name, not just the QMenu itself.
TEST_F(MenuBar, TopLevelMenusLeftToRight)
{
    EXPECT_EQ(rowsOf(bar->actions()),
              (QList<Row> {{"mnuFile", "&File", ""},
                           {"mnuEdit", "&Edit", ""},
                           {"mnuView", "&View", ""},
                           {"mnuMessages", "&Messages", ""},
                           {"DistressMenu", "&Distress", ""},
                           {"mnuPosition", "&Position", ""},
                           {"mnuOptions", "&Options", ""},
                           {"mnuForms", "Fo&rms", ""},
                           {"mnuHelp", "&Help", ""},
                           {"mnuDebug", "&Debug", ""},
                           {"mnuTest", "&Test", ""}}));
}

struct MenuCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    QString menu;
    QString parent; // "" for the menu bar
    QList<Row> rows;

    // Prints just the name; otherwise a failing case would be described by its whole row table.
    friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

class MenuContents : public MenuFixture, public testing::TestWithParam<MenuCase> {};

TEST_P(MenuContents, ItemsTextsShortcutsAndSeparatorsInOrder)
{
    // The assertion below ends the test on an unknown name, before m is dereferenced.
    const QMenu* m = menu->menu(GetParam().menu);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(rowsOf(m->actions()), GetParam().rows);
    // Found by name from the menu bar, as the window finds it, and hanging
    // below the menu the table places it in.
    EXPECT_EQ(bar->findChild<QMenu*>(GetParam().menu), m);
    // A top-level menu must hang on the bar itself, a nested one in its parent's actions. For
    // example, PositionReportMenu is looked for in ConfigMenu, not in mnuOptions two levels up.
    if (GetParam().parent.isEmpty())
        EXPECT_TRUE(bar->actions().contains(m->menuAction()));
    else
        EXPECT_TRUE(menu->menu(GetParam().parent)->actions().contains(m->menuAction()));
}

// Builds nine rows: the setup item, then mnuF1 to mnuF8 with the texts F1 to F8. The key items are
// expected to have no shortcut, although their texts are key names.
QList<Row> functionKeyRows()
{
    QList<Row> rows {{"mnuFunctionKeySetup", "Set up function keys...", "Ctrl+F"}};
    for (int n = 1; n <= 8; ++n)
        rows << Row {QStringLiteral("mnuF%1").arg(n), QStringLiteral("F%1").arg(n), ""};
    return rows;
}

// Submenus appear twice: as a row in their parent's case and as a case of their own. ConfigMenu,
// for instance, is the last row of Options and also the menu of Configuration, with mnuOptions as
// its parent. A new submenu therefore needs both entries. The Forms, Debug and Test menus have no
// case here.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, MenuContents,
    testing::Values(
        MenuCase {"File", "mnuFile", "",
                  {{"LoadFileMenu", "&Load File...", ""},
                   {"MergeFileMenu", "&Merge File...", ""},
                   {"SaveEditorMenu", "&Save Editor...", ""},
                   {"MnuClearEditor", "&Clear Editor", ""},
                   sep(),
                   {"PrintEditorMenu", "&Print Editor...", ""},
                   sep(),
                   {"ExitMenu", "E&xit", ""}}},
        MenuCase {"Edit", "mnuEdit", "",
                  {{"InsertPosition", "Insert &position", "Ctrl+P"},
                   {"mnuInsertSpeedCourse", "Insert speed and &course", "Ctrl+E"},
                   {"InsertSignature", "Insert &signature", "Ctrl+S"},
                   {"insertmobilenumber", "Insert &mobile number", "Ctrl+M"},
                   {"Insertutcdatetime", "Insert &UTC date && time", "Ctrl+U"},
                   {"InsertLocalDateTime", "Insert &local date && time", "Ctrl+L"},
                   {"mnuInsertVesselName", "Insert vessel name", "Ctrl+N"},
                   {"mnuInsertVesselData", "Insert full vessel data", ""},
                   sep(),
                   {"mnuVesselData", "Enter &vessel data...", ""},
                   {"DefineSignature", "&Define Signature...", ""}}},
        MenuCase {"View", "mnuView", "",
                  {{"mnuViewEditor", "E&ditor", ""},
                   {"mnuViewDistressEditor", "&Distress Message Editor", ""},
                   {"InboxMenu", "&Inbox", ""},
                   {"SentItemsMenu", "&Outbox", ""},
                   {"EgcMenu", "&EGC", ""},
                   {"mnuInfoLog", "Info &log", ""},
                   {"mnuBrowser", "Catch reporting", ""},
                   {"mnuCompactMode", "&Compact mode", ""}}},
        MenuCase {"Messages", "mnuMessages", "",
                  {{"SendMessage", "&Send Message", ""}, {"mnuFunctionKeyS", "Default messages", ""}}},
        MenuCase {"DefaultMessages", "mnuFunctionKeyS", "mnuMessages", functionKeyRows()},
        MenuCase {"Distress", "DistressMenu", "",
                  {{"DistressGeneratorMenu", "&Distress Alert Setup...", "Ctrl+D"},
                   {"mnuLatestDistress", "&Reset alarm / Latest Distress info...", ""},
                   {"DistressTestModeMenu", "Distress Test M&ode", "Ctrl+O"},
                   {"mnuTestSound", "Test Kestrova sound...", ""}}},
        MenuCase {"Position", "mnuPosition", "", {{"PositionInfoMenu", "&Position Info", ""}}},
        MenuCase {"Options", "mnuOptions", "",
                  {{"LoginMenu", "&Login", ""},
                   {"LogoutMenu", "Log&out", ""},
                   {"ScanMenu", "&Scan Preferred Ocean", ""},
                   sep(),
                   {"SetDefaultLESMenu", "Set Default L&ES...", ""},
                   {"SetDefaultISPMenu", "Set &Default ISP...", ""},
                   {"SetPreferredOceanMenu", "Set &Preferred Ocean", ""},
                   sep(),
                   {"TransceiverStatusMenu", "&Transceiver Status", "Ctrl+T"},
                   {"GPSStatusMenu", "&GPS Status", "Ctrl+G"},
                   {"LinktestMenu", "L&inktest", ""},
                   {"mnuSettings", "Settings...", ""},
                   {"ConfigMenu", "&Configuration", ""}}},
        MenuCase {"Login", "LoginMenu", "mnuOptions",
                  {{"LoginEastMenu", "[581] &East Atlantic", ""},
                   {"LoginPacificMenu", "[582] &Pacific", ""},
                   {"LoginIndianMenu", "[583] &Indian", ""},
                   {"LoginWestMenu", "[584] &West Atlantic", ""}}},
        MenuCase {"SetPreferredOcean", "SetPreferredOceanMenu", "mnuOptions",
                  {{"PreferredEastMenu", "[581] &East Atlantic", ""},
                   {"PreferredPacificMenu", "[582] &Pacific", ""},
                   {"PreferredIndianMenu", "[583] &Indian", ""},
                   {"PreferredWestMenu", "[584] &West Atlantic", ""},
                   {"PreferredNoneMenu", "&None", ""}}},
        MenuCase {"Configuration", "ConfigMenu", "mnuOptions",
                  {{"ConfigEGCMenu", "&EGC Setup", ""},
                   {"RoutingMenu", "&Routing", "Ctrl+R"},
                   {"PositionReportMenu", "&Position Report", ""},
                   {"DNIDMenu", "&DNIDs", ""},
                   {"ENIDMenu", "ENIDs", ""},
                   {"LMAlertSetting", "Landmobile Alert Setting", ""},
                   {"PasswordMenu", "Pass&words", ""},
                   {"TerminalModeMenu", "&Terminal Mode", ""},
                   {"LESMenu", "&Land Earth Stations", ""},
                   {"EMailServicesMenu", "&E-mail Service Providers", ""},
                   sep(),
                   {"mobileNoMenu", "&Mobile Number", ""},
                   {"AntennaMenu", "&Antenna", ""},
                   {"SetLocalTime", "Set Local T&ime...", ""},
                   {"CommSettings", "COM Settings...", ""}}},
        MenuCase {"PositionReport", "PositionReportMenu", "ConfigMenu",
                  {{"DNID", "DNID &PU Position Reporting", ""},
                   {"DNIDADSPositionReporting", "DNID &ADS Position Reporting", ""},
                   {"Message", "&Message Position Reporting", ""}}},
        MenuCase {"Passwords", "PasswordMenu", "ConfigMenu",
                  {{"TransmitPasswordMenu", "&Transmit Password", ""},
                   {"ConfigPasswordMenu", "&Config Password", ""},
                   {"mnuRemoteConfigPassword", "&Remote Config Password", ""}}},
        MenuCase {"Antenna", "AntennaMenu", "ConfigMenu",
                  {{"ZRQ701ABFMenu", "ZR-Q70&1A/B", ""},
                   {"ZRQ702LMenu", "ZR-Q70&2L", ""},
                   {"ZRQ705ABMenu", "ZR-Q705&A/B", ""},
                   {"ZRQ705LMMenu", "ZR-Q705&L/M", ""}}},
        MenuCase {"Help", "mnuHelp", "",
                  {{"aboutquorinmenu", "A&bout Kestrova", ""},
                   {"SystemInfoMenu", "System &Info", ""},
                   {"mnuLogging", "&Logging", ""}}}),
    [](const auto& p) { return std::string(p.param.name); });

// A few numbered commands: the item that carries each and its hot-list
// caption, one from each end of the numbering and the ones whose caption is
// not the item's text.
struct CommandCase {
    // Object name of the action. It doubles as the test's name suffix, so a name with parentheses
    // such as "mnuForm(0)" could not be used in this table.
    const char* item;
    HotListCommandId number;
    QString caption;

    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.item; }
};

const CommandCase kCommands[] = {
    {"LoadFileMenu", MenuCommand::kLoadFile, "Load file"},
    {"Insertutcdatetime", MenuCommand::kInsertUtcDateTime, "Insert UTC date and time"},
    {"SentItemsMenu", MenuCommand::kViewSentItems, "View Outbox"},
    {"mnuF8", MenuCommand::kFunctionKey8, "F8"},
    {"mnuLatestDistress", MenuCommand::kLatestDistress, "Reset alarm/Latest Distress info"},
    {"LoginEastMenu", MenuCommand::kLoginEast, "Login [581] East Atlantic"},
    {"PreferredNoneMenu", MenuCommand::kPreferredNone, "Set preferred None"},
    {"DNID", MenuCommand::kPuSettings, "PU Position Report setup..."},
    {"EMailServicesMenu", MenuCommand::kEMailServices, "ISP setup..."},
    {"CommSettings", MenuCommand::kCommSettings, "COM setttings..."},
    {"mnuLogging", MenuCommand::kLogging, "Logging"},
};

class CommandNumbers : public MenuFixture, public testing::TestWithParam<CommandCase> {};

// Follows the link in both directions, item to number and number to item, then checks that the
// static table gives the same name and the expected caption. The item is looked up from the menu
// bar by object name, independently of MainMenu's own lookups.
TEST_P(CommandNumbers, ItemNumberAndCaption)
{
    const CommandCase& c = GetParam();
    QAction* item = bar->findChild<QAction*>(c.item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(menu->commandNumber(item), c.number);
    EXPECT_EQ(menu->commandAction(c.number), item);
    EXPECT_EQ(HotListCommands::itemName(c.number), QString::fromLatin1(c.item));
    EXPECT_EQ(HotListCommands::menuCommandCaption(c.number), c.caption);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, CommandNumbers, testing::ValuesIn(kCommands),
                         [](const auto& p) { return std::string(p.param.item); });

// The top-level menu of every item below it, by the item's object name.
QHash<QString, QString> topLevelMenuOfItems(const QMenuBar& bar)
{
    // Walks each top-level menu with an explicit stack. The order of the walk does not matter,
    // since the result is a hash. Every action on the bar must have a menu, because menu() is
    // dereferenced without a check.
    QHash<QString, QString> top;
    for (const QAction* topAction : bar.actions()) {
        QList<const QMenu*> open {topAction->menu()};
        while (!open.isEmpty()) {
            const QMenu* m = open.takeLast();
            for (const QAction* a : m->actions()) {
                // Records the top-level menu, not the direct parent: RoutingMenu sits in
                // ConfigMenu but is stored under mnuOptions. A repeated object name would
                // overwrite the earlier entry.
                top.insert(a->objectName(), topAction->menu()->objectName());
                // A submenu's own action is recorded above like any other item, then its contents
                // are queued.
                if (a->menu())
                    open << a->menu();
            }
        }
    }
    return top;
}

// The invariants of the whole numbering: one item per number and one number
// per item, the hundreds say the top-level menu, every command has its own
// hot-list caption.
TEST_F(MenuBar, EveryCommandNumberHasOneItemInItsOwnMenuAndItsOwnCaption)
{
    // Keyed by number / 100 with integer division. Kernel of the rule: 718 gives 7, so RoutingMenu
    // must lie somewhere below mnuOptions, and 802 gives 8, so mnuLogging must lie below mnuHelp.
    const QHash<int, QString> menuOfHundreds {{1, "mnuFile"},     {2, "mnuEdit"},      {3, "mnuView"},
                                              {4, "mnuMessages"}, {5, "DistressMenu"}, {6, "mnuPosition"},
                                              {7, "mnuOptions"},  {8, "mnuHelp"}};
    const QHash<QString, QString> topMenu = topLevelMenuOfItems(*bar);
    const QList<HotListCommandId> numbers = HotListCommands::menuCommandNumbers();
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // is_sorted accepts equal neighbours, so duplicates need this separate check. Together the two
    // mean strictly ascending numbers.
    EXPECT_EQ(QSet<HotListCommandId>(numbers.begin(), numbers.end()).size(), numbers.size());
    QSet<QString> items;
    QSet<QString> captions;
    for (const HotListCommandId number : numbers) {
        // Adds the current number to any failure message inside the loop.
        SCOPED_TRACE(number);
        const QString item = HotListCommands::itemName(number);
        EXPECT_FALSE(item.isEmpty());
        items.insert(item);
        const QString caption = HotListCommands::menuCommandCaption(number);
        EXPECT_FALSE(caption.isEmpty());
        captions.insert(caption);
        EXPECT_EQ(HotListCommands::numberOfItem(item), number);
        // This command has a name and a caption in the table but no action in the menu, so the
        // checks on the action are skipped. The skip comes after the inserts so that its name and
        // caption still count towards the uniqueness checks at the end.
        if (number == MenuCommand::kContacts) {
            EXPECT_EQ(menu->commandAction(number), nullptr);
            continue;
        }
        const QAction* action = menu->commandAction(number);
        // Ends the whole test, not just this round, so later numbers go unchecked after a missing
        // action.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), item);
        EXPECT_EQ(menu->commandNumber(action), number);
        // An unknown key yields an empty string on either side, so an item found in a menu fails
        // here if its number has no entry in menuOfHundreds.
        EXPECT_EQ(topMenu.value(item), menuOfHundreds.value(number / 100));
    }
    // A shared name or caption would collapse in its set and leave it smaller than the list of
    // numbers.
    EXPECT_EQ(items.size(), numbers.size());
    EXPECT_EQ(captions.size(), numbers.size());
}

// Needs no fixture, as it calls only static table functions. Adding or removing a command means
// changing the count here, and a new lowest or highest number also changes the first or last
// check.
TEST(CommandNumberTable, NoOtherNumbersAreAssigned)
{
    const QList<HotListCommandId> numbers = HotListCommands::menuCommandNumbers();
    EXPECT_EQ(numbers.size(), 78);
    EXPECT_EQ(numbers.first(), MenuCommand::kLoadFile);
    EXPECT_EQ(numbers.last(), MenuCommand::kContacts);
    EXPECT_EQ(HotListCommands::itemName(900), "AddrbookButton");
    EXPECT_EQ(HotListCommands::menuCommandCaption(900), "Contacts");
    // The resource table holds send-result texts at 1000 to 1022; none of
    // them is a hot-list caption.
    EXPECT_EQ(HotListCommands::menuCommandCaption(1), "");
    EXPECT_EQ(HotListCommands::menuCommandCaption(150), "");
    // A number can lie within a used hundred and still be unassigned: 738 falls in the range of
    // mnuOptions, yet it is no command and has an empty name.
    EXPECT_FALSE(HotListCommands::isMenuCommand(738));
    EXPECT_EQ(HotListCommands::itemName(738), "");
}

// The value -1 stands for "no number"; 0 cannot, because it is the number of the first Forms
// entry. LoginMenu is the head of a submenu, so it has no number although the items inside it do.
TEST_F(MenuBar, ItemsWithoutNumbersCarryNone)
{
    for (const char* name : {"ExitMenu", "mnuViewDistressEditor", "mnuBrowser", "LoginMenu", "mnuEnableMenus"})
        EXPECT_EQ(menu->commandNumber(menu->action(name)), -1) << name;
}

// Forms entries answer commandNumber() with their index, 0 to 63. That does not clash with the
// menu commands, whose numbers start in the hundreds. Only entry 0 begins visible, and it is
// disabled; asking for entry 64, one past the end, gives null.
TEST_F(MenuBar, FormsEntriesAreNumberedByIndexAndStartEmpty)
{
    const QMenu* forms = menu->menu("mnuForms");
    ASSERT_EQ(forms->actions().size(), 64);
    for (int i = 0; i < 64; ++i) {
        const QAction* entry = forms->actions().at(i);
        EXPECT_EQ(entry->objectName(), QStringLiteral("mnuForm(%1)").arg(i));
        EXPECT_EQ(entry->text(), "Empty");
        EXPECT_EQ(menu->commandNumber(entry), i);
        EXPECT_EQ(entry->isVisible(), i == 0) << i;
    }
    EXPECT_FALSE(menu->formEntry(0)->isEnabled());
    EXPECT_EQ(menu->formEntry(64), nullptr);
}

// Checks states that hold straight after build(), with no handler plugged in. isVisible() here is
// the action's own flag, so the menu bar never has to be shown on screen.
TEST_F(MenuBar, DesignedHiddenDisabledAndTickedItems)
{
    EXPECT_FALSE(menu->action("mnuViewDistressEditor")->isVisible());
    EXPECT_FALSE(menu->action("mnuBrowser")->isVisible());
    EXPECT_FALSE(menu->action("mnuBrowser")->isEnabled());
    EXPECT_TRUE(menu->action("OffMenu")->isChecked());
    EXPECT_FALSE(menu->action("OnMenu")->isChecked());
    EXPECT_TRUE(menu->menu("mnuDebug")->menuAction()->isVisible());
    EXPECT_TRUE(menu->menu("mnuTest")->menuAction()->isVisible());
}

// Plugging handlers in and choosing items.
class MenuCommands : public MenuBar {
protected:
    // Captures number by value because the parameter is gone by the time the handler runs. Each
    // run appends to ran, so a test sees both the order of the calls and any repeat.
    void plug(HotListCommandId number)
    {
        dispatcher.setHandler(number, [this, number] { ran << number; });
    }
    QList<HotListCommandId> ran;
};

// Setting a handler enables the item and setting an empty one disables it again, with no call to
// the menu in between. Triggering the item once leaves exactly 718 in ran.
TEST_F(MenuCommands, NumberedItemIsDisabledUntilItsHandlerIsPluggedIn)
{
    QAction* routing = menu->action("RoutingMenu");
    EXPECT_FALSE(routing->isEnabled());
    plug(MenuCommand::kRouting);
    EXPECT_TRUE(routing->isEnabled());
    routing->trigger();
    EXPECT_EQ(ran, QList<HotListCommandId> {718});
    dispatcher.setHandler(MenuCommand::kRouting, {});
    EXPECT_FALSE(routing->isEnabled());
}

// Unlike a numbered command's handler, the forms handler does not enable anything: entry 0 stays
// disabled until something enables it explicitly.
TEST_F(MenuCommands, DesignedDisabledItemStaysDisabledWithAHandler)
{
    dispatcher.setFormsHandler([](int) {});
    EXPECT_FALSE(menu->formEntry(0)->isEnabled());
}

// Items without a number get their handler from the menu by object name, which also enables them.
// setItemHandler reports false for a numbered item such as RoutingMenu.
TEST_F(MenuCommands, ItemWithoutNumberRunsItsNamedHandler)
{
    QAction* exitItem = menu->action("ExitMenu");
    EXPECT_FALSE(exitItem->isEnabled());
    int exits = 0;
    ASSERT_TRUE(menu->setItemHandler("ExitMenu", [&] { ++exits; }));
    EXPECT_TRUE(exitItem->isEnabled());
    exitItem->trigger();
    EXPECT_EQ(exits, 1);
    // Numbered items go through the dispatcher only.
    EXPECT_FALSE(menu->setItemHandler("RoutingMenu", [] {}));
}

// A checkable QAction normally flips its mark before it emits triggered. For a command the mark
// must stay put, so that the handler can decide about it from the old state.
TEST_F(MenuCommands, ACommandOwnsItsCheckMark)
{
    QAction* logging = menu->action("mnuLogging");
    // Logs the number and then the mark, 1 for ticked, so {802, 0} means one run that saw the item
    // unticked.
    dispatcher.setHandler(MenuCommand::kLogging, [&] { ran << 802 << (logging->isChecked() ? 1 : 0); });
    logging->trigger();
    // The handler saw the mark as it was and nothing flipped it behind its back.
    EXPECT_EQ(ran, (QList<HotListCommandId> {802, 0}));
    EXPECT_FALSE(logging->isChecked());
}

// These items are usable without any handler. One trigger leaves the first ticked, while two
// triggers bring the second back to unticked.
TEST_F(MenuCommands, PlainTogglesFlipByThemselves)
{
    QAction* dontSend = menu->action("mnuDontSendMsg");
    QAction* enableAll = menu->action("mnuEnableMenus");
    ASSERT_TRUE(dontSend->isEnabled());
    dontSend->trigger();
    enableAll->trigger();
    enableAll->trigger();
    EXPECT_TRUE(dontSend->isChecked());
    EXPECT_FALSE(enableAll->isChecked());
}

TEST_F(MenuCommands, FormsEntryRunsTheFormsHandlerWithItsIndex)
{
    QList<int> opened;
    dispatcher.setFormsHandler([&](int index) { opened << index; });
    QAction* entry = menu->formEntry(5);
    // Entry 5 starts hidden, so it is shown and enabled first; Qt ignores a trigger on an action
    // that was explicitly disabled.
    entry->setVisible(true);
    entry->setEnabled(true);
    entry->trigger();
    EXPECT_EQ(opened, QList<int> {5});
}

// expectedOpened is a list so that a case can demand no call at all with {}, and so that opening a
// form twice would fail.
struct LastFormCase {
    const char* name;
    QString lastForm;
    QList<int> visibleEntries;
    QList<int> expectedOpened;

    friend void PrintTo(const LastFormCase& c, std::ostream* os) { *os << c.name; }
};

class FormsButton : public MenuFixture, public testing::TestWithParam<LastFormCase> {};

// Only visibility is set up, never the enabled state, so openLastForm must work for an entry that
// is still disabled, as entry 0 is after build().
TEST_P(FormsButton, ReopensTheLastFormWhenItsEntryIsVisible)
{
    QList<int> opened;
    dispatcher.setFormsHandler([&](int index) { opened << index; });
    for (int i : GetParam().visibleEntries)
        menu->formEntry(i)->setVisible(true);
    menu->openLastForm(GetParam().lastForm);
    EXPECT_EQ(opened, GetParam().expectedOpened);
}

// The stored text is read as a leading number: " 2abc" gives 2, while "" and "abc" give 0. The
// form opens only if that entry exists and is visible, so "3" opens nothing when just entry 0 is
// showing, and neither do "64", one past the last index, and "-1".
INSTANTIATE_TEST_SUITE_P(
    MainMenu, FormsButton,
    testing::Values(LastFormCase {"EmptyOpensEntryZero", "", {0}, {0}},
                    LastFormCase {"StoredIndex", "3", {0, 1, 2, 3}, {3}},
                    LastFormCase {"LeadingNumberOfText", " 2abc", {0, 1, 2}, {2}},
                    LastFormCase {"NoNumberMeansZero", "abc", {0}, {0}},
                    LastFormCase {"HiddenEntryOpensNothing", "3", {0}, {}},
                    LastFormCase {"BeyondTheMenuOpensNothing", "64", {0}, {}},
                    LastFormCase {"NegativeOpensNothing", "-1", {0}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
