/*
 * Describes the whole menu bar as one flat list of entries, in which each entry names its parent
 * instead of holding its children. Small helpers make one entry each, build strings them together
 * menu by menu, and entries hands out the finished list. List order matters twice: a submenu comes
 * before the entries that name it as parent, and entries with the same parent are listed in the
 * order they have in the menu. The object names are the link to the command numbers in
 * HotListCommandId.cpp. The list holds only the starting state of texts, ticks and visibility.
 */
#include "shell/MenuBarLayout.h"

#include "shell/HotListCommandId.h"

namespace MenuBarLayout {
namespace {

// The name given here is what later entries pass as their parent, so renaming a submenu means
// changing all its children too. The same helper serves top-level and nested menus; only the
// parent differs.
Entry menu(const QString& parent, const QString& name, const QString& text)
{
    Entry e;
    e.parent = parent;
    e.name = name;
    e.text = text;
    e.kind = Kind::SubMenu;
    return e;
}

// Sets no kind, so the default of Entry applies, and an omitted shortcut stays empty. Visibility
// and enabled state have no parameter; entries that need another start value are changed in a
// local variable before they are appended. Callers pass plain literals, which convert to QString
// implicitly, so the file does not compile with QT_NO_CAST_FROM_ASCII.
Entry item(const QString& parent, const QString& name, const QString& text, const QString& shortcut = QString())
{
    Entry e;
    e.parent = parent;
    e.name = name;
    e.text = text;
    e.shortcut = shortcut;
    return e;
}

// Works on its own copy and returns it, so it can be wrapped around item(...) in one expression.
// Without a third argument the entry starts unticked.
Entry ticked(Entry e, Check check, bool checked = false)
{
    e.check = check;
    e.checked = checked;
    return e;
}

// Has neither name nor text, so it cannot be found by name; its parent and its place in the list
// are all that define it.
Entry separator(const QString& parent)
{
    Entry e;
    e.parent = parent;
    e.kind = Kind::Separator;
    return e;
}

QList<Entry> build()
{
    // The parent of the top-level menus: a null string, since no entry contains them.
    const QString top;
    QList<Entry> l;

    // In the captions a single & marks the next letter as the access key, here F.
    l << menu(top, kFileMenu, "&File");
    // Names of items with a command number have to stay spelled as in kAssigned. After a change on
    // one side only, numberOfItem returns -1 for the item.
    l << item(kFileMenu, "LoadFileMenu", "&Load File...");
    l << item(kFileMenu, "MergeFileMenu", "&Merge File...");
    l << item(kFileMenu, "SaveEditorMenu", "&Save Editor...");
    l << item(kFileMenu, "MnuClearEditor", "&Clear Editor");
    l << separator(kFileMenu);
    l << item(kFileMenu, "PrintEditorMenu", "&Print Editor...");
    l << separator(kFileMenu);
    // ExitMenu has no row in kAssigned, so numberOfItem gives -1 for it.
    l << item(kFileMenu, "ExitMenu", "E&xit");

    l << menu(top, kEditMenu, "&Edit");
    l << item(kEditMenu, "InsertPosition", "Insert &position", "Ctrl+P");
    l << item(kEditMenu, "mnuInsertSpeedCourse", "Insert speed and &course", "Ctrl+E");
    l << item(kEditMenu, "InsertSignature", "Insert &signature", "Ctrl+S");
    l << item(kEditMenu, "insertmobilenumber", "Insert &mobile number", "Ctrl+M");
    // A doubled && shows one real ampersand: the caption reads "Insert UTC date & time", with U as
    // the access key. A single & before the blank would be taken as a second access-key mark.
    l << item(kEditMenu, "Insertutcdatetime", "Insert &UTC date && time", "Ctrl+U");
    l << item(kEditMenu, "InsertLocalDateTime", "Insert &local date && time", "Ctrl+L");
    l << item(kEditMenu, "mnuInsertVesselName", "Insert vessel name", "Ctrl+N");
    l << item(kEditMenu, "mnuInsertVesselData", "Insert full vessel data");
    l << separator(kEditMenu);
    l << item(kEditMenu, "mnuVesselData", "Enter &vessel data...");
    l << item(kEditMenu, "DefineSignature", "&Define Signature...");

    l << menu(top, kViewMenu, "&View");
    l << item(kViewMenu, "mnuViewEditor", "E&ditor");
    // Starts hidden but keeps its place after the editor entry, so showing it later does not
    // disturb the order.
    Entry distressEditor = item(kViewMenu, "mnuViewDistressEditor", "&Distress Message Editor");
    distressEditor.visible = false;
    l << distressEditor;
    l << item(kViewMenu, "InboxMenu", "&Inbox");
    // Name and caption differ: lookups go by "SentItemsMenu", the operator sees "Outbox". The
    // caption can be reworded without touching the command number.
    l << item(kViewMenu, "SentItemsMenu", "&Outbox");
    l << item(kViewMenu, "EgcMenu", "&EGC");
    l << item(kViewMenu, "mnuInfoLog", "Info &log");
    // Hidden and disabled are separate flags; code that shows this entry has to enable it as well
    // before it can be chosen.
    Entry browser = item(kViewMenu, "mnuBrowser", "Catch reporting");
    browser.visible = false;
    browser.enabled = false;
    l << browser;
    l << ticked(item(kViewMenu, "mnuCompactMode", "&Compact mode"), Check::Handler);

    l << menu(top, kMessagesMenu, "&Messages");
    l << item(kMessagesMenu, "SendMessage", "&Send Message");
    // A submenu inside Messages: its own name, not kMessagesMenu, is the parent of the
    // function-key entries.
    l << menu(kMessagesMenu, "mnuFunctionKeyS", "Default messages");
    l << item("mnuFunctionKeyS", "mnuFunctionKeySetup", "Set up function keys...", "Ctrl+F");
    // n = 3 gives the name "mnuF3" and the caption "F3"; the eight names match the rows
    // kFunctionKey1 to kFunctionKey8. No shortcut is set here, as Form_KeyDown passes the keys
    // themselves to handleFunctionKey.
    for (int n = 1; n <= 8; ++n)
        l << item("mnuFunctionKeyS", QStringLiteral("mnuF%1").arg(n), QStringLiteral("F%1").arg(n));

    l << menu(top, kDistressMenu, "&Distress");
    l << item(kDistressMenu, "DistressGeneratorMenu", "&Distress Alert Setup...", "Ctrl+D");
    l << item(kDistressMenu, "mnuLatestDistress", "&Reset alarm / Latest Distress info...");
    l << ticked(item(kDistressMenu, "DistressTestModeMenu", "Distress Test M&ode", "Ctrl+O"), Check::Handler);
    l << item(kDistressMenu, "mnuTestSound", "Test Kestrova sound...");

    l << menu(top, kPositionMenu, "&Position");
    l << ticked(item(kPositionMenu, "PositionInfoMenu", "&Position Info"), Check::Handler);

    const QString options = kOptionsMenu;
    l << menu(top, options, "&Options");
    l << menu(options, "LoginMenu", "&Login");
    l << item("LoginMenu", "LoginEastMenu", "[581] &East Atlantic");
    l << item("LoginMenu", "LoginPacificMenu", "[582] &Pacific");
    l << item("LoginMenu", "LoginIndianMenu", "[583] &Indian");
    l << item("LoginMenu", "LoginWestMenu", "[584] &West Atlantic");
    l << item(options, "LogoutMenu", "Log&out");
    l << item(options, "ScanMenu", "&Scan Preferred Ocean");
    l << separator(options);
    l << item(options, "SetDefaultLESMenu", "Set Default L&ES...");
    l << item(options, "SetDefaultISPMenu", "Set &Default ISP...");
    l << menu(options, "SetPreferredOceanMenu", "Set &Preferred Ocean");
    // Four of these captions repeat those of the Login menu, so only the names tell the two sets
    // apart: LoginEastMenu and PreferredEastMenu carry different command numbers. All five start
    // unticked, "None" included, and nothing in the layout makes the ticks exclude each other;
    // that is left to the code that sets them.
    l << ticked(item("SetPreferredOceanMenu", "PreferredEastMenu", "[581] &East Atlantic"), Check::Handler);
    l << ticked(item("SetPreferredOceanMenu", "PreferredPacificMenu", "[582] &Pacific"), Check::Handler);
    l << ticked(item("SetPreferredOceanMenu", "PreferredIndianMenu", "[583] &Indian"), Check::Handler);
    l << ticked(item("SetPreferredOceanMenu", "PreferredWestMenu", "[584] &West Atlantic"), Check::Handler);
    l << ticked(item("SetPreferredOceanMenu", "PreferredNoneMenu", "&None"), Check::Handler);
    l << separator(options);
    l << item(options, "TransceiverStatusMenu", "&Transceiver Status", "Ctrl+T");
    l << item(options, "GPSStatusMenu", "&GPS Status", "Ctrl+G");
    l << item(options, "LinktestMenu", "L&inktest");
    l << item(options, "mnuSettings", "Settings...");
    l << menu(options, "ConfigMenu", "&Configuration");
    l << item("ConfigMenu", "ConfigEGCMenu", "&EGC Setup");
    l << item("ConfigMenu", "RoutingMenu", "&Routing", "Ctrl+R");
    l << menu("ConfigMenu", "PositionReportMenu", "&Position Report");
    // "DNID" is the PU reporting item, while the similar "DNIDMenu" further down is the DNIDs
    // item. Both names are in kAssigned under different numbers, so they must not be swapped.
    l << item("PositionReportMenu", "DNID", "DNID &PU Position Reporting");
    l << item("PositionReportMenu", "DNIDADSPositionReporting", "DNID &ADS Position Reporting");
    l << item("PositionReportMenu", "Message", "&Message Position Reporting");
    l << item("ConfigMenu", "DNIDMenu", "&DNIDs");
    l << item("ConfigMenu", "ENIDMenu", "ENIDs");
    l << item("ConfigMenu", "LMAlertSetting", "Landmobile Alert Setting");
    l << menu("ConfigMenu", "PasswordMenu", "Pass&words");
    l << item("PasswordMenu", "TransmitPasswordMenu", "&Transmit Password");
    l << item("PasswordMenu", "ConfigPasswordMenu", "&Config Password");
    l << item("PasswordMenu", "mnuRemoteConfigPassword", "&Remote Config Password");
    l << item("ConfigMenu", "TerminalModeMenu", "&Terminal Mode");
    l << item("ConfigMenu", "LESMenu", "&Land Earth Stations");
    l << item("ConfigMenu", "EMailServicesMenu", "&E-mail Service Providers");
    l << separator("ConfigMenu");
    l << item("ConfigMenu", "mobileNoMenu", "&Mobile Number");
    l << menu("ConfigMenu", "AntennaMenu", "&Antenna");
    // The & sits inside the model names to give each of the four captions its own access key: 1,
    // 2, A and L.
    l << ticked(item("AntennaMenu", "ZRQ701ABFMenu", "ZR-Q70&1A/B"), Check::Handler);
    l << ticked(item("AntennaMenu", "ZRQ702LMenu", "ZR-Q70&2L"), Check::Handler);
    l << ticked(item("AntennaMenu", "ZRQ705ABMenu", "ZR-Q705&A/B"), Check::Handler);
    l << ticked(item("AntennaMenu", "ZRQ705LMMenu", "ZR-Q705&L/M"), Check::Handler);
    l << item("ConfigMenu", "SetLocalTime", "Set Local T&ime...");
    l << item("ConfigMenu", "CommSettings", "COM Settings...");

    // Entry 0 stands for "no forms" until the forms are listed; the others
    // appear as forms are found.
    l << menu(top, kFormsMenu, "Fo&rms");
    // The index is also the command number of the form, 0 to 63, so the loop takes its limit from
    // HotListCommands and the entries must stay in this order. Their names have no row in
    // kAssigned; isFormsEntry recognises them by number.
    for (int i = 0; i < HotListCommands::kFormsEntryCount; ++i) {
        // All entries are created up front with the same placeholder text, so listing the forms
        // only has to change existing entries.
        Entry e = item(kFormsMenu, formEntryName(i), kEmptyFormText);
        if (i == 0)
            e.enabled = false;
        else
            e.visible = false;
        l << e;
    }

    l << menu(top, kHelpMenu, "&Help");
    // The name has to match the kAbout row letter for letter, whatever the caption says.
    l << item(kHelpMenu, "aboutquorinmenu", "A&bout Kestrova");
    l << item(kHelpMenu, "SystemInfoMenu", "System &Info");
    l << ticked(item(kHelpMenu, "mnuLogging", "&Logging"), Check::Handler);

    // The developer menus; the menu state hides them from start-up on.
    const QString debug = kDebugMenu;
    // No name in the Debug and Test menus has a row in kAssigned, so numberOfItem returns -1 for
    // these entries.
    l << menu(top, debug, "&Debug");
    l << menu(debug, "DebugMenu", "DebugMode");
    l << ticked(item("DebugMenu", "OnMenu", "On"), Check::Handler);
    // The one entry in the layout that starts ticked; its counterpart "On" starts unticked.
    l << ticked(item("DebugMenu", "OffMenu", "Off"), Check::Handler, true);
    // Check::Toggle occurs only in the Debug and Test menus; ticked entries in the other menus use
    // Check::Handler.
    l << ticked(item(debug, "mnuEnableMenus", "Enable all menus"), Check::Toggle);
    l << item(debug, "mnuChangeToQ726L", "Change to Q726L");
    l << item(debug, "mnuChangeToQ726M", "Change to Q726M");
    l << item(debug, "mnuChangeToQ726D", "Change to Q726D");
    l << item(debug, "mnuChangeToQ726SSA", "Change to Q726M (SSA)");

    const QString test = kTestMenu;
    l << menu(top, test, "&Test");
    l << item(test, "mnuLogWindow", "Log Window");
    // Not to be confused with "DistressGeneratorMenu", the setup item in the Distress menu: this
    // name belongs to a submenu for testing.
    l << menu(test, "mnuDistressGenerator", "Distress Generator");
    l << ticked(item("mnuDistressGenerator", "mnuSimDistressGenerator", "Simulate Distress Alert Setup"), Check::Toggle);
    l << menu(test, "mnuTestEGC", "EGC");
    l << item("mnuTestEGC", "mnuRxEGCRoutine", "Recieve Routine EGC Q726");
    l << item("mnuTestEGC", "mnuRxEGCSafety", "Recieve Safety EGC Q726");
    l << item("mnuTestEGC", "mnuRxEGCUrgency", "Recieve Urgency EGC Q726");
    l << item("mnuTestEGC", "mnuRxEGCDistress", "Recieve Distress EGC Q726");
    l << ticked(item("mnuTestEGC", "mnuSimEgcRxError", "Simulate EGC rx error"), Check::Toggle);
    l << item("mnuTestEGC", "mnuRepairEgcLog", "Repair EGC log");
    l << ticked(item("mnuTestEGC", "mnuSim_st_e", "Simulate EGC Log"), Check::Toggle);
    l << menu(test, "muEnid", "ENID");
    l << ticked(item("muEnid", "mnuSimEnids", "Simulate Enids"), Check::Toggle);
    l << menu(test, "mnuSimMessage", "Messages");
    l << item("mnuSimMessage", "mnuSimInMsgQ726", "Simulate incoming message Q726");
    l << item("mnuSimMessage", "mnuSimInDistMsgQ726", "Simulate incoming distress message Q726");
    l << ticked(item("mnuSimMessage", "mnuSimMsgRxError", "Simulate message rx error"), Check::Toggle);
    l << item("mnuSimMessage", "mnuTestRxError", "Test Rx error");
    l << ticked(item("mnuSimMessage", "mnuDontSendMsg", "Dont send message (tx not in queue)"), Check::Toggle);
    l << menu(test, "mnuSimulateInfos", "Infos / Errors");
    l << menu("mnuSimulateInfos", "mnuSimInfoKest", "Simulate in Kestrova");
    // The position in this array becomes the number in the object name, so a caption inserted in
    // the middle renumbers all that follow. Code that goes by those names has to change with it; a
    // caption added at the end leaves the existing names alone.
    const char* const cannedNotices[] = {
        "Info 21: Distress acknowledgement received",
        "Info 22: Sending Distress alert",
        "Error 105: Remote Printer not OK",
        "Info 111: Update position",
        "Info 193: Time to enter new position",
        "Info 116: Warning Test software (Multiline)",
        "Error 325: Hardware problems (Multiline)",
        "Error 325 * 2",
        "Info 450: No built-in GPS avaliable",
        "Info 473: Received distress call has been acknowledged",
        "Info 553: Distress message has been received",
        "4 Infos and errors: 111,105,325,103",
        "5 Infos 80,811,393,221",
    };
    // Counts up once per caption, from "mnuSimInfo(0)" for Info 21 to "mnuSimInfo(12)" for the row
    // of five infos.
    int notice = 0;
    for (const char* caption : cannedNotices)
        l << item("mnuSimInfoKest", QStringLiteral("mnuSimInfo(%1)").arg(notice++), caption);
    l << menu("mnuSimulateInfos", "mnuDebugInfos", "Get Infos from Q726 by debug command");
    l << item("mnuDebugInfos", "mnuGetInfoQ726", "Get info from Q726");
    l << item("mnuDebugInfos", "mnuSimDistressInfos", "Distress infos: 20,21,22,160,161,162,552,553,733,803");
    l << menu(test, "mnuScreenSaver", "Screen Saver");
    l << item("mnuScreenSaver", "mnuStartScreenSaver", "Start Screen Saver");
    l << ticked(item("mnuScreenSaver", "mnuStopScreenSaver", "Stop screensaver every 65 secs"), Check::Handler);
    l << ticked(item(test, "mnuTestSendInfo65secs", "Send info after 65 secs"), Check::Handler);
    l << ticked(item(test, "mnuTestDistressTestMode", "Start Distress Test mode after 65 secs"), Check::Handler);
    l << ticked(item(test, "mnuTestDistressEGCs65secs", "Receive Distress EGC after 65 secs"), Check::Handler);
    l << item(test, "mnuSendCommand", "Send command");
    return l;
}

} // namespace

// Builds the name in one place so that other code can address a Forms entry by index: 5 gives
// "mnuForm(5)". The index is not checked; 64 gives a name that no entry has.
QString formEntryName(int index)
{
    return QStringLiteral("mnuForm(%1)").arg(index);
}

const QList<Entry>& entries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. The list is const: a form that appears or a tick that
    // changes at run time is not recorded here.
    static const QList<Entry> layout = build();
    return layout;
}

} // namespace MenuBarLayout
