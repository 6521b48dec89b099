// A request the operator waits for behind the busy box, its answer cut on the
// fake line as the transceiver cut it (a restart, a pause, the port opened
// again, a restart before the echo): asked once more, and when that answer
// does not come whole either, the busy box goes and the operator is told.
#include "LinkFixture.h"

#include "core/Logs.h"
#include "link/LinkSessionHandlers.h"
#include "link/OperatorRequests.h"
#include "reporting/ReportingRequests.h"
#include "reporting/cDnid.h"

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

void askDistressSettings()
{
    OperatorRequests::ask(QStringLiteral("se -m?"), false, QStringLiteral("the landmobile distress settings"));
    windows().show(kWaitForm);
}

const QString kLinkTestWhole = QStringLiteral("st -m\r\nLatest Link Test results\r\nResult : passed\r\n"
                                              "Test at UTC : 10:42\r\n: ");

class OperatorRequestTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        LinkSessionHandlers::registerHandlers();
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
}

TEST_P(CutRequestTest, AnsweredWholeTheSecondTimeTellsNothing)
{
    const CutCase& c = GetParam();
    c.request();
    // An answer that is only the echo and the prompt is whole: the
    // transceiver ended it.
    const int asked = play(QString::fromLatin1(c.line), {c.cut}, QString::fromLatin1(c.line) + QStringLiteral("\r\n: "));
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
                 Turn {QStringLiteral("ti u\r\n\r\n 24-03-1") + kRestart, {}, false}},
        CutCase {"DistressSettingsCutByRestart", "se -m?", askDistressSettings,
                 QStringLiteral("the landmobile distress settings"),
                 Turn {QStringLiteral("se -m?\r\nLand Station number      : ") + kRestart, {}, false}},
        CutCase {"DnidsCutByRestartInsideARow", "st -d", [] { Module1::RequestDnids(); },
                 QStringLiteral("the DNID list"),
                 Turn {QStringLiteral("st -d\r\n\r\nName                       En LES  DNID   Mem  Sub   Ch Rd\r\n"
                                      "Fleet & Cargo")
                           + kRestart,
                       {}, false}},
        CutCase {"DnidsEchoAloneThenPause", "st -d", [] { Module1::RequestDnids(); }, QStringLiteral("the DNID list"),
                 Turn {QStringLiteral("st -d\r\n"), {}, false}}),
    [](const auto& row) { return std::string(row.param.name); });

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
