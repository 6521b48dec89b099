// The reporting parsers on generated replies: whatever the transceiver sends
// after these echoes, nothing crashes, hangs or leaves the model inconsistent.
#include "config/AntennaVoltage.h"
#include "reporting/ReportingFixture.h"
#include "reporting/ReportingPrograms.h"
#include "reporting/ReportingRequests.h"
#include "reporting/cDnid.h"

#include <random>

namespace {

using reporting_testing::ReportingTest;

// Feeds 3000 generated replies to ReplyDispatch::Dispatch and checks after each one that the DNID
// list and the PU entries still keep their rules. A reply is one of these echoes followed by up to
// 39 fragments or cut rows, with or without a closing prompt. The globals that steer the handlers
// are drawn anew each round, while the list and panels carry over from reply to reply.
const char* const kEchoes[] = {"pg -d", "pg -d 0", "pg -d 3", "st -d", "se -z ", "se -f 0", "se -f 1"};
const char* const kFragments[] = {
    "\r\n", ": ", "Connection", "closed", "local", "remote", "PU[i", "PU[s", "PU[-", "ADS[i", "CN[s", "none", "PU",
    "CN", "ERROR 120", "101,12345,1", ",,", " ", "      ", "42", "999,99999999,999", "Name", "Rd\r\n",
    "DNID(s) stored", "POSFORMAT=ADS", "Illegal argument (f)", "\x02", "\x03", "\xe9\xff", "-1", "0000000000000"};

class ReportingRobustnessTest : public ReportingTest {};

TEST_F(ReportingRobustnessTest, GeneratedRepliesNeverBreakTheParsers)
{
    AntennaVoltage::registerHandlers(nullptr);
    // A fixed seed gives the same replies in each run, so a failure can be repeated.
    std::mt19937 rng(20261214);
    QString row58 = DnidList::rowText(QStringLiteral("Fleet"), 1, 102, 10234, 1, 1, 1, 0);
    for (int i = 0; i < 3000; ++i) {
        Module1::gPosReportKind = int(rng() % 3);
        Module1::gDnidListTarget = int(rng() % 4);
        Module1::gSession->setMesConnected(rng() % 2);
        QString reply = QString::fromLatin1(kEchoes[rng() % std::size(kEchoes)]) + QStringLiteral("\r\n");
        const int pieces = int(rng() % 40);
        for (int p = 0; p < pieces; ++p) {
            // About one piece in eight is a DNID row cut to 0 to 61 characters; lengths of 58 and
            // more give the whole row.
            if (rng() % 8 == 0)
                reply += row58.left(int(rng() % 62));
            else
                reply += QLatin1String(kFragments[rng() % std::size(kFragments)]);
        }
        if (rng() % 2)
            reply += QStringLiteral("\r\n: ");
        ReplyDispatch::Dispatch(reply);
        // Replies can queue follow-up lines, which would otherwise pile up over the rounds.
        Module1::gCommandQueue.clear();
        ASSERT_GE(Module1::gDnid->m_CountDnids, 0);
        ASSERT_EQ(Module1::gDnid->GetDnids().size(), Module1::gDnid->m_CountDnids);
        for (const Reporting::Program& p : Reporting::panel(Reporting::Flavour::PU).programs) {
            // A station number is either absent or padded to three digits, as 12 becomes "012".
            for (const Reporting::Entry& e : p.entries)
                ASSERT_TRUE(e.les.isEmpty() || e.les.size() >= 3) << reply.toStdString();
        }
    }
}

} // namespace
