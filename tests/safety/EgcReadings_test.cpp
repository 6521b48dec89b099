// The EGC store reading transceivers whose listing and log differ from the
// simulator's: titles that end in a date and time, four-digit years, log
// numbers beyond 16 bits, and a log line damaged differently at every
// reading.
#include "EgcStoreFixture.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QString today()
{
    return platform::clock().now().toString(QStringLiteral("yyMMdd"));
}

QString errorLog(const TempDataFolder& data)
{
    return QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")));
}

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

} // namespace
