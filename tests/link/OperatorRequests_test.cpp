// A request the operator waits for behind the busy box, its answer cut on the
// fake line as the transceiver cut it (a restart, a pause, the port opened
// again, a restart before the echo): asked once more, and when that answer
// does not come whole either, the busy box goes and the operator is told. An
// answer that is whole but holds nothing to show closes the box with a word
// too.
#include "LinkFixture.h"

#include "core/Logs.h"
#include "link/LinkSessionHandlers.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/OperatorRequests.h"
#include "reporting/ReportingHandlers.h"
#include "reporting/ReportingRequests.h"
#include "reporting/cDnid.h"
#include "safety/LandMobileDistress.h"

#include <functional>

namespace {

using link_testing::LinkTest;

const QString kWaitForm = QStringLiteral("WaitForm");
const QString kRestart = QStringLiteral("\r\nStarting application program.\r\n: ");

// How one turn of the requested line goes: what the transceiver says, and
// what it says once the program has written its next line (the rest of an
// answer a pause cut).
struct Turn {
    QString says;
    QString restAfterPause;
    bool portReopens = false;
};

struct CutCase {
    const char* name;
    const char* line;
    std::function<void()> request;
    QString what;
    Turn cut;
    // The whole answer to the second ask; the echo and the prompt alone when
    // empty.
    QString whole = {};
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

// The link test as the menu asks for it: first in the queue.
void askLinkTest()
{
    OperatorRequests::ask(QStringLiteral("st -m"), true, QStringLiteral("the link test result"));
    windows().setCaption(kWaitForm, QStringLiteral("Getting Link Test result..."));
    windows().show(kWaitForm);
}

void askUtcTime()
{
    OperatorRequests::ask(QStringLiteral("ti u"), true, QStringLiteral("the UTC date and time"));
    windows().show(kWaitForm);
}

// The latest distress info as the menu asks for it: first, and never twice
// in the queue.
void askLatestDistress()
{
    Module1::gLatestDistressRequested = true;
    OperatorRequests::ask(QStringLiteral("st -a"), true, QStringLiteral("the latest distress info"), false,
                          &Module1::gLatestDistressRequested);
    windows().show(kWaitForm);
}

void askDistressTestModeOn()
{
    OperatorRequests::ask(QStringLiteral("se -q 1"), true, QStringLiteral("the distress test mode"));
    windows().show(kWaitForm);
}

void askLocalTimeSetting()
{
    OperatorRequests::ask(QStringLiteral("se -z"), false, QStringLiteral("the local time setting"));
    windows().show(kWaitForm);
}

// The Landmobile Alert Setting menu: "se -m?", and on product type 4 also
// "se -m ALL_OCEANS"; the window comes up once both came whole.
void askLandMobileAlertSetting()
{
    LandMobileDistress::readAlertSettings(Module1::gSession->ProductType() == 4);
}

const QString kProgramsWhole = QStringLiteral("pg -d\r\n\r\nConnection  Type    State\r\n"
                                              "0 local  PU[i        102,12345,1 \r\n1 closed none\r\n"
                                              "2 closed none\r\n3 closed none\r\n: ");

const QString kLinkTestWhole = QStringLiteral("st -m\r\nLatest Link Test results\r\nResult : passed\r\n"
                                              "Test at UTC : 10:42\r\n: ");

class OperatorRequestTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        LinkSessionHandlers::registerHandlers();
        ReportingHandlers::registerHandlers([](int, const std::function<void()>&) {});
        Module1::gSession->setMesConnected(true);
    }

