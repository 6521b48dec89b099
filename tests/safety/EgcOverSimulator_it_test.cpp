// EGC broadcasts come off the simulated transceiver into the EGC folder: the
// listing, the EGC log, one fetch per new file, one deletion per stored EGC,
// with the stored files, egc.idx, the filter keys and the alarm exactly as
// they come out.
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "link/LinkSessionHandlers.h"
#include "platform/Clock.h"
#include "safety/CEGC.h"
#include "safety/SafetyHandlers.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"

#include <QDir>
#include <QFile>

namespace {

// An EGC's log entry is taken once two readings of the log agree on it: the
// first cycle reads the log again, put first and so behind an empty line, as
// every line put first goes out.
const QByteArray kLogAgain("\r\nst -e\r\n");

class EgcConversationTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        SafetyHandlers::registerHandlers();
        FileHandling::ReadIniFile();
        Module1::gEgcDir = data.file(QStringLiteral("EGC"));
        QDir().mkpath(Module1::gEgcDir);
    }
    QByteArray egcFile(const QString& name) const
    {
        QFile f(Module1::gEgcDir + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList egcFolder() const { return QDir(Module1::gEgcDir).entryList(QDir::Files, QDir::Name); }
    static QString day() { return platform::clock().now().toString(QStringLiteral("yyMMdd")); }
    static QString key(const char* name) { return FileHandling::GetIniValue(QString::fromLatin1(name)); }
    static QByteArray options()
    {
        const qint16 model = Module1::gSession->ProductModel();
        return (model == 1 || model == 6) ? " -b" : " -b -k";
    }
    bool poll()
    {
        Module1::QueueCommand(QStringLiteral("ls egc.*"), false, false);
        return runUntilIdle();
    }
    // The program ends (its port closed, everything it held forgotten) and
    // starts again on the same line; the simulator goes on.
    void restartProgram()
    {
        timer1.stop();
        device.close();
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        LinkSessionHandlers::registerHandlers();
        registerSubsystem();
        ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk) << device.errorText().toStdString();
        timer1.start();
    }
    QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingEgcViewRows rows;
    testing_support::RecordingEgcAlarm alarm;
    EgcStore::ListingInstallation listing;
};

// The transceiver keeps the files whatever "del" says, so the second listing
// names them again: the filter keys alone keep them from being fetched twice.
// Their deletion, maybe lost on the way, is sent again twice, then no more.
TEST_F(EgcConversationTest, RoutineAndDistressEgcFromListingToDeletion)
{
    connect(R"({
        "files": { "EGC.012": "NAVAREA I 123\r\nBuoy adrift", "EGC.013": "MAYDAY RELAY" },
        "egcLog": {
            "EGC.012": { "priority": "0", "bits": "7", "date": "24-01-31", "time": "14:05" },
            "EGC.013": { "priority": "3", "bits": "7", "date": "24-01-31", "time": "14:06",
                         "service": "14", "les": "102", "reference": "7", "routing": "Mem" }
        },
        "replies": [ { "command": "del EGC.*", "reply": "" } ]
    })");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();

    EXPECT_EQ(sentSinceConnect(), "ls <resync>\r\nls egc.*\r\nst -e\r\n" + kLogAgain + "ty EGC.012" + options()
                                      + "\r\nty EGC.013" + options()
                                      + "\r\ndel EGC.012\r\ndel EGC.013\r\n")
        << sim.conversation().toStdString();
    const QByteArray d = day().toLatin1();
    EXPECT_EQ(egcFolder(), (QStringList {day() + "01.egc", day() + "02.egc", "egc.idx"}));
    EXPECT_EQ(egcFile(day() + "01.egc"), QByteArray("NAVAREA I 123\r\nBuoy adrift"));
    EXPECT_EQ(egcFile(day() + "02.egc"), QByteArray("MAYDAY RELAY"));
    EXPECT_EQ(egcFile("egc.idx"), "EGC.012:112:31:0:7:24-01-31 14:05:26:345:+M:No:" + d + "01.egc\r\n"
                                  "EGC.013:102:14:3:7:24-01-31 14:06:12:7:Mem:No:" + d + "02.egc\r\n");
    EXPECT_EQ(key("[LastEgcNumber]"), "013");
    EXPECT_EQ(key("[LastEgcDate]"), "24-01-31 14:06");
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    ASSERT_EQ(rows.calls.size(), 2);
    EXPECT_TRUE(rows.calls[1].endsWith(" red"));
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());

    for (int again = 0; again < 3; ++again) {
        const qsizetype before = sentSinceConnect().size();
        ASSERT_TRUE(poll()) << sim.conversation().toStdString();
        EXPECT_EQ(sentSinceConnect().mid(before),
                  again < 2 ? "ls egc.*\r\ndel EGC.012\r\ndel EGC.013\r\n" : "ls egc.*\r\n")
            << again;
        EXPECT_FALSE(Module1::gSession->ProcessingEgcs());
    }
    EXPECT_EQ(egcFolder().size(), 3);
}

