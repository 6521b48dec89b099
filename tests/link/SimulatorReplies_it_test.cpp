// The simulator's replies, fetched over the real serial adapter, read by the
// program's own parsers: every persona and status value the simulator offers
// must come out of the parsers as meant.
#include "link/OtherReplies.h"
#include "link/SessionTestSupport.h"
#include "platform/QtSerialDevice.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using testing_support::SimulatorProcess;
using testing_support::waitUntil;

namespace {

class SimulatorRepliesTest : public session_test::SessionTest {
protected:
    void startSimulator(const QByteArray& scenario)
    {
        ASSERT_TRUE(sim.start(scenario)) << sim.error().toStdString();
        ports.map(1, sim.ptyPath());
        ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk) << device.errorText().toStdString();
    }
    // The whole reply to `command`, from its echo to the prompt.
    QString ask(const QByteArray& command)
    {
        EXPECT_TRUE(device.write(command + "\r\n"));
        QByteArray got;
        EXPECT_TRUE(waitUntil([&] {
            got += device.readAll();
            return got.endsWith("\r\n: ");
        })) << command.constData();
        return QString::fromLatin1(got);
    }

    testing_support::ScopedComPorts ports;
    SimulatorProcess sim;
    platform::QtSerialDevice device;
};

struct PersonaCase {
    const char* persona;
    int mobileType;
    int productType;
    int productModel;
    int solasType;
};

class SimulatorPersona : public SimulatorRepliesTest, public ::testing::WithParamInterface<PersonaCase> {
protected:
    void expectRecognised(const QByteArray& layout)
    {
        startSimulator(QByteArray(R"({"statusLayout": ")") + layout + R"(", "persona": ")" + GetParam().persona
                       + "\"}");
        // The banner first: the identity depends on it.
        MainFormReplies::ParseStVReply(ask("st -v"));
        Module1::IdentifyMobileType(ask("st -i"));
        EXPECT_EQ(session().MobileType(), GetParam().mobileType);
        EXPECT_EQ(session().ProductType(), GetParam().productType);
        EXPECT_EQ(session().ProductModel(), GetParam().productModel);
        EXPECT_EQ(session().SolasType(), GetParam().solasType);
    }
};

TEST_P(SimulatorPersona, IsRecognisedFromItsBannerAndIdentity)
{
    expectRecognised("standard");
}

// The identity and banner in the simulator's other layout: the keywords are
// found wherever they stand.
TEST_P(SimulatorPersona, IsRecognisedInTheSpreadLayout)
{
    expectRecognised("spread");
}

