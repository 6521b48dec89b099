// The distress services as conversations with the simulated transceiver: the
// pump, driven as the main window drives it, sends what the windows queue,
// the program's parsers read the answers into the real windows, and what
// reaches the line is checked.
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "core/ui/WaitForm.h"
#include "core/ui/WindowRegistry.h"
#include "link/LinkTimers.h"
#include "messaging/SentItemsStore.h"
#include "safety/DistressGenerator.h"
#include "safety/LandMobileDistress.h"
#include "safety/ui/DistressPrompts.h"
#include "safety/ui/DistressSetupForms.h"
#include "safety/ui/LandMobileForms.h"
#include "safety/ui/SafetyForms.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/Widgets.h"
#include "support/SimulatorLinkTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::waitUntil;
using testsupport::child;

namespace {

// Runs the program's real windows, command queue and parsers against a simulated transceiver. A
// test connects with a JSON scenario, clicks a button or queues a command, and calls runUntilIdle
// so the exchange finishes before anything is checked. It then compares the bytes sent since the
// last mark, the contents of the windows and the stored settings. Two helpers consume what they
// return: sentSinceMark moves the mark, and this one empties the error queue, so a later call sees
// just newer text.
QStringList deferredTexts()
{
    QStringList texts;
    while (Module1::gErrorQueue->Count() > 0)
        texts.prepend(Module1::gErrorQueue->Dequeue().toString());
    return texts;
}

class DistressOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    // The sent-items folder is the test's own data folder, which is where sentItemsIndex later
    // reads OUT.IDX.
    void registerSubsystem() override
    {
        Module1::gSentItemsDir = data.path();
        SafetyWindows::wire(nullptr);
        names.name = [](const QString& id) { return id + QStringLiteral(", Station"); };
    }
    // The windows are unloaded first and their deferred deletes carried out while the registry
    // still has its entries; the entries are taken away last. In the other order a window could
    // still be waiting for deletion after its entry had gone.
    void unloadSubsystem() override
    {
        DistressWindows::unloadAll();
        EGCForm::unload();
        ENIDForm::unload();
        WaitForm::unload();
        testsupport::runDeferredDeletes();
        DistressWindows::unregister();
        WindowRegistry::instance().add(QStringLiteral("EGCForm"), nullptr);
        WindowRegistry::instance().add(QStringLiteral("ENIDForm"), nullptr);
    }
    // Starts the simulator, waits until the transceiver counts as connected
    // and has told who it is.
    void connect(const QByteArray& scenario)
    {
        startSimulator(scenario);
        // A fatal assertion returns from its own function only, so a failed start has to be looked
        // for here before the wait begins.
        if (HasFatalFailure())
            return;
        Module1::QueueCommand(QStringLiteral("st -i"), false, false);
        // Waits up to ten seconds for the connection; on a timeout the conversation so far is
        // printed.
        ASSERT_TRUE(waitUntil([] { return Module1::gSession->MesConnected(); }, 10000))
            << sim.conversation().toStdString();
        // The start-up exchange has to finish before the mark is set, or its commands would turn
        // up in the first comparison of the test.
        ASSERT_TRUE(runUntilIdle());
        before = sim.sentByProgram().size();
    }
    // What the program sent since the last mark.
    QByteArray sentSinceMark()
    {
        // One snapshot serves both the cut and the new mark, so no byte is skipped or returned
        // twice. With the mark at 10 and 25 bytes sent, it returns the last 15 and moves the mark
        // to 25. Some tests call it just to discard earlier traffic.
        const QByteArray all = sim.sentByProgram();
        const QByteArray since = all.mid(before);
        before = all.size();
        return since;
    }
    // The land-mobile alert settings written, then read back from both
    // replies into their window.
    void alertSettingsRoundTrip(const QByteArray& layout)
    {
        // The layout name is pasted into the JSON as it stands, so it must not contain quotes or
        // backslashes.
        connect(QByteArray(R"({"statusLayout": ")") + layout + R"(", "persona": "aero"})");
        const QString form = QStringLiteral("Option112Form");
        // The number in front of the comma is what gets sent, so "000, None" becomes 000 for a
        // region without a station.
        windows().setControlText(form, QStringLiteral("AORWCombo"), QStringLiteral("000, None"));
        windows().setControlText(form, QStringLiteral("AORECombo"), QStringLiteral("104, Station"));
        windows().setControlText(form, QStringLiteral("PORCombo"), QStringLiteral("201, Station"));
        windows().setControlText(form, QStringLiteral("IORCombo"), QStringLiteral("000, None"));
        windows().setControlText(form, QStringLiteral("DistressNatureCombo"), QStringLiteral("Police"));
        windows().show(form);
        child<QPushButton>(Option112Form::form(false), "OKButton")->click();
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
        // The first command lists the regions in the order AORW, AORE, POR, IOR, giving
        // 000,104,201,000. The second repeats 104 and carries the chosen nature, "Police", as the
        // letter C. Each is followed by an empty line.
        EXPECT_EQ(sentSinceMark(), QByteArray("se -m 000,104,201,000\r\n\r\nse -m 104,n,C\r\n\r\n"));
        EXPECT_FALSE(sim.conversation().contains(QStringLiteral("ERROR")));

        // As the Landmobile Alert Setting asks on this product.
        LandMobileDistress::readAlertSettings(true);
        ASSERT_TRUE(runUntilIdle());
        // The window is looked up again after the exchange, not kept from before it, and may be
        // null if the replies did not bring it up.
        Option112Form* shown = Option112Form::form(false);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(child<QComboBox>(shown, "AORECombo")->currentText(), QStringLiteral("104, Station"));
        EXPECT_EQ(child<QComboBox>(shown, "DistressNatureCombo")->currentText(), QStringLiteral("Police"));
    }
    // "st -a" shown only when the operator asked for it.
    void latestDistressShown(const QByteArray& layout)
    {
        connect(QByteArray(R"({"statusLayout": ")") + layout + R"(", "persona": "solas-maritime",)"
                + R"( "distress": {"latestAlert": "Accepted", "latestTest": "ACCEPTED"}})");
        // The first request runs with the flag down: the answer arrives and is read, but must not
        // load the window.
        Module1::QueueCommand(QStringLiteral("st -a"), false, true);
        ASSERT_TRUE(runUntilIdle());
        EXPECT_FALSE(LatestDistressForm::isLoaded()) << "nobody asked";

        // The same command with the flag up, so the flag alone makes the difference.
        Module1::gLatestDistressRequested = true;
        Module1::QueueCommand(QStringLiteral("st -a"), false, true);
        ASSERT_TRUE(runUntilIdle());
        LatestDistressForm* form = LatestDistressForm::form(false);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        // The same word gives two texts: "Accepted" for the alert reads "received by MRCC", and
        // "ACCEPTED" for the test reads "successful".
        EXPECT_EQ(child<QLabel>(form, "LatestDistressField")->text(), QStringLiteral("received by MRCC"));
        EXPECT_EQ(child<QLabel>(form, "LatestDistressTestField")->text(), QStringLiteral("successful"));
    }
    // One line per entry. Skipping empty parts drops the piece behind the last line end, so the
    // list's size is the number of entries.
    QStringList sentItemsIndex() { return QString::fromLatin1(data.read(QStringLiteral("OUT.IDX"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    testing_support::ScopedMemoryRegistry registry;
    // Puts the real window registry behind the seam, so code that asks for a window by name
    // reaches the actual forms.
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
    testing_support::RecordingLinkView view;
    testing_support::FakeLesNames names;
    // Declared before the installation that refers to it. Members are destroyed in reverse order,
    // so the installation ends while the store still exists.
    SentItemsStore store;
    Seam<SentItems>::Installation sentItemsInstalled {store};
    qsizetype before = 0;
};

TEST_F(DistressOverSimulatorTest, NoticeThenSetUpThenOkWritesTheGeneratorAndReadsItBack)
{
    connect(R"({"persona": "q726c", "distress": {"lesList": "101 102 104"}})");
    // The expected bytes below belong to this product type; another type sends a different
    // sequence.
    ASSERT_EQ(Module1::gSession->ProductType(), 4);

    windows().show(QStringLiteral("DistressInfoForm"));
    // OK on the notice starts the whole set-up reading: identity, ocean scan, LES list and
    // generator, in that order. The empty line behind "st -n" leaves the question that follows the
    // list.
    child<QPushButton>(DistressInfoForm::form(false), "OKButton")->click();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceMark(), QByteArray("st -i\r\nse -m ALL_OCEANS\r\nst -n\r\n\r\nse -g\r\n\r\n"));
    DistressGeneratorForm* form = DistressGeneratorForm::form(false);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(WaitForm::form()->isVisible());
    // The scenario's "101 102 104" is stored under region 1, the first digit of those ids, and
    // joined with commas.
    EXPECT_EQ(Module1::gConfiguration->AvailableLESs(1), QStringLiteral("101,102,104"));
    EXPECT_EQ(child<QComboBox>(form, "DistressLesList(1)")->currentText(), QStringLiteral("102, Station"));
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(3), 305) << "from the alert LES reply";
    EXPECT_TRUE(child<QCheckBox>(form, "RadioUseGPS")->isChecked());

    child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // With the GPS box ticked, fixed numbers go out in place of a position, time, course and
    // speed. The second command sends 0 for the regions other than 1, which is why the 305 stored
    // for region 3 is 0 afterwards. The closing "se -g" is the read-back.
    EXPECT_EQ(sentSinceMark(), QByteArray("se -g 102,U,S,127,63,0,W,255,63,0,23,59,359,180\r\n"
                                          "se -m 0,102,0,0\r\nse -m ALL_OCEANS\r\nse -g\r\n"));
    // A closed window may still be waiting for its deferred delete, so that has to run before
    // isLoaded can tell whether the read-back opened a new one.
    testsupport::runDeferredDeletes();
    EXPECT_FALSE(DistressGeneratorForm::isLoaded()) << "the read-back opens nothing";
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(3), 0) << "the transceiver now chooses in IOR";
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(1), 102);
    EXPECT_TRUE(deferredTexts().isEmpty());
}

TEST_F(DistressOverSimulatorTest, HandEnteredPositionIsWrittenAndReadBack)
{
    connect(R"({"persona": "solas-maritime", "distress": {"lesList": "101 102 104"}})");
    windows().show(QStringLiteral("DistressInfoForm"));
    child<QPushButton>(DistressInfoForm::form(false), "OKButton")->click();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // Throws away the traffic of the set-up, which the test before this one checks on its persona.
    sentSinceMark();
    DistressGeneratorForm* form = DistressGeneratorForm::form(false);
    ASSERT_NE(form, nullptr);
    // Speed is the one field changed by hand; the rest of the command must repeat what the
    // generator reported.
    child<QLineEdit>(form, "SpeedText")->setText(QStringLiteral("7"));
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // The hemisphere goes in front of its degrees here, N,55,40,12, while the generator's reply
    // puts it behind them. Text such as 012 and 09 keeps its zeros. This persona gets no "se -m"
    // command.
    EXPECT_EQ(sentSinceMark(), QByteArray("se -g 102,U,N,55,40,12,E,012,05,30,09,05,123,7\r\nse -g\r\n"));
    // The value comes from the "se -g" that followed, so it shows what the transceiver stored and
    // not what was typed.
    EXPECT_EQ(DistressGenerator::values().Speed, QStringLiteral("7"));
    EXPECT_FALSE(WaitForm::form()->isVisible());
}

// Conversation: an alert being sent while connected; the generator's reply
// comes before the entry so the entry carries its LES.
TEST_F(DistressOverSimulatorTest, DistressNoticesBecomeSentItemsEntries)
{
    // The first "se -g" is answered with error 550, once, and later ones with error 123. The
    // notice is repeated, so the second "st -l" brings a second alert.
    connect(R"({"persona": "solas-maritime", "repeatNotices": true,
        "notices": ["INFO 22: Distress alert being sent"],
        "replies": [
            {"command": "se -g", "reply": "ERROR 550: No distress generator values\r\n", "times": 1},
            {"command": "se -g", "reply": "ERROR 123: bad\r\n"}
        ]})");
    ASSERT_EQ(Module1::gSession->SolasType(), 3);
    // Neither error reply carries an LES, so the entries must take theirs from the configuration:
    // last region 1, and for region 1 the LES 102.
    Module1::gConfiguration->SetLastOcean(1);
    Module1::gConfiguration->SetDistressGenLes(1, 102);

    Module1::QueueCommand(QStringLiteral("st -l"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // The test queued "st -l" alone; the notice made the program ask for the generator by itself.
    EXPECT_EQ(sentSinceMark(), QByteArray("st -l\r\nse -g\r\n"));
    EXPECT_FALSE(deferredTexts().join(QLatin1Char('|')).contains(QStringLiteral("ERROR"))) << "ERROR 550 says nothing";
    QStringList index = sentItemsIndex();
    ASSERT_EQ(index.size(), 1);
    // The semicolons on both sides pin whole fields, so 102 cannot match as part of a longer
    // number.
    EXPECT_TRUE(index[0].contains(QStringLiteral(";MRCC;102;Distress Alert;"))) << index[0].toStdString();
    EXPECT_TRUE(index[0].contains(QStringLiteral(";Sending;"))) << index[0].toStdString();
    EXPECT_TRUE(view.events.contains(QStringLiteral("showSentItems")));

    Module1::QueueCommand(QStringLiteral("st -l"), false, false);
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // Unlike 550, this error is reported, but the second entry is still written.
    EXPECT_TRUE(deferredTexts().contains(QStringLiteral("ERROR 123: bad")));
    index = sentItemsIndex();
    ASSERT_EQ(index.size(), 2);
    EXPECT_TRUE(index[1].contains(QStringLiteral(";MRCC;102;Distress Alert;")));
}

TEST_F(DistressOverSimulatorTest, LandMobileRoadFromTheMenuThroughTheDialogue)
{
    connect(R"({"persona": "landmobile", "distress": {"lesList": "101 102 104"}})");
    ASSERT_EQ(Module1::gSession->MobileType(), 1);
    // What the menu command does on a land-mobile transceiver.
    QStringList captions;
    for (const LandMobileDistress::Nature& n : LandMobileDistress::natures())
        captions << QLatin1String(n.caption);
    // The caption list has to be filled before the reading, because the reply selects the nature
    // from it.
    windows().setControlItems(QStringLiteral("DistressGeneratorLMForm"), QStringLiteral("DistressNatureCombo"),
                              captions);
    LandMobileDistress::readGenerator();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // "se -m?" asks for the present settings and "st -n" for the LES list; the final empty line
    // answers the question behind the list.
    EXPECT_EQ(sentSinceMark(), QByteArray("\r\nse -m?\r\nst -n\r\n\r\n"));

    DistressGeneratorLMForm* form = DistressGeneratorLMForm::form(false);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(WaitForm::form()->isVisible());
    QComboBox* station = child<QComboBox>(form, "Combo1");
    EXPECT_EQ(station->currentText(), QStringLiteral("102, Station"));
    EXPECT_EQ(station->count(), 3);
    EXPECT_EQ(child<QComboBox>(form, "DistressNatureCombo")->currentText(), QStringLiteral("Unspecified"));

    // The stations stand in the order of the list, 101, 102, 104, so index 2 is 104.
    station->setCurrentIndex(2);
    child<QComboBox>(form, "DistressNatureCombo")->setCurrentText(QStringLiteral("Fire"));
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // With a blank before the question mark the command starts a dialogue instead of a read-out.
    // The lines after it are its answers: the station, an empty line, and F for "Fire".
    EXPECT_EQ(sentSinceMark(), QByteArray("se -m ?\r\n104\r\n\r\nF\r\n"));
    EXPECT_TRUE(sim.conversation().contains(QStringLiteral("Distress generator updated")));

    // The transceiver keeps what was answered.
    Module1::QueueCommand(QStringLiteral("se -m?"), true, false);
    ASSERT_TRUE(runUntilIdle());
    // The window now shows what a fresh read-out brought back, so the choice was kept by the
    // transceiver and not just by the form.
    EXPECT_EQ(child<QComboBox>(DistressGeneratorLMForm::form(false), "Combo1")->currentText(),
              QStringLiteral("104, Station"));
}

// The transceiver restarting inside one answer of the land-mobile set-up:
// that line is asked once more (the LES list with the empty line that
// leaves its question), and the window comes up with the whole answers.
struct SetupCut {
    // Also becomes the test's name, so it may hold letters, digits and underscores only.
    const char* name;
    // The command whose answer is interrupted; restartAfter is the piece of that answer after
    // which the restart comes.
    const char* line;
    const char* restartAfter;
};

void PrintTo(const SetupCut& c, std::ostream* os)
{
    *os << c.name;
}

class LandMobileSetupCut : public DistressOverSimulatorTest, public testing::WithParamInterface<SetupCut> {};

TEST_P(LandMobileSetupCut, IsAskedOnceMoreAndTheWindowComesUp)
{
    const SetupCut& c = GetParam();
    // The cut applies once, so the repeated command gets a full answer.
    connect(QByteArray(R"({"persona": "landmobile", "distress": {"lesList": "101 102 104"},
                          "replies": [{"command": ")")
            + c.line + R"(", "restartAfter": ")" + c.restartAfter + R"(", "times": 1}]})");
    LandMobileDistress::readGenerator();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // Proves that the restart took place; without it an undisturbed run could satisfy the window
    // checks below.
    ASSERT_TRUE(sim.conversation().contains(QStringLiteral("restart after"))) << sim.conversation().toStdString();
    const QByteArray sent = sentSinceMark();
    // Two sendings: the interrupted one and its single repetition.
    EXPECT_EQ(sent.count(QByteArray(c.line) + "\r\n"), 2) << sent.toStdString();
    // Equal counts mean that no "st -n" went out without its empty line, the repeated one
    // included.
    EXPECT_EQ(sent.count("st -n\r\n\r\n"), sent.count("st -n\r\n")) << sent.toStdString();
    DistressGeneratorLMForm* form = DistressGeneratorLMForm::form(false);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(WaitForm::form()->isVisible());
    EXPECT_EQ(child<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("102, Station"));
    // Three stations: what was read before the cut is neither lost nor listed twice.
    EXPECT_EQ(child<QComboBox>(form, "Combo1")->count(), 3);
    EXPECT_TRUE(deferredTexts().isEmpty());
}

// The first cut falls behind a label, before its value. The second falls inside the second id of
// "101 102 104", leaving "101 1", which must not be taken for a station.
INSTANTIATE_TEST_SUITE_P(Restarts, LandMobileSetupCut,
                         testing::Values(SetupCut {"SettingsBehindTheLabel", "se -m?", "number      : "},
                                         SetupCut {"LesListInsideTheList", "st -n", "101 1"}),
                         [](const testing::TestParamInfo<SetupCut>& row) { return std::string(row.param.name); });

// The baseline for the round trip; the spread layout below has to give the same commands and the
// same window contents.
TEST_F(DistressOverSimulatorTest, AlertSettingsAreReflectedInTheTransceiversReplies)
{
    alertSettingsRoundTrip("standard");
}

// The simulator's spread layout: other heading words, the regions' names
// behind the values, a title line above the land station.
TEST_F(DistressOverSimulatorTest, AlertSettingsInTheSpreadLayout)
{
    alertSettingsRoundTrip("spread");
}

TEST_F(DistressOverSimulatorTest, TestModeBannerAsksToEndItButNotAfterALostLink)
{
    connect(R"({"persona": "solas-maritime"})");
    Module1::QueueCommand(QStringLiteral("se -q 1"), true, true);
    ASSERT_TRUE(runUntilIdle());
    // The session learns of the test mode from the transceiver's answer, so the queue has to run
    // empty before this is checked.
    ASSERT_TRUE(Module1::gSession->InDistressTestMode());
    // The timer routine raises the banner, so it is called directly instead of waiting for a tick.
    LinkTimers::EventTimer_Timer();
    DistressModeForm* banner = DistressModeForm::form(false);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->isVisible());
    sentSinceMark();
    child<QPushButton>(banner, "CancelButton")->click();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(sentSinceMark().contains("se -q 0\r\n"));
    EXPECT_FALSE(Module1::gSession->InDistressTestMode()) << "the transceiver's answer ends it";
    EXPECT_FALSE(Module1::gShowDistressModeForm);

    // Lets the first banner be deleted, so that the next one is raised from a clean start.
    testsupport::runDeferredDeletes();
    Module1::QueueCommand(QStringLiteral("se -q 1"), true, true);
    ASSERT_TRUE(runUntilIdle());
    LinkTimers::EventTimer_Timer();
    ASSERT_TRUE(windows().isVisible(QStringLiteral("DistressModeForm")));
    sentSinceMark();
    // The lost link closes the banner from the program's side, which must not count as the
    // operator pressing Cancel.
    Module1::OnMobileDisconnected();
    EXPECT_FALSE(windows().isVisible(QStringLiteral("DistressModeForm")));
    // A command wrongly queued by the closing would be sent during this run, so the check for its
    // absence means something.
    ASSERT_TRUE(runUntilIdle());
    EXPECT_FALSE(sentSinceMark().contains("se -q 0"));
}

// The same expectations hold for both layouts; this one has neither the title line nor the extra
// words behind a value.
TEST_F(DistressOverSimulatorTest, LatestDistressIsShownWhenAskedFor)
{
    latestDistressShown("standard");
}

// A title line and words behind a value's ETX.
TEST_F(DistressOverSimulatorTest, LatestDistressInTheSpreadLayout)
{
    latestDistressShown("spread");
}

} // namespace
