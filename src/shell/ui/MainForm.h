#pragma once
// The main window: the status panel at the top, the address rows of the
// composer, the Views frame with its view buttons, one view at a time (the
// editor, four grids or the forms browser), the info banner for test modes
// and the status bar. It owns the menu bar, the hot list and the timers that
// drive the link, so everything the program does runs in its events.
//
// Positions and sizes of the band and of the views are worked out in twips
// (1/1440 inch) as the layout rules give them and turned into pixels with the
// screen's twips per pixel (platform::systemInfo()). The window's outer size
// is its frame; the caption height is the frame's top margin (0 where no
// window manager draws a frame).
//
// The views subsystem fills the view controls it finds by object name
// ("Editor", "InboxMSGrid", "OutboxMSGrid", "EGCMSGrid", "MessageGrid",
// "oWebBrowser"); the window only places, shows and hides them.
//
// Split by concern: MainForm.cpp (construction, menus, hooks of the link),
// MainForm_Controls.cpp (the controls), MainForm_Layout.cpp (views, rows,
// compact mode, resize, window procedure), MainForm_StatusPanel.cpp (status
// panel, debug labels, tray icon), MainForm_Timers.cpp (the timers),
// MainForm_MenuState.cpp (menu and hot-list state), MainForm_Commands.cpp
// (the menu commands and the configuration lock), MainForm_Startup.cpp (the
// start-up sequence), MainForm_Shutdown.cpp (the close request and the
// unload), MainForm_DeveloperMenus.cpp (the Debug and Test menus).
#include "shell/CommandDispatcher.h"
#include "shell/FormKeys.h"
#include "shell/StartupSequence.h"
#include "shell/StartupSteps.h"
#include "shell/cHotList.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class HotListPopup;
class MainFormHandler;
class MainMenu;
class ProgBar;
class QDateTime;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;

class MainForm : public QMainWindow {
    Q_OBJECT
public:
    // The values of MessageLogShown.
    enum View : int {
        EditorView = 0,
        InboxView = 1,
        SentItemsView = 2,
        EgcView = 3,
        InfoLogView = 4,
        FormsView = 5,
    };

    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // The main window while one exists; nullptr otherwise.
    static MainForm* instance();

    // ---- Layout (MainForm_Layout.cpp) ------------------------------------

    // The current view (View); 0 after start-up. Set it, then MainFormSetUp().
    qint32 MessageLogShown = EditorView;

    // Arranges the address rows, the view and the Views frame for
    // MessageLogShown, then runs Form_Resize().
    void MainFormSetUp();
    // Sizes everything for the window's size; switches compact mode on and off
    // by itself while "[Compact Mode]" reads "0".
    void Form_Resize();
    // Compact mode (no Views frame, no Cc and Bcc rows). `save` stores the
    // choice in "[Compact Mode]" without writing the file. Returns true.
    bool SetCompactMode(bool compact, bool save);
    // The check mark of mnuCompactMode.
    bool compactMode() const;
    // 821 x 655 pixels, normal state, centred on the screen.
    void SetDefaultWindowSize();
    // The window procedure: the 640 x 480 minimum and the screen as maximum
    // size, key releases on the window itself swallowed. Start-up installs it;
    // the unload removes it again.
    void SubclassWindow();
    void UnsubclassWindow();
    bool isSubclassed() const;

    // Layout flags of the To, Cc, Bcc and Subject rows and of the Views frame;
    // MainFormSetUp recomputes them, Form_Resize reads the Views flag.
    void setToFieldVisible(bool visible) { m_toFieldVisible = visible; }
    void setCcFieldVisible(bool visible) { m_ccFieldVisible = visible; }
    void setBCcFieldVisible(bool visible) { m_bccFieldVisible = visible; }
    void setSubjectFieldVisible(bool visible) { m_subjectFieldVisible = visible; }
    void setLogFrameVisible(bool visible) { m_logFrameVisible = visible; }

