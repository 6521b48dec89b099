// The EGC store behind the link pump, on the fake serial line and the fake
// clock: the test plays the transceiver line by line and looks at what the
// program sends back, what it stores and what it deletes.
#include "EgcStoreFixture.h"

#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "safety/SafetyHandlers.h"
#include "support/ResyncLines.h"

namespace {

using namespace testing_support;

const QString kText = QStringLiteral("NAVAREA I 123\r\nBuoy adrift");

class EgcFetchConversationTest : public EgcStoreTest {
protected:
    void SetUp() override
    {
        EgcStoreTest::SetUp();
        SafetyHandlers::registerHandlers();
        port.open(1, QStringLiteral("4800,n,8,1"));
        LinkPort::setDevice(&port);
    }
    void TearDown() override
    {
        LinkPort::setDevice(nullptr);
        EgcStoreTest::TearDown();
    }

    // The next line the program sends (one 60 ms tick at a time, at most
    // `limit` ticks); an empty line and the link's resync line are answered
    // as the transceiver answers them and skipped.
    QString nextLine(int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            clock.advance(60);
            LinkPump::tick();
            const QString out = QString::fromLatin1(port.takeWritten());
            sent += resyncsNamed(out);
            if (out == QLatin1String("\r\n"))
                port.inject(QStringLiteral("\r\n: "));
            else if (isResyncLine(out))
                port.inject(out + QStringLiteral(": "));
            else if (!out.isEmpty())
                return out.chopped(2);
        }
        return QString();
    }
    // The next line must be `line`; `answer` (its echo included) goes back.
    void expectAndAnswer(const QString& line, const QString& answer)
    {
        ASSERT_EQ(nextLine(), line) << sent.toStdString();
        port.inject(answer);
    }
    // The next line must be "st -e": `answer` goes back to it, and to every
    // "st -e" that follows at once (an entry is taken once two readings of
    // the log agree on it). The line after them.
    QString answerLog(const QString& answer)
    {
        QString line = nextLine();
        EXPECT_EQ(line, QStringLiteral("st -e")) << sent.toStdString();
        for (int i = 0; i < 5 && line == QLatin1String("st -e"); ++i) {
            port.inject(answer);
            line = nextLine();
        }
        return line;
    }
    // A poll that lists EGC.012 of the size of kText and fetches it; the
    // answer to the fetch is `fetchAnswer`.
    void pollAndFetch(const QString& fetchAnswer)
    {
        Module1::QueueCommand(QStringLiteral("ls egc.*"), false, false);
        expectAndAnswer(QStringLiteral("ls egc.*"),
                        egcListing({QStringLiteral("012 %1 24-01-31 14:05").arg(kText.size())}));
        ASSERT_EQ(answerLog(egcLog({egcLogLine(QStringLiteral("EGC.012"), 0, 7, int(kText.size()))})),
                  QStringLiteral("ty EGC.012 -b -k"))
            << sent.toStdString();
        port.inject(fetchAnswer);
    }

    FakeClock clock;
    FakeSerialDevice port;
    RecordingLinkView view;
    RecordingWindows windows;
    EgcStore::ListingInstallation listing;
    QString sent;
};

