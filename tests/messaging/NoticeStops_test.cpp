// The transceiver's notices reach the sent items whole however the serial
// line paces them: a stop between two reads of the port (a fraction of a
// second, or longer than the silence that ends a reply) inside a notice's
// line, even right after its "INFO 81: ", ends nothing. The answer to "st -l"
// ends where the transceiver ends it, at its prompt; only a notice line that
// does not end within a longer wait is an answer cut by silence, and its rest
// still ends its notices when it comes.
#include "UploadFixture.h"

#include "core/MessageQueue.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "messaging/SentItemsStore.h"

#include <gtest/gtest.h>

using testing_support::entry;
using testing_support::UploadTest;

namespace {

const QString A = QStringLiteral("26030501.out");
const QString B = QStringLiteral("26030502.out");

// Both messages in transit: A without a delivery confirmation asked for, B
// with one.
const QString kNotices = QStringLiteral("st -l\r\n"
                                        "INFO 81: Delivered\r\nFile OUT.001\r\nReference number:34567\r\n"
                                        "INFO 81: Delivered\r\nFile OUT.002\r\nReference number:34568\r\n: ");

class NoticeStopTest : public UploadTest {
protected:
    void SetUp() override
    {
        UploadTest::SetUp();
        for (const QString& name : {A, B})
            data.write(sent(name), "text\r\n");
        writeIndex({entry(A, "102", "OUT.001", "Sending", "0"), entry(B, "102", "OUT.002", "Sending", "1")});
    }

    void step()
    {
        clock.advance(kTickMs);
        LinkPump::tick();
    }
    QString written() { return QString::fromLatin1(port.takeWritten()); }

    // The program asks for the notices, and has a line queued behind.
    void askForNotices()
    {
        Module1::QueueCommand(QStringLiteral("st -l"), false, false);
        step();
        ASSERT_EQ(written(), QStringLiteral("st -l\r\n"));
        Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    }
    // Ticks for `ms`; nothing may be written meanwhile.
    void stopFor(qint64 ms)
    {
        for (qint64 t = 0; t < ms; t += kTickMs) {
            step();
            ASSERT_EQ(written(), QString()) << "written " << t << " ms into the stop";
        }
    }

    SentItemsStore store;
    Seam<SentItems>::Installation storeInstalled {store};
};

struct StopCase {
    const char* name;
    // The notices' answer is split after this many characters of its
    // second line on ("INFO 81: " is 9).
    qsizetype stopAt;
    qint64 stopMs;
};

class NoticeSplitByAStop : public NoticeStopTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(NoticeSplitByAStop, EachMessageTakesItsOwnNotice)
{
    const StopCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(askForNotices());
    const qsizetype split = QStringLiteral("st -l\r\n").size() + c.stopAt;
    port.inject(kNotices.left(split));
    ASSERT_NO_FATAL_FAILURE(stopFor(c.stopMs));
    port.inject(kNotices.mid(split));
    step();
    step();
    // The answer ended at the transceiver's prompt: the next line follows.
    EXPECT_EQ(written(), QStringLiteral("st -w\r\n"));
    EXPECT_EQ(indexLines(), (QStringList {entry(A, "102", "34567", "Delivered", "0"),
                                          entry(B, "102", "34568", "ConfReq", "1")}));
    EXPECT_EQ(view.events.count(QStringLiteral("disconnectedStatus")), 0);
    EXPECT_TRUE(Module1::gSession->MesConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeSplitByAStop,
    ::testing::Values(
        // Fault pinned (all the rows of a stop right after "INFO 81: "): the
        // stop ended the answer as at a prompt; both notices were lost and
        // the messages stayed "Sending".
        StopCase {"TwoTicksAfterTheColonOfTheFirstNotice", 9, 120},
        StopCase {"ThreeTenthsOfASecondAfterTheColonOfTheFirstNotice", 9, 300},
        StopCase {"ThreeSecondsAfterTheColonOfTheFirstNotice", 9, 3000},
        StopCase {"FiveSecondsAfterTheColonOfTheFirstNotice", 9, 5000},
        StopCase {"SevenSecondsAfterTheColonOfTheFirstNotice", 9, 7000},
        // Fault pinned: the silence cut the answer inside the number.
        StopCase {"FiveSecondsInsideTheNumberOfTheFirstNotice", 6, 5000},
        // Fault pinned: the first message took its notice, the second's was
        // lost after its "INFO 81: ".
        StopCase {"ThreeTenthsOfASecondAfterTheColonOfTheSecondNotice",
                  QStringLiteral("INFO 81: Delivered\r\nFile OUT.001\r\nReference number:34567\r\nINFO 81: ").size(),
                  300}),
    [](const ::testing::TestParamInfo<StopCase>& row) { return std::string(row.param.name); });

// The rest of the notice line does not come in time: the transceiver is
// taken for lost and the answer is cut. Its rest, coming late and closed by
// its prompt before any echo of the line sent since (the transceiver echoes
// a line only at its prompt), is still that answer's: the notices it ends
// act, as they do when that echo comes behind it in the same text.
TEST_F(NoticeStopTest, ANoticeLineThatNeverEndsIsAnAnswerCutBySilence)
{
    ASSERT_NO_FATAL_FAILURE(askForNotices());
    const qsizetype split = QStringLiteral("st -l\r\nINFO 81: ").size();
    port.inject(kNotices.left(split));
    ASSERT_NO_FATAL_FAILURE(stopFor(14900));
    EXPECT_EQ(view.events.count(QStringLiteral("disconnectedStatus")), 0);
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(view.events.count(QStringLiteral("disconnectedStatus")), 1);
    EXPECT_TRUE(QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")))
                    .contains(QStringLiteral("Answer to \"st -l\" cut short by silence: not read")));
    port.inject(kNotices.mid(split));
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(indexLines(), (QStringList {entry(A, "102", "34567", "Delivered", "0"),
                                          entry(B, "102", "34568", "ConfReq", "1")}));
}

} // namespace