    // Show or hide a row's text box with its button (label for Subject), or
    // the Views frame.
    void ShowToField(bool show);
    void ShowCcField(bool show);
    void ShowBCcField(bool show);
    void ShowSubjectField(bool show);
    void ShowLogFrame(bool show);

    // The info banner above the address rows (test modes): text, show, lay
    // out again.
    void ShowInfoBanner(const QString& text);
    void HideInfoBanner();

    // The view switches (numbers 300 to 304): set the view, lay it out, have
    // it filled (MailboxServices::fillView) and count the command in the hot list.
    void EditorButton_Click();
    void InboxButton_Click();
    void OutboxButton_Click();
    void EGCButton_Click();
    void mnuInfoLog_Click();
    // A new info-log entry: the first row of the info-log view while it is
    // shown; nothing otherwise.
    void AddMessageGridInfoEntry(const QDateTime& time, quint8 kind, qint16 number, const QString& text);
    // The forms browser (view 5), created the first time it is shown.
    void ShowFormsBrowser();
    // The browser view; nullptr until the forms view was first shown.
    QWidget* browserView() const;
    // Makes the browser view; replaced by tests that run without a web engine.
    using BrowserFactory = std::function<QWidget*(QWidget* parent)>;
    static void setBrowserFactory(BrowserFactory factory);
    // The browser view from the web view library at `libraryPath` (the
    // default factory passes the one beside the program); when that cannot
    // be loaded, a pane saying why, also queued as a message box.
    static QWidget* makeBrowser(const QString& libraryPath, QWidget* parent);


    // Opens the address picker for the composer row "TO", "CC" or "BCC".
    void ShowAddressPicker(const QString& tag);
    // The composer in its current priority (the distress editor while the
    // message is of distress priority).
    void ChangeToEditor();

    // Inserts the text at the editor's caret, replacing the selection.
    void InsertToEditor(const QString& text);

    // The in-harbour button's place: with it the two status frames move right.
    void placeStatusFrames(bool inHarbourButton);

    // ---- Status panel (MainForm_StatusPanel.cpp) -------------------------

    // Every 100 ms: the bars, the connection text, the picture, the mobile
    // number, the menus on a new connection, the distress editor, the view
    // buttons, the GPS time and the transfer marks.
    void GUITimer_Timer();
    void UpdateDistressEditorButton();
    void SetDebugMode(bool on);

    // Clicks on the status panel and the status bar.
    void AntenneBar_Click();
    void MobileStatusField_Click();
    void GPSBar_Click();
    void MobileNumberLabel_Click();
    void Picture_Click();
    void MainFormStatusBar_PanelClick(const QString& panelText);
    // The tray icon was clicked: the inbox, the window, and the icon goes.
    void TrayIcon_Activated();

    // What the link writes to the status panel.
    void SetMobileStatusField(const QString& caption);
    static const QColor kStatusFieldNormalBackground;
    void SetMobileStatusFieldAlarm(bool alarm);
    void ShowDisconnectedStatus();
    void SetDebugLabel(const QString& label, const QString& text);
    // Status-bar panel 2 (UsefullRoutines::ShowStatus writes it).
    void SetStatusText(const QString& text);

    // ---- Timers (MainForm_Timers.cpp) ------------------------------------

    // Owned by the window, all stopped until started.
    QTimer* Timer1 = nullptr;           // 60 ms, the link pump
    QTimer* Timer2 = nullptr;           // 10 s, notices and status poll or reconnection
    QTimer* Timer_60S = nullptr;        // 60 s, position query and free-space warning
    QTimer* EventTimer = nullptr;       // 100 ms, identity changes, pending windows, watchdogs
    QTimer* GUITimer = nullptr;         // 100 ms, the status panel
    QTimer* ProgressTimer = nullptr;    // 100 ms, the busy boxes' bars, while one is shown
    QTimer* MBoxTimer = nullptr;        // 300 ms, one deferred message box per tick
    QTimer* ScreensaverTimer = nullptr; // 2 s while a deferred box is open