struct SizeCase {
    const char* name;
    QString typed; // what the transceiver types between the header lines and the prompt
    bool stored;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EgcSizeTest : public EgcFetchConversationTest, public testing::WithParamInterface<SizeCase> {};

// Only a copy of the listed size is kept, and only a kept copy is deleted on
// the transceiver; any other is read again.
TEST_P(EgcSizeTest, IsStoredAndDeletedOnlyAtTheListedSize)
{
    const SizeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(pollAndFetch(QStringLiteral("ty EGC.012 -b -k\r\nEGC EGC.012 from LES 112\r\n"
                                                        "Received 24-01-31 14:05\r\n")
                                         + c.typed + QStringLiteral("\r\n: ")));
    if (c.stored) {
        EXPECT_EQ(nextLine(), QStringLiteral("del EGC.012")) << sent.toStdString();
        EXPECT_EQ(egcFolder(), (QStringList {today() + "01.egc", "egc.idx"}));
        EXPECT_EQ(egcFile(today() + "01.egc"), platform::toWindows1252(kText));
    } else {
        EXPECT_EQ(nextLine(), QStringLiteral("ty EGC.012 -b -k")) << sent.toStdString();
        EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
        EXPECT_EQ(key("[LastEgcNumber]"), QString());
        EXPECT_FALSE(sent.contains(QLatin1String("del "))) << sent.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EgcSizeTest,
    testing::Values(SizeCase {"Exact", kText, true},
                    // The answer ran on into the next line's prompt and echo:
                    // cut back at the listed size, it is the EGC exactly.
                    SizeCase {"PromptAndEchoOfTheNextLineCutOff", kText + QStringLiteral("\r\n\r\n: st -l"), true},
                    SizeCase {"OverByElevenOfItsOwn", kText + QStringLiteral(" ZCZC AB123"), false},
                    SizeCase {"OverByAPromptAndEchoThatEndNoLine", kText + QStringLiteral(": st -l"), false},
                    SizeCase {"Short", kText.chopped(3), false}),
    [](const auto& row) { return std::string(row.param.name); });

struct LogEchoCase {
    const char* name;
    const char* echoEnd; // how the transceiver ends its echo of "st -e"
};

void PrintTo(const LogEchoCase& c, std::ostream* os)
{
    *os << c.name;
}

class EgcLogEchoTest : public EgcFetchConversationTest, public testing::WithParamInterface<LogEchoCase> {};

// Every echo end the link takes for one line it takes for "st -e" too.
// Fault pinned (a bare CR): the echo's CR and the empty line after it ran
// together as an echo ending CR CR LF, the log was never read whole, nothing
// was fetched and "st -e" went out again at every poll.
TEST_P(EgcLogEchoTest, LogIsReadAndTheEgcFetchedAndDeleted)
{
    Module1::QueueCommand(QStringLiteral("ls egc.*"), false, false);
    expectAndAnswer(QStringLiteral("ls egc.*"), egcListing({QStringLiteral("012 %1 24-01-31 14:05").arg(kText.size())}));
    const QString log = egcLog({egcLogLine(QStringLiteral("EGC.012"), 0, 7, int(kText.size()))});
    ASSERT_TRUE(log.startsWith(QLatin1String("st -e\r\n")));
    ASSERT_EQ(answerLog(QStringLiteral("st -e") + QLatin1String(GetParam().echoEnd) + log.mid(7)),
              QStringLiteral("ty EGC.012 -b -k"));
    port.inject(egcFetch(QStringLiteral("EGC.012"), kText));
    EXPECT_EQ(nextLine(), QStringLiteral("del EGC.012")) << sent.toStdString();
    EXPECT_EQ(egcFile(today() + "01.egc"), platform::toWindows1252(kText));
}

INSTANTIATE_TEST_SUITE_P(Cases, EgcLogEchoTest,
                         testing::Values(LogEchoCase {"CrLf", "\r\n"}, LogEchoCase {"BareCr", "\r"},
                                         LogEchoCase {"CrCrLf", "\r\r\n"},
                                         LogEchoCase {"TrailingBlanks", "  \r\n"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct StrayCase {
    const char* name;
    bool lineInFlight; // the new run's first line ("st -l") went out before the late answer came
};

void PrintTo(const StrayCase& c, std::ostream* os)
{
    *os << c.name;
}

class LateFetchTest : public EgcFetchConversationTest, public testing::WithParamInterface<StrayCase> {};

// Fault pinned: the program ended while the transceiver was still typing
// EGC.021 for it; the late answer came to the next run before any listing,
// was stored with that run's first prompt and echo inside (11 characters
// over the listed size) and deleted on the transceiver. It answers no line of
// this run: dropped, with a line in the error log; the EGC stays on the
// transceiver until this run lists and fetches it, and is stored once, whole.
TEST_P(LateFetchTest, IsNotStoredNorDeletedAndTheNextPollStoresItWhole)
{
    const QString late = QStringLiteral("ty EGC.021 -b -k\r\nEGC EGC.021 from LES 112\r\nReceived 24-01-31 14:05\r\n")
                         + kText + QStringLiteral("\r\n: ");
    if (GetParam().lineInFlight) {
        Module1::QueueCommand(QStringLiteral("st -l"), false, false);
        expectAndAnswer(QStringLiteral("st -l"), late + QStringLiteral("st -l\r\n\r\n: "));
    } else {
        port.inject(late);
    }
    EXPECT_EQ(nextLine(20), QString());
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
    EXPECT_FALSE(sent.contains(QLatin1String("del "))) << sent.toStdString();
    EXPECT_TRUE(rows.calls.isEmpty());
    EXPECT_TRUE(QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")))
                    .contains(QStringLiteral("Reply dropped, no command awaits it")));

    Module1::QueueCommand(QStringLiteral("ls egc.*"), false, false);
    expectAndAnswer(QStringLiteral("ls egc.*"), egcListing({QStringLiteral("021 %1 24-01-31 14:05").arg(kText.size())}));
    ASSERT_EQ(answerLog(egcLog({egcLogLine(QStringLiteral("EGC.021"), 0, 7, int(kText.size()))})),
              QStringLiteral("ty EGC.021 -b -k"));
    port.inject(late);
    EXPECT_EQ(nextLine(), QStringLiteral("del EGC.021")) << sent.toStdString();
    EXPECT_EQ(egcFolder(), (QStringList {today() + "01.egc", "egc.idx"}));
    EXPECT_EQ(egcFile(today() + "01.egc"), platform::toWindows1252(kText));
    EXPECT_EQ(sent.count(QLatin1String("del ")), 1) << sent.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, LateFetchTest,
                         testing::Values(StrayCase {"WithTheFirstLinesAnswer", true},
                                         StrayCase {"BeforeAnyLine", false}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
