// Status, identity and setting replies that a restart or a pause cut short,
// as the transceiver's bytes were when it happened: the value behind the cut
// is a guess (course 3 for 321, "Q726S" for "Q726SD Maritime"), so none of
// them changes the session or the configuration, queues a line or a box.
#include "link/SessionTestSupport.h"

#include "link/OtherReplies.h"

using namespace session_test;

namespace {

using Parser = void (*)(const QString&);

// The handler is called directly with the reply text, so only its own judgement of whether the
// reply is whole is tested.
struct CutCase {
    const char* name;
    Parser parse;
    QString reply;
};

// GoogleTest finds this through the argument type and prints the case name in its messages instead
// of the raw contents of the struct.
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

// What a restart prints, appended straight behind the broken-off reply. It ends in the same colon
// and blank as a whole reply, so that ending alone does not prove a reply complete.
const QString kRestart = QStringLiteral("Starting application program.\r\n: ");

// A position line that is whole in itself, so in the position cases the damage comes only after
// it. Its good coordinates must still not be taken over.
QString positionLine()
{
    return QStringLiteral("se -p\r\nPosition : ") + STX + QStringLiteral("55 40 12 N 012 05 30 E") + ETX
           + QStringLiteral(" at 10:41:07 UTC\r\n");
}

// Breaks off inside the mobile number, after whole lines for antenna and signal strength. Those
// earlier values must be left unused as well.
QString statusUpToMobileNumber()
{
    return QStringLiteral("st -w\r\n") + STX
           + QStringLiteral("HARDWARE\r\nAntenna            : OK\r\nSignal strength    : 2\r\nVersion 1.43\r\n"
                            "Mobile no       :  4999");
}

class CutReplyTest : public SessionTest, public ::testing::WithParamInterface<CutCase> {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        CSession& s = session();
        s.setMesConnected(true);
        // The starting values differ from those in the cut replies, so one that slips through
        // shows in state(): latitude 10 S against 55 N, course 321 against 3, signal strength 4
        // against 2.
        s.SetPos(QStringLiteral("10 20 30 S 40 50 60 W"), QStringLiteral("321"), QStringLiteral("09:00:00 UTC"),
                 QStringLiteral("14"), true);
        s.SetGpsStatus(QStringLiteral("OK"));
        // A Q726SD: maritime, with distress.
        s.setMobileTypeQ720AB(true);
        s.setMobileType(2);
        s.setProductType(4);
        s.setProductModel(10);
        s.setSolasType(2);
        s.setMobileNumber(423456789);
        s.setSignalStrength(4);
        // On at the start, because the cut answer to "se -q 0" would switch it off if it were
        // believed.
        s.setInDistressTestMode(true);
        // Region 0 starts with 101. The cut reply has a complete 102 for this region and breaks
        // off at "10" in the next, so a handler that stored values as it read them would leave 102
        // here.
        Module1::gConfiguration->SetDistressGenLes(OceanRegion(0), 101);
        // Taken last, after every setter has run, so that the snapshot holds the full starting
        // state.
        m_before = state();
    }

    // Collects all that a cut reply could change as labelled text, so a failed comparison shows
    // which part moved. The queue is included, which also catches a follow-up command sent because
    // of a misread reply.
    static QStringList state()
    {
        const CSession& s = session();
        const PositionRecord p = s.GetPosition();
        return {QStringLiteral("position %1 %2 %3 valid %4").arg(s.PositionText()).arg(p.Updated).arg(p.Valid),
                QStringLiteral("course %1 speed %2").arg(p.Course).arg(p.Speed),
                QStringLiteral("gps %1").arg(s.GpsStatus()),
                QStringLiteral("identity %1 %2 %3 %4 older %5")
                    .arg(s.MobileType())
                    .arg(s.ProductType())
                    .arg(s.ProductModel())
                    .arg(s.SolasType())
                    .arg(s.MobileTypeQ720AB()),
                QStringLiteral("mobile %1 signal %2").arg(s.MobileNumber()).arg(s.SignalStrength()),
                QStringLiteral("test mode %1").arg(s.InDistressTestMode()),
                QStringLiteral("alert LES %1").arg(Module1::gConfiguration->GetDistressGenLes(OceanRegion(0))),
                QStringLiteral("queue %1").arg(Module1::gCommandQueue)};
    }

    QStringList m_before;
};

// Besides the unchanged state, no box may be waiting and no menu item may have been shown or
// hidden.
TEST_P(CutReplyTest, ChangesNothingAndSendsNothing)
{
    GetParam().parse(GetParam().reply);
    EXPECT_EQ(state(), m_before);
    EXPECT_TRUE(queuedBoxes().isEmpty());
    EXPECT_TRUE(windows.menuVisible.isEmpty());
}

