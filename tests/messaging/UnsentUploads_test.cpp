// A message's upload as the transceiver answers it, from the send pipeline's
// queued lines to the sent-items index on disk: after a "tr" line nothing is
// written until its echo comes (late, or in capitals), and an upload the
// transceiver never took is closed out, so its "ls" and "tx" never go, the
// operator is told, and no notice about another file marks it.
#include "UploadFixture.h"

#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"
#include "support/ResyncLines.h"

#include <gtest/gtest.h>

using testing_support::entry;
using testing_support::kUploadText;
using testing_support::trLine;
using testing_support::txLine;
using testing_support::UploadTest;

namespace {

const QString A = QStringLiteral("26030501.out");
const QString B = QStringLiteral("26030502.out");
const QString C = QStringLiteral("26030503.out");
const QString& kText = kUploadText;

class UnsentUploadTest : public UploadTest {
protected:
    // The lines the send pipeline queues for a message, its file and its
    // "Initiated" entry; `confirmation` is the entry's confirmation flag.
    void queueMessage(const QString& name, bool fileThere = true)
    {
        if (fileThere)
            data.write(sent(name), (kText + QStringLiteral("\r\n")).toLatin1());
        queueSendLines(name);
        entries << entry(name, "102", "<None>", "Initiated", "1");
        writeIndex(entries);
    }

    void step()
    {
        clock.advance(kTickMs);
        LinkPump::tick();
    }
    // Ticks until the link writes something, at most `limit` ticks.
    QString nextWritten(int limit = 400)
    {
        for (int i = 0; i < limit; ++i) {
            step();
            const QByteArray w = port.takeWritten();
            if (!w.isEmpty())
                return QString::fromLatin1(w);
        }
        return QString();
    }
    // Ticks for `ms`; what was written meanwhile.
    QString writtenWithin(qint64 ms)
    {
        QString w;
        for (qint64 t = 0; t < ms; t += kTickMs) {
            step();
            w += QString::fromLatin1(port.takeWritten());
        }
        return w;
    }
    // The rest of a send as the transceiver answers it once the text is in:
    // the closing reply, the empty line, the listing and the send line.
    void finishSend(const QString& name)
    {
        port.inject(QStringLiteral("%1 bytes received\r\n: ").arg(kText.size()));
        ASSERT_EQ(nextWritten(), QStringLiteral("\r\n"));
        port.inject(QStringLiteral("\r\n: "));
        ASSERT_EQ(nextWritten(), QStringLiteral("ls ") + name + QStringLiteral("\r\n"));
        port.inject(QStringLiteral("ls %1\r\n%1    %2 26-03-05 14:30\r\n: ").arg(name).arg(kText.size(), 8));
        ASSERT_EQ(nextWritten(), txLine(name) + QStringLiteral("\r\n"));
        port.inject(txLine(name) + QStringLiteral("\r\n: "));
    }
    void notices(const QString& text)
    {
        Module1::gInfo->CheckInfos(QStringLiteral("st -l\r\n") + text + QStringLiteral("\r\n: "));
    }

