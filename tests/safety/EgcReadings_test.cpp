// The EGC store reading transceivers whose listing and log differ from the
// simulator's: titles that end in a date and time, four-digit years, log
// numbers beyond 16 bits, and a log line damaged differently at every
// reading.
#include "EgcStoreFixture.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// ---- Titles that end in a date and time -------------------------------------------

// The listing's title ends in the date and time the transceiver printed it:
// its last words were taken for what bytes lost on the line leave of an
// EGC's line. The new-file marks stayed empty for good, and every poll
// asked the log as if an EGC were hidden.
struct TitleCase {
    const char* name;
    const char* title;
    const char* total;
};

class EgcListingTitleTest : public EgcStoreTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(EgcListingTitleTest, IsATitleAndTheMarksMoveOn)
{
    const auto listing = [&](const QString& lines) {
        return QStringLiteral("ls egc.*\r\n") + QLatin1String(GetParam().title) + QStringLiteral("\r\n") + lines
               + QLatin1String(GetParam().total) + QStringLiteral("\r\n: ");
    };
    const QString line021 = QStringLiteral("EGC 021 4 24-01-31 14:05\r\n");
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(listing(line021)));
    readLog(egcLog({egcLogLine("EGC.021")}));
    ASSERT_EQ(queue(), QStringList {"ty EGC.021 -b -k"});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    EXPECT_EQ(queue(), QStringList {"del EGC.021"});
    EXPECT_EQ(key("[LastEgcNumber]"), "021");
    EXPECT_EQ(key("[LastEgcDate]"), "24-01-31 14:05");
    EXPECT_FALSE(errorLog(data).contains("cannot be read")) << errorLog(data).toStdString();

    // The next poll lists the same title and a newer EGC: only that one is
    // new, and a poll with nothing new asks for no log.
    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    ASSERT_TRUE(egc().DecodeEGCs(listing(QStringLiteral("EGC 022 4 24-01-31 14:06\r\n"))));
    ASSERT_EQ(egc().FileList().size(), 1);
    EXPECT_EQ(egc().FileList().first().FileName, "EGC.022");
    EXPECT_FALSE(egc().DecodeEGCs(listing(QString())));
    EXPECT_TRUE(queue().isEmpty()) << queue().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Titles, EgcListingTitleTest,
    testing::Values(TitleCase {"DateAndTimeWithSecondsKeptTheMarksEmpty", "Directory of EGC.* 26-12-18 01:34:05",
                               "1 file(s), 4 bytes"},
                    TitleCase {"FourDigitYearAndMinute", "Listing of egc.* at 2026-12-18 01:34", ""},
                    TitleCase {"TotalEndingInATimeToo", "Directory of EGC.*",
                               "1 file(s) 4 bytes at 26-12-18 01:34:05"}),
    [](const auto& row) { return std::string(row.param.name); });

// A title whose line end was lost with the start of the first EGC's line
// ends in that EGC's date and time as a title may: what stands before the
// date tells them apart. Taken for a title, the EGC's line was passed by,
// EGC.022 was stored and the new-file marks moved past EGC.021, which was
// never fetched.
struct TitleRunOnCase {
    const char* name;
    const char* line; // in place of the title and EGC.021's line
};

class EgcTitleRunOnTest : public EgcStoreTest, public testing::WithParamInterface<TitleRunOnCase> {};

