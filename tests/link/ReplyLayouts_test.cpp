// Status, identity, position and setting replies in layouts another
// transceiver may print: what each reader is bound to find (its labels, the
// offsets behind them, STX and ETX around a field, the prompt alone on its
// line) stays, and everything the transceiver leaves open differs from the
// simulator's standard layout: other columns and labels for the lines no
// reader looks at, lines in another order, blanks and units behind a value,
// extra lines and trailing fields, a line feed alone before the prompt, the
// "> " prompt. Each must be read as the standard layout is.
#include "link/SessionTestSupport.h"

#include "link/OtherReplies.h"

using namespace session_test;

namespace {

using Parser = void (*)(const QString&);
using Check = void (*)();

struct LayoutCase {
    const char* name;
    Parser parse;
    QString reply;
    Check check;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

CSession& s()
{
    return *Module1::gSession;
}

void handleIdentity(const QString& reply)
{
    cmdStatus::HandleReply(reply);
}

// The four fixed lines of the block (the signal digit ends the fourth), then
// the labelled lines in another order, with other lines between them and
// blanks or further fields behind their values.
QString spreadStatus(const QString& promptLineEnd)
{
    return QStringLiteral("st -w\r\n") + STX
           + QStringLiteral("HARDWARE STATUS REPORT\r\n"
                            "Antenna: OK (12.1 V)\r\n"
                            "Synchronization    : yes   \r\n"
                            "Signal level, 0 to 5 ..... 3\r\n"
                            "Supply voltage        24.2 V\r\n"
                            "Preferred ocean :  I\r\n"
                            "Mobile no       :  423456789  \r\n"
                            "serial no       :  KS-004217\r\n"
                            "System Clock 2026-12-14  10:41 (GPS)\r\n"
                            "Transceiver software Version 2.12 build 7\r\n"
                            "Logged in          : yes\r\n"
                            "Current channel    : NCS   \r\n"
                            "Current protocol   : Free      \r\n"
                            "TDM origin         : 312  (IOR)\r\n"
                            "Bulletin board errors: 2 of 100")
           + ETX + promptLineEnd + QStringLiteral(": ");
}

void statusWasRead()
{
    EXPECT_EQ(s().SignalStrength(), 3);
    EXPECT_EQ(s().SwVerStr(), QStringLiteral("2.12"));
    EXPECT_EQ(s().TDMOrigin(), 312);
    EXPECT_EQ(s().CurrentOcean(), 3);
    EXPECT_EQ(s().CurrentProtocol(), QStringLiteral("Free"));
    EXPECT_EQ(s().CurrentChannel(), QStringLiteral("NCS"));
    EXPECT_EQ(s().MobileNumber(), 423456789);
    EXPECT_EQ(s().strGPSDate(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(s().strGPSTime(), QStringLiteral("10:41"));
    EXPECT_EQ(Module1::gTransceiverSerialNo, QStringLiteral("KS-004217"));
}

// Speed and course above the position, values without units or with blanks
// in front, the fix time followed by more than the zone.
QString spreadPosition(const QString& prompt)
{
    return QStringLiteral("se -p\r\nGPS position report\r\nSpeed    : ") + STX + QStringLiteral("5") + ETX
           + QStringLiteral("\r\nCourse   : ") + STX + QStringLiteral(" 87") + ETX
           + QStringLiteral(" degrees true\r\nPosition : ") + STX + QStringLiteral("55 40 12 N 012 05 30 E") + ETX
           + QStringLiteral(" at 10:41:07 UTC, 7 satellites\r\n") + prompt;
}

void positionWasRead()
{
    const PositionRecord p = s().GetPosition();
    EXPECT_EQ(p.LatDeg, 55);
    EXPECT_EQ(p.LatHundredths, 12);
    EXPECT_EQ(p.LonMin, 5);
    EXPECT_EQ(p.Course, 87);
    EXPECT_EQ(p.Speed, 5);
    EXPECT_EQ(p.Updated, QStringLiteral("10:41:07 UTC"));
    EXPECT_TRUE(p.Valid);
}

class ReplyLayoutTest : public SessionTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        s().setMesConnected(true);
    }
};

TEST_P(ReplyLayoutTest, IsReadAsTheStandardLayoutIs)
{
    GetParam().parse(GetParam().reply);
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReplyLayoutTest,
    ::testing::Values(
        LayoutCase {"StatusWithOtherColumnsLinesOrderAndTrailingFields", Module1::ParseTransceiverStatus,
                    spreadStatus(QStringLiteral("\r\n")), statusWasRead},
        LayoutCase {"StatusWithALineFeedAloneBeforeThePrompt", Module1::ParseTransceiverStatus,
                    spreadStatus(QStringLiteral("\n")), statusWasRead},
        LayoutCase {"PositionWithLinesInAnotherOrderAndOtherUnits", Module1::ParsePositionReply,
                    spreadPosition(QStringLiteral(": ")), positionWasRead},
        LayoutCase {"PositionEndingInTheOtherPrompt", Module1::ParsePositionReply, spreadPosition(QStringLiteral("> ")),
                    positionWasRead},
        LayoutCase {"IdentityWithOtherLabelsAndLines", handleIdentity,
                    QStringLiteral("st -i\r\nInmarsat-C mobile earth station\r\nModel: Q726SD Maritime, rev. B\r\n"
                                   "Board number: 0042\r\n: "),
                    [] {
                        EXPECT_EQ(s().ProductModel(), 10);
                        EXPECT_EQ(s().SolasType(), 2);
                    }},
        LayoutCase {"SignalWithOtherLabelAndATrailingField", UsefullRoutines::ParseSignalStrength,
                    QStringLiteral("st -s\r\nSignal level (0-5): ") + STX + QStringLiteral("4") + ETX
                        + QStringLiteral(" good\r\n: "),
                    [] {
                        EXPECT_EQ(s().SignalStrength(), 4);
                        EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
                    }},
        LayoutCase {"BannerWithOtherWordingAround", MainFormReplies::ParseStVReply,
                    QStringLiteral("st -v\r\n\r\nInmarsat-C Software, version 1.43 (2006)\r\nBoot 0.9\r\n: "),
                    [] { EXPECT_TRUE(s().MobileTypeQ720AB()); }},
        LayoutCase {"GpsSummaryAmongOtherLines", Module1::ParseGpsStatusReply,
                    QStringLiteral("ru -g\r\nReceiver self test\r\nGPS Test Summary: OK, 7 satellites used\r\n"
                                   "Speed 12 mph\r\n: "),
                    [] { EXPECT_TRUE(s().GpsStatus()); }},
        LayoutCase {"TestModeStateWithinASentence", Module1::ParseDistressModeReply,
                    QStringLiteral("se -q\r\nDistress test mode: Distress functionality disabled.\r\n: "),
                    [] { EXPECT_TRUE(s().InDistressTestMode()); }},
        LayoutCase {"AlertLesWithRegionNamesBehindTheFields", UsefullRoutines::ExtractOption112Les,
                    QStringLiteral("se -m ALL_OCEANS\r\n\r\nAlert LES per ocean region:\r\nocean 0   (AOR-W) : ") + STX
                        + QStringLiteral("102") + ETX + QStringLiteral(" default\r\nocean 1   (AOR-E) : ") + STX
                        + QStringLiteral("111") + ETX + QStringLiteral("\r\nocean 2   (POR)   : ") + STX
                        + QStringLiteral("210") + ETX + QStringLiteral("\r\nocean 3   (IOR)   : ") + STX
                        + QStringLiteral("305") + ETX + QStringLiteral("\r\n: "),
                    [] {
                        EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(OceanRegion(0)), 102);
                        EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(OceanRegion(3)), 305);
                    }},
        LayoutCase {"LinkTestResultsWithMoreLines", Module1::ParseLinkTestReply,
                    QStringLiteral("st -m\r\nLatest Link Test results\r\nResult      : ") + STX
                        + QStringLiteral("Passed") + ETX + QStringLiteral("\r\nBER         : 0.0\r\nTest at UTC ")
                        + STX + QStringLiteral("2026-12-14 09:00") + ETX + QStringLiteral("\r\n\r\n: "),
                    [] {
                        EXPECT_TRUE(Module1::gReplyText.startsWith(QStringLiteral("Latest Link Test results\r\n")));
                        EXPECT_TRUE(Module1::gReplyText.contains(QStringLiteral("Test at UTC 2026-12-14 09:00\r\n")));
                    }},
        LayoutCase {"UtcTimeFollowedByTheZone", Module1::InsertUtcTimeReply,
                    QStringLiteral("ti u\r\n\r\n26-12-14  10:42:07 UTC\r\n: "),
                    [] {
                        EXPECT_EQ(OtherReplies::utcTimeText(QStringLiteral("ti u\r\n\r\n26-12-14  10:42:07 UTC\r\n: ")),
                                  QStringLiteral("14. December 2026 10:42"));
                    }}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