    // Starts the message watchdog, MBoxTimer, Timer2, ProgressTimer, Timer1,
    // Timer_60S and GUITimer, in this order. EventTimer is started on its own.
    // ProgressTimer runs only while a busy box is shown or the debug labels
    // are (its heartbeat): see updateProgressTimer().
    void EnableTimers();
    // Stops every timer of the window (unload).
    void DisableTimers();

    // The timers' events. The link's run inside a LinkTickScope: a box asked
    // for there is deferred, never shown inside the tick.
    void Timer1_Timer();
    // Starts the link's tick again after a rest (a line queued, an event of
    // the serial line), at the next of the 60 ms steps it would have kept.
    void wakeLinkTick();
    void Timer2_Timer();
    void Timer_60S_Timer();
    void EventTimer_Timer();
    void ProgressTimer_Timer();
    // Starts ProgressTimer while the timers are enabled and a busy box or the
    // debug labels are shown; stops it otherwise. A box being shown calls it
    // (ShellView); the timer's own tick stops it once no box is shown.
    void updateProgressTimer();
    void MBoxTimer_Timer();
    void ScreensaverTimer_Timer();
    // The serial line's communication event.
    void MSComm1_OnComm(int event);

    // ---- Menus and hot list (MainForm_MenuState.cpp, MainForm.cpp) -------

    // Menu and hot-list state for a connected or not connected transceiver.
    void UpdateMenu(bool connected);
    void EnableHotListItems(bool connected);
    void UpdateMnuInsertVesselName();

    MainMenu* mainMenu() const { return m_menu; }
    CommandDispatcher& commands() { return m_commands; }
    cHotList& hotList() { return m_hotList; }
    HotListPopup* hotListPopup() const { return m_hotListPopup; }
    // The form-wide keys other subsystems plug in (the hot-list key is the
    // window's own).

    // ---- Menu commands and configuration lock (MainForm_Commands.cpp) ---

    // The transceiver commands. Each queues its line and records its number
    // in the hot list, connected or not.
    void LoginEastMenu_Click();
    void LoginPacificMenu_Click();
    void LoginIndianMenu_Click();
    void LoginWestMenu_Click();
    void LogoutMenu_Click();
    void ScanMenu_Click();
    void PreferredEastMenu_Click();
    void PreferredPacificMenu_Click();
    void PreferredIndianMenu_Click();
    void PreferredWestMenu_Click();
    void PreferredNoneMenu_Click();
    // Sets the check mark of all five preferred-region items to `value`.
    void UncheckPreferredOceanMenus(bool value);
    void TransceiverStatusMenu_Click();
    void GPSStatusMenu_Click();
    void LinktestMenu_Click();
    void PositionInfoMenu_Click();

    // Distress menu.
    void DistressGeneratorMenu_Click();
    void mnuLatestDistress_Click();
    void DistressTestModeMenu_Click();
    void mnuTestSound_Click();

    // Configuration commands behind the configuration lock (ConfigLock).
    void ConfigEGCMenu_Click();
    void RoutingMenu_Click();
    void DNID_Click();
    void DNIDADSPositionReporting_Click();
    void Message_Click();
    void DNIDMenu_Click();
    void ENIDMenu_Click();
    void TerminalModeMenu_Click();
    void EMailServicesMenu_Click();
    void mobileNoMenu_Click();
    void ZRQ701ABFMenu_Click();
    void ZRQ702LMenu_Click();
    void ZRQ705ABMenu_Click();
    void ZRQ705LMMenu_Click();