// Wraps HandleReply in a plain function of the Parser type, so it can stand in the table next to
// the other handlers.
void handleIdentity(const QString& reply)
{
    cmdStatus::HandleReply(reply);
}

// There are two kinds of cut: a restart, where kRestart follows the broken text, and a pause,
// where the text just stops. A pause right behind "Course   : " is the awkward one, since that
// label ends in a colon and a blank just like the closing prompt. Elsewhere the sign is an STX
// without its ETX, as in a speed of "1", or a word broken off, as in "dis".
INSTANTIATE_TEST_SUITE_P(
    Cuts, CutReplyTest,
    ::testing::Values(
        CutCase {"PositionCutByRestartBehindTheCourseLabel", Module1::ParsePositionReply,
                 positionLine() + QStringLiteral("Course   : ") + kRestart},
        CutCase {"PositionCutByRestartInsideTheSpeed", Module1::ParsePositionReply,
                 positionLine() + QStringLiteral("Course   : ") + STX + QStringLiteral("087") + ETX
                     + QStringLiteral(" deg\r\nSpeed    : ") + STX + QStringLiteral("1") + kRestart},
        CutCase {"PositionCutByPauseInsideTheCourseWithoutEtxReadCourse3", Module1::ParsePositionReply,
                 positionLine() + QStringLiteral("Course   : ") + STX + QStringLiteral("3")},
        CutCase {"PositionCutByPauseBehindTheCourseLabelEndsInAColon", Module1::ParsePositionReply,
                 positionLine() + QStringLiteral("Course   : ")},
        CutCase {"IdentityCutByRestartToQ726SDroppedDistress", handleIdentity,
                 QStringLiteral("st -i\r\nTerminal type   : Q726S") + kRestart},
        CutCase {"IdentityCutByPauseToQ726SDroppedDistress", handleIdentity,
                 QStringLiteral("st -i\r\nTerminal type   : Q726S")},
        CutCase {"BannerCutByPauseChangedTheFamily", MainFormReplies::ParseStVReply,
                 QStringLiteral("st -v\r\nInmarsat-C Soft")},
        CutCase {"SignalCutByPauseBehindItsStxAskedForStatus", UsefullRoutines::ParseSignalStrength,
                 QStringLiteral("st -s\r\nSignal strength : ") + STX},
        CutCase {"GpsSummaryCutByPause", Module1::ParseGpsStatusReply,
                 QStringLiteral("ru -g\r\nGPS Test Summary: O")},
        CutCase {"StatusCutByRestartInsideTheMobileNumber", Module1::ParseTransceiverStatus,
                 statusUpToMobileNumber() + kRestart},
        CutCase {"TestModeAnswerCutByPauseSwitchedTestModeOff", Module1::ParseDistressModeReply,
                 QStringLiteral("se -q 0\r\nDistress functionality dis")},
        CutCase {"AlertLesCutByPauseStoredTheFirstRegion", UsefullRoutines::ExtractOption112Les,
                 QStringLiteral("se -m ALL_OCEANS\r\nAlert LES per ocean region\r\nocean 0 : ") + STX
                     + QStringLiteral("102") + ETX + QStringLiteral("\r\nocean 1 : ") + STX + QStringLiteral("10")}),
    [](const auto& row) { return std::string(row.param.name); });

// The same replies whole are read: the cut is what keeps them out.
TEST_F(SessionTest, WholeIdentityAndPositionRepliesAreRead)
{
    // Runs on the plain session fixture, so the values checked below come from these replies and
    // not from the starting values of the cut tests.
    session().setMobileTypeQ720AB(false);
    cmdStatus::HandleReply(QStringLiteral("st -i\r\nTerminal type   : Q726SD Maritime\r\n: "));
    EXPECT_EQ(session().ProductModel(), 10);
    Module1::ParsePositionReply(positionLine() + QStringLiteral("Course   : ") + STX + QStringLiteral("321") + ETX
                                + QStringLiteral(" deg\r\nSpeed    : ") + STX + QStringLiteral("012") + ETX
                                + QStringLiteral(" knots\r\n: "));
    // The degrees come from "55 40 12 N". The speed "012" is read as decimal 12; its leading zero
    // does not make it octal.
    EXPECT_EQ(session().GetPosition().LatDeg, 55);
    EXPECT_EQ(session().GetPosition().Course, 321);
    EXPECT_EQ(session().GetPosition().Speed, 12);
}

} // namespace
