// Conversations with the simulated transceiver on its own answers (no canned
// replies): what one command writes, the next read gives back, and the
// program's parsers fill the windows from it as from a real transceiver.
#include "config/AntennaVoltage.h"
#include "config/LesHandlers.h"
#include "config/LesLists.h"
#include "config/ui/LesForms.h"
#include "core/MessageQueue.h"
#include "core/ui/WaitForm.h"
#include "core/ui/WindowRegistry.h"
#include "safety/EgcSetup.h"
#include "safety/cENID.h"
#include "safety/ui/SafetyForms.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::child;

namespace {

// Plays conversations between the program and a simulator that answers from its own state. Each
// table row names a scenario, a function that acts as the operator, and the exact bytes the
// program must send. The single test body connects, runs that function and then compares the
// bytes. The functions work on the program's real windows, so the fixture puts their factories
// into the window registry before a conversation and takes them out afterwards.
class BuiltInAnswersTest;

struct Conversation {
    const char* name;
    const char* scenario;
    // Drives the program through the conversation and checks what it shows.
    std::function<void(BuiltInAnswersTest&)> play;
    // Everything the program sent after connecting.
    const char* sent;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of its bytes.
void PrintTo(const Conversation& row, std::ostream* os)
{
    *os << row.name;
}

class BuiltInAnswersTest : public testing_support::SimulatorLinkTest,
                           public ::testing::WithParamInterface<Conversation> {
public:
    // Lets the pump run until every queued line is answered.
    void settle() { ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString(); }

protected:
    void registerSubsystem() override
    {
        SafetyWindows::wire(nullptr);
        LesHandlers::registerHandlers(owner.get());
        AntennaVoltage::registerHandlers(nullptr);
        WindowRegistry& windowRegistry = WindowRegistry::instance();
        // The registry calls these factories with its own load flag, so the window is made or
        // fetched when the program asks for it, not here.
        windowRegistry.add(LesLists::kLesEditForm, [](bool load) -> QWidget* { return LesEditForm::form(load); });
        windowRegistry.add(LesLists::kLesServicesForm, [](bool load) -> QWidget* { return LesServicesForm::form(load); });
    }
    void unloadSubsystem() override
    {
        EGCForm::unload();
        ENIDForm::unload();
        LesEditForm::unload();
        LesServicesForm::unload();
        WaitForm::unload();
        // Deferred deletes wait for an event loop, so they are run here, while the factories and
        // the owner still exist.
        testsupport::runDeferredDeletes();
        WindowRegistry& windowRegistry = WindowRegistry::instance();
        // The registry is a shared instance that outlives the fixture; a null factory keeps these
        // entries from reaching into a later test.
        for (const QString& name : {EgcSetup::kEgcForm, Enids::kEnidForm, LesLists::kLesEditForm,
                                    LesLists::kLesServicesForm})
            windowRegistry.add(name, nullptr);
        // Goes last: anything parented to the owner is deleted with it, after the windows that
        // might still use it.
        owner.reset();
    }

    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    testing_support::ScopedMemoryRegistry registry;
    testing_support::RecordingLinkView view;
    // Makes the real registry the program's window service for as long as the fixture lives, in
    // place of a recorder.
    Seam<Windows>::Installation windowsInstalled {WindowRegistry::instance()};
};

TEST_P(BuiltInAnswersTest, Conversation)
{
    connect(GetParam().scenario);
    // A failed ASSERT returns only from the function it stands in, so the test has to look for the
    // failure itself before going on.
    if (HasFatalFailure())
        return;
    GetParam().play(*this);
    if (HasFatalFailure())
        return;
    // The whole stream is compared, so an extra, missing or reordered command fails even when the
    // windows look right.
    EXPECT_EQ(sentSinceConnect(), QByteArray(GetParam().sent)) << sim.conversation().toStdString();
}

EGCForm* shownEgcForm()
{
    // The load flag is false, and the result may be null. The EXPECT does not stop the caller, so
    // callers check the pointer before using it.
    EGCForm* form = EGCForm::form(false);
    EXPECT_TRUE(form && form->isVisible());
    return form;
}

// The read fills the window, the operator changes every kind of field, OK
// writes the batch, and the next read shows exactly what was written.
void egcSetupRoundTrip(BuiltInAnswersTest& t)
{
    Module1::RequestEgcSetup();
    t.settle();
    EGCForm* form = shownEgcForm();
    ASSERT_NE(form, nullptr);
    // These are the simulator's starting values, the baseline for the changes below: one
    // additional area, 16, in the first of four slots, and message types ABDL.
    const EgcSetup::Values read = form->currentValues();
    EXPECT_EQ(read.egcOnly, EgcSetup::Check::Cleared);
    EXPECT_TRUE(read.systemMessages);
    EXPECT_TRUE(read.safetyNet);
    EXPECT_TRUE(read.addNavarea);
    EXPECT_EQ(read.navareas, (std::array<int, 4> {16, 0, 0, 0}));
    EXPECT_EQ(read.coastal, QStringLiteral("AB"));
    EXPECT_EQ(read.messageTypes, QStringLiteral("ABDL"));
    EXPECT_TRUE(read.fixedEnabled);

    child<QCheckBox>(form, "EGCOnlyCheck")->click();
    child<QCheckBox>(form, "SafetyNETCheck")->click();
    // The combo numbers count from 0, so this fills the third slot: 16,0,0,0 becomes 16,0,3,0.
    child<QComboBox>(form, "AdditionalNAVAREACombo(2)")->setCurrentIndex(3);
    child<QLineEdit>(form, "CoastalWarningAreasText")->setText(QStringLiteral("C"));
    // This click and the next turn message types ABDL into BCDL: A goes and C comes in, while B, D
    // and L stay.
    child<QCheckBox>(form, "IceReportsCheck")->click();
    child<QCheckBox>(form, "NavWarningCheck")->click();
    child<QLineEdit>(form, "FixLatDegText(0)")->setText(QStringLiteral("55"));
    child<QComboBox>(form, "FixLatCombo(0)")->setCurrentText(QStringLiteral("N"));
    child<QLineEdit>(form, "FixLonDegText(0)")->setText(QStringLiteral("12"));
    child<QComboBox>(form, "FixLonCombo(0)")->setCurrentText(QStringLiteral("E"));
    // Taken before OK, so the later read can be compared with what the window held when it was
    // written.
    const EgcSetup::Values written = form->currentValues();
    child<QPushButton>(form, "OKButton")->click();
    t.settle();

    // A new read makes the window show what the transceiver kept rather than what the operator
    // typed.
    Module1::RequestEgcSetup();
    t.settle();
    form = shownEgcForm();
    ASSERT_NE(form, nullptr);
    const EgcSetup::Values again = form->currentValues();
    EXPECT_EQ(again.egcOnly, EgcSetup::Check::Checked);
    EXPECT_EQ(again.systemMessages, written.systemMessages);
    EXPECT_FALSE(again.safetyNet);
    EXPECT_EQ(again.addNavarea, written.addNavarea);
    EXPECT_EQ(again.navareas, (std::array<int, 4> {16, 0, 3, 0}));
    EXPECT_EQ(again.coastal, QStringLiteral("C"));
    EXPECT_EQ(again.messageTypes, QStringLiteral("BCDL"));
    // The text starts with a blank, which is why the command in the table reads "fx 55,N,12,E"
    // with no separator added.
    EXPECT_EQ(EgcSetup::fixedPositionsText(again.fixed), QStringLiteral(" 55,N,12,E"));
}

// A transceiver without fixed positions: the rows are disabled and OK sends
// no "fx".
void egcSetupWithoutFixedPositions(BuiltInAnswersTest& t)
{
    Module1::RequestEgcSetup();
    t.settle();
    EGCForm* form = shownEgcForm();
    ASSERT_NE(form, nullptr);
    // The read itself still sends "fx "; the flag is already false by the time that read has been
    // answered.
    EXPECT_FALSE(Module1::gFixedPositionsSupported);
    EXPECT_FALSE(child<QLineEdit>(form, "FixLatDegText(0)")->isEnabled());
    // Nothing was changed, so OK writes the values just read; the row's expected bytes end at "se
    // -y ABDL" with no "fx" line after it.
    child<QPushButton>(form, "OKButton")->click();
    t.settle();
}

QString enidStatus(int row)
{
    ENIDForm* form = ENIDForm::form(false);
    EXPECT_TRUE(form && form->isVisible());
    // EXPECT only records the failure, so a null form must be caught here before child() searches
    // it.
    if (!form)
        return QString();
    // The temporary byte array lives until the end of the full expression, so the name stays valid
    // throughout the lookup.
    return child<QLabel>(form, QStringLiteral("StatusLabel(%1)").arg(row).toLatin1().constData())->text();
}

void enidDisableThenRead(BuiltInAnswersTest& t)
{
    Module1::RequestEnid();
    t.settle();
    EXPECT_EQ(enidStatus(0), QStringLiteral("Enabled"));
    EXPECT_EQ(enidStatus(1), QStringLiteral("Disabled"));
    EXPECT_EQ(enidStatus(2), QStringLiteral("Enabled"));
    ENIDForm* form = ENIDForm::form(false);
    ASSERT_NE(form, nullptr);
    // Row 0 starts enabled, so one click clears it, and OK sends a single change, "st -g d12345".
    // Row 1 is left alone and must still be disabled afterwards.
    child<QCheckBox>(form, "EnableCheck(0)")->click();
    child<QPushButton>(form, "OKButton")->click();
    t.settle();

    Module1::RequestEnid();
    t.settle();
    EXPECT_EQ(enidStatus(0), QStringLiteral("Disabled"));
    EXPECT_EQ(enidStatus(1), QStringLiteral("Disabled"));
}

// As the status poll asks: the empty line behind it leaves the listing.
void lesListOfTheOceanRegion(BuiltInAnswersTest& t)
{
    // Seeds the region with a single LES, so the longer list below can only come from the reply.
    Module1::gConfiguration->SetavailableLESs(OceanRegion(1), QStringLiteral("101"));
    // The command brings its own line end and the queue adds another, so "stat -n" is followed by
    // the empty line: "stat -n\r\n\r\n".
    Module1::QueueCommand(QStringLiteral("stat -n\r\n"), true, false);
    t.settle();
    EXPECT_EQ(Module1::gConfiguration->AvailableLESs(OceanRegion(1)),
              QStringLiteral("101,102,104,105,111,112,114,116,117,120,121,122"));
}

// Info in the edit window: the listing is answered with the LES, its
// services are shown, the empty line leaves the listing, and the next
// command is answered as usual.
void lesServicesExchange(BuiltInAnswersTest& t)
{
    Module1::gSession->setCurrentOcean(3);
    LesEditForm* edit = LesEditForm::form(true);
    edit->LoadLes(QStringLiteral("312"), QStringLiteral("Burum"));
    edit->show();
    child<QPushButton>(edit, "InfoButton")->click();
    // Queued behind the Info exchange. It is answered as a command only if the empty line has
    // already left the listing's prompt.
    Module1::QueueCommand(QStringLiteral("st -s"), false, false);
    t.settle();
    LesServicesForm* services = LesServicesForm::form(false);
    ASSERT_TRUE(services && services->isVisible());
    EXPECT_EQ(child<QLabel>(services, "ServicesText")->text(),
              QStringLiteral("LES id   : 312 at Frequency 1537.60 MHz\r\nServices : Telex, Fax, E-mail, X.400, EGC\r\n"));
    // Shows that "st -s" got its normal answer and was not swallowed by the listing.
    EXPECT_EQ(Module1::gSession->SignalStrength(), 4);
}

// The selection goes before anything waiting, behind the empty line that
// leaves any prompt; then the reply's message.
void antennaVoltage(BuiltInAnswersTest& t)
{
    Module1::SelectAntennaQ701AB();
    t.settle();
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Antenna Voltage set to: 14 Volt!"));
}

void antennaVoltageNotSupported(BuiltInAnswersTest& t)
{
    Module1::SelectAntennaQ702L();
    t.settle();
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Setting of Antenna Voltage not supported!"));
    EXPECT_TRUE(Module1::gAntennaVoltageNotSupported);
}

std::string conversationName(const ::testing::TestParamInfo<Conversation>& row)
{
    return row.param.name;
}

// Every row lists the sent bytes in order. In the first, each read opens with "fx" and the
// positions then held: blank at first, "55,N,12,E" after the write. That line therefore appears
// twice in a row, once ending the write and once starting the second read.
INSTANTIATE_TEST_SUITE_P(
    Simulator, BuiltInAnswersTest,
    ::testing::Values(
        Conversation {"EgcSetupReadWriteRead", "", egcSetupRoundTrip,
                      "fx \r\nse\r\nse -x\r\nse -sn\r\nse -e\r\n"
                      "se -e 1\r\nse -a 1\r\nse -w 0\r\nse -sn 16,0,3,0\r\nse -n 1\r\nse -x C\r\nse -y BCDL\r\n"
                      "fx 55,N,12,E\r\n"
                      "fx 55,N,12,E\r\nse\r\nse -x\r\nse -sn\r\nse -e\r\n"},
        Conversation {"EgcSetupWithoutFixedPositions", R"({"setup": {"fixedPositions": false}})",
                      egcSetupWithoutFixedPositions,
                      "fx \r\nse\r\nse -x\r\nse -sn\r\nse -e\r\n"
                      "se -e 0\r\nse -a 1\r\nse -w 1\r\nse -sn 16,0,0,0\r\nse -n 1\r\nse -x AB\r\nse -y ABDL\r\n"},
        Conversation {"EnidDisabledShowsOnTheNextRead", "", enidDisableThenRead, "st -g\r\nst -g d12345\r\nst -g\r\n"},
        Conversation {"StatNReplacesTheLesListOfTheRegion", R"({"status": {"tdmOrigin": "144"}})",
                      lesListOfTheOceanRegion, "stat -n\r\n\r\n"},
        Conversation {"StatusNShowsTheServicesOfTheLes", "", lesServicesExchange,
                      "status -n\r\n312\r\n\r\nst -s\r\n"},
        Conversation {"AntennaVoltageSet", "", antennaVoltage, "\r\nse -f 1\r\n"},
        Conversation {"AntennaVoltageNotSupported", R"({"setup": {"antennaVoltage": false}})",
                      antennaVoltageNotSupported, "\r\nse -f 0\r\n"}),
    conversationName);

} // namespace