    // Other configuration, LES, password and settings commands.
    void LMAlertSetting_Click();
    void LESMenu_Click();
    void SetDefaultLESMenu_Click();
    void SetDefaultISPMenu_Click();
    void SetLocalTime_Click();
    void mnuSettings_Click();
    void mnuVesselData_Click();
    void TransmitPasswordMenu_Click();
    void ConfigPasswordMenu_Click();
    void mnuRemoteConfigPassword_Click();
    void CommSettings_Click();

    // Help menu.
    void aboutquorinmenu_Click();
    void SystemInfoMenu_Click();
    void mnuLogging_Click();


    // ---- Start-up (MainForm_Startup.cpp) ---------------------------------

    // The start-up sequence: data folder, single instance, settings,
    // disclaimer, timers, marker, hooks, folders, port and first queries. It
    // returns at the disclaimer and goes on from its answer; the window shows
    // once the sequence is through. Run once per window.
    void Form_Load();
    // The data folder ("DataPath.txt" in the program folder, else the program
    // folder, else the user's application-data folder). Never fails.
    static QString GetDataPath();
    // Records the system version and queues the environment warnings.
    void CheckStartUpConditions();
    // Restores a window's placement from the registry section named after it;
    // the default size and place when there is none.
    void RestoreFormPosition(const QString& appName, QWidget* window);
    // The sequence of this window (tests look at what ran).
    const StartupSequence* startupSequence() const { return m_startup.get(); }

    // How the process ends: after the unload, and when another instance runs.
    // Default: leave every event loop running now with the code, and the main
    // loop too when it starts only later. Tests replace it.
    using EndProcess = std::function<void(int code)>;
    static void setEndProcess(EndProcess endProcess);
    static void endProcess(int code);
    // The lock file that keeps a second instance of the user out; "" for the
    // per-user default. A new path also lets go of the data folder's lock.
    static void setInstanceLockPath(const QString& path);
    // Where the data folder is looked for; unset: the real places.
    static void setDataPathPlaces(std::function<StartupSteps::DataPathPlaces()> places);
    // The program's command line as start-up reads it ("-log").
    static void setArguments(const QStringList& arguments);

    // Keeps the splash up for a second after start-up without holding anything.
    QTimer* SplashTimer = nullptr;

private:
    void buildStartupSteps(StartupSequence& sequence);
    void continueAfterDisclaimer(int outcome);
    void wireSubsystems();
    void reportStartupFailure(const QString& step, const StepFailure& failure);
    // Marks "PC Cleared" the sent items an earlier run left unsent, when
    // start-up found any and has not marked them yet.
    void clearUnsentOfLastRun();
    std::unique_ptr<StartupSequence> m_startup;
    // Start-up found sent items an earlier run left unsent: the first link
    // tick marks them once it has put the first command on the line.
    bool m_unsentOfLastRun = false;
    // The start-up marker was taken by this run (the unload puts it back).
    bool m_markerTaken = false;
    // Another instance runs: start-up told the operator and ended the process.
    bool m_anotherInstance = false;
    // The unload saves the placement only of a window that was placed: one
    // left hidden behind a refused disclaimer has no size of the operator's.
    bool m_placementRestored = false;

public:

    // ---- Shutdown (MainForm_Shutdown.cpp) --------------------------------

