// A termination signal (SIGTERM, SIGHUP, SIGINT) that arrives while a box is
// open, its nested event loop running: the box closes, nothing opens after
// it, the window unloads once the code that waited on the box has gone on,
// and the end of the process is asked for. The real signal handlers are
// wired to the window as the program wires them; the scripted boxes hold one
// box open as a real box does.
#include "core/MessageQueue.h"
#include "platform/TerminationSignals.h"
#include "shell/ui/ASISForm.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/frmSplash.h"
#include "support/Fakes.h"
#include "support/SimulatorProcess.h"

#include "StartupFixture.h"

#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using testing_support::waitUntil;

// Hang guard only: the posted unload runs on the next pass of the loop.
constexpr int kUnloadLimitMs = 5000;

std::string signalName(int number)
{
    return number == SIGTERM ? "SIGTERM" : number == SIGHUP ? "SIGHUP" : "SIGINT";
}

class EndOnSignal : public startup_test::StartupFixture {
protected:
    void SetUp() override
    {
        startUp(port);
        form = std::make_unique<MainForm>();
        ASSERT_TRUE(handlers.isActive());
        QObject::connect(&handlers, &platform::TerminationSignals::requested, form.get(),
                         [this](int) { form->endOnSignal(); });
    }

    // The box `textStart` stays open until the end closes it; `signalNumber`
    // arrives while it is open.
    void signalWhileOpen(const QString& textStart, int signalNumber)
    {
        boxes.holdOpen(textStart, [signalNumber] { ::raise(signalNumber); });
    }

    testing_support::FakeSerialDevice port;
    platform::TerminationSignals handlers;
};

// ---- During start-up ---------------------------------------------------------------

class SignalDuringStartup : public EndOnSignal, public testing::WithParamInterface<int> {};

// The settings file is 4 KB of noise: start-up stops at its error box. Before
// the mend the signal ended that box's loop only, the disclaimer opened, and
// the program ran on deaf to every further signal.
TEST_P(SignalDuringStartup, ClosesTheSettingsErrorBoxAndOpensNothingAfterIt)
{
    QByteArray noise(4096, '\0');
    QRandomGenerator noiseSource(4096);
    for (char& c : noise)
        c = char(noiseSource.bounded(256));
    data.write(QStringLiteral("Kestrova.ini"), noise);
    signalWhileOpen(QStringLiteral("(ReadIniFile) Error '321': Invalid file format"), GetParam());

    form->Form_Load();

    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes.closedByEnd, 1);
    EXPECT_EQ(boxes.heldTooLong, 0);
    EXPECT_TRUE(form->isEnding());
    // Start-up went no further: no disclaimer, no splash, no window.
    EXPECT_FALSE(ASISForm::isLoaded() && ASISForm::form()->isVisible());
    EXPECT_FALSE(frmSplash::isLoaded() && frmSplash::form()->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->startupSequence()->isStopped());
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    // Unloaded, the process asked to end, the unreadable file left as it was.
    EXPECT_TRUE(form->isUnloaded());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(data.read(QStringLiteral("Kestrova.ini")), noise);
    EXPECT_FALSE(data.exists(QStringLiteral("#Kestrova.tmp")));

    // A later signal is not lost on a window that is gone: the end of the
    // process is asked for again (a loop that started after the first request
    // has forgotten it).
    form->endOnSignal();
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(boxes.shown.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringStartup, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& row) { return signalName(row.param); });

// The disclaimer waits for the operator on a first start: the signal ends the
// program from there without a question, and the acceptance stays unwritten.
TEST_F(EndOnSignal, WhileTheDisclaimerWaitsEndsWithoutAQuestion)
{
    form->Form_Load();
    ASSERT_TRUE(ASISForm::isLoaded() && ASISForm::form()->isVisible());

    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(waitUntil([this] { return ended > 0; }, kUnloadLimitMs));

    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(ASISForm::isLoaded() && ASISForm::form()->isVisible());
    EXPECT_FALSE(form->startupSequence()->isFinished());
}

// ---- Later, a box open over the running program ----------------------------------

struct LaterBoxCase {
    const char* name;
    QString boxText;
    int signalNumber;
    // Opens the box (and returns once it has closed).
    void (*open)(MainForm&);
    friend void PrintTo(const LaterBoxCase& c, std::ostream* os) { *os << c.name; }
};

class SignalWhileABoxIsOpen : public EndOnSignal, public testing::WithParamInterface<LaterBoxCase> {
protected:
    void SetUp() override
    {
        EndOnSignal::SetUp();
        acceptedSettings();
        form->Form_Load();
        ASSERT_TRUE(form->startupSequence()->isFinished());
        ASSERT_TRUE(form->isVisible());
    }
};

TEST_P(SignalWhileABoxIsOpen, ClosesItAndUnloadsOnceItsCallerHasGoneOn)
{
    const LaterBoxCase& c = GetParam();
    signalWhileOpen(c.boxText, c.signalNumber);

    c.open(*form);

    // The box is closed and its caller has finished; the unload waits for
    // the next pass of the event loop.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.closedByEnd, 1);
    EXPECT_EQ(boxes.heldTooLong, 0);
    ASSERT_TRUE(waitUntil([this] { return ended > 0; }, kUnloadLimitMs));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(form->isUnloaded());
    EXPECT_FALSE(form->isVisible());
    // Closed as the end of the session closes it: no further question, the
    // running marker put back.
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(data.exists(QStringLiteral("Kestrova.tmp")));
    EXPECT_FALSE(data.exists(QStringLiteral("#Kestrova.tmp")));
    EXPECT_FALSE(port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SignalWhileABoxIsOpen,
    testing::Values(LaterBoxCase {"ExitQuestion", QStringLiteral("Do you want to exit Kestrova ?"), SIGINT,
                                  [](MainForm& f) { f.ExitMenu_Click(); }},
                    LaterBoxCase {"DeferredErrorBox", QStringLiteral("A deferred report"), SIGHUP,
                                  [](MainForm& f) {
                                      Module1::QueueMessageBox(QStringLiteral("A deferred report"));
                                      f.MBoxTimer_Timer();
                                  }}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
