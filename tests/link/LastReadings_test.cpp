// The mobile number and position the transceiver last reported, when the link
// is lost: a pause inside a reply counts as a lost link, but they stay shown
// while it recovers; a transceiver that does not come back, or a lost carrier,
// clears them.
#include "LinkFixture.h"

#include "link/LinkSessionHandlers.h"

namespace {

using link_testing::LinkTest;

const QChar STX(2);
const QChar ETX(3);

QString statusReply()
{
    return QStringLiteral("st -w\r\n") + STX
           + QStringLiteral("HARDWARE\r\nAntenna            : OK\r\nMobile no       :  423456789\r\n"
                            "PROTOCOL\r\nTDM origin         : 144\r\nBulletin board errors : 0 of 100")
           + ETX + QStringLiteral("\r\n: ");
}

QString positionReply()
{
    return QStringLiteral("se -p\r\nPosition : ") + STX + QStringLiteral("55 40 12 N 012 05 30 E") + ETX
           + QStringLiteral(" at 10:41:07 UTC\r\nCourse   : ") + STX + QStringLiteral("087") + ETX
           + QStringLiteral(" deg\r\nSpeed    : ") + STX + QStringLiteral("012") + ETX + QStringLiteral(" knots\r\n: ");
}

class LastReadingsTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        LinkSessionHandlers::registerHandlers();
        Module1::gSession->setMesConnected(true);
        answerNext(QStringLiteral("st -w"), statusReply());
        answerNext(QStringLiteral("se -p"), positionReply());
        ASSERT_EQ(Module1::gSession->MobileNumber(), 423456789);
        ASSERT_EQ(Module1::gSession->PositionText(), QStringLiteral("55,40.12N , 12,5.30E"));
    }

    // Queues `line` and answers it with `reply` once it is written.
    void answerNext(const QString& line, const QString& reply)
    {
        Module1::gCommandQueue += line + QStringLiteral("\r\n");
        for (int i = 0; i < 20 && written() != line + QStringLiteral("\r\n"); ++i)
            step();
        port.inject(reply);
        ASSERT_TRUE(runUntilIdle(300));
    }

public:
    // The ways the link is lost.
    void pause()
    {
        // The status reply stops for 5 s in the middle (its rest comes later).
        const QString whole = statusReply();
        Module1::gCommandQueue += QStringLiteral("st -w\r\n");
        for (int i = 0; i < 20 && written().isEmpty(); ++i)
            step();
        port.inject(whole.left(whole.indexOf(QLatin1String("PROTOCOL"))));
        steps(int(5000 / kTickMs));
    }
    void noAnswerAfterThePause()
    {
        pause();
        // The next line goes unanswered too: the transceiver is gone.
        Module1::gCommandQueue += QStringLiteral("st -l\r\n");
        runUntilIdle(300);
    }
    void carrierLost()
    {
        port.carrier = false;
        LinkTimers::NoteCommEvent(platform::CommEvCd);
        Module1::HandleCommEvent();
    }
};

struct LossCase {
    const char* name;
    void (LastReadingsTest::*lose)();
    bool kept;
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

class LossTest : public LastReadingsTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LossTest, TheLastReadingsStayOnlyWhileTheLinkMayRecover)
{
    (this->*GetParam().lose)();
    const CSession& s = *Module1::gSession;
    EXPECT_FALSE(s.MesConnected()) << "the link counts as lost";
    EXPECT_GE(disconnects(), 1);
    EXPECT_EQ(s.MobileNumber(), GetParam().kept ? 423456789 : 0);
    EXPECT_EQ(s.GetPosition().LatDeg, GetParam().kept ? 55 : 255);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, LossTest,
    ::testing::Values(
        // Fault pinned: the mobile number showed 0 and the position "No
        // position available" until the next replies asked for them.
        LossCase {"PauseInsideAStatusReplyShowedNoNumberNorPosition", &LastReadingsTest::pause, true},
        LossCase {"NoAnswerAfterTheLossClearsThem", &LastReadingsTest::noAnswerAfterThePause, false},
        LossCase {"LostCarrierClearsThem", &LastReadingsTest::carrierLost, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Once the rest of the paused reply comes, the link is back with the same
// readings, and the next replies go on from there.
TEST_F(LastReadingsTest, TheRestOfThePausedReplyBringsTheLinkBack)
{
    pause();
    ASSERT_FALSE(Module1::gSession->MesConnected());
    const QString whole = statusReply();
    port.inject(whole.mid(whole.indexOf(QLatin1String("PROTOCOL"))));
    ASSERT_TRUE(runUntilIdle(300));
    EXPECT_TRUE(Module1::gSession->MesConnected());
    EXPECT_EQ(Module1::gSession->MobileNumber(), 423456789);
    EXPECT_EQ(Module1::gSession->PositionText(), QStringLiteral("55,40.12N , 12,5.30E"));
}

} // namespace