// The same EGCs in each layout the simulator prints (blanks, titles,
// totals, column headings, "egc", seconds, header words): each one marked
// for saving is stored once with its own fields, the distress one alarms,
// the one routed elsewhere stays, and the one the log does not name is
// stored with what the listing tells, once a second listing gives its line
// alike.
struct LayoutCase {
    const char* name;
    const char* layout;
    const char* listedDate; // as the listing gives it, kept for an EGC the log does not name
};

class EgcLayoutConversationTest : public EgcConversationTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(EgcLayoutConversationTest, EachEgcIsStoredOnceWithItsOwnFields)
{
    connect(QStringLiteral(R"({
        "egcLayout": "%1",
        "files": { "EGC.012": "NAVAREA I 123\r\nBuoy adrift", "EGC.013": "MAYDAY RELAY", "EGC.014": "Fleet news",
                   "EGC.015": "Late in the log" },
        "egcLog": {
            "EGC.012": { "date": "24-01-31", "time": "14:05" },
            "EGC.013": { "priority": "3", "date": "24-01-31", "time": "14:06", "routing": "Mem" },
            "EGC.014": { "date": "24-01-31", "time": "14:07", "routing": "P" },
            "EGC.015": { "date": "24-01-31", "time": "14:08", "inLog": false }
        }
    })")
                .arg(QLatin1String(GetParam().layout))
                .toLatin1());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();

    // EGC.015, not in the log, is typed but waits for a second listing that
    // gives its line alike.
    const QByteArray o = options();
    EXPECT_EQ(sentSinceConnect(), "ls <resync>\r\nls egc.*\r\nst -e\r\n" + kLogAgain + "ty EGC.012" + o
                                      + "\r\nty EGC.013" + o
                                      + "\r\nty EGC.015" + o
                                      + "\r\ndel EGC.012\r\ndel EGC.013\r\n")
        << sim.conversation().toStdString();
    const qsizetype before = sentSinceConnect().size();
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    // The log asked for at the front of the queue goes out behind an empty
    // line, as every line put first does.
    EXPECT_EQ(sentSinceConnect().mid(before),
              "ls egc.*\r\nst -e\r\nty EGC.015" + o + "\r\n\r\nst -e\r\ndel EGC.015\r\n")
        << sim.conversation().toStdString();
    const QByteArray d = day().toLatin1();
    EXPECT_EQ(egcFile("egc.idx"), "EGC.012:112:31:0:7:24-01-31 14:05:26:345:+M:No:" + d + "01.egc\r\n"
                                  "EGC.013:112:31:3:7:24-01-31 14:06:12:345:Mem:No:" + d + "02.egc\r\n"
                                  "EGC.015:Unk:-1:-1:-1:" + QByteArray(GetParam().listedDate) + " 14:08:15:-1:Unknown:No:" + d
                                  + "03.egc\r\n");
    EXPECT_EQ(egcFile(day() + "01.egc"), QByteArray("NAVAREA I 123\r\nBuoy adrift"));
    EXPECT_EQ(egcFile(day() + "03.egc"), QByteArray("Late in the log"));
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    EXPECT_EQ(key("[LastEgcNumber]"), "015");
    EXPECT_EQ(key("[LastEgcDate]"), QLatin1String(GetParam().listedDate) + QStringLiteral(" 14:08"));
    EXPECT_TRUE(QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")))
                    .contains(QStringLiteral("EGC.014 not saved: EGC not marked for saving")));
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());
}

INSTANTIATE_TEST_SUITE_P(Layouts, EgcLayoutConversationTest,
                         testing::Values(LayoutCase {"Plain", "plain", "24-01-31"},
                                         LayoutCase {"WideWithSecondsAndFourDigitYearsWasNeverFetched", "wide",
                                                     "2024-01-31"},
                                         LayoutCase {"TitledWithATimeInTheTitleKeptTheMarksEmpty", "titled",
                                                     "24-01-31"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EgcConversationTest, EgcNotMarkedForSavingLeavesOnlyItsErrorLogLine)
{
    connect(R"({ "files": { "EGC.020": "Fleet news" }, "egcLog": { "EGC.020": { "routing": "P" } } })");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceConnect(), "ls <resync>\r\nls egc.*\r\nst -e\r\n" + kLogAgain);
    EXPECT_TRUE(egcFolder().isEmpty());
    EXPECT_TRUE(QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")))
                    .contains(QStringLiteral("EGC.020 not saved: EGC not marked for saving")));
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());
}