    QStringList entries;
    SentItemsStore store;
    Seam<SentItems>::Installation storeInstalled {store};
};

// ---- The echo of the "tr" line, however late and in whatever letter case ----

struct LateEchoCase {
    const char* name;
    qint64 afterMs; // after the "tr" line went out
    const char* echo;
    // The port was opened again meanwhile (the supervision looks for a
    // transceiver it took for lost).
    bool reopened = false;
};

class LateEchoTest : public UnsentUploadTest, public ::testing::WithParamInterface<LateEchoCase> {};

// Fault pinned: the link gave the echo up after the 4 s silence and wrote
// the empty line, "ls" and "tx", which the transceiver still waiting for the
// file's bytes stored as the file; the message never went.
TEST_P(LateEchoTest, NothingIsWrittenBeforeTheEchoAndTheTextAnswersIt)
{
    const LateEchoCase& c = GetParam();
    queueMessage(A);
    ASSERT_EQ(nextWritten(), trLine(A) + QStringLiteral("\r"));
    if (c.reopened) {
        EXPECT_EQ(writtenWithin(c.afterMs / 2), QString()) << "written into the upload";
        LinkPump::portOpened();
    }
    EXPECT_EQ(writtenWithin(c.reopened ? c.afterMs / 2 : c.afterMs), QString()) << "written into the upload";
    port.inject(QString::fromLatin1(c.echo));
    EXPECT_EQ(nextWritten(), kText);
    finishSend(A);
    step();
    step();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(queuedTexts().isEmpty());
    // Sent: the notices go to its entry.
    notices(QStringLiteral("INFO 82: Message stored as OUT.001 for transmission"));
    EXPECT_EQ(indexLines(), QStringList {entry(A, "102", "OUT.001", "Sending", "1")});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateEchoTest,
    ::testing::Values(LateEchoCase {"OnTime", 500, "tr 26030501.out -b 22\r\n"},
                      LateEchoCase {"FiveSecondsLate", 5000, "tr 26030501.out -b 22\r\n"},
                      LateEchoCase {"FiveSecondsLateInCapitals", 5000, "TR 26030501.OUT -B 22\r\n"},
                      LateEchoCase {"InCapitalsWithBlanksAndABareCr", 500, "TR 26030501.OUT -B 22  \r"},
                      LateEchoCase {"BehindTheLateAnswerOfAnEarlierLine", 5000,
                                    "\r\n: tr 26030501.out -b 22\r\n"},
                      LateEchoCase {"JustBeforeTheTransceiverIsGivenUp", 14000, "tr 26030501.out -b 22\r\n"},
                      // Fault pinned: the reply was dropped as cut by the
                      // reopening, no text followed, and the next lines
                      // became the file on the transceiver.
                      LateEchoCase {"SixSecondsLateThePortOpenedAgainMeanwhile", 6000,
                                    "tr 26030501.out -b 22\r\n", true}),
    [](const ::testing::TestParamInfo<LateEchoCase>& row) { return std::string(row.param.name); });

// ---- An upload the transceiver never took ----

struct NotTakenCase {
    const char* name;
    bool fileThere;
    // What the transceiver does once the "tr" line of message 1 is out.
    void (*happen)(testing_support::FakeSerialDevice& port);
    const char* why;
};

class NotTakenTest : public UnsentUploadTest, public ::testing::WithParamInterface<NotTakenCase> {};

// Fault pinned: the upload of message 1 never went, yet its "ls" and "tx"
// were sent into the transceiver's upload, nothing told the operator, and the
// notices of messages 2 and 3 marked message 1 "Sending" and then "ConfReq"
// with the reference of message 3.
TEST_P(NotTakenTest, ItsSendIsClosedOutAndNoNoticeOfAnotherFileMarksIt)
{
    const NotTakenCase& c = GetParam();
    queueMessage(A, c.fileThere);
    queueMessage(B);
    queueMessage(C);
    ASSERT_EQ(nextWritten(), trLine(A) + QStringLiteral("\r"));
    c.happen(port);

    // The transceiver may still wait for message 1's text and take what is
    // written next as it: blanks of the announced length go first, and the
    // file they made is deleted once it answers. Nothing else of message 1
    // goes out any more; then messages 2 and 3 in full.
    QString w = nextWritten();
    EXPECT_EQ(w, QString(kText.size(), QLatin1Char(' ')) + QStringLiteral("\r\n"));
    QStringList before;
    for (int i = 0; i < 8 && w != trLine(B) + QStringLiteral("\r"); ++i) {
        before << w;
        port.inject(w.trimmed() + QStringLiteral("\r\n: "));
        w = nextWritten();
    }
    EXPECT_TRUE(before.contains(QStringLiteral("del ") + A + QStringLiteral("\r\n"))) << qPrintable(before.join(QLatin1Char('|')));
    for (const QString& line : std::as_const(before))
        EXPECT_TRUE(!line.contains(A) || line.startsWith(QLatin1String("del "))) << qPrintable(line);
    for (const QString& name : {B, C}) {
        ASSERT_EQ(w, trLine(name) + QStringLiteral("\r"));
        port.inject(trLine(name) + QStringLiteral("\r\n"));
        ASSERT_EQ(nextWritten(), kText);
        finishSend(name);
        w = nextWritten(20);
    }
    EXPECT_EQ(w, QString());
    EXPECT_EQ(Module1::FindPendingUpload(A), nullptr);

    const QStringList told = queuedTexts();
    EXPECT_TRUE(told.contains(QStringLiteral("Error: The message '%1' was not sent: %2 Please send it again.")
                                  .arg(A, QString::fromLatin1(c.why))))
        << qPrintable(told.join(QLatin1Char('\n')));

    notices(QStringLiteral("INFO 82: Message stored as OUT.001 for transmission"));
    notices(QStringLiteral("INFO 82: Message stored as OUT.002 for transmission"));
    notices(QStringLiteral("INFO 81: Delivered\r\nFile OUT.002\r\nReference number:34567"));
    EXPECT_EQ(indexLines(), (QStringList {entry(A, "102", "<None>", "Failed", "1"),
                                          entry(B, "102", "OUT.001", "Sending", "1"),
                                          entry(C, "102", "34567", "ConfReq", "1")}));
}

const char* const kNoEcho = "the transceiver did not answer its upload.";

// Fault pinned: the "tr" line lost bytes on the way and the transceiver took
// it as the upload of another name, echoed as it understood it; the blanks
// filled that file, but only the message's own name was deleted and the file
// of blanks stayed on the transceiver.
TEST_F(UnsentUploadTest, AnUploadEchoedUnderAnotherNameLeavesNoFileOfBlanks)
{
    queueMessage(A);
    queueMessage(B);
    ASSERT_EQ(nextWritten(), trLine(A) + QStringLiteral("\r"));
    port.inject(QStringLiteral("tr 26030.out -b 22\r"));

    QString w = nextWritten();
    EXPECT_EQ(w, QString(kText.size(), QLatin1Char(' ')) + QStringLiteral("\r\n"));
    QStringList before;
    for (int i = 0; i < 6 && w != trLine(B) + QStringLiteral("\r"); ++i) {
        before << w;
        port.inject(w.trimmed() + QStringLiteral("\r\n: "));
        w = nextWritten();
    }
    EXPECT_TRUE(before.contains(QStringLiteral("del 26030.out\r\n"))) << qPrintable(before.join(QLatin1Char('|')));
    EXPECT_EQ(w, trLine(B) + QStringLiteral("\r"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotTakenTest,
    ::testing::Values(
        NotTakenCase {"EchoNeverComes", true, [](testing_support::FakeSerialDevice&) {}, kNoEcho},
        NotTakenCase {"OtherTextButNoEcho", true,
                      [](testing_support::FakeSerialDevice& p) { p.inject(QStringLiteral("\r\nReady\r\n: ")); },
                      kNoEcho},
        NotTakenCase {"LineLostWhileWaiting", true,
                      [](testing_support::FakeSerialDevice& p) {
                          p.loseLine();
                          p.open(1, QStringLiteral("4800,n,8,1"));
                      },
                      kNoEcho},
        // An echo naming another file is no echo of this line (the file
        // the transceiver waits for is not this one).
        NotTakenCase {"EchoOfAnotherName", true,
                      [](testing_support::FakeSerialDevice& p) { p.inject(trLine(B) + QStringLiteral("\r\n")); },
                      kNoEcho},
        NotTakenCase {"EchoOfAPath", true,
                      [](testing_support::FakeSerialDevice& p) {
                          p.inject(QStringLiteral("tr ../secret.txt -b 22\r\n"));
                      },
                      kNoEcho},
        // Echoed, but there is no file to upload: the transceiver takes what
        // is written next as its text.
        NotTakenCase {"EchoedButItsFileIsMissing", false,
                      [](testing_support::FakeSerialDevice& p) { p.inject(trLine(A) + QStringLiteral("\r\n")); },
                      "its text did not all reach the transceiver."}),
    [](const ::testing::TestParamInfo<NotTakenCase>& row) { return std::string(row.param.name); });

// ---- The closing reply of an upload ----

// The message file ends in a CR LF the announced length leaves out. Fault
// pinned: it went out behind the text, so a transceiver that missed one or
// two bytes of the text took it to complete its count, answered "bytes
// received", listed the file at its size, and the corrupted message was
// sent and confirmed. Nothing past the announced length is written: the
// count ends with the text's last byte or not at all, and an upload the
// transceiver is still counting is given up, never sent.
TEST_F(UnsentUploadTest, NothingPastTheAnnouncedLengthCompletesAShortCount)
{
    queueMessage(A);
    ASSERT_EQ(nextWritten(), trLine(A) + QStringLiteral("\r"));
    port.inject(trLine(A) + QStringLiteral("\r\n"));
    ASSERT_EQ(nextWritten(), kText);
    // The transceiver missed two bytes of it and waits for two more.
    const QString after = writtenWithin(30000);
    // Given up: blanks fill the count the transceiver waits for (the file so
    // made is deleted), and neither its listing nor its send line goes.
    EXPECT_TRUE(after.trimmed().isEmpty()) << qPrintable(after);
    EXPECT_EQ(indexLines().value(0).section(QLatin1Char(';'), 8, 8), QStringLiteral("Failed"));
    const QStringList told = queuedTexts();
    EXPECT_EQ(told.filter(QStringLiteral("'26030501.out' was not sent")).size(), 1) << qPrintable(told.join('|'));
}

} // namespace