    QTimer* CloseDownTimer = nullptr; // 65 ms while the exit waits for transfers
    void CloseDownTimer_Timer();
    // The close request (closeEvent, File > Exit, the disclaimer's refusal,
    // the desktop session's end). Sets `cancel` to keep the window.
    void Form_QueryUnload(bool& cancel, int unloadMode);
    // Saves the placement and the settings, releases the shared objects, puts
    // the marker back, unloads every window and ends the process.
    void Form_Unload();
    // File > Exit: the close request, then the unload when it is not cancelled.
    void ExitMenu_Click();
    // Runs the close request and, when it is not cancelled, the unload; true
    // when the window unloaded.
    bool requestUnload(int unloadMode = 0);
    // Unloaded already (the process is ending).
    bool isUnloaded() const { return m_unloaded; }
    // The desktop session ends, or the process is told to end (SIGTERM,
    // SIGHUP, SIGINT): the close path without questions, whatever transfers
    // are under way. The request holds for good: the boxes open now close, no
    // box or start-up window opens any more, and start-up goes no further.
    // The unload runs at once, or, when a box was open (its nested event
    // loop brought the request) or a start-up step is under way, as soon as
    // the code that waits on them has gone on. Nothing to unload for a window
    // that is already going or that ended itself at start-up (another
    // instance runs). True when the window is unloaded or was never to be
    // unloaded by this call.
    bool endSession();
    // A termination signal arrived: endSession(), and, once the window has
    // unloaded, the end of the process asked for again.
    void endOnSignal();
    // The process was told to end (endSession).
    bool isEnding() const { return m_endRequested; }

private:
    // Both steps of the close path, shared by every way of closing.
    void finishBeforeUnload();
    void saveMainFormPlacement();
    void hookSessionEnd();
    bool m_unloaded = false;
    bool m_unloading = false;
    bool m_sessionEndHooked = false;
    bool m_endRequested = false;

public:

    // ---- Developer menus (MainForm_DeveloperMenus.cpp) -------------------

    QTimer* TestTimer = nullptr; // 65 s, one delayed developer test
    // Runs the test of gTestAction once, clears its item's mark, then
    // gTestAction = 0 and the timer stops.
    void TestTimer_Timer();

    // The delayed test TestTimer runs: 0 none, 2 distress test mode (command
    // 502), 3 the canned notice INFO 111, 4 a distress EGC from the transceiver.
    qint16 gTestAction = 0;
    // Choosing a delayed-test item (2, 3 or 4 with its item name): a checked
    // item cancels the pending test; an unchecked one becomes the pending
    // test. A second item replaces the first's test; the first keeps its mark.
    void ChooseDelayedTest(qint16 action, const QString& itemName);

    // The check marks of "Simulate EGC rx error" and "Simulate message rx
    // error". The transfers read them through DeveloperSwitches, without the
    // window.
    bool simulateEgcRxError() const;
    bool simulateMsgRxError() const;

    // Windows the link shows, hides and captions by name ("WaitForm",
    // "PleaseWait", ...). `getter(true)` loads the window, `getter(false)`
    // gives nullptr when it is not loaded. The busy boxes are registered.
    using WindowGetter = std::function<QWidget*(bool load)>;
    static void registerWindow(const QString& name, WindowGetter getter);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createStatusPanel(QWidget* band);
    void createBand(QWidget* band);
    void createViews(QWidget* band);
    void createStatusBar();
    void createDebugLabels(QWidget* band);
    void createTimers();
    void registerCommands();
    void registerMenuCommands();      // MainForm_Commands.cpp
    void registerCommandConditions(); // MainForm_Commands.cpp
    void registerDeveloperMenus();    // MainForm_DeveloperMenus.cpp
    struct Seams;
    std::unique_ptr<Seams> m_seams;
    void layoutViewButtons(bool distressEditorShown, bool formsShown);
    void showView(int view);
    void runCommandOfItem(const QString& itemName);
    void setMenuItemEnabled(const QString& name, bool enabled);
    void setMenuItemVisible(const QString& name, bool visible);
    QWidget* viewControl(int view) const;
    QWidget* ensureBrowser();

    // Twips and pixels, with the screen's twips per pixel.
    static int pxX(int twips);
    static int pxY(int twips);
    static int twipsX(int px);
    static int twipsY(int px);
    // The window's outer size and caption height, in twips.
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    int captionHeightTwips() const;
    // Moves a control to `top` twips, keeping its left edge; sets size in twips.
    static void setTopTwips(QWidget* w, int top);
    static void setLeftTwips(QWidget* w, int left);
    static void setWidthTwips(QWidget* w, int width);
    static void setHeightTwips(QWidget* w, int height);
    static int topTwips(const QWidget* w);
    static int leftTwips(const QWidget* w);
    static int widthTwips(const QWidget* w);
    static int heightTwips(const QWidget* w);