std::string personaName(const ::testing::TestParamInfo<PersonaCase>& row)
{
    std::string name = row.param.persona;
    for (char& c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Personas, SimulatorPersona,
                         ::testing::Values(PersonaCase{"landmobile", 1, 2, 3, 1},
                                           PersonaCase{"landmobile-q720ab", 1, 1, 1, 1},
                                           PersonaCase{"aero", 4, 3, 6, 1},
                                           PersonaCase{"maritime", 2, 1, 2, 3},
                                           PersonaCase{"maritime-q720ab", 2, 1, 1, 2},
                                           PersonaCase{"fishery", 3, 2, 4, 2},
                                           PersonaCase{"non-solas-fishery", 3, 2, 4, 2},
                                           PersonaCase{"non-solas-without-distress-fishery", 3, 2, 5, 1},
                                           PersonaCase{"solas-maritime", 2, 1, 2, 3},
                                           PersonaCase{"q726l", 1, 4, 7, 1},
                                           PersonaCase{"q726m", 2, 4, 8, 1},
                                           PersonaCase{"q726s", 2, 4, 9, 1},
                                           PersonaCase{"q726sd", 2, 4, 10, 2},
                                           PersonaCase{"q726c", 2, 4, 11, 3},
                                           PersonaCase{"ssas", 5, 4, 11, 3}),
                         personaName);

// Both layouts of the simulator: the spread one prints what the transceiver
// leaves open (other columns, lines and their order, blanks and words behind
// values) otherwise, and must be read the same.
class SimulatorLayout : public SimulatorRepliesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SimulatorLayout, StatusSignalPositionAndGpsRepliesFillTheSession)
{
    startSimulator(QByteArray(R"({"statusLayout": ")") + GetParam() + R"(",
        "status": {"signal": 3, "tdmOrigin": "144", "protocol": "Receiving EGC", "mobileNumber": "492512345",
                   "serialNumber": "KS-0815", "version": "2.12", "clock": "2026-12-14T10:42:07",
                   "position": "55 40 12 N 012 05 30 E", "course": "087", "speed": "012", "gpsStatus": "OK"}
    })");
    session().setMesConnected(true);
    Module1::ParseTransceiverStatus(ask("st -w"));
    EXPECT_EQ(session().SignalStrength(), 3);
    EXPECT_EQ(session().TDMOrigin(), 144);
    EXPECT_EQ(session().CurrentOcean(), 1);
    EXPECT_EQ(session().CurrentProtocol(), QStringLiteral("Receiving EGC"));
    EXPECT_EQ(session().CurrentChannel(), QStringLiteral("NCS"));
    EXPECT_EQ(session().MobileNumber(), 492512345);
    EXPECT_EQ(session().SwVerStr(), QStringLiteral("2.12"));
    EXPECT_EQ(session().strGPSDate(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(session().strGPSTime(), QStringLiteral("10:42"));
    EXPECT_EQ(Module1::gTransceiverSerialNo, QStringLiteral("KS-0815"));
    ASSERT_FALSE(windows.statusField.isEmpty());
    EXPECT_EQ(windows.statusField.last(), QStringLiteral("Receiving EGC"));

    Module1::ParsePositionReply(ask("se -p"));
    const PositionRecord pos = session().GetPosition();
    EXPECT_TRUE(pos.Valid);
    EXPECT_EQ(pos.LatDeg, 55);
    EXPECT_EQ(pos.LonMin, 5);
    EXPECT_TRUE(!pos.West && !pos.South);
    EXPECT_EQ(pos.Course, 87);
    EXPECT_EQ(pos.Speed, 12);

    Module1::ParseGpsStatusReply(ask("ru -g"));
    EXPECT_TRUE(session().GpsStatus());

    UsefullRoutines::ParseSignalStrength(ask("st -s"));
    EXPECT_EQ(session().SignalStrength(), 3);
}

TEST_P(SimulatorLayout, DistressTestModeAndUtcTimeReplies)
{
    startSimulator(QByteArray(R"({"statusLayout": ")") + GetParam()
                   + R"(", "persona": "solas-maritime", "status": {"clock": "2026-12-14T10:42:07"}})");
    Module1::ParseDistressModeReply(ask("se -q 1"));
    EXPECT_TRUE(session().InDistressTestMode());
    Module1::ParseDistressModeReply(ask("se -q"));
    EXPECT_TRUE(session().InDistressTestMode());
    Module1::ParseDistressModeReply(ask("se -q 0"));
    EXPECT_FALSE(session().InDistressTestMode());

    Module1::InsertUtcTimeReply(ask("ti u"));
    EXPECT_EQ(windows.editor, QStringLiteral("UTC Time: 14. December 2026 10:42\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SimulatorLayout, ::testing::Values("standard", "spread"),
                         [](const auto& row) { return std::string(row.param); });

TEST_F(SimulatorRepliesTest, LostSignalAndInvalidFixAreReadAsSuch)
{
    startSimulator(R"({"status": {"signal": 0, "positionValid": false, "gpsStatus": "NO"}})");
    UsefullRoutines::ParseSignalStrength(ask("st -s"));
    EXPECT_EQ(session().SignalStrength(), 0);
    // A lost signal asks for the full status.
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("st -w")));
    Module1::ParsePositionReply(ask("se -p"));
    EXPECT_FALSE(session().GetPosition().Valid);
    Module1::ParseGpsStatusReply(ask("ru -g"));
    EXPECT_FALSE(session().GpsStatus());
}

// The simulator's interruptions, as the line carries them: a restart cuts an
// answer (or follows it) with the notice and the rest never comes; a pause
// holds the bytes from its point on; a late upload echo still takes what
// came meanwhile as the file.
struct InterruptionCase {
    const char* name;
    const char* scenario;
    QByteArray sent;
    QByteArray expected;
    // The bytes after this prefix of the expected ones come no sooner.
    int heldPrefix;
    int heldMs;
};

class SimulatorInterruption : public SimulatorRepliesTest, public ::testing::WithParamInterface<InterruptionCase> {};

TEST_P(SimulatorInterruption, ShapesTheAnswerOnTheLine)
{
    const InterruptionCase& c = GetParam();
    startSimulator(c.scenario);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(device.write(c.sent));
    QByteArray got;
    qint64 heldUntil = -1;
    waitUntil([&] {
        got += device.readAll();
        if (heldUntil < 0 && got.size() > c.heldPrefix)
            heldUntil = t.elapsed();
        return got.size() >= c.expected.size();
    });
    // Nothing more comes behind it.
    waitUntil([&] { got += device.readAll(); return false; }, 200);
    EXPECT_EQ(got, c.expected) << sim.conversation().toStdString();
    EXPECT_GE(heldUntil, c.heldMs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatorInterruption,
    ::testing::Values(
        InterruptionCase {"RestartInsideTheAnswer",
                          R"({"replies": [{"command": "st -s", "restartAfter": "Signal"}]})", "st -s\r\n",
                          "st -s\r\nSignalStarting application program.\r\n: ", 0, 0},
        InterruptionCase {"RestartAtAnOffsetInsideTheEcho",
                          R"({"replies": [{"command": "st -s", "restartAt": 3}]})", "st -s\r\n",
                          "st Starting application program.\r\n: ", 0, 0},
        InterruptionCase {"RestartRightAfterTheAnswer",
                          R"({"replies": [{"command": "st -s", "restartAt": 1000}]})", "st -s\r\n",
                          "st -s\r\nSignal strength : \x02" "4\x03\r\n: Starting application program.\r\n: ", 0, 0},
        InterruptionCase {"PauseAfterAText",
                          R"({"replies": [{"command": "st -s", "pauseAfter": "strength", "pauseMs": 400}]})",
                          "st -s\r\n", "st -s\r\nSignal strength : \x02" "4\x03\r\n: ", 22, 350},
        InterruptionCase {"PauseThenRestartAtTheSamePoint",
                          R"({"replies": [{"command": "st -s", "pauseAt": 13, "pauseMs": 400, "restartAt": 13}]})",
                          "st -s\r\n", "st -s\r\nSignalStarting application program.\r\n: ", 13, 350},
        InterruptionCase {"LateUploadEchoStillTakesTheFile",
                          R"({"replies": [{"command": "tr *", "delayMs": 500, "lateEcho": true, "times": 1}]})",
                          "tr A.TXT -b 3\rabc", "tr A.TXT -b 3\r\n3 bytes received\r\n: ", 0, 450}),
    [](const ::testing::TestParamInfo<InterruptionCase>& row) { return std::string(row.param.name); });

// A paced simulator is a line of the speed the program set: a command and its
// echo take their characters' time at 10 bits each, both ways; unpaced, the
// same exchange is much quicker than the line could carry it.
struct PaceCase {
    const char* name;
    int baud;
    bool paced;
};

class SimulatorPace : public SimulatorRepliesTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(SimulatorPace, MovesCharactersAtTheBaudSetOnThePort)
{
    const PaceCase& c = GetParam();
    const QStringList arguments = c.paced ? QStringList{QStringLiteral("--paced")} : QStringList();
    ASSERT_TRUE(sim.start(QByteArray(), arguments)) << sim.error().toStdString();
    ports.map(1, sim.ptyPath());
    ASSERT_EQ(device.open(1, QStringLiteral("%1,n,8,1").arg(c.baud)), platform::SerialOk)
        << device.errorText().toStdString();
    ask("st -s"); // the line is up

    const QByteArray line(100, 'x');
    QElapsedTimer t;
    t.start();
    const QString answer = ask(line);
    const double elapsedMs = double(t.elapsed());
    ASSERT_EQ(answer, QString::fromLatin1(line + "\r\n: "));
    // The line up to its CR, then the echo back: 101 + 104 characters.
    const double lineMs = (101.0 + 104.0) * 10.0 * 1000.0 / c.baud;
    if (c.paced) {
        EXPECT_GE(elapsedMs, 0.95 * lineMs);
        EXPECT_LE(elapsedMs, lineMs + 250.0);
    } else {
        EXPECT_LT(elapsedMs, 0.5 * lineMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatorPace,
                         ::testing::Values(PaceCase{"Paced4800", 4800, true}, PaceCase{"Paced9600", 9600, true},
                                           PaceCase{"UnpacedOutrunsTheLine", 9600, false}),
                         [](const ::testing::TestParamInfo<PaceCase>& row) { return std::string(row.param.name); });

} // namespace