TEST_P(EgcTitleRunOnTest, HidesTheEgcAndHoldsTheMarks)
{
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(QStringLiteral("ls egc.*\r\n") + QLatin1String(GetParam().line)
                                 + QStringLiteral("\r\nEGC 022 4 24-01-31 14:06\r\n2 file(s), 8 bytes\r\n: ")));
    readLog(egcLog({egcLogLine("EGC.021"), egcLogLine("EGC.022", 0, 7, 4, "+M", 31, "24-01-31", "14:06")}));
    ASSERT_EQ(queue(), QStringList {"ty EGC.022 -b -k"});
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    EXPECT_EQ(key("[LastEgcNumber]"), "");

    Module1::gCommandQueue.clear();
    ASSERT_TRUE(egc().DecodeEGCs(egcListing({"021 4 24-01-31 14:05"})));
    readLog(egcLog({egcLogLine("EGC.021")}));
    EXPECT_EQ(queue(), QStringList {"ty EGC.021 -b -k"});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EgcTitleRunOnTest,
    testing::Values(TitleRunOnCase {"LineEndLeftInsideWasNeverFetched", "Directory of EGC.*\r4 24-01-31 14:05"},
                    TitleRunOnCase {"SizeDigitRunIntoTheTitle", "Directory of EGC.*4 24-01-31 14:05"},
                    TitleRunOnCase {"DateRunIntoTheTitle", "Directory of EGC.*4-01-31 14:05"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Four-digit years ---------------------------------------------------------------

// A transceiver that lists "yyyy-mm-dd": its EGC lines were taken for
// damaged ones and no EGC was ever fetched. The index and the new-file marks
// keep the date as the transceiver gave it (the log's, or the listing's for
// an EGC the log does not name yet).
struct FourDigitYearCase {
    const char* name;
    const char* seconds; // after the listed minute
    const char* logDate;
};

class EgcFourDigitYearTest : public EgcStoreTest, public testing::WithParamInterface<FourDigitYearCase> {};

TEST_P(EgcFourDigitYearTest, ListingIsReadAndFetched)
{
    const QString seconds = QLatin1String(GetParam().seconds);
    const QString logDate = QLatin1String(GetParam().logDate);
    const QString listing = QStringLiteral("ls egc.*\r\nEGC      021         4  2026-12-14 10:01%1\r\n"
                                           "EGC      022         4  2026-12-14 10:02%1\r\n: ")
                                .arg(seconds);
    listingBefore(listing);
    Module1::gSession->setProcessingEgcs(true);
    ASSERT_TRUE(egc().DecodeEGCs(listing));
    readLog(egcLog({egcLogLine("EGC.021", 2, 7, 4, "+M", 31, logDate, "10:01")}));
    ASSERT_EQ(queue(), (QStringList {"ty EGC.021 -b -k", "ty EGC.022 -b -k"})) << errorLog(data).toStdString();
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    fetch(QStringLiteral("EGC.022"), QStringLiteral("Test"));
    const QByteArray stored = today().toLatin1();
    EXPECT_EQ(egcFile("egc.idx"), "EGC.021:112:31:2:7:" + logDate.toLatin1() + " 10:01:4:345:+M:No:" + stored
                                      + "01.egc\r\n"
                                        "EGC.022:Unk:-1:-1:-1:2026-12-14 10:02:4:-1:Unknown:No:"
                                      + stored + "02.egc\r\n");
    EXPECT_EQ(alarm.calls, QStringList {"alarm 2"});
    EXPECT_EQ(key("[LastEgcNumber]"), "022");
    EXPECT_EQ(key("[LastEgcDate]"), "2026-12-14 10:02");

    // Listed again (their "del" not done yet): neither is new.
    Module1::gSession->setProcessingEgcs(false);
    egc().DecodeEGCs(listing);
    EXPECT_TRUE(egc().FileList().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Years, EgcFourDigitYearTest,
    testing::Values(FourDigitYearCase {"WithSecondsAndATwoDigitYearLogged", ":07", "26-12-14"},
                    FourDigitYearCase {"MinuteOnlyAndAFourDigitYearLogged", "", "2026-12-14"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Log numbers beyond 16 bits ---------------------------------------------------------

// A log line whose reference (or another number) does not fit 16 bits was
// taken for a damaged one: the EGC was typed at every cycle and never
// stored, and a distress one never alarmed. It is stored with the number as
// logged.
struct WideNumberCase {
    const char* name;
    const char* line; // EGC.021's, distress
    const char* indexed; // its index line up to the routing
    const char* shown;   // the EGC view's LES and reference
};

class EgcWideNumberTest : public EgcStoreTest, public testing::WithParamInterface<WideNumberCase> {};

TEST_P(EgcWideNumberTest, IsReadAndTheEgcStored)
{
    cycle({"021 4 24-01-31 14:05"}, {QString::fromLatin1(GetParam().line)});
    ASSERT_EQ(queue(), QStringList {"ty EGC.021 -b -k"}) << errorLog(data).toStdString();
    Module1::gCommandQueue.clear();
    fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
    EXPECT_TRUE(egcFile("egc.idx").startsWith(GetParam().indexed)) << egcFile("egc.idx").constData();
    EXPECT_EQ(queue(), QStringList {"del EGC.021"});
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    ASSERT_EQ(rows.calls.size(), 1);
    const QStringList cells = rows.calls.first().split(QLatin1Char('|'));
    EXPECT_EQ(cells.value(2) + QLatin1Char(' ') + cells.value(8), QLatin1String(GetParam().shown));
    EXPECT_FALSE(errorLog(data).contains("cannot be read")) << errorLog(data).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, EgcWideNumberTest,
    testing::Values(WideNumberCase {"ReferenceAbove32767NeverStored",
                                    "112 14 3 7 24-01-31 14:05 4 40000 0 0 +M EGC.021\r\n",
                                    "EGC.021:112:14:3:7:24-01-31 14:05:4:40000:+M:", "112 40000"},
                    WideNumberCase {"LesAndFurtherColumnsAbove16Bits",
                                    "70000 31 3 7 24-01-31 14:05 4 345 65536 -40000 +M EGC.021\r\n",
                                    "EGC.021:70000:31:3:7:24-01-31 14:05:4:345:+M:", "70000 345"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- A log line damaged differently at every reading ---------------------------------

// Distress EGC.021's log line, whole, and as bytes lost on the line leave it.
const QString kWhole021 = egcLogLine(QStringLiteral("EGC.021"), 3);

QString damaged021(const char* from, const char* to)
{
    QString line = kWhole021;
    return line.replace(QLatin1String(from), QLatin1String(to));
}

// The poll of each cycle, as the pump runs it: the listing, each "st -e"
// answered by the next of `readings`, the fetch answered. Returns the
// cycles run until EGC.021's "del" went out (`maxCycles` + 1 when it never
// did); `used` counts the readings taken.
class EgcReadingsRunOutTest : public EgcStoreTest {
protected:
    int cyclesUntilStored(const QStringList& readings, int maxCycles)
    {
        for (int cycleNo = 1; cycleNo <= maxCycles; ++cycleNo) {
            Module1::gCommandQueue.clear();
            Module1::gSession->setProcessingEgcs(true);
            if (!egc().DecodeEGCs(egcListing({"021 4 24-01-31 14:05"})))
                return maxCycles + 1;
            QString st = QStringLiteral("st -e");
            while (st == QLatin1String("st -e") && used < readings.size()) {
                egc().HandleEGCLog(egcLog({readings[used++]}));
                st = queue().value(0);
                if (st == QLatin1String("st -e"))
                    takeFirst();
            }
            if (takeFirst() == QLatin1String("ty EGC.021 -b -k"))
                fetch(QStringLiteral("EGC.021"), QStringLiteral("Test"));
            if (queue().contains(QStringLiteral("del EGC.021")))
                return cycleNo;
        }
        return maxCycles + 1;
    }
    int used = 0;
};

struct RunOutCase {
    const char* name;
    QStringList readings; // six, none two running alike
    int cycles;           // until stored
    const char* indexed;   // the index line up to the stored file's name
    const char* reference; // as the EGC view shows it
    const char* completed; // the index line once a whole log names it
};

class EgcReadingsRunOutCaseTest : public EgcReadingsRunOutTest, public testing::WithParamInterface<RunOutCase> {};

// The line lost its name digits at one reading, a digit of its reference
// or size at the next...: no two readings running gave it alike, and the
// distress EGC stayed on the transceiver for good, typed at every cycle and
// never alarmed. After six readings it is stored with what two readings
// gave alike, alarms by the highest priority any reading gave, and the
// operator hears of it once; its readings stop with it.
TEST_P(EgcReadingsRunOutCaseTest, StoresTheEgcWithinTheBoundAndAlarms)
{
    const RunOutCase& c = GetParam();
    ASSERT_EQ(c.readings.size(), 6);
    EXPECT_EQ(cyclesUntilStored(c.readings, 6), c.cycles);
    EXPECT_EQ(used, 6);
    EXPECT_TRUE(egcFile("egc.idx").startsWith(c.indexed)) << egcFile("egc.idx").constData();
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
    ASSERT_EQ(rows.calls.size(), 1);
    EXPECT_EQ(rows.calls.first().split(QLatin1Char('|')).value(8), QLatin1String(c.reference));
    EXPECT_TRUE(rows.calls.first().endsWith(QLatin1String(" red")));
    const QString notice = QStringLiteral("EGC.021 was stored with log fields that could not be read alike in 6 "
                                          "readings of the EGC log; fields left unknown show \"Unknown\"");
    EXPECT_EQ(queuedTexts(), QStringList {notice});
    EXPECT_EQ(errorLog(data).count(notice), 1) << errorLog(data).toStdString();
    EXPECT_EQ(queue(), QStringList {"del EGC.021"}) << "no log asked to complete it";

    // The next poll lists it still (its "del" not done yet): not new, no
    // log asked, no box. A whole log that names it later completes an
    // "Unk" line, and does not alarm a second time.
    Module1::gCommandQueue.clear();
    Module1::gSession->setProcessingEgcs(false);
    EXPECT_FALSE(egc().DecodeEGCs(egcListing({"021 4 24-01-31 14:05"})));
    EXPECT_TRUE(queuedTexts().isEmpty());
    QString whole = egcLog({kWhole021});
    egc().DecodeEgcLog(whole);
    egc().RepairEgcLog();
    EXPECT_TRUE(egcFile("egc.idx").startsWith(c.completed)) << egcFile("egc.idx").constData();
    EXPECT_EQ(alarm.calls, QStringList {"alarm 3"});
}

INSTANTIATE_TEST_SUITE_P(
    Readings, EgcReadingsRunOutCaseTest,
    testing::Values(
        RunOutCase {"NameAndReferenceDigitsLostInTurnNeverStored",
                    {damaged021("EGC.021", "EGC.0"), damaged021("  345", "   34"),
                     damaged021("    4   345", "        345"), damaged021("  345", "   45"),
                     damaged021("24-01-31", "24-01-3"), damaged021("112 31", " 12 31")},
                    3, "EGC.021:112:31:3:7:24-01-31 14:05:4:-1:+M:No:", "Unknown",
                    "EGC.021:112:31:3:7:24-01-31 14:05:4:-1:+M:No:"},
        // One reading gave the line whole: nothing two readings gave alike,
        // its fields are those of an EGC the log does not name, and its
        // alarm is that reading's.
        RunOutCase {"OneWholeReadingAmongDamagedOnesNeverAlarmed",
                    {damaged021("EGC.021", "EGC.0"), damaged021("  345", "   34"),
                     damaged021("    4   345", "        345"), damaged021("24-01-31", "24-01-3"),
                     damaged021("14:05", "14:5"), damaged021("EGC.021", "")},
                    4, "EGC.021:Unk:-1:-1:-1:24-01-31 14:05:4:-1:Unknown:No:", "Unknown",
                    "EGC.021:112:31:3:7:24-01-31 14:05:4:345:+M:No:"}),
    [](const auto& row) { return std::string(row.param.name); });

// The transceiver reuses its numbers: readings kept for an EGC no longer
// listed would count for the next EGC of that number.
TEST_F(EgcReadingsRunOutTest, ReadingsOfAnEgcNoLongerListedAreDropped)
{
    const QStringList damaged = {damaged021("EGC.021", "EGC.0"), damaged021("24-01-31", "24-01-3"),
                                 damaged021("14:05", "14:5"), damaged021("EGC.021", "EGC.02")};
    EXPECT_EQ(cyclesUntilStored(damaged, 4), 5);
    ASSERT_EQ(used, 4);
    Module1::gSession->setProcessingEgcs(false);
    egc().DecodeEGCs(egcListing({}));
    used = 0;
    EXPECT_EQ(cyclesUntilStored(damaged.mid(0, 2), 2), 3) << "two fresh readings are no six";
    EXPECT_TRUE(egcFolder().isEmpty()) << egcFolder().join('|').toStdString();
    EXPECT_TRUE(queuedTexts().isEmpty());
}

} // namespace