    // Plays the transceiver until the link is idle: each time `line` goes out
    // the next of `turns` answers it (a whole answer once they are used up);
    // every other line gets its echo and prompt. Returns how often `line`
    // went out.
    int play(const QString& line, QList<Turn> turns, const QString& whole)
    {
        int asked = 0;
        QString rest;
        for (int i = 0; i < 40; ++i) {
            QString out;
            for (int t = 0; t < 300 && out.isEmpty(); ++t) {
                step();
                out = written();
            }
            if (out.isEmpty())
                break;
            port.inject(std::exchange(rest, QString()));
            if (out != line + QStringLiteral("\r\n")) {
                port.inject(out + QStringLiteral(": "));
                continue;
            }
            ++asked;
            if (turns.isEmpty()) {
                port.inject(whole);
                continue;
            }
            const Turn turn = turns.takeFirst();
            port.inject(turn.says);
            if (turn.portReopens) {
                steps(2);
                LinkPump::portOpened();
                port.inject(QStringLiteral("\r\n: "));
            }
            rest = turn.restAfterPause;
        }
        return asked;
    }

    QStringList queuedBoxes()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }
};

class CutRequestTest : public OperatorRequestTest, public ::testing::WithParamInterface<CutCase> {};

// Fault pinned: the cut answer was logged "not read" and never asked again;
// the busy box stayed on top until the operator pressed Esc.
TEST_P(CutRequestTest, AskedOnceMoreThenTheBusyBoxGoesAndTheOperatorIsTold)
{
    const CutCase& c = GetParam();
    c.request();
    const int asked = play(QString::fromLatin1(c.line), {c.cut, c.cut}, QString());
    EXPECT_EQ(asked, 2) << "asked once more, and no more";
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_EQ(queuedBoxes(), QStringList {OperatorRequests::notAnsweredText(c.what)});
    // A later answer to the same line (the program asking by itself) opens
    // no window the operator was told would not come.
    EXPECT_FALSE(Module1::gLatestDistressRequested);
    EXPECT_FALSE(Module1::gShowOption112Form);
}