    CommandDispatcher m_commands;
    cHotList m_hotList;
    MainMenu* m_menu = nullptr;
    HotListPopup* m_hotListPopup = nullptr;
    MainFormHandler* m_handler = nullptr;

    // Layout flags.
    bool m_toFieldVisible = true;
    bool m_ccFieldVisible = true;
    bool m_bccFieldVisible = true;
    bool m_subjectFieldVisible = true;
    bool m_logFrameVisible = true;
    int m_resizeDepth = 0;

    // Status panel memory.
    bool m_wasConnected = false;
    // Everything the status panel is drawn from, as it stood after the last
    // tick that drew it: the session's values and what other code may change
    // on the panel. A tick that finds it unchanged has nothing to do.
    struct PanelInputs {
        bool connected = false;
        bool gps = false;
        quint8 signal = 0;
        qint16 productType = 0;
        qint16 productModel = 0;
        qint32 mobileNumber = 0;
        qint32 solasType = 0;
        QString gpsDate;
        QString gpsTime;
        bool processingEgcs = false;
        bool processingMsgs = false;
        bool debugMode = false;
        int gpsBar = 0;
        int antennaBar = 0;
        int pcConnBar = 0;
        QString statusField;
        bool distressItemEnabled = false;
        bool formsMenuShown = false;
        bool operator==(const PanelInputs&) const = default;
    };
    PanelInputs panelInputs() const;
    void drawStatusPanel();
    std::optional<PanelInputs> m_panelDrawnFrom;
    bool m_boxOpen = false;
    bool m_timersEnabled = false;
    // When the link's tick last ran (platform clock): a tick woken from rest
    // keeps the step of the ticks it would have had.
    qint64 m_lastLinkTickAt = 0;

    // Controls.
    QWidget* m_band = nullptr;
    QPushButton* m_toButton = nullptr;
    QPushButton* m_ccButton = nullptr;
    QPushButton* m_bccButton = nullptr;
    QPushButton* m_addrbookButton = nullptr;
    QLineEdit* m_toField = nullptr;
    QLineEdit* m_ccField = nullptr;
    QLineEdit* m_bccField = nullptr;
    QLineEdit* m_subjectField = nullptr;
    QLabel* m_subjectLabel = nullptr;
    QGroupBox* m_logFrame = nullptr;
    QPushButton* m_editorButton = nullptr;
    QPushButton* m_distressEditorButton = nullptr;
    QPushButton* m_inboxButton = nullptr;
    QPushButton* m_outboxButton = nullptr;
    QPushButton* m_egcButton = nullptr;
    QPushButton* m_formsButton = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QTableView* m_inboxGrid = nullptr;
    QTableView* m_outboxGrid = nullptr;
    QTableView* m_egcGrid = nullptr;
    QTableView* m_messageGrid = nullptr;
    QPointer<QWidget> m_browser;
    QFrame* m_infoBox = nullptr;
    QLabel* m_infoField = nullptr;

    QGroupBox* m_statusFrame = nullptr;
    QGroupBox* m_connectionsFrame = nullptr;
    QPushButton* m_inHarbourButton = nullptr;
    QLabel* m_blankPicture = nullptr;
    QHash<QString, QLabel*> m_pictures;
    QLabel* m_mobileStatusField = nullptr;
    QLabel* m_mobileNumberLabel = nullptr;
    ProgBar* m_gpsBar = nullptr;
    ProgBar* m_antennaBar = nullptr;
    ProgBar* m_pcConnBar = nullptr;
    QHash<QString, QLabel*> m_debugLabels;

    QLabel* m_statusPanel1 = nullptr;
    QLabel* m_statusPanel2 = nullptr;
};
