// The EGC store's steps one reply at a time: listing and log parsing, the
// new-file filter, the fetch decision, the cuts of a fetched EGC, the index
// line, the alarm, the re-reads, the failed store, and the upkeep of the
// index (clean-up and repair).
#include "EgcStoreFixture.h"

#include "core/Logs.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/RemoteConfigPackets.h"
#include "link/ReplyDispatch.h"
#include "safety/SafetyHandlers.h"
#include "messaging/MessageHandling_RxErrors.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace testing_support;

namespace {

// ---- Listing -------------------------------------------------------------------

struct ListingCase {
    const char* name;
    QString reply;
    QStringList files; // FileName in sorted order
};

class EgcListingTest : public EgcStoreTest, public testing::WithParamInterface<ListingCase> {};

TEST_P(EgcListingTest, ReadsFiveColumnLinesAndSortsThem)
{
    QString reply = GetParam().reply;
    egc().DecodeEGCFileList(reply);
    QStringList names;
    for (const TEgcFile& f : egc().FileList())
        names << f.FileName;
    EXPECT_EQ(names, GetParam().files);
    EXPECT_EQ(egc().IsFileListLoaded(), GetParam().files.isEmpty() ? "False" : "True");
    EXPECT_EQ(egc().CountFiles(), QString::number(GetParam().files.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Listings, EgcListingTest,
    testing::Values(
        // Fetched as "ty egc.012", whose answer no dispatch row takes.
        ListingCase {"LowerCaseEgcWasTypedUnderANameNeverStored", egcListing({"012 100 24-01-31 14:05"}, "egc"),
                     {"EGC.012"}},
        ListingCase {"TimeWithSecondsWasSkipped", egcListing({"001 5 24-01-31 14:05:37"}), {"EGC.001"}},
        // Lines that start "EGC" but list no file are the transceiver's own.
        ListingCase {"TitlesAndTotalsSkipped",
                     "ls egc.*\r\nDirectory of EGC.*\r\nEGC files:\r\n\r\nEGC 001 5 24-01-31 14:05\r\n"
                     "1 file(s), 5 bytes\r\n: ",
                     {"EGC.001"}},
        ListingCase {"EchoInAnyCase", "LS EGC.*\r\nEGC 001 5 24-01-31 14:05\r\n: ", {"EGC.001"}},
        ListingCase {"OtherLinesSkipped",
                     "ls egc.*\r\nEGC 001 5 24-01-31\r\nIN 002 5 24-01-31 14:05\r\nEGC 003 # 5 24-01-31 14:05\r\n"
                     "  EGC   004   5   24-01-31   14:05  \r\n: ",
                     {"EGC.004"}},
        // Calendar date across the century, then time as text, then number.
        ListingCase {"SortedByDateTimeNumber",
                     egcListing({"009 1 24-02-01 08:00", "012 1 24-01-31 14:05", "011 1 24-01-31 14:05",
                                 "003 1 99-12-31 23:59", "002 1 24-01-31 09:30"}),
                     {"EGC.003", "EGC.002", "EGC.011", "EGC.012", "EGC.009"}},
        ListingCase {"NoEcho", "EGC 001 5 24-01-31 14:05\r\n: ", {}},
        // A size no 32-bit count can hold, or none can have, is a garbled line.
        ListingCase {"SizeAboveThe32BitRangeSkipped",
                     "ls egc.*\r\nEGC 001 3000000000 24-01-31 14:05\r\nEGC 002 2147483647 24-01-31 14:05\r\n"
                     "EGC 003 1e300 24-01-31 14:05\r\nEGC 004 -5 24-01-31 14:05\r\nEGC 005 nan 24-01-31 14:05\r\n: ",
                     {"EGC.002"}},
        // Text that is no plain count was read as 0 (or its first digits) and
        // the EGC read ten times against it.
        ListingCase {"SizeThatIsNoPlainCountSkipped",
                     egcListing({"001 abc 24-01-31 14:05", "002 12x 24-01-31 14:05", "003 +5 24-01-31 14:05",
                                 "004 -99 24-01-31 14:05", "005 4.0 24-01-31 14:05", "006 0x10 24-01-31 14:05",
                                 "007 007 24-01-31 14:05"}),
                     {"EGC.007"}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The new-file filter ---------------------------------------------------------

struct FilterCase {
    const char* name;
    QString lastNumber;
    QString lastDate;
    QStringList listed;
    QStringList kept;
};

class EgcFilterTest : public EgcStoreTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(EgcFilterTest, KeepsOnlyFilesNewerThanTheLastFetched)
{
    FileHandling::SetIniValue(QStringLiteral("[LastEgcNumber]"), GetParam().lastNumber, false);
    FileHandling::SetIniValue(QStringLiteral("[LastEgcDate]"), GetParam().lastDate, false);
    EXPECT_EQ(egc().DecodeEGCs(egcListing(GetParam().listed)), !GetParam().kept.isEmpty());
    QStringList names;
    for (const TEgcFile& f : egc().FileList())
        names << f.FileName;
    EXPECT_EQ(names, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EgcFilterTest,
    testing::Values(
        FilterCase {"SameMinuteHigherNumber", "012", "24-01-31 14:05",
                    {"011 1 24-01-31 14:05", "012 1 24-01-31 14:05", "013 1 24-01-31 14:05"}, {"EGC.013"}},
        FilterCase {"MinuteLaterAnyNumber", "012", "24-01-31 14:05", {"001 1 24-01-31 14:06"}, {"EGC.001"}},
        FilterCase {"EarlierDropped", "012", "24-01-31 14:05", {"099 1 24-01-30 23:59"}, {}},
        FilterCase {"NoValidDateTakesAll", "012", "Unknown Unknown", {"001 1 24-01-30 23:59"}, {"EGC.001"}},
        FilterCase {"NoNumberTakesAll", "", "24-01-31 14:05", {"001 1 24-01-30 23:59"}, {"EGC.001"}},
        // The marks hold the log's minute; the listing's seconds are read past.
        FilterCase {"SecondsOfTheSameMinute", "012", "24-01-31 14:05",
                    {"011 1 24-01-31 14:05:59", "012 1 24-01-31 14:05:00", "013 1 24-01-31 14:05:01",
                     "001 1 24-01-31 14:06:00"},
                    {"EGC.013", "EGC.001"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(EgcStoreTest, EmptyListingClearsTheFilterKeys)
{
    FileHandling::SetIniValue(QStringLiteral("[LastEgcNumber]"), QStringLiteral("012"), false);
    FileHandling::SetIniValue(QStringLiteral("[LastEgcDate]"), QStringLiteral("24-01-31 14:05"), false);
    EXPECT_FALSE(egc().DecodeEGCs(egcListing({})));
    EXPECT_EQ(key("[LastEgcNumber]"), "");
    EXPECT_EQ(key("[LastEgcDate]"), "");
    EXPECT_TRUE(egc().DecodeEGCs(egcListing({"001 1 20-01-01 00:00"})));
}

// ---- The log ------------------------------------------------------------------------

// The name in any case, as the listing's "egc": the log and the listing
// know the EGC by the same "EGC.<nnn>".
TEST_F(EgcStoreTest, LogTakesTwelveColumnLinesNamingEgcFiles)
{
    QString reply = egcLog({egcLogLine("EGC.012", 3, 0, 1520, "Mem", 31), "112 31 1 0 24-01-31 14:05 1 2 0 0 +M\r\n",
                            "112 31 1 0 24-01-31 14:05 1 2 0 0 +M egc.013\r\n", "not a log line\r\n"});
    egc().DecodeEgcLog(reply);
    ASSERT_EQ(egc().EgcLog().size(), 2);
    EXPECT_EQ(egc().EgcLog().last().FileName, "EGC.013");
    const TEgcLogEntry e = egc().EgcLog().first();
    EXPECT_EQ(e.Les, 112);
    EXPECT_EQ(e.Priority, 3);
    EXPECT_EQ(e.Bits, 0);
    EXPECT_EQ(e.Size, 1520);
    EXPECT_EQ(e.RefNo, 345);
    EXPECT_EQ(e.Routing, "Mem");
    EXPECT_EQ(egc().IsLogLoaded(), "True");
    EXPECT_FALSE(egc().UpdateEgcLog());
}

// Fault pinned: a transceiver that ends its echo with a bare CR runs it
// together with the empty line after it, and the link reads the two as one
// echo; the log without its empty line was never read.
TEST_F(EgcStoreTest, LogWithoutEmptyLineAfterEchoIsRead)
{
    QString reply = QStringLiteral("st -e\r\n") + egcLogLine("EGC.012") + QStringLiteral(": ");
    egc().DecodeEgcLog(reply);
    EXPECT_EQ(egc().IsLogLoaded(), "True");
}

// A line of the log that cannot be read is left out with a line in the error
// log; the EGCs listed beside it are still fetched, a distress one alarms.
struct BadLogLineCase {
    const char* name;
    QString line; // of EGC.021, before the distress EGC.022
};

class EgcBadLogLineTest : public EgcStoreTest, public testing::WithParamInterface<BadLogLineCase> {};

TEST_P(EgcBadLogLineTest, IsSkippedAndTheDistressEgcBesideItAlarms)
{
    const QStringList listed = {"021 4 24-01-31 14:05", "022 4 24-01-31 14:06", "023 4 24-01-31 14:07"};
    const QStringList logged = {egcLogLine("EGC.020"), GetParam().line,
                                egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-01-31", "14:06"),
                                egcLogLine("EGC.023", 0, 7, 4, "+M", 31, "24-01-31", "14:07")};
    for (int cycleNo = 0; cycleNo < 2; ++cycleNo) {
        Module1::gCommandQueue.clear();
        cycle(listed, logged);
    }
    QStringList names;
    for (const TEgcLogEntry& e : egc().EgcLog())
        names << e.FileName;
    EXPECT_EQ(names, (QStringList {"EGC.020", "EGC.022", "EGC.023"}));
    EXPECT_TRUE(queue().contains("ty EGC.022 -b -k")) << queue().join(" | ").toStdString();
    EXPECT_TRUE(queue().contains("ty EGC.023 -b -k"));
    const QString skipped = "Line of the EGC log that cannot be read, skipped: " + GetParam().line.chopped(2);
    EXPECT_EQ(errorLog(data).count(skipped), 1) << "once, not at every cycle: " << errorLog(data).toStdString();

    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    EXPECT_TRUE(egcFile("egc.idx").startsWith("EGC.022:112:31:3:7:24-01-31 14:06:4:345:+M"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EgcBadLogLineTest,
    testing::Values(
        BadLogLineCase {"SizeAbove32BitsStoppedAllReception",
                        "112 31 0 7 24-01-31 14:05 3000000000   345 0 0 +M   EGC.021\r\n"},
        BadLogLineCase {"TwentyDigitSize", "112 31 0 7 24-01-31 14:05 99999999999999999999 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"LesAbove32Bits", "3000000000 31 0 7 24-01-31 14:05 4 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"PriorityNoNumber", "112 31 x 7 24-01-31 14:05 4 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"SizeNotANumber", "112 31 0 7 24-01-31 14:05 nan 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"CutShort", "112 31 0 7 24-01-31 14:05 +M EGC.021\r\n"},
        BadLogLineCase {"NegativeSizeWasStored", "112 31 0 7 24-01-31 14:05 -5 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"SizeMinusNinetyNine", "112 31 0 7 24-01-31 14:05 -99 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"SizeWithALetter", "112 31 0 7 24-01-31 14:05 12x 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"SizeWithAPlusSign", "112 31 0 7 24-01-31 14:05 +5 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"SizeWithAPoint", "112 31 0 7 24-01-31 14:05 4.0 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"SizeWithAnExponent", "112 31 0 7 24-01-31 14:05 4e0 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"DateLostAByte", "112 31 0 7 24-01-3 14:05 4 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"TimeLostAByte", "112 31 0 7 24-01-31 1:05 4 345 0 0 +M EGC.021\r\n"},
        BadLogLineCase {"NameLostADigit", "112 31 0 7 24-01-31 14:05 4 345 0 0 +M EGC.21\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// EGC.021's line of an otherwise whole log lost bytes on the line: the log no
// longer tells what it was. EGC.021 was stored as an unknown broadcast
// ("Unk", no priority, no alarm) and deleted. Now it waits on the
// transceiver; the next cycle's whole log stores it with its fields, and the
// EGC beside it is stored at once.
struct DamagedLogLineCase {
    const char* name;
    QString line; // in place of EGC.021's line
};

class EgcDamagedLogLineTest : public EgcStoreTest, public testing::WithParamInterface<DamagedLogLineCase> {};

TEST_P(EgcDamagedLogLineTest, LeavesTheEgcItNamedWaitingForAWholeLog)
{
    const QString distress = egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-01-31", "14:06");
    cycle({"021 4 24-01-31 14:05", "022 4 24-01-31 14:06"}, {GetParam().line, distress});
    EXPECT_EQ(queue(), (QStringList {"ty EGC.021 -b -k", "ty EGC.022 -b -k"}));
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    EXPECT_FALSE(egcFile("egc.idx").contains("EGC.021")) << egcFile("egc.idx").constData();
    EXPECT_TRUE(egcFile("egc.idx").startsWith("EGC.022:112:31:3:7:24-01-31 14:06:4:345:+M:No:"));
    EXPECT_EQ(queue(), QStringList {"del EGC.022"});
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});

    Module1::gCommandQueue.clear();
    cycle({"021 4 24-01-31 14:05"}, {egcLogLine("EGC.021", 2, 7, 4, "+M", 31, "24-01-31", "14:05")});
    ASSERT_EQ(queue(), QStringList {"ty EGC.021 -b -k"});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    EXPECT_TRUE(egcFile("egc.idx").contains("\r\nEGC.021:112:31:2:7:24-01-31 14:05:4:345:+M:No:"))
        << egcFile("egc.idx").constData();
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3", "alarm 2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EgcDamagedLogLineTest,
    testing::Values(
        DamagedLogLineCase {"DateLostAByteWasStoredUnknown", "112 31 2 7 24-01-3 14:05 4 345 0 0 +M EGC.021\r\n"},
        DamagedLogLineCase {"NameLostADigitWasStoredUnknown", "112 31 2 7 24-01-31 14:05 4 345 0 0 +M EGC.21\r\n"},
        DamagedLogLineCase {"NameLostWasStoredUnknown", "112 31 2 7 24-01-31 14:05 4 345 0 0 +M\r\n"},
        DamagedLogLineCase {"LineEndLostIntoTheNextLineWasStoredUnknown",
                            "112 31 2 7 24-01-31 14:05 4 345 0 0 +M EGC.021112 31 0 7 24-01-31 14:00 4 345 0 0 +M "
                            "EGC.020\r\n"},
        // The same damage in the other layouts a transceiver may print: the
        // line is taken for no EGC, neither its own nor the one it ran into.
        DamagedLogLineCase {"WideLineRunIntoTheDistressLineKeptItFromBeingFetched",
                            "  112   31   2   7   24-01-31   14:05         4      345   0   0   +M              EGC.0"
                            "  112   31   2   7   24-01-31   14:06         4      345   0   0   +M              "
                            "EGC.022\r\n"},
        DamagedLogLineCase {"LineRunIntoTheTotalLine",
                            "112 31 2 7 24-01-31 14:05 4 345 0 0 +M EGC.0213 EGC(s) logged\r\n"},
        DamagedLogLineCase {"LineThatLostItsNameBeforeItsTrailingBlanks",
                            "112 31 2 7 24-01-31 14:05 4 345 0 0 +M      \r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// A log line that lost exactly one line's length runs into the next line at
// the same column: routine EGC.021's start and distress EGC.022's end make
// twelve columns of every shape, EGC.022's name with EGC.021's priority.
// EGC.022 was stored as routine and never alarmed. No two readings lose the
// same bytes: the log is read again before anything is fetched, and an
// entry is taken only once two readings agree on it.
TEST_F(EgcStoreTest, LogLineThatLostOneLinesLengthIsNotTakenForTheNextEgc)
{
    const QString routine = egcLogLine("EGC.021", 0, 7, 4, "+M", 31, "24-01-31", "14:05");
    const QString distress = egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-01-31", "14:06");
    ASSERT_EQ(routine.size(), distress.size());
    const qsizetype cut = routine.indexOf(QLatin1String("24-01-31"));
    const QString merged = routine.left(cut) + distress.mid(cut);
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(egcListing({"021 4 24-01-31 14:05", "022 4 24-01-31 14:06"})));
    egc().HandleEGCLog(egcLog({merged}));
    EXPECT_EQ(queue(), QStringList {"st -e"}) << "read again before any fetch";
    takeFirst();
    readLog(egcLog({routine, distress}));
    ASSERT_EQ(queue(), (QStringList {"ty EGC.021 -b -k", "ty EGC.022 -b -k"}));
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    const QByteArray index = egcFile("egc.idx");
    EXPECT_TRUE(index.startsWith("EGC.021:112:31:0:7:24-01-31 14:05:")) << index.constData();
    EXPECT_TRUE(index.contains("\r\nEGC.022:112:31:3:7:24-01-31 14:06:")) << index.constData();
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
}

// Three readings in a cycle that never agree on an EGC's entry: it is
// neither fetched nor passed over, but stays on the transceiver and is
// fetched by the next cycle whose readings agree, a newer EGC stored
// meanwhile or not.
TEST_F(EgcStoreTest, LogReadingsThatNeverAgreeLeaveTheEgcForTheNextCycle)
{
    const QString routine = egcLogLine("EGC.021", 0, 7, 4, "+M", 31, "24-01-31", "14:05");
    const QString distress = egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-01-31", "14:06");
    const QString newer = egcLogLine("EGC.023", 0, 7, 4, "+M", 31, "24-01-31", "14:07");
    const qsizetype cut = routine.indexOf(QLatin1String("24-01-31"));
    const QString merged = routine.left(cut) + distress.mid(cut);
    const QStringList listed = {"021 4 24-01-31 14:05", "022 4 24-01-31 14:06", "023 4 24-01-31 14:07"};
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(egcListing(listed)));
    for (const QStringList& reading : {QStringList {merged, newer}, QStringList {routine, distress, newer},
                                       QStringList {merged, newer}}) {
        Module1::gCommandQueue.clear();
        egc().HandleEGCLog(egcLog(reading));
    }
    ASSERT_EQ(queue(), QStringList {"ty EGC.023 -b -k"});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.023"), QStringLiteral("Test"));
    EXPECT_EQ(queue(), QStringList {"del EGC.023"});
    EXPECT_TRUE(alarm.calls.isEmpty());
    EXPECT_EQ(egc().RetryList(), (QStringList {"EGC.021", "EGC.022"}));

    Module1::gCommandQueue.clear();
    cycle(listed.mid(0, 2), {routine, distress});
    ASSERT_EQ(queue(), (QStringList {"ty EGC.021 -b -k", "ty EGC.022 -b -k"}));
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    EXPECT_TRUE(egcFile("egc.idx").contains("\r\nEGC.022:112:31:3:7:24-01-31 14:06:"))
        << egcFile("egc.idx").constData();
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
}

// The "del" of a stored EGC was lost on the way: the new-file marks keep it
// from being fetched (where the repeat would be known and deleted), and it
// stayed on the transceiver, listed at every poll. It is deleted again, a
// few times at most; a later EGC of that number is no repeat.
TEST_F(EgcStoreTest, StoredEgcWhoseDelWasLostIsDeletedAgain)
{
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012")});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Test"));
    ASSERT_EQ(queue(), QStringList {"del EGC.012"});
    for (int poll = 0; poll < 3; ++poll) {
        Module1::gCommandQueue.clear();
        EXPECT_FALSE(egc().DecodeEGCs(egcListing({"012 4 24-01-31 14:05"})));
        EXPECT_EQ(queue(), poll < 2 ? QStringList {"del EGC.012"} : QStringList {}) << "poll " << poll;
    }
    Module1::gCommandQueue.clear();
    EXPECT_TRUE(egc().DecodeEGCs(egcListing({"012 4 24-01-31 14:07"})));
    EXPECT_TRUE(queue().isEmpty());
}

// EGC.021's listing line lost its start, or a digit of its number, and
// EGC.022, newer, was stored: the new-file marks passed EGC.021 by and it was
// never fetched. The marks now stay while a listing may hide an EGC.
struct HiddenListingCase {
    const char* name;
    QString line; // in place of EGC.021's listing line
    QStringList fetched; // from the listing that holds it
};

class EgcHiddenByTheListingTest : public EgcStoreTest, public testing::WithParamInterface<HiddenListingCase> {};

TEST_P(EgcHiddenByTheListingTest, IsFetchedAfterANewerOneWasStored)
{
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(QStringLiteral("ls egc.*\r\n") + GetParam().line
                                 + QStringLiteral("EGC      022         4  24-01-31 14:06\r\n: ")));
    readLog(egcLog({egcLogLine("EGC.021"), egcLogLine("EGC.022", 0, 7, 4, "+M", 31, "24-01-31", "14:06")}));
    ASSERT_EQ(queue(), GetParam().fetched);
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    ASSERT_EQ(queue(), QStringList {"del EGC.022"});

    Module1::gCommandQueue.clear();
    ASSERT_TRUE(egc().DecodeEGCs(egcListing({"021 4 24-01-31 14:05"})));
    readLog(egcLog({egcLogLine("EGC.021")}));
    ASSERT_EQ(queue(), QStringList {"ty EGC.021 -b -k"});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    EXPECT_EQ(queue(), QStringList {"del EGC.021"});
    EXPECT_EQ(key("[LastEgcNumber]"), "021");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EgcHiddenByTheListingTest,
    testing::Values(HiddenListingCase {"LostItsStartWasNeverFetched", "21         4  24-01-31 14:05\r\n",
                                       {"ty EGC.022 -b -k"}},
                    // "EGC.21" is no name the transceiver gives: not typed.
                    HiddenListingCase {"NumberLostADigitWasNeverFetched", "EGC      21         4  24-01-31 14:05\r\n",
                                       {"ty EGC.022 -b -k"}},
                    HiddenListingCase {"WideLineWithSecondsLostItsStart", "         4   24-01-31   14:05:37\r\n",
                                       {"ty EGC.022 -b -k"}},
                    // "EGC 021 4 24-01-31 14:05" less "C 021 4 2".
                    HiddenListingCase {"LineThatLostItsNameAndPartOfItsDateWasNeverFetched", "EG4-01-31 14:05\r\n",
                                       {"ty EGC.022 -b -k"}},
                    // Less " 4 2": the number runs into the date.
                    HiddenListingCase {"NumberRunIntoTheDate", "EGC 0214-01-31 14:05\r\n", {"ty EGC.022 -b -k"}}),
    [](const auto& row) { return std::string(row.param.name); });

// EGC.021's listing line lost a byte of its date and EGC.022, newer, was
// stored: the new-file marks passed EGC.021 by, and it was never fetched.
TEST_F(EgcStoreTest, EgcWhoseListingLineLostBytesIsFetchedAfterANewerOne)
{
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(egcListing({"021 4 24-01-3 14:05", "022 4 24-01-31 14:06"})));
    readLog(egcLog({egcLogLine("EGC.021"), egcLogLine("EGC.022", 0, 7, 4, "+M", 31, "24-01-31", "14:06")}));
    ASSERT_EQ(queue(), QStringList {"ty EGC.022 -b -k"});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    ASSERT_EQ(queue(), QStringList {"del EGC.022"});
    EXPECT_TRUE(errorLog(data).contains("Line of the EGC listing that cannot be read, skipped: EGC      021"));

    Module1::gCommandQueue.clear();
    ASSERT_TRUE(egc().DecodeEGCs(egcListing({"021 4 24-01-31 14:05"})));
    readLog(egcLog({egcLogLine("EGC.021")}));
    EXPECT_EQ(queue(), QStringList {"ty EGC.021 -b -k"});
}

// ---- Layouts: what the transceiver prints beyond the fixed columns ----------------------

// EGC.021 to EGC.024, received 24-01-31 14:05 to 14:08, four characters each,
// listed one a line in `lineFormat` (number, minute) between `title` and
// `total`.
QString layoutListing(const char* lineFormat, const QString& title = QString(), const QString& total = QString())
{
    QString r = QStringLiteral("ls egc.*\r\n") + title;
    for (int n = 21; n <= 24; ++n)
        r += QString::asprintf(lineFormat, n, n - 16) + QStringLiteral("\r\n");
    return r + total + QStringLiteral(": ");
}

// The log of the same: EGC.021 routine and "+M", EGC.022 distress and
// "Mem", EGC.024 routed elsewhere ("P", not to be saved); EGC.023 is not in
// it yet. `lineFormat` takes priority, minute, routing and number.
QString layoutLog(const char* lineFormat, const QString& title = QString(), const QString& total = QString())
{
    const auto line = [&](int priority, int minute, const char* routing, int number) {
        return QString::asprintf(lineFormat, priority, minute, routing, number) + QStringLiteral("\r\n");
    };
    return QStringLiteral("st -e\r\n\r\n") + title + line(0, 5, "+M", 21) + line(3, 6, "Mem", 22) + line(0, 8, "P", 24)
           + total + QStringLiteral(": ");
}

const char* const kPlainListingLine = "EGC      %03d         4  24-01-31 14:%02d";
const char* const kPlainLogLine = "112 31 %d 7 24-01-31 14:%02d     4   345 0 0 %-4s EGC.%03d";

struct LayoutCase {
    const char* name;
    QString listing;
    QString log;
};

class EgcLayoutTest : public EgcStoreTest, public testing::WithParamInterface<LayoutCase> {};

// Whatever the blanks, titles, totals, seconds and case: the EGCs marked for
// saving are fetched and stored once with their own log fields (the one the
// log does not name with the listing's), the distress one alarms, the one
// not marked stays, and the new-file marks move on to the minute.
TEST_P(EgcLayoutTest, EachEgcIsStoredOnceWithItsOwnFields)
{
    listingBefore(GetParam().listing);
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(GetParam().listing));
    readLog(GetParam().log);
    ASSERT_EQ(queue(), (QStringList {"ty EGC.021 -b -k", "ty EGC.022 -b -k", "ty EGC.023 -b -k"}))
        << errorLog(data).toStdString();
    EXPECT_TRUE(errorLog(data).contains("EGC.024 not saved: EGC not marked for saving"));
    EXPECT_FALSE(errorLog(data).contains("cannot be read")) << errorLog(data).toStdString();
    Module1::gCommandQueue.clear();
    for (const char* name : {"EGC.021", "EGC.022", "EGC.023"})
        fetch(QString::fromLatin1(name), QStringLiteral("Test"));
    const QByteArray stored = today().toLatin1();
    EXPECT_EQ(egcFile("egc.idx"), "EGC.021:112:31:0:7:24-01-31 14:05:4:345:+M:No:" + stored + "01.egc\r\n"
                                  "EGC.022:112:31:3:7:24-01-31 14:06:4:345:Mem:No:" + stored + "02.egc\r\n"
                                  "EGC.023:Unk:-1:-1:-1:24-01-31 14:07:4:-1:Unknown:No:" + stored + "03.egc\r\n");
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    EXPECT_EQ(key("[LastEgcNumber]"), "023");
    EXPECT_EQ(key("[LastEgcDate]"), "24-01-31 14:07");

    // Listed again (their "del" lost): only the one not fetched is new.
    Module1::gSession->setProcessingEgcs(false);
    egc().DecodeEGCs(GetParam().listing);
    QStringList names;
    for (const TEgcFile& f : egc().FileList())
        names << f.FileName;
    EXPECT_EQ(names, QStringList {"EGC.024"});
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EgcLayoutTest,
    testing::Values(
        LayoutCase {"Plain", layoutListing(kPlainListingLine), layoutLog(kPlainLogLine)},
        LayoutCase {"TimesWithSecondsInTheListingWereNeverFetched",
                    layoutListing("EGC      %03d         4  24-01-31 14:%02d:37"), layoutLog(kPlainLogLine)},
        LayoutCase {"LowerCaseEgcInTheListingWasNeverStored", layoutListing("egc %03d 4 24-01-31 14:%02d"),
                    layoutLog(kPlainLogLine)},
        LayoutCase {"ListingTitleHeldTheNewFileMarks",
                    layoutListing(kPlainListingLine, "Directory of EGC.*\r\n", "4 file(s), 16 bytes\r\n"),
                    layoutLog(kPlainLogLine)},
        LayoutCase {"LogTitleLeftTheEgcItDoesNotNameUnstoredForEver", layoutListing(kPlainListingLine),
                    layoutLog(kPlainLogLine,
                              "EGC log\r\nLES Svc Pri Bit Date     Time  Size  Ref   -   - Routing File\r\n",
                              "3 EGC(s) logged\r\n")},
        LayoutCase {"RoutingFarFromTheNameWasNotSaved",
                    layoutListing("  egc   %03d          4   24-01-31   14:%02d:00"),
                    layoutLog("  112   31   %d   7   24-01-31   14:%02d         4      345   0   0   %-12s  EGC.%03d")},
        LayoutCase {"BlanksAfterTheNameFetchedAnEgcNotMarked", layoutListing("EGC %03d 4 24-01-31 14:%02d"),
                    layoutLog("112 31 %d 7 24-01-31 14:%02d 4 345 0 0 %s EGC.%03d   ")}),
    [](const auto& row) { return std::string(row.param.name); });

// A transceiver that gives the seconds of its listing's times gives them in
// every line: a time that lost bytes among them ("14:06:11" less "6:1"
// reads "14:01") is of the shape of a minute, and would be sorted, filtered
// and stored by it. Such a line waits for the next listing; one printed so
// twice running is the transceiver's own.
struct SecondsCase {
    const char* name;
    QList<QStringList> listings;  // one after the other
    QList<QStringList> files;     // FileName and Time after each
};

class EgcListedSecondsTest : public EgcStoreTest, public testing::WithParamInterface<SecondsCase> {};

TEST_P(EgcListedSecondsTest, ATimeWithoutThemWaitsForTheNextListing)
{
    for (int i = 0; i < GetParam().listings.size(); ++i) {
        QString reply = egcListing(GetParam().listings[i]);
        egc().DecodeEGCFileList(reply);
        QStringList files;
        for (const TEgcFile& f : egc().FileList())
            files << f.FileName + QLatin1Char(' ') + f.Time;
        EXPECT_EQ(files, GetParam().files[i]) << "listing " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Listings, EgcListedSecondsTest,
    testing::Values(
        SecondsCase {"LostBytesAmongTheSecondsWereReadAsAnotherMinute",
                     {{"001 5 24-01-31 14:05:37"},
                      {"001 5 24-01-31 14:05:37", "002 4 24-01-31 14:01"},
                      {"001 5 24-01-31 14:05:37", "002 4 24-01-31 14:06:11"}},
                     {{"EGC.001 14:05:37"}, {"EGC.001 14:05:37"}, {"EGC.001 14:05:37", "EGC.002 14:06:11"}}},
        SecondsCase {"OneLineOfAListingWithSeconds",
                     {{"001 5 24-01-31 14:05", "002 4 24-01-31 14:06:11"}},
                     {{"EGC.002 14:06:11"}}},
        SecondsCase {"TransceiverThatStopsGivingThem",
                     {{"001 5 24-01-31 14:05:37"}, {"002 4 24-01-31 14:06"}, {"002 4 24-01-31 14:06"},
                      {"002 4 24-01-31 14:06", "003 4 24-01-31 14:07"}},
                     {{"EGC.001 14:05:37"}, {}, {"EGC.002 14:06"}, {"EGC.002 14:06", "EGC.003 14:07"}}},
        SecondsCase {"TransceiverWithoutThem", {{"001 5 24-01-31 14:05"}, {"002 4 24-01-31 14:06"}},
                     {{"EGC.001 14:05"}, {"EGC.002 14:06"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A listing line that lost its end and ran into the next names a file whose
// size, date and time cannot be known, and hides the next: neither is
// fetched from it, in any layout.
struct RunOnListingCase {
    const char* name;
    QString reply;
};

class EgcRunOnListingTest : public EgcStoreTest, public testing::WithParamInterface<RunOnListingCase> {};

TEST_P(EgcRunOnListingTest, IsTakenForNeitherFile)
{
    EXPECT_FALSE(egc().DecodeEGCs(GetParam().reply));
    EXPECT_TRUE(egc().FileList().isEmpty());
    EXPECT_TRUE(errorLog(data).contains("Line of the EGC listing that cannot be read, skipped:"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EgcRunOnListingTest,
    testing::Values(
        RunOnListingCase {"Plain",
                          "ls egc.*\r\nEGC      021         4  24-01-31 14"
                          "EGC      022         4  24-01-31 14:06\r\n: "},
        RunOnListingCase {"WideWithSeconds", "ls egc.*\r\n  egc   021          4   24-01-31   14:05:  egc   022"
                                             "          4   24-01-31   14:06:00\r\n: "},
        RunOnListingCase {"TitledWithTotal",
                          "ls egc.*\r\nDirectory of EGC.*\r\nEGC 021 4 24-01-31 14:EGC 022 4 24-01-31 14:06\r\n"
                          "2 file(s), 8 bytes\r\n: "}),
    [](const auto& row) { return std::string(row.param.name); });

struct ListedSizeCase {
    const char* name;
    const char* size;
};

class EgcListedSizeTest : public EgcStoreTest, public testing::WithParamInterface<ListedSizeCase> {};

TEST_P(EgcListedSizeTest, ThatCannotBeReadIsLoggedOnce)
{
    const QString line = QStringLiteral("EGC 001 %1 24-01-31 14:05").arg(QLatin1String(GetParam().size));
    for (int cycleNo = 0; cycleNo < 2; ++cycleNo) {
        QString reply = QStringLiteral("ls egc.*\r\n") + line + QStringLiteral("\r\nEGC 002 4 24-01-31 14:05\r\n: ");
        egc().DecodeEGCFileList(reply);
    }
    ASSERT_EQ(egc().FileList().size(), 1);
    EXPECT_EQ(egc().FileList().first().FileName, "EGC.002");
    EXPECT_EQ(errorLog(data).count("Line of the EGC listing that cannot be read, skipped: " + line), 1)
        << errorLog(data).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, EgcListedSizeTest,
                         testing::Values(ListedSizeCase {"Above32Bits", "3000000000"},
                                         ListedSizeCase {"WithALetterWasReadAsZero", "12x"},
                                         ListedSizeCase {"LettersWereReadAsZero", "abc"},
                                         ListedSizeCase {"Negative", "-5"},
                                         ListedSizeCase {"BlankInsideWasSkippedUnlogged", "1 520"}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Marked for saving and the fetch command -----------------------------------------

struct MarkCase {
    const char* name;
    int model;
    QString routing; // "" leaves the file out of the log
    QStringList queued;
    bool logged;
};

class EgcMarkTest : public EgcStoreTest, public testing::WithParamInterface<MarkCase> {};

TEST_P(EgcMarkTest, FetchesMarkedFilesAndLogsTheOthers)
{
    Module1::gSession->setProductModel(GetParam().model);
    cycle({"012 4 24-01-31 14:05"},
          GetParam().routing.isEmpty() ? QStringList {} : QStringList {egcLogLine("EGC.012", 0, 7, 4, GetParam().routing)});
    EXPECT_EQ(queue(), GetParam().queued);
    EXPECT_EQ(errorLog(data).contains("EGC.012 not saved: EGC not marked for saving"), GetParam().logged);
    EXPECT_EQ(Module1::gSession->ProcessingEgcs(), !GetParam().queued.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Routing, EgcMarkTest,
    testing::Values(MarkCase {"PlusM", 0, "+M", {"ty EGC.012 -b -k"}, false},
                    MarkCase {"MemLowerCase", 0, "mem", {"ty EGC.012 -b -k"}, false},
                    MarkCase {"NotMarked", 0, "P", {}, true},
                    MarkCase {"MissingFromLog", 0, "", {"ty EGC.012 -b -k"}, false},
                    MarkCase {"Model1", 1, "+M", {"ty EGC.012 -b"}, false},
                    MarkCase {"Model6", 6, "+M", {"ty EGC.012 -b"}, false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Listings and logs cut short ------------------------------------------------------

// The transceiver's bytes of a listing that a restart or a pause cut: it is
// no list of what the transceiver holds. Nothing is fetched from it, and the
// new-file marks stay (an empty listing would clear them, and every EGC still
// on the transceiver would be fetched as new).
struct CutListingCase {
    const char* name;
    QString reply;
};

class EgcCutListingTest : public EgcStoreTest, public testing::WithParamInterface<CutListingCase> {};

TEST_P(EgcCutListingTest, IsNotTakenAndKeepsTheMarks)
{
    FileHandling::SetIniValue(QStringLiteral("[LastEgcNumber]"), QStringLiteral("010"), false);
    FileHandling::SetIniValue(QStringLiteral("[LastEgcDate]"), QStringLiteral("24-01-31 14:00"), false);
    EXPECT_FALSE(egc().DecodeEGCs(GetParam().reply));
    EXPECT_TRUE(egc().FileList().isEmpty());
    EXPECT_EQ(key("[LastEgcNumber]"), QStringLiteral("010"));
    EXPECT_EQ(key("[LastEgcDate]"), QStringLiteral("24-01-31 14:00"));
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, EgcCutListingTest,
    testing::Values(CutListingCase {"RestartBeforeTheFirstLineClearedTheMarks",
                                    "ls egc.*\r\nEGC      0Starting application program.\r\n: "},
                    CutListingCase {"RestartInsideTheSecondLineFetchedTheFirst",
                                    "ls egc.*\r\nEGC      011         4  24-01-31 14:05\r\n"
                                    "EGC      012    Starting application program.\r\n: "},
                    CutListingCase {"PauseInsideTheSecondLineFetchedTheFirst",
                                    "ls egc.*\r\nEGC      011         4  24-01-31 14:05\r\nEGC      012      "}),
    [](const auto& row) { return std::string(row.param.name); });

// An "st -e" log that a restart or a pause cut inside the line of a distress
// EGC: the EGCs at and behind the cut have no log line. Nothing is fetched
// from it, and a fetch that answers meanwhile is not stored (they were stored
// as unknown broadcasts and deleted, and the distress alarm never came); the
// next cycle reads the whole log and the distress EGC is stored with its
// priority and alarms.
struct CutLogCase {
    const char* name;
    QString cut; // where the log stops
};

class EgcCutLogTest : public EgcStoreTest, public testing::WithParamInterface<CutLogCase> {};

TEST_P(EgcCutLogTest, IsNotTakenAndTheDistressEgcAlarmsNextCycle)
{
    const QStringList listed = {"022 4 24-01-31 14:06", "023 4 24-01-31 14:07"};
    const QString distressLine = egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-01-31", "14:06");
    const QString routineLine = egcLogLine("EGC.023", 0, 7, 4, "+M", 31, "24-01-31", "14:07");
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(egcListing(listed)));
    egc().HandleEGCLog(QStringLiteral("st -e\r\n\r\n") + egcLogLine("EGC.020") + GetParam().cut);
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());
    EXPECT_EQ(egc().IsLogLoaded(), "False");
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
    EXPECT_TRUE(alarm.calls.isEmpty());
    EXPECT_EQ(queue(), QStringList {"st -e"});

    Module1::gCommandQueue.clear();
    cycle(listed, {distressLine, routineLine});
    EXPECT_EQ(queue(), (QStringList {"ty EGC.022 -b -k", "ty EGC.023 -b -k"}));
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    EXPECT_TRUE(egcFile("egc.idx").startsWith("EGC.022:112:31:3:7:24-01-31 14:06:4:345:+M:No:"))
        << egcFile("egc.idx").constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, EgcCutLogTest,
    testing::Values(CutLogCase {"RestartInsideTheDistressLine", "112 31 3 7 24-01-31 14:0Starting application program.\r\n: "},
                    CutLogCase {"RestartWithoutLineEnd", "112 31 3 7 24-01-31 14:06     4   345 0 0 +M   EGStarting application program.: "},
                    CutLogCase {"PauseInsideTheDistressLine", "112 31 3 7 24-01-31 14:06     4"}),
    [](const auto& row) { return std::string(row.param.name); });

// An EGC a whole log does not name is fetched and stored all the same, with
// what the listing tells and the rest unknown, and the log is asked for again
// to complete it; one the log names beside it keeps its fields.
TEST_F(EgcStoreTest, EgcMissingFromAWholeLogIsStoredWithUnknownFields)
{
    listedBefore({"022 4 24-01-31 14:06", "023 4 24-01-31 14:07"});
    cycle({"022 4 24-01-31 14:06", "023 4 24-01-31 14:07"},
          {egcLogLine("EGC.023", 0, 7, 4, "+M", 31, "24-01-31", "14:07")});
    EXPECT_EQ(queue(), (QStringList {"ty EGC.022 -b -k", "ty EGC.023 -b -k"}));
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    fetch(QStringLiteral("EGC.023"), QStringLiteral("Test"));
    const QByteArray stored = today().toLatin1();
    EXPECT_EQ(egcFile("egc.idx"), "EGC.022:Unk:-1:-1:-1:24-01-31 14:06:4:-1:Unknown:No:" + stored + "01.egc\r\n"
                                  "EGC.023:112:31:0:7:24-01-31 14:07:4:345:+M:No:" + stored + "02.egc\r\n");
    EXPECT_EQ(queue(), (QStringList {"st -e", "del EGC.022", "del EGC.023"}));
    EXPECT_TRUE(egc().UpdateEgcLog());
}

// ---- The fetched EGC ------------------------------------------------------------------

struct CutCase {
    const char* name;
    int bits;
    QByteArray stored;
};

class EgcCutTest : public EgcStoreTest, public testing::WithParamInterface<CutCase> {};

// The size check counts the whole body; 7-bit text loses one more line.
TEST_P(EgcCutTest, StoresTheTextAfterTheHeaderLines)
{
    const QString text = QStringLiteral("ZCZC AB12\r\nGale warning");
    cycle({QStringLiteral("012 %1 24-01-31 14:05").arg(text.size())},
          {egcLogLine("EGC.012", 1, GetParam().bits, int(text.size()))});
    fetch(QStringLiteral("EGC.012"), text);
    EXPECT_EQ(egcFile(today() + "01.egc"), GetParam().stored);
    EXPECT_EQ(queue(), (QStringList {"ty EGC.012 -b -k", "del EGC.012"}));
}

INSTANTIATE_TEST_SUITE_P(Bits, EgcCutTest,
                         testing::Values(CutCase {"Bits7", 7, "ZCZC AB12\r\nGale warning"},
                                         CutCase {"Bits0", 0, "Gale warning"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct MissingCase {
    const char* name;
    const char* reply;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class EgcNotThereTest : public EgcStoreTest, public testing::WithParamInterface<MissingCase> {};

// An EGC gone from the transceiver since the listing is neither read again
// nor stored as an empty EGC, and no "del" is sent for it.
TEST_P(EgcNotThereTest, StoresNothingAndAsksNothingMore)
{
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3, 7, 4)});
    Module1::gCommandQueue.clear();
    QString reply = QString::fromLatin1(GetParam().reply);
    egc().Transfer(reply);
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
    EXPECT_TRUE(rows.calls.isEmpty());
    EXPECT_EQ(key("[LastEgcNumber]"), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, EgcNotThereTest,
    testing::Values(MissingCase {"ErrorLine", "ty EGC.012 -b -k\r\nERROR 3: File not found\r\n: "},
                    MissingCase {"ErrorAfterMoreLines", "ty EGC.012 -b -k\r\nERROR 3: File not found\r\nx\r\ny\r\n: "},
                    MissingCase {"TooShortForTheHeaders", "ty EGC.012 -b -k\r\nEGC EGC.012 from LES 112\r\n: "}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(EgcStoreTest, StoredEgcGetsItsIndexLineRowKeysAndDeletion)
{
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3, 7, 4, "Mem", 31)});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Test"));
    const QString stored = today() + "01.egc";
    EXPECT_EQ(egcFile("egc.idx"), "EGC.012:112:31:3:7:24-01-31 14:05:4:345:Mem:No:" + stored.toLatin1() + "\r\n");
    EXPECT_EQ(rows.calls, (QStringList {stored + "|EGC.012|112|MET/NAV Warning/Forecast|Distress|8 Bit Data|"
                                                 "24-01-31 14:05|4|345|Mem red"}));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    EXPECT_EQ(key("[LastEgcNumber]"), "012");
    EXPECT_EQ(key("[LastEgcDate]"), "24-01-31 14:05");
    EXPECT_EQ(queue().last(), "del EGC.012");
}

// The listing's size is what a fetched EGC is checked against; one that no
// listing of this run names (the late answer to a fetch of an earlier run)
// was not asked for. It once was stored, 11 characters too long, and deleted.
TEST_F(EgcStoreTest, EgcNoListingNamesIsNeitherStoredNorDeleted)
{
    FakeRemoteConfigPackets packets;
    packets.packet = [](const QString&) { return true; };
    fetch(QStringLiteral("EGC.077"), QStringLiteral("Orphan\r\n\r\n: st -l"));
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Late"));
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
    EXPECT_TRUE(rows.calls.isEmpty());
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_TRUE(packets.offers.isEmpty());
    EXPECT_TRUE(alarm.calls.isEmpty());
    EXPECT_EQ(key("[LastEgcNumber]"), QString());
    const QString log = QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("EGC.077 not saved: no fetch of this EGC was asked for"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("EGC.021 not saved: no fetch of this EGC was asked for"))) << log.toStdString();
}

TEST_F(EgcStoreTest, EnidDownloadIsDeletedAndMovesTheKeysOnly)
{
    RecordingShellView shell;
    cycle({"013 4 24-01-31 14:06"}, {egcLogLine("EGC.013", 0, 7, 4, "+M", 33, "24-01-31", "14:06")});
    fetch(QStringLiteral("EGC.013"), QStringLiteral("ENID"));
    EXPECT_EQ(egcFolder(), QStringList {});
    EXPECT_TRUE(rows.calls.isEmpty());
    EXPECT_EQ(queue(), (QStringList {"ty EGC.013 -b -k", "del EGC.013"}));
    EXPECT_EQ(key("[LastEgcNumber]"), "013");
    EXPECT_EQ(key("[LastEgcDate]"), "24-01-31 14:06");
    EXPECT_EQ(shell.statusTexts, QStringList {"New ENID Downloaded"});
}

TEST_F(EgcStoreTest, RemoteConfigurationPacketIsDeletedAndNothingElse)
{
    FakeRemoteConfigPackets packets;
    packets.packet = [](const QString& text) { return text.startsWith(QLatin1String("CONFIG")); };
    cycle({"014 6 24-01-31 14:07"}, {egcLogLine("EGC.014", 3, 7, 6)});
    fetch(QStringLiteral("EGC.014"), QStringLiteral("CONFIG"));
    EXPECT_EQ(packets.offers, (QStringList {"EGC.014 CONFIG"}));
    EXPECT_EQ(egcFolder(), QStringList {});
    EXPECT_TRUE(alarm.calls.isEmpty());
    EXPECT_EQ(queue(), (QStringList {"ty EGC.014 -b -k", "del EGC.014"}));
    EXPECT_EQ(key("[LastEgcNumber]"), "");
}

// The alarm does not wait for the re-reads.
TEST_F(EgcStoreTest, WrongSizeIsReadAgainWithTheAlarmAlreadyUp)
{
    cycle({"012 9 24-01-31 14:05"}, {egcLogLine("EGC.012", 2, 7, 9)});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Short"));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 2"}));
    EXPECT_EQ(queue(), (QStringList {"ty EGC.012 -b -k"}));
    EXPECT_EQ(MessageHandling::GetRxErrorCount(MessageHandling::kRxErrorKindEgc, 12), 1);
    EXPECT_EQ(egcFolder(), QStringList {});
    // The right size at the next reading clears the count and stores it.
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Long text"));
    EXPECT_EQ(MessageHandling::GetRxErrorCount(MessageHandling::kRxErrorKindEgc, 12), 0);
    EXPECT_EQ(egcFolder(), (QStringList {today() + "01.egc", "egc.idx"}));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 2"}));
}

// An EGC read at a size other than the listed one at every reading (its
// listing line lost a digit of the size, say): after the tenth reading again
// the copy kept is one two readings gave alike. Fault pinned (conversations):
// the eleventh copy was kept as it came, bytes lost on the line and all,
// though the earlier copies agreed.
struct WrongSizeCopiesCase {
    const char* name;
    QStringList readings; // eleven, none of the listed size
    QByteArray stored;    // "" when none is kept
};

class EgcWrongSizeCopiesTest : public EgcStoreTest, public testing::WithParamInterface<WrongSizeCopiesCase> {};

TEST_P(EgcWrongSizeCopiesTest, KeepsTheCopyTwoReadingsGaveAlike)
{
    const WrongSizeCopiesCase& c = GetParam();
    ASSERT_EQ(c.readings.size(), 11);
    cycle({"012 9 24-01-31 14:05"}, {egcLogLine("EGC.012", 3, 7, 9)});
    for (const QString& reading : c.readings) {
        Module1::gCommandQueue.clear();
        fetch(QStringLiteral("EGC.012"), reading);
    }
    EXPECT_EQ(queuedTexts(), QStringList {"The EGC message 'EGC.012' was attempted received 10 times, but was "
                                          "received with errors."});
    EXPECT_EQ(MessageHandling::GetRxErrorCount(MessageHandling::kRxErrorKindEgc, 12), 0);
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    if (c.stored.isEmpty()) {
        EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
        EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
        EXPECT_EQ(egc().RetryList(), QStringList {"EGC.012"});
    } else {
        EXPECT_EQ(egcFile(today() + "01.egc"), c.stored);
        EXPECT_EQ(queue(), QStringList {"del EGC.012"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, EgcWrongSizeCopiesTest,
    testing::Values(WrongSizeCopiesCase {"LastCopyLostBytesThoughTheEarlierOnesAgreedWasKept",
                                         {"Text", "Text", "Text", "Text", "Text", "Text", "Text", "Text", "Text",
                                          "Text", "Txt"},
                                         "Text"},
                    WrongSizeCopiesCase {"LastCopyAlikeWithAnEarlierOne",
                                         {"a", "b", "Text", "c", "d", "e", "f", "g", "h", "i", "Text"},
                                         "Text"},
                    WrongSizeCopiesCase {"NoTwoCopiesAlikeKeepsNone",
                                         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
                                         ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Fault pinned (conversations): a listing line that lost its size's blanks
// and first digit read as a whole line of size 0, and a copy that lost the
// end of its header lines (an empty text) was stored by it and the EGC
// deleted. Where the log, read alike twice, gives another size, the listed
// one waits for a second listing; the alarm does not wait.
TEST_F(EgcStoreTest, ListedSizeTheLogDoesNotGiveWaitsForASecondListing)
{
    cycle({"012 0 24-01-31 14:05"}, {egcLogLine("EGC.012", 2, 7, 4)});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.012"), QString());
    EXPECT_EQ(alarm.calls, QStringList {"alarm 2"});
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
    EXPECT_EQ(MessageHandling::GetRxErrorCount(MessageHandling::kRxErrorKindEgc, 12), 0);
    // The next cycle's listing gives the log's size: the copy is checked
    // against it and stored.
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 2, 7, 4)});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Text"));
    EXPECT_EQ(egcFile(today() + "01.egc"), QByteArray("Text"));
    EXPECT_EQ(queue(), QStringList {"del EGC.012"});
    EXPECT_EQ(alarm.calls, QStringList {"alarm 2"});
}

// Fault pinned: the link left a fetch it could not take whole (cut by a long
// pause) for a later poll, a newer EGC was stored meanwhile and moved the
// new-file marks past the older one, which was never fetched again.
TEST_F(EgcStoreTest, FetchLeftUnansweredIsAskedAgainAfterANewerOneIsStored)
{
    cycle({"012 4 24-01-31 14:05", "013 4 24-01-31 14:06"},
          {egcLogLine("EGC.012", 3), egcLogLine("EGC.013", 0, 7, 4, "+M", 31, "24-01-31", "14:06")});
    EXPECT_EQ(queue(), (QStringList {"ty EGC.012 -b -k", "ty EGC.013 -b -k"}));
    fetch(QStringLiteral("EGC.013"), QStringLiteral("Kept"));
    EXPECT_EQ(key("[LastEgcNumber]"), "013");
    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    EXPECT_EQ(queue(), QStringList {"ty EGC.012 -b -k"});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Lost"));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    // Stored, it is fetched no more.
    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    EXPECT_FALSE(egc().DecodeEGCs(egcListing({"012 4 24-01-31 14:05"})));
}

// Fault pinned (conversations): distress EGC.012 was read at a size other
// than the listed one (its alarm raised, a re-read asked) and the next
// listing's line for it lost its CR before the prompt. Not read as a line,
// the EGC was taken as gone and its alarm forgotten: the copy stored later
// raised it a second time.
TEST_F(EgcStoreTest, ListingLineThatLostItsCrBeforeThePromptForgotTheAlarm)
{
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Lst"));
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});

    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    QString unended = egcListing({"012 4 24-01-31 14:05"});
    unended.remove(unended.lastIndexOf(QLatin1String("\r\n")), 1);
    EXPECT_FALSE(egc().DecodeEGCs(unended));
    EXPECT_TRUE(errorLog(data).contains("Line of the EGC listing that cannot be read, skipped:"));

    Module1::gCommandQueue.clear();
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    ASSERT_TRUE(queue().contains(QStringLiteral("ty EGC.012 -b -k"))) << queue().join('|').toStdString();
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Lost"));
    EXPECT_EQ(egcFolder(), (QStringList {today() + "01.egc", "egc.idx"}));
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
}

// Fault pinned (conversations): the fetch of distress EGC.012 went
// unanswered and a newer EGC was stored; the next listing lost the start of
// EGC.012's line, its name with it, and so the EGC was forgotten as no longer
// on the transceiver. The new-file marks stood past it: it was never fetched
// again and never alarmed.
TEST_F(EgcStoreTest, FetchLeftUnansweredIsAskedAgainAfterAListingLostItsName)
{
    const QString line012 = egcLogLine("EGC.012", 3);
    const QString line013 = egcLogLine("EGC.013", 0, 7, 4, "+M", 31, "24-01-31", "14:06");
    const QString line014 = egcLogLine("EGC.014", 0, 7, 4, "+M", 31, "24-01-31", "14:07");
    cycle({"012 4 24-01-31 14:05", "013 4 24-01-31 14:06"}, {line012, line013});
    EXPECT_EQ(queue(), (QStringList {"ty EGC.012 -b -k", "ty EGC.013 -b -k"}));
    fetch(QStringLiteral("EGC.013"), QStringLiteral("Kept"));
    EXPECT_EQ(key("[LastEgcNumber]"), "013");

    Module1::gCommandQueue.clear();
    QString hidden = egcListing({"014 4 24-01-31 14:07"});
    hidden.insert(hidden.indexOf(QLatin1String("\r\n")) + 2, QStringLiteral("12         4  24-01-31 14:05\r\n"));
    ASSERT_TRUE(egc().DecodeEGCs(hidden));
    readLog(egcLog({line012, line013, line014}));
    EXPECT_EQ(queue(), QStringList {"ty EGC.014 -b -k"});
    fetch(QStringLiteral("EGC.014"), QStringLiteral("Next"));

    Module1::gCommandQueue.clear();
    cycle({"012 4 24-01-31 14:05", "014 4 24-01-31 14:07"}, {line012, line013, line014});
    ASSERT_TRUE(queue().contains(QStringLiteral("ty EGC.012 -b -k"))) << queue().join('|').toStdString();
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Lost"));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    EXPECT_EQ(egcFolder().size(), 4) << egcFolder().join('|').toStdString();
}

// Fault pinned (conversations): a listing took EGC.021 as new, but a fetch
// still queued from the cycle before stored a newer EGC first, moved the
// new-file marks past EGC.021 and queued its deletion, so that the log that
// followed started no fetch. EGC.021 was never fetched again and never
// alarmed.
TEST_F(EgcStoreTest, EgcTakenAsNewIsFetchedAfterANewerOneWasStoredBeforeItsFetchWentOut)
{
    const QString line021 = egcLogLine("EGC.021", 3, 7, 4, "+M", 31, "24-01-31", "14:05");
    const QString line023 = egcLogLine("EGC.023", 0, 7, 4, "+M", 31, "24-01-31", "14:07");
    cycle({"023 4 24-01-31 14:07"}, {line023});
    ASSERT_EQ(queue(), QStringList {"ty EGC.023 -b -k"});
    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    ASSERT_TRUE(egc().DecodeEGCs(egcListing({"021 4 24-01-31 14:05", "023 4 24-01-31 14:07"})));
    fetch(QStringLiteral("EGC.023"), QStringLiteral("Next"));
    EXPECT_EQ(key("[LastEgcNumber]"), "023");
    QString log = egcLog({line021, line023});
    egc().DecodeEgcLog(log);

    Module1::gCommandQueue.clear();
    cycle({"021 4 24-01-31 14:05"}, {line021, line023});
    ASSERT_EQ(queue(), QStringList {"ty EGC.021 -b -k"});
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    EXPECT_TRUE(egcFile("egc.idx").contains("\r\nEGC.021:112:31:3:7:24-01-31 14:05:"))
        << egcFile("egc.idx").constData();
}

// An EGC folder that cannot be written (a file stands in its place, which
// even root cannot write into).
TEST_F(EgcStoreTest, FailedStoreKeepsTheEgcOnTheTransceiverAndOnTheRetryList)
{
    QDir(Module1::gEgcDir).removeRecursively();
    QFile blocker(Module1::gEgcDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    cycle({"012 4 24-01-31 14:05", "013 4 24-01-31 14:06"},
          {egcLogLine("EGC.012", 3), egcLogLine("EGC.013", 0, 7, 4, "+M", 31, "24-01-31", "14:06")});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Lost"));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    EXPECT_EQ(queue(), (QStringList {"ty EGC.012 -b -k", "ty EGC.013 -b -k"}));
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("(EGC.Transfer) Error '")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith("\r\nDue to this error, Kestrova might not have saved the EGC.")) << texts[0].toStdString();
    EXPECT_EQ(egc().RetryList(), QStringList {"EGC.012"});

    // The newer one is stored once the folder is back; the older one is not
    // hidden behind it.
    QFile::remove(Module1::gEgcDir);
    QDir().mkpath(Module1::gEgcDir);
    fetch(QStringLiteral("EGC.013"), QStringLiteral("Kept"));
    EXPECT_EQ(key("[LastEgcNumber]"), "013");
    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    EXPECT_EQ(queue(), QStringList {"ty EGC.012 -b -k"});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Lost"));
    EXPECT_TRUE(egc().RetryList().isEmpty());
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
}

// A folder that stays unwritable: the EGC is fetched every cycle, one box
// tells of the failure, the alarm sounds once; stored once there is room.
TEST_F(EgcStoreTest, FailedStoreIsReportedOnceNotAtEveryCycle)
{
    QDir(Module1::gEgcDir).removeRecursively();
    QFile blocker(Module1::gEgcDir);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (int round = 0; round < 3; ++round) {
        Module1::gCommandQueue.clear();
        Module1::gSession->setProcessingEgcs(false);
        cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
        ASSERT_EQ(queue(), QStringList {"ty EGC.012 -b -k"}) << "round " << round;
        fetch(QStringLiteral("EGC.012"), QStringLiteral("Lost"));
        EXPECT_EQ(queuedTexts().size(), round == 0 ? 1 : 0) << "round " << round;
        EXPECT_EQ(queue(), QStringList {"ty EGC.012 -b -k"}) << "no del, round " << round;
    }
    QFile::remove(Module1::gEgcDir);
    QDir().mkpath(Module1::gEgcDir);
    Module1::gCommandQueue.clear();
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Lost"));
    EXPECT_EQ(egcFile(today() + "01.egc"), "Lost");
    EXPECT_EQ(queue().last(), "del EGC.012");
    EXPECT_TRUE(queuedTexts().isEmpty());
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
}

// Killed after the store and before the "del" and the new-file marks were
// kept: the next start fetches the EGC again.
TEST_F(EgcStoreTest, EgcStoredBeforeAKillIsNotStoredTwiceAndItsDelIsSentAgain)
{
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Test"));
    const QByteArray index = egcFile("egc.idx");
    ASSERT_EQ(queue().last(), "del EGC.012");

    Module1::gEGC.reset();
    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    FileHandling::SetIniValue(QStringLiteral("[LastEgcNumber]"), QString(), false);
    FileHandling::SetIniValue(QStringLiteral("[LastEgcDate]"), QString(), false);
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 3)});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Test"));
    EXPECT_EQ(egcFolder(), (QStringList {today() + "01.egc", "egc.idx"}));
    EXPECT_EQ(egcFile("egc.idx"), index);
    EXPECT_EQ(queue(), (QStringList {"ty EGC.012 -b -k", "del EGC.012"}));
    EXPECT_EQ(key("[LastEgcNumber]"), "012");
    EXPECT_EQ(key("[LastEgcDate]"), "24-01-31 14:05");
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    EXPECT_EQ(rows.calls.size(), 1);

    // Another broadcast under the same number is stored.
    Module1::gCommandQueue.clear();
    egc().DecodeEGCs(egcListing({"012 4 24-02-01 09:00"}));
    readLog(egcLog({egcLogLine("EGC.012", 0, 7, 4, "+M", 31, "24-02-01", "09:00")}));
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Next"));
    EXPECT_EQ(egcFile(today() + "02.egc"), "Next");
}

struct EgcRunOnCase {
    const char* name;
    int bits;
    QString tail;
    QByteArray stored;
};

class EgcRunOnTest : public EgcStoreTest, public testing::WithParamInterface<EgcRunOnCase> {};

// A reply that ran on into the next command's echo holds the EGC exactly:
// it is stored as typed, not read again.
TEST_P(EgcRunOnTest, StoresExactlyTheTypedEgc)
{
    const QString text = QStringLiteral("ZCZC AB12\r\nGale warning");
    cycle({QStringLiteral("012 %1 24-01-31 14:05").arg(text.size())},
          {egcLogLine("EGC.012", 1, GetParam().bits, int(text.size()))});
    QString reply = egcFetch(QStringLiteral("EGC.012"), text).chopped(4) + GetParam().tail;
    egc().Transfer(reply);
    EXPECT_EQ(egcFile(today() + "01.egc"), GetParam().stored);
    EXPECT_EQ(queue(), (QStringList {"ty EGC.012 -b -k", "del EGC.012"}));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, EgcRunOnTest,
    testing::Values(EgcRunOnCase {"PromptThenEcho", 7, "\r\n: st -l\r\n: ", "ZCZC AB12\r\nGale warning"},
                    // The run-on once seen: 11 characters too many, "\r\n\r\n: st -l".
                    EgcRunOnCase {"EmptyLinePromptThenEcho", 7, "\r\n\r\n: st -l\r\n: ", "ZCZC AB12\r\nGale warning"},
                    EgcRunOnCase {"Bits0", 0, "\r\n: st -l\r\n: ", "Gale warning"}),
    [](const auto& row) { return std::string(row.param.name); });

// However the transceiver ended the echo of the fetch, the size is checked
// against, and the EGC stored as, the text after the two header lines. With
// CR CR (its LF lost on the line) the size check and the store counted
// different line ends, and a header line was once stored as the EGC.
struct EgcEchoEndCase {
    const char* name;
    QString end;
};

class EgcEchoEndTest : public EgcStoreTest, public testing::WithParamInterface<EgcEchoEndCase> {};

TEST_P(EgcEchoEndTest, CutsTheTextAfterTheHeaderLines)
{
    const QString text = QStringLiteral("ZCZC AB12\r\nGale warning");
    cycle({QStringLiteral("012 %1 24-01-31 14:05").arg(text.size())}, {egcLogLine("EGC.012", 0, 7, int(text.size()))});
    Module1::gCommandQueue.clear();
    QString reply = QStringLiteral("ty EGC.012 -b -k") + GetParam().end
                    + QStringLiteral("EGC EGC.012 from LES 112\r\nReceived 24-01-31 14:05\r\n") + text
                    + QStringLiteral("\r\n: ");
    egc().Transfer(reply);
    EXPECT_EQ(queue(), QStringList {"del EGC.012"});
    EXPECT_EQ(egcFile(today() + "01.egc"), platform::toWindows1252(text));
}

INSTANTIATE_TEST_SUITE_P(Ends, EgcEchoEndTest,
                         testing::Values(EgcEchoEndCase {"CrLf", "\r\n"}, EgcEchoEndCase {"BareCrCutWrong", "\r"},
                                         EgcEchoEndCase {"CrCrLfCutWrong", "\r\r\n"},
                                         EgcEchoEndCase {"CrCrItsLfLostStoredAHeaderLine", "\r\r"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EgcStoreTest, LowDiskDeletesOlderEgcsOfTheSameOrLowerPriorityFirst)
{
    writeIndex("EGC.001:112:31:0:7:24-01-01 10:00:4:1:+M:Yes:a.egc\r\n"
               "EGC.002:112:31:2:7:23-01-01 10:00:4:1:+M:Yes:b.egc\r\n"
               "EGC.003:112:31:3:7:23-01-01 10:00:4:1:+M:Yes:c.egc\r\n");
    for (const char* f : {"a.egc", "b.egc", "c.egc"})
        storedFile(QString::fromLatin1(f));
    UsefullRoutines::setFreeSpaceQuery([](const QString&) { return std::optional<qint64>(10 * 1024); });
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012", 2)});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Test"));
    UsefullRoutines::setFreeSpaceQuery(nullptr);
    // Routine, then urgent; never the distress one.
    EXPECT_EQ(egcFolder(), (QStringList {today() + "01.egc", "c.egc", "egc.idx"}));
    EXPECT_TRUE(egcFile("egc.idx").startsWith("EGC.003:"));
}

TEST_F(EgcStoreTest, PrintsStoredEgcOnProductTypeFourWhenAsked)
{
    RecordingLinkView view;
    Module1::gSession->setProductType(4);
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Settings"), QStringLiteral("PrintEgcs"),
                                   QStringLiteral("1"));
    cycle({"012 4 24-01-31 14:05"}, {egcLogLine("EGC.012")});
    fetch(QStringLiteral("EGC.012"), QStringLiteral("Test"));
    EXPECT_EQ(view.printed, QStringList {"Test"});
}

// ---- Clean-up -----------------------------------------------------------------------------

struct OldestCase {
    const char* name;
    QByteArray index;
    quint8 priority;
    bool readOnly;
    QString oldest;
};

class FindOldestTest : public EgcStoreTest, public testing::WithParamInterface<OldestCase> {};

TEST_P(FindOldestTest, NamesTheOldestMatchingLine)
{
    writeIndex(GetParam().index);
    EXPECT_EQ(egc().FindOldestEGC(GetParam().priority, GetParam().readOnly), GetParam().oldest);
}

INSTANTIATE_TEST_SUITE_P(
    Index, FindOldestTest,
    testing::Values(
        OldestCase {"CenturyTurn",
                    "E:1:1:0:0:00-01-01 00:00:1:1:R:No:new.egc\r\nE:1:1:0:0:99-12-31 23:59:1:1:R:No:old.egc\r\n", 0,
                    false, "old.egc"},
        // Kept as the store has always read it: 80 is 2080.
        OldestCase {"EightyIsTwentyEighty",
                    "E:1:1:0:0:80-06-01 00:00:1:1:R:No:eighty.egc\r\nE:1:1:0:0:26-01-01 00:00:1:1:R:No:y26.egc\r\n",
                    0, false, "y26.egc"},
        OldestCase {"EqualTimesFirstWins",
                    "E:1:1:0:0:24-01-01 10:00:1:1:R:No:first.egc\r\nE:1:1:0:0:24-01-01 10:00:1:1:R:No:second.egc\r\n",
                    0, false, "first.egc"},
        OldestCase {"ReadOnlySkipsUnread",
                    "E:1:1:0:0:20-01-01 10:00:1:1:R:No:unread.egc\r\nE:1:1:0:0:24-01-01 10:00:1:1:R:yes:read.egc\r\n",
                    0, true, "read.egc"},
        OldestCase {"PriorityMinusOneMatchesNothing",
                    "E:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:No:x.egc\r\nE:1:1:1:0:24-01-01 10:00:1:1:R:No:s.egc\r\n", 1,
                    false, "s.egc"},
        OldestCase {"ShortAndBadLinesSkipped",
                    "E:1:1:0:0:20-01-01 10:00:1:1:R:No\r\nE:1:1:0:0:bad:1:1:R:No:bad.egc\r\n", 0, false, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(EgcStoreTest, FindOldestWithoutIndexFindsNothing)
{
    EXPECT_EQ(egc().FindOldestEGC(0, false), "");
}

struct CleanUpCase {
    const char* name;
    quint8 level;
    QString deleted; // "" for none
};

class CleanUpTest : public EgcStoreTest, public testing::WithParamInterface<CleanUpCase> {};

TEST_P(CleanUpTest, DeletesOneEgcOfTheLowestPriorityUpToTheLevel)
{
    // No routine EGC stored.
    writeIndex("E:1:1:1:0:24-01-01 10:00:1:1:R:No:safety.egc\r\n"
               "E:1:1:2:0:20-01-01 10:00:1:1:R:No:urgent.egc\r\n");
    storedFile(QStringLiteral("safety.egc"));
    storedFile(QStringLiteral("urgent.egc"));
    EXPECT_EQ(DiskCleanUp::CleanUp(GetParam().level), !GetParam().deleted.isEmpty());
    EXPECT_EQ(egcFolder().size(), GetParam().deleted.isEmpty() ? 3 : 2);
    if (!GetParam().deleted.isEmpty()) {
        EXPECT_FALSE(egcFolder().contains(GetParam().deleted));
    }
    EXPECT_EQ(rows.calls, GetParam().deleted.isEmpty() ? QStringList {} : QStringList {"refill"});
}

INSTANTIATE_TEST_SUITE_P(Levels, CleanUpTest,
                         testing::Values(CleanUpCase {"Level0", 0, ""}, CleanUpCase {"Level1", 1, "safety.egc"},
                                         CleanUpCase {"Level3", 3, "safety.egc"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EgcStoreTest, DeleteEgcDropsShortLinesAndUsesNoLeftoverSideCopy)
{
    writeIndex("E:1:1:0:0:24-01-01 10:00:1:1:R:No:a.egc\r\n"
               "short:line:of:eleven:fields:x:y:z:w:v:u\r\n"
               "E:1:1:0:0:24-01-02 10:00:1:1:R:No:b.egc\r\n");
    storedFile(QStringLiteral("a.egc"));
    EXPECT_TRUE(egc().DeleteEGC(QStringLiteral("a.egc")));
    EXPECT_EQ(egcFile("egc.idx"), "E:1:1:0:0:24-01-02 10:00:1:1:R:No:b.egc\r\n");
    EXPECT_EQ(egcFolder(), QStringList {"egc.idx"});
}

// The index cannot be rewritten (its side copy's name is taken by a
// folder): the file stays with its line, as a crash between the two would
// leave it; never a line without its file.
TEST_F(EgcStoreTest, DeleteEgcRemovesTheLineBeforeTheFile)
{
    const QByteArray index = "E:1:1:0:0:24-01-01 10:00:1:1:R:No:a.egc\r\n";
    writeIndex(index);
    storedFile(QStringLiteral("a.egc"));
    QDir().mkpath(Module1::gEgcDir + QStringLiteral("/egc.tmp/x"));
    EXPECT_FALSE(egc().DeleteEGC(QStringLiteral("a.egc")));
    EXPECT_EQ(egcFile("egc.idx"), index);
    EXPECT_EQ(egcFile("a.egc"), "text");
}

// On a full disk the file's own room lets the rewrite through.
TEST_F(EgcStoreTest, DeleteEgcOnAFullDiskEmptiesTheFileForTheRewrite)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    writeIndex("E:1:1:0:0:24-01-01 10:00:1:1:R:No:a.egc\r\nE:1:1:0:0:24-01-02 10:00:1:1:R:No:b.egc\r\n");
    storedFile(QStringLiteral("a.egc"));
    // The first rewrite's side copy goes to /dev/full (and the failure removes the link).
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), Module1::gEgcDir + QStringLiteral("/egc.tmp")));
    EXPECT_TRUE(egc().DeleteEGC(QStringLiteral("a.egc")));
    EXPECT_EQ(egcFile("egc.idx"), "E:1:1:0:0:24-01-02 10:00:1:1:R:No:b.egc\r\n");
    EXPECT_EQ(egcFolder(), QStringList {"egc.idx"});
}

TEST_F(EgcStoreTest, DeleteEgcOfAnUnindexedNameDeletesTheFileOnly)
{
    const QByteArray index = "E:1:1:0:0:24-01-01 10:00:1:1:R:No:a.egc\r\nshort\r\n";
    writeIndex(index);
    storedFile(QStringLiteral("stray.egc"));
    EXPECT_FALSE(egc().DeleteEGC(QStringLiteral("stray.egc")));
    EXPECT_EQ(egcFile("egc.idx"), index);
    EXPECT_EQ(egcFolder(), QStringList {"egc.idx"});
    EXPECT_TRUE(rows.calls.isEmpty());
}

// ---- Repair -----------------------------------------------------------------------------------

TEST_F(EgcStoreTest, RepairCompletesUnkLinesFromTheLogAndRefillsTheView)
{
    // The index in capitals: the same file.
    QFile f(Module1::gEgcDir + QStringLiteral("/EGC.IDX"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("EGC.005:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:Yes:a.egc\r\n"
            "EGC.006:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:No:b.egc\r\n");
    f.close();
    QString log = egcLog({"  1 31 2 0 24-01-31 14:05  1520   345 0 0 +M EGC.005\r\n"});
    egc().DecodeEgcLog(log);
    egc().RepairEgcLog();
    EXPECT_EQ(egcFile("EGC.IDX"), "EGC.005:1:31:2:0:24-01-31 14:05:1520:345:+M:Yes:a.egc\r\n"
                                  "EGC.006:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:No:b.egc\r\n");
    EXPECT_EQ(egcFolder(), QStringList {"EGC.IDX"});
    EXPECT_EQ(rows.calls, QStringList {"refill"});
}

TEST_F(EgcStoreTest, RepairWithoutUnkLinesOrLogLeavesTheIndexAlone)
{
    const QByteArray index = "EGC.005:112:31:2:0:24-01-31 14:05:1520:345:+M:Yes:a.egc\r\n";
    writeIndex(index);
    QString log = egcLog({egcLogLine("EGC.005")});
    egc().DecodeEgcLog(log);
    egc().RepairEgcLog();
    writeIndex("EGC.005:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:Yes:a.egc\r\n");
    QString empty = egcLog({});
    egc().DecodeEgcLog(empty);
    egc().RepairEgcLog();
    EXPECT_EQ(egcFile("egc.idx"), "EGC.005:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:Yes:a.egc\r\n");
    EXPECT_TRUE(rows.calls.isEmpty());
}

// Inside a reply the box waits for the message-box timer; from the menu it
// is shown at once.
TEST_F(EgcStoreTest, UpdateIndexFileFailureBoxIsDeferredInsideAReply)
{
    TEgcLogEntry e;
    e.FileName = QStringLiteral("EGC.005");
    e.Date = QStringLiteral("24-01-31");
    e.Time = QStringLiteral("14:05");
    writeIndex("EGC.005:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:Yes:a.egc\r\n");
    // The side copy's name is taken by a folder: the rewrite fails.
    QDir().mkpath(Module1::gEgcDir + QStringLiteral("/EGC.BAK/x"));
    {
        CEGC::ReplyScope scope(egc());
        EXPECT_EQ(egc().UpdateIndexFile(e), 0);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("(UpdateIndexFile) Error '")) << texts[0].toStdString();
    EXPECT_EQ(egc().UpdateIndexFile(e), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].caption.startsWith("Error "));
}


// ---- The dispatch rows ----------------------------------------------------------------------

class EgcDispatchTest : public EgcStoreTest {
protected:
    void SetUp() override
    {
        EgcStoreTest::SetUp();
        SafetyHandlers::registerHandlers();
    }
    // A cycle's log, answering the cycle's own repeated "st -e" with it
    // until two readings agree (not one a store asked for).
    void dispatchLog(const QString& reply)
    {
        ReplyDispatch::Dispatch(reply);
        for (int i = 0; i < 5 && queue().value(0) == QLatin1String("st -e") && !egc().UpdateEgcLog(); ++i) {
            takeFirst();
            ReplyDispatch::Dispatch(reply);
        }
    }
    EgcStore::ListingInstallation listing;
};

// An EGC stored while the last whole log held no EGC line asks for the log;
// its reply completes the line instead of fetching again.
TEST_F(EgcDispatchTest, LogAskedForByAStoreRepairsTheIndexAndFetchesNothing)
{
    listedBefore({"005 4 24-01-31 14:05"});
    egc().DecodeEGCs(egcListing({"005 4 24-01-31 14:05"}));
    dispatchLog(egcLog({}));
    ASSERT_EQ(queue(), QStringList {"ty EGC.005 -b -k"});
    Module1::gCommandQueue.clear();
    ReplyDispatch::Dispatch(egcFetch(QStringLiteral("EGC.005"), QStringLiteral("Text")));
    ASSERT_TRUE(egc().UpdateEgcLog());
    EXPECT_EQ(queue().first(), "st -e");
    ASSERT_TRUE(egcFile("egc.idx").startsWith("EGC.005:Unk:"));
    Module1::gCommandQueue.clear();
    dispatchLog(egcLog({egcLogLine("EGC.005", 1)}));
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_TRUE(egcFile("egc.idx").startsWith("EGC.005:112:31:1:7:24-01-31 14:05:4:345:+M:No:"));
    EXPECT_FALSE(egc().UpdateEgcLog());
}

// An EGC fetched before any log was read is not stored: its line may only be
// missing from what was read. It asks for the log, whose reply completes the
// index lines written without log data and fetches nothing; the next cycle
// stores the EGC with its log line.
TEST_F(EgcDispatchTest, EgcFetchedBeforeAnyLogWaitsAndTheLogRepairsOldLines)
{
    writeIndex("EGC.004:Unk:-1:-1:-1:Unknown::-1:-1:Unknown:No:a.egc\r\n");
    egc().DecodeEGCs(egcListing({"005 4 24-01-31 14:05"}));
    ReplyDispatch::Dispatch(egcFetch(QStringLiteral("EGC.005"), QStringLiteral("Text")));
    ASSERT_TRUE(egc().UpdateEgcLog());
    EXPECT_EQ(queue(), QStringList {"st -e"});
    EXPECT_FALSE(egcFile("egc.idx").contains("EGC.005"));
    Module1::gCommandQueue.clear();
    dispatchLog(egcLog({egcLogLine("EGC.004", 1), egcLogLine("EGC.005", 2)}));
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(egcFile("egc.idx"), "EGC.004:112:31:1:7:24-01-31 14:05:4:345:+M:No:a.egc\r\n");
    EXPECT_FALSE(egc().UpdateEgcLog());
    EXPECT_TRUE(egc().RetryList().contains(QStringLiteral("EGC.005")));

    Module1::gSession->setProcessingEgcs(false);
    ReplyDispatch::Dispatch(egcListing({"005 4 24-01-31 14:05"}));
    ASSERT_EQ(queue(), QStringList {"st -e"});
    Module1::gCommandQueue.clear();
    dispatchLog(egcLog({egcLogLine("EGC.005", 3)}));
    ASSERT_EQ(queue(), QStringList {"ty EGC.005 -b -k"});
    ReplyDispatch::Dispatch(egcFetch(QStringLiteral("EGC.005"), QStringLiteral("Text")));
    EXPECT_EQ(alarm.calls, (QStringList {"alarm 3"}));
    EXPECT_TRUE(egcFile("egc.idx").contains("\r\nEGC.005:112:31:3:7:24-01-31 14:05:4:345:+M:No:"))
        << egcFile("egc.idx").constData();
}

// A whole log left EGC.022 out (it came to the transceiver's log late): it
// was stored "Unk", as it should, but no later log completed it, and an
// urgent or distress one never alarmed. The log is now asked for again at
// once; the next whole log that names it completes its line and raises its
// alarm, be it the one asked for or one of a later cycle.
struct UnknownFieldsCase {
    const char* name;
    int priority;
    bool inTheAskedLog; // else first in the next cycle's log
    QStringList alarms;
};

class EgcUnknownFieldsTest : public EgcDispatchTest, public testing::WithParamInterface<UnknownFieldsCase> {};

TEST_P(EgcUnknownFieldsTest, AreCompletedByTheNextWholeLogThatNamesTheEgc)
{
    const UnknownFieldsCase& c = GetParam();
    const QString line022 = egcLogLine("EGC.022", c.priority, 7, 4, "+M", 31, "24-01-31", "14:06");
    const QString line023 = egcLogLine("EGC.023", 0, 7, 4, "+M", 31, "24-01-31", "14:07");
    listedBefore({"022 4 24-01-31 14:06", "023 4 24-01-31 14:07"});
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egcListing().takeListing(egcListing({"022 4 24-01-31 14:06", "023 4 24-01-31 14:07"})));
    dispatchLog(egcLog({line023}));
    ASSERT_EQ(queue(), (QStringList {"ty EGC.022 -b -k", "ty EGC.023 -b -k"}));
    Module1::gCommandQueue.clear();
    ReplyDispatch::Dispatch(egcFetch(QStringLiteral("EGC.022"), QStringLiteral("Test")));
    const QByteArray stored = today().toLatin1() + "01.egc";
    ASSERT_EQ(egcFile("egc.idx"), "EGC.022:Unk:-1:-1:-1:24-01-31 14:06:4:-1:Unknown:No:" + stored + "\r\n");
    EXPECT_EQ(queue(), (QStringList {"st -e", "del EGC.022"}));
    EXPECT_TRUE(alarm.calls.isEmpty());

    Module1::gCommandQueue.clear();
    dispatchLog(egcLog(c.inTheAskedLog ? QStringList {line022, line023} : QStringList {line023}));
    EXPECT_TRUE(queue().isEmpty()) << "the asked log starts no fetch";
    if (!c.inTheAskedLog) {
        EXPECT_TRUE(egcFile("egc.idx").startsWith("EGC.022:Unk:"));
        EXPECT_TRUE(alarm.calls.isEmpty());
        Module1::gSession->setProcessingEgcs(false);
        ReplyDispatch::Dispatch(egcListing({"030 4 24-01-31 15:00"}));
        ASSERT_EQ(queue(), QStringList {"st -e"});
        Module1::gCommandQueue.clear();
        dispatchLog(egcLog({line022, egcLogLine("EGC.030", 0, 7, 4, "+M", 31, "24-01-31", "15:00")}));
        EXPECT_EQ(queue(), QStringList {"ty EGC.030 -b -k"});
    }
    EXPECT_EQ(egcFile("egc.idx"), "EGC.022:112:31:" + QByteArray::number(c.priority)
                                      + ":7:24-01-31 14:06:4:345:+M:No:" + stored + "\r\n");
    EXPECT_EQ(alarm.calls, c.alarms);
    EXPECT_TRUE(rows.calls.contains(QStringLiteral("refill")));
}

INSTANTIATE_TEST_SUITE_P(
    Priorities, EgcUnknownFieldsTest,
    testing::Values(UnknownFieldsCase {"RoutineInTheAskedLog", 0, true, {}},
                    UnknownFieldsCase {"UrgencyInTheAskedLog", 2, true, {"alarm 2"}},
                    UnknownFieldsCase {"DistressInTheAskedLog", 3, true, {"alarm 3"}},
                    UnknownFieldsCase {"DistressInALaterCycleNeverAlarmed", 3, false, {"alarm 3"}},
                    UnknownFieldsCase {"UrgencyInALaterCycleStayedUnk", 2, false, {"alarm 2"}}),
    [](const auto& row) { return std::string(row.param.name); });

// An EGC the log named only later was stored "Unk" by its listing line, and
// that line had lost bytes of its time ("10:01:11" less "10:" reads "01:11"):
// no log entry of the right time ever matched it, so it stayed "Unk" and the
// urgent EGC never alarmed. The listing line is taken only once two listings
// running give it alike; till then the EGC waits on the transceiver. Each
// cycle the transceiver lists the EGC (until deleted) with the row's time,
// and its log names it from `logFrom` on.
struct ListedTimeCase {
    const char* name;
    QStringList times; // the EGC's listed time at each cycle
    int logFrom;       // the first cycle whose log names it
};

class EgcListedTimeTest : public EgcDispatchTest, public testing::WithParamInterface<ListedTimeCase> {};

TEST_P(EgcListedTimeTest, ThatLostBytesNeverLeavesTheEgcUnk)
{
    const ListedTimeCase& c = GetParam();
    const QString line001 = egcLogLine("EGC.001", 2, 7, 4, "+M", 31, "26-12-14", "10:01");
    bool held = true;
    for (int cycle = 0; cycle < c.times.size() + 2; ++cycle) {
        const QStringList log = cycle >= c.logFrom ? QStringList {line001} : QStringList {};
        Module1::gSession->setProcessingEgcs(false);
        Module1::gCommandQueue.clear();
        const QString time = c.times.value(cycle, c.times.constLast());
        ReplyDispatch::Dispatch(egcListing(held ? QStringList {"001 4 26-12-14 " + time} : QStringList {}));
        if (queue().value(0) == QLatin1String("st -e")) {
            takeFirst();
            dispatchLog(egcLog(log));
        }
        if (takeFirst() == QLatin1String("ty EGC.001 -b -k"))
            ReplyDispatch::Dispatch(egcFetch(QStringLiteral("EGC.001"), QStringLiteral("Test")));
        // The log a store without log data asks for at once.
        if (queue().value(0) == QLatin1String("st -e")) {
            takeFirst();
            dispatchLog(egcLog(log));
        }
        held = held && !queue().contains(QStringLiteral("del EGC.001"));
    }
    EXPECT_FALSE(held);
    EXPECT_EQ(egcFile("egc.idx"), "EGC.001:112:31:2:7:26-12-14 10:01:4:345:+M:No:" + today().toLatin1() + "01.egc\r\n");
    EXPECT_EQ(alarm.calls, QStringList {"alarm 2"});
}

INSTANTIATE_TEST_SUITE_P(
    Listings, EgcListedTimeTest,
    testing::Values(ListedTimeCase {"LostBytesAndLoggedNextCycleStayedUnk", {"01:11", "10:01:11"}, 1},
                    ListedTimeCase {"LostBytesAndLoggedAfterTheStoreStayedUnk", {"01:11", "10:01:11", "10:01:11"}, 3},
                    ListedTimeCase {"ListedAlikeAndLoggedAfterTheStore", {"10:01:11", "10:01:11"}, 2}),
    [](const auto& row) { return std::string(row.param.name); });

// The log asked for after an "Unk" store never came (a pause, a resync) and
// no new EGC came either: no log was asked for again, and the distress EGC
// never alarmed. The next polls ask for it, until a whole log names it (three
// whole logs at most).
TEST_F(EgcDispatchTest, LogAskedForAfterAnUnkStoreThatNeverCameIsAskedAtTheNextPolls)
{
    listedBefore({"022 4 24-01-31 14:06"});
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egcListing().takeListing(egcListing({"022 4 24-01-31 14:06"})));
    dispatchLog(egcLog({}));
    Module1::gCommandQueue.clear();
    ReplyDispatch::Dispatch(egcFetch(QStringLiteral("EGC.022"), QStringLiteral("Test")));
    ASSERT_TRUE(egcFile("egc.idx").startsWith("EGC.022:Unk:"));
    Module1::gCommandQueue.clear(); // the "st -e" and "del" were lost

    const QString line022 = egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-01-31", "14:06");
    for (int poll = 0; poll < 3; ++poll) {
        Module1::gSession->setProcessingEgcs(false);
        Module1::gCommandQueue.clear();
        ReplyDispatch::Dispatch(egcListing({"022 4 24-01-31 14:06"}));
        EXPECT_EQ(queue().contains(QStringLiteral("st -e")), poll < 2) << "poll " << poll;
        if (poll < 2)
            dispatchLog(egcLog(poll == 0 ? QStringList {} : QStringList {line022}));
        EXPECT_FALSE(queue().contains(QStringLiteral("ty EGC.022 -b -k")));
    }
    EXPECT_TRUE(egcFile("egc.idx").startsWith("EGC.022:112:31:3:7:24-01-31 14:06:4:345:+M:No:"));
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    EXPECT_FALSE(Module1::gSession->ProcessingEgcs());
}

// A log that comes while this cycle's deletions are still queued starts no
// fetch, but completes what it names.
TEST_F(EgcDispatchTest, LogWhileADeletionIsQueuedCompletesUnkLines)
{
    writeIndex("EGC.022:Unk:-1:-1:-1:24-01-31 14:06:4:-1:Unknown:No:a.egc\r\n");
    Module1::QueueCommand(QStringLiteral("del EGC.011"), true, false);
    dispatchLog(egcLog({egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-01-31", "14:06")}));
    EXPECT_EQ(queue(), QStringList {"del EGC.011"});
    EXPECT_EQ(egcFile("egc.idx"), "EGC.022:112:31:3:7:24-01-31 14:06:4:345:+M:No:a.egc\r\n");
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
}

// The transceiver reuses its numbers: a later EGC.022 of another date once
// completed the line of the one stored "Unk" (with its priority and alarm),
// and then, found "in the index", was itself never stored.
TEST_F(EgcStoreTest, UnkLineIsNotCompletedFromALaterEgcOfTheSameNumber)
{
    const QByteArray unk = "EGC.022:Unk:-1:-1:-1:24-01-31 14:06:4:-1:Unknown:No:a.egc\r\n";
    writeIndex(unk);
    QString later = egcLog({egcLogLine("EGC.022", 3, 7, 4, "+M", 31, "24-02-01", "09:00")});
    egc().DecodeEgcLog(later);
    egc().RepairEgcLog();
    EXPECT_EQ(egcFile("egc.idx"), unk);
    EXPECT_TRUE(alarm.calls.isEmpty());

    QString same = egcLog({egcLogLine("EGC.022", 1, 7, 4, "+M", 31, "24-01-31", "14:06")});
    egc().DecodeEgcLog(same);
    egc().RepairEgcLog();
    EXPECT_EQ(egcFile("egc.idx"), "EGC.022:112:31:1:7:24-01-31 14:06:4:345:+M:No:a.egc\r\n");
}

TEST_F(EgcDispatchTest, LogWhileADeletionIsQueuedStartsNoFetch)
{
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egcListing().takeListing(egcListing({"012 4 24-01-31 14:05"})));
    Module1::QueueCommand(QStringLiteral("del EGC.011"), true, false);
    dispatchLog(egcLog({egcLogLine("EGC.012")}));
    EXPECT_EQ(queue(), QStringList {"del EGC.011"});
    Module1::gCommandQueue.clear();
    dispatchLog(egcLog({egcLogLine("EGC.012")}));
    EXPECT_EQ(queue(), QStringList {"ty EGC.012 -b -k"});
}

// Without a log entry the priority is unknown: only routine EGCs make room.
TEST_F(EgcStoreTest, LowDiskForAnEgcWithoutLogEntryDeletesRoutineOnly)
{
    writeIndex("EGC.001:112:31:0:7:24-01-01 10:00:4:1:+M:Yes:a.egc\r\n"
               "EGC.002:112:31:1:7:23-01-01 10:00:4:1:+M:Yes:b.egc\r\n");
    storedFile(QStringLiteral("a.egc"));
    storedFile(QStringLiteral("b.egc"));
    UsefullRoutines::setFreeSpaceQuery([](const QString&) { return std::optional<qint64>(0); });
    listedBefore({"077 6 24-01-31 14:05"});
    cycle({"077 6 24-01-31 14:05"}, {});
    fetch(QStringLiteral("EGC.077"), QStringLiteral("Orphan"));
    UsefullRoutines::setFreeSpaceQuery(nullptr);
    EXPECT_EQ(egcFolder(), (QStringList {today() + "01.egc", "b.egc", "egc.idx"}));
}

// ---- Robustness ----------------------------------------------------------------------------

QString mutate(QString s, QRandomGenerator& rng)
{
    static const QStringList pieces = {"\r\n", ": ", " ", "EGC", "egc.", ".", "-", "#", "3000000000", "99999999999999999999",
                                       "-2147483649", "1e308", "nan", "inf", "0x10", "24-13-45", "25:99", "+M", "Mem",
                                       "ERROR", "\xe9"};
    const int edits = int(rng.bounded(6));
    for (int i = 0; i < edits && !s.isEmpty(); ++i) {
        const int at = int(rng.bounded(int(s.size())));
        switch (rng.bounded(3)) {
        case 0:
            s.remove(at, int(rng.bounded(4)) + 1);
            break;
        case 1:
            s.insert(at, pieces.at(int(rng.bounded(int(pieces.size())))));
            break;
        default:
            s.replace(at, int(rng.bounded(8)), pieces.at(int(rng.bounded(int(pieces.size())))));
        }
    }
    return s;
}

// Listings, logs and fetch replies mutated many ways: nothing crashes or
// hangs, every listed size is one a file can have, and the chain ends.
TEST_F(EgcStoreTest, MutatedListingsLogsAndRepliesNeitherCrashNorHang)
{
    QRandomGenerator rng(20261214);
    for (int round = 0; round < 400; ++round) {
        Module1::gCommandQueue.clear();
        Module1::gSession->setProcessingEgcs(true);
        QStringList listed, logged;
        for (int f = 1; f <= int(rng.bounded(4)); ++f) {
            listed << QStringLiteral("%1 %2 24-01-31 14:0%3").arg(f, 3, 10, QLatin1Char('0')).arg(rng.bounded(20)).arg(f);
            logged << egcLogLine(QStringLiteral("EGC.%1").arg(f, 3, 10, QLatin1Char('0')), int(rng.bounded(4)));
        }
        if (egc().DecodeEGCs(mutate(egcListing(listed), rng))) {
            for (const TEgcFile& f : egc().FileList())
                ASSERT_GE(f.Size, 0) << "round " << round;
            egc().HandleEGCLog(mutate(egcLog(logged), rng));
        }
        int steps = 0;
        for (QStringList q = queue(); !q.isEmpty() && steps < 100; q = queue(), ++steps) {
            const QString line = q.takeFirst();
            Module1::gCommandQueue = q.isEmpty() ? QString() : q.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            if (line.startsWith(QLatin1String("ty "))) {
                QString reply = mutate(egcFetch(line.mid(3, 7), QString(int(rng.bounded(20)), QLatin1Char('x'))), rng);
                egc().Transfer(reply);
            }
        }
        ASSERT_LT(steps, 100) << "round " << round;
    }
}

} // namespace