TEST_P(CutRequestTest, AnsweredWholeTheSecondTimeTellsNothing)
{
    const CutCase& c = GetParam();
    c.request();
    // An answer that is only the echo and the prompt is whole: the
    // transceiver ended it.
    const QString whole = c.whole.isEmpty() ? QString::fromLatin1(c.line) + QStringLiteral("\r\n: ") : c.whole;
    const int asked = play(QString::fromLatin1(c.line), {c.cut}, whole);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

const Turn kRestartInsideTheAnswer {QStringLiteral("st -m\r\nLatest Link Test results\r\nResu") + kRestart, {}, false};

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutRequestTest,
    ::testing::Values(
        CutCase {"LinkTestCutByRestart", "st -m", askLinkTest, QStringLiteral("the link test result"),
                 kRestartInsideTheAnswer},
        CutCase {"LinkTestCutByPause", "st -m", askLinkTest, QStringLiteral("the link test result"),
                 Turn {QStringLiteral("st -m\r\nLatest Link Test results\r\nResu"),
                       QStringLiteral("lt : passed\r\nTest at UTC : 10:42\r\n: "), false}},
        CutCase {"LinkTestCutByReopenedPort", "st -m", askLinkTest, QStringLiteral("the link test result"),
                 Turn {QStringLiteral("st -m\r\nLatest Link Test results\r\nResu"), {}, true}},
        CutCase {"LinkTestLostToARestartBeforeItsEcho", "st -m", askLinkTest, QStringLiteral("the link test result"),
                 Turn {kRestart, {}, false}},
        CutCase {"UtcTimeCutByRestart", "ti u", askUtcTime, QStringLiteral("the UTC date and time"),
                 Turn {QStringLiteral("ti u\r\n\r\n 24-03-1") + kRestart, {}, false},
                 QStringLiteral("ti u\r\n\r\n24-03-15  10:42:07\r\n: ")},
        CutCase {"DistressSettingsCutByRestart", "se -m?", askLandMobileAlertSetting,
                 QStringLiteral("the landmobile distress settings"),
                 Turn {QStringLiteral("se -m?\r\nLand Station number      : ") + kRestart, {}, false},
                 QStringLiteral("se -m?\r\nLand Station number      : \x02" "102\x03\r\n: ")},
        CutCase {"DnidsCutByRestartInsideARow", "st -d", [] { Module1::RequestDnids(); },
                 QStringLiteral("the DNID list"),
                 Turn {QStringLiteral("st -d\r\n\r\nName                       En LES  DNID   Mem  Sub   Ch Rd\r\n"
                                      "Fleet & Cargo")
                           + kRestart,
                       {}, false}},
        CutCase {"DnidsEchoAloneThenPause", "st -d", [] { Module1::RequestDnids(); }, QStringLiteral("the DNID list"),
                 Turn {QStringLiteral("st -d\r\n"), {}, false}},
        // Fault pinned for the rows below: the cut answer was logged "not
        // read", never asked again, and the busy box stayed until Esc.
        CutCase {"LatestDistressCutByRestart", "st -a", askLatestDistress, QStringLiteral("the latest distress info"),
                 Turn {QStringLiteral("st -a\r\nLatest Distress      :\x02" "Acc") + kRestart, {}, false}},
        CutCase {"DistressTestModeCutByRestart", "se -q 1", askDistressTestModeOn,
                 QStringLiteral("the distress test mode"),
                 Turn {QStringLiteral("se -q 1\r\nDistress functio") + kRestart, {}, false}},
        CutCase {"DistressTestModeCutByPause", "se -q 1", askDistressTestModeOn,
                 QStringLiteral("the distress test mode"),
                 Turn {QStringLiteral("se -q 1\r\nDistress functio"),
                       QStringLiteral("nality disabled\r\n: "), false}},
        CutCase {"LocalTimeSettingCutByRestart", "se -z", askLocalTimeSetting, QStringLiteral("the local time setting"),
                 Turn {QStringLiteral("se -z\r\nPRINTER=YES\r\nFFEED=N") + kRestart, {}, false}},
        CutCase {"PuSettingsCutByRestartInsideARow", "pg -d", [] { Module1::RequestPUSettings(); },
                 QStringLiteral("the PU settings"),
                 Turn {QStringLiteral("pg -d\r\n\r\nConnection  Type    State\r\n0 loc") + kRestart, {}, false},
                 kProgramsWhole},
        CutCase {"PuSettingsEchoAloneThenPause", "pg -d", [] { Module1::RequestPUSettings(); },
                 QStringLiteral("the PU settings"), Turn {QStringLiteral("pg -d\r\n"), {}, false}, kProgramsWhole},
        CutCase {"AdsFormatQueryCutByRestart", "se -z ", [] { Module1::RequestADSSettings(); },
                 QStringLiteral("the ADS settings"),
                 Turn {QStringLiteral("se -z \r\nPOSFOR") + kRestart, {}, false}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- a whole answer that holds nothing to show ----

struct NothingCase {
    const char* name;
    std::function<void()> request;
    const char* line; // the line answered with nothing
    QString answer;
    QString what;
    qint64 productType = 2;
};

void PrintTo(const NothingCase& c, std::ostream* os)
{
    *os << c.name;
}

class NothingToShowTest : public OperatorRequestTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingToShowTest, TheBusyBoxClosesAndTheOperatorIsTold)
{
    const NothingCase& c = GetParam();
    Module1::gSession->setProductType(c.productType);
    c.request();
    ASSERT_TRUE(forms.isVisible(kWaitForm));
    EXPECT_EQ(play(QString::fromLatin1(c.line), {}, c.answer), 1) << "the transceiver did answer: not asked again";
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_EQ(queuedBoxes(), QStringList {OperatorRequests::nothingToShowText(c.what)});
    EXPECT_TRUE(QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")))
                    .contains(QStringLiteral("Whole answer to \"%1\" held nothing to show").arg(QLatin1String(c.line))));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NothingToShowTest,
    ::testing::Values(
        // Fault pinned: "Getting Landmobile Distress Settings..." stayed up.
        NothingCase {"DistressSettingsEchoAndPromptAloneLeftTheBusyBoxUp", askLandMobileAlertSetting, "se -m?",
                     QStringLiteral("se -m?\r\n: "), QStringLiteral("the landmobile distress settings")},
        NothingCase {"DistressSettingsOtherLinesOnlyLeftTheBusyBoxUp", askLandMobileAlertSetting, "se -m?",
                     QStringLiteral("se -m?\r\nNo settings\r\n: "), QStringLiteral("the landmobile distress settings")},
        NothingCase {"AlertLesOfNoKnownFormOnProductFourLeftTheBusyBoxUp", askLandMobileAlertSetting,
                     "se -m ALL_OCEANS", QStringLiteral("se -m ALL_OCEANS\r\nERROR 120: not supported\r\n: "),
                     QStringLiteral("the landmobile distress settings"), 4},
        NothingCase {"PuSettingsWithoutTheHeading", [] { Module1::RequestPUSettings(); }, "pg -d",
                     QStringLiteral("pg -d\r\n\r\nNo programs\r\n: "), QStringLiteral("the PU settings")}),
    [](const auto& row) { return std::string(row.param.name); });

// A whole answer holding what the window shows tells nothing: the station
// alone is enough.
TEST_F(OperatorRequestTest, DistressSettingsWithTheStationAloneShowTheWindow)
{
    askLandMobileAlertSetting();
    EXPECT_EQ(play(QStringLiteral("se -m?"), {},
                   QStringLiteral("se -m?\r\nLand Station number      : \x02") + QStringLiteral("102\x03\r\n: ")),
              1);
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_TRUE(forms.isVisible(QStringLiteral("Option112Form")));
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

TEST_F(OperatorRequestTest, AWholeAnswerShowsTheResultAndNothingIsAskedAgain)
{
    askLinkTest();
    EXPECT_EQ(play(QStringLiteral("st -m"), {}, kLinkTestWhole), 1);
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_TRUE(forms.isVisible(QStringLiteral("LinkTestForm")));
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

// The second answer of a request cut once shows what the first would have.
TEST_F(OperatorRequestTest, TheAnswerToTheSecondAskShowsTheResult)
{
    askLinkTest();
    EXPECT_EQ(play(QStringLiteral("st -m"), {kRestartInsideTheAnswer}, kLinkTestWhole), 2);
    EXPECT_FALSE(forms.isVisible(kWaitForm));
    EXPECT_TRUE(forms.isVisible(QStringLiteral("LinkTestForm")));
    EXPECT_TRUE(forms.texts.value(QStringLiteral("LinkTestForm.LinkTestResult")).contains(QLatin1String("passed")));
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

// Each request gets its one more ask: a cut of the next request after a
// request given up is asked again too, and the same line asked by the
// operator later starts afresh.
TEST_F(OperatorRequestTest, EveryRequestHasItsOwnSecondAsk)
{
    askLinkTest();
    EXPECT_EQ(play(QStringLiteral("st -m"), {kRestartInsideTheAnswer, kRestartInsideTheAnswer}, QString()), 2);
    EXPECT_EQ(queuedBoxes().size(), 1);
    askLinkTest();
    EXPECT_EQ(play(QStringLiteral("st -m"), {kRestartInsideTheAnswer}, kLinkTestWhole), 2);
    EXPECT_TRUE(queuedBoxes().isEmpty());
    EXPECT_TRUE(forms.isVisible(QStringLiteral("LinkTestForm")));
}

// A line that no operator waits for is not asked again by this: the poll
// asks for it next time.
TEST_F(OperatorRequestTest, ALineNoOperatorWaitsForIsNotAskedAgain)
{
    Module1::QueueCommand(QStringLiteral("st -m"), true, true);
    EXPECT_EQ(play(QStringLiteral("st -m"), {kRestartInsideTheAnswer}, kLinkTestWhole), 1);
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

} // namespace