TEST_F(EgcConversationTest, WrongSizeAtEveryReadingIsTypedElevenTimesAndStoredOnce)
{
    connect(R"({ "files": { "EGC.004": "Short" }, "listedSizes": { "EGC.004": 9 } })");
    ASSERT_FALSE(HasFatalFailure());
    if (options() == " -b")
        GTEST_SKIP() << "this model reads without a size check";
    // The log gives another size than the listing: the first copy waits for
    // a second listing to give the listed size alike, then eleven readings.
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceConnect().count("ty EGC.004"), 1) << sim.conversation().toStdString();
    EXPECT_TRUE(egcFolder().isEmpty());
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceConnect().count("ty EGC.004"), 12) << sim.conversation().toStdString();
    EXPECT_TRUE(sentSinceConnect().endsWith("del EGC.004\r\n"));
    EXPECT_EQ(queuedTexts(), QStringList {"The EGC message 'EGC.004' was attempted received 10 times, but was "
                                          "received with errors."});
    EXPECT_EQ(egcFolder(), (QStringList {day() + "01.egc", "egc.idx"}));
    EXPECT_EQ(egcFile(day() + "01.egc"), QByteArray("Short"));
}

// Fault pinned: the program ended while the transceiver was still typing an
// EGC for it; the next start took the late answer for its own first line's,
// stored it with that line's prompt and echo inside and deleted the EGC on
// the transceiver. The late answer is dropped (one line in the error log);
// the next poll fetches the EGC and stores it once, whole.
TEST_F(EgcConversationTest, FetchAnsweredAfterARestartIsKeptOnlyWhenThisRunFetchesIt)
{
    connect(R"({
        "files": { "EGC.021": "NAVAREA I 123\r\nBuoy adrift" },
        "replies": [ { "command": "ty EGC.021*", "delayMs": 3000, "lateEcho": true, "times": 1 } ]
    })");
    ASSERT_FALSE(HasFatalFailure());
    Module1::QueueCommand(QStringLiteral("ls egc.*"), false, false);
    const QByteArray fetch = "ty EGC.021" + options() + "\r\n";
    ASSERT_TRUE(testing_support::waitUntil([&] { return sim.sentByProgram().endsWith(fetch); }, 20000))
        << sim.conversation().toStdString();
    ASSERT_NO_FATAL_FAILURE(restartProgram());

    Module1::QueueCommand(QStringLiteral("st -l"), false, false);
    const auto dropped = [&] {
        return QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")))
            .contains(QStringLiteral("Reply dropped, no command awaits it"));
    };
    ASSERT_TRUE(testing_support::waitUntil(dropped, 10000)) << sim.conversation().toStdString();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
    EXPECT_FALSE(sim.sentByProgram().contains("del ")) << sim.conversation().toStdString();
    EXPECT_TRUE(Module1::gSession->MesConnected());

    const qsizetype before = sim.sentByProgram().size();
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    // The late answer put the link out of step: it gets back in step first.
    EXPECT_EQ(testing_support::resyncsNamed(sim.sentByProgram().mid(before)),
              "ls <resync>\r\nls egc.*\r\nst -e\r\n" + kLogAgain + fetch + "del EGC.021\r\n")
        << sim.conversation().toStdString();
    EXPECT_EQ(egcFolder(), (QStringList {day() + "01.egc", "egc.idx"}));
    EXPECT_EQ(egcFile(day() + "01.egc"), QByteArray("NAVAREA I 123\r\nBuoy adrift"));
}

TEST_F(EgcConversationTest, EnidDownloadIsDeletedWithoutBeingStored)
{
    connect(R"({ "files": { "EGC.030": "ENID 12345" },
                 "egcLog": { "EGC.030": { "service": "33", "date": "24-02-01", "time": "08:00" } } })");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceConnect(),
              "ls <resync>\r\nls egc.*\r\nst -e\r\n" + kLogAgain + "ty EGC.030" + options() + "\r\ndel EGC.030\r\n");
    EXPECT_TRUE(egcFolder().isEmpty());
    EXPECT_TRUE(rows.calls.isEmpty());
    EXPECT_EQ(key("[LastEgcNumber]"), "030");
    EXPECT_EQ(key("[LastEgcDate]"), "24-02-01 08:00");
}

// A file where the EGC folder should be: no write can succeed, whoever runs
// the test.
TEST_F(EgcConversationTest, FailedStoreRaisesTheAlarmAndIsFetchedAgainNextCycle)
{
    connect(R"({ "files": { "EGC.012": "MAYDAY RELAY" }, "egcLog": { "EGC.012": { "priority": "3" } } })");
    ASSERT_FALSE(HasFatalFailure());
    QDir(Module1::gEgcDir).removeRecursively();
    QFile blocker(Module1::gEgcDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceConnect(),
              "ls <resync>\r\nls egc.*\r\nst -e\r\n" + kLogAgain + "ty EGC.012" + options() + "\r\n");
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Due to this error, Kestrova might not have saved the EGC.")));
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());

    QFile::remove(Module1::gEgcDir);
    QDir().mkpath(Module1::gEgcDir);
    const qsizetype before = sentSinceConnect().size();
    ASSERT_TRUE(poll()) << sim.conversation().toStdString();
    EXPECT_EQ(sentSinceConnect().mid(before),
              "ls egc.*\r\nst -e\r\nty EGC.012" + options() + "\r\ndel EGC.012\r\n");
    EXPECT_EQ(egcFile(day() + "01.egc"), QByteArray("MAYDAY RELAY"));
}

} // namespace
