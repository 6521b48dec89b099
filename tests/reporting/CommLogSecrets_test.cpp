// The message-reporting password never reaches the communication log, sent
// or received, whole or in pieces.
#include "link/CommLogSecrets.h"
#include "support/QtPrinters.h"

#include <QStringList>

#include <random>

#include <gtest/gtest.h>

namespace {

// Each entry of pieces goes into its own maskReceived call, in order; logged is all the output
// joined, so a row does not fix which call releases which text.
struct MaskCase {
    const char* name;
    QStringList pieces;
    const char* logged;
};

class CommLogMaskTest : public testing::TestWithParam<MaskCase> {
protected:
    // The masker keeps state from one call to the next, so an unfinished line left by one case
    // would spill into the next without a reset.
    void SetUp() override { CommLogSecrets::reset(); }
    void TearDown() override { CommLogSecrets::reset(); }
};

TEST_P(CommLogMaskTest, PasswordNeverReachesTheLog)
{
    QString logged;
    for (const QString& piece : GetParam().pieces)
        logged += CommLogSecrets::maskReceived(piece);
    EXPECT_EQ(logged, QString::fromLatin1(GetParam().logged));
}

// The split rows cut a key ("(st" then "r)") and a value ("7a" then "b3"), and still expect a
// single "****". The se row has a -p option too, which must pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Received, CommLogMaskTest,
    testing::Values(
        MaskCase {"ReplyValue", {QStringLiteral("-p (str)  value is 7ab3          PIN code\r\n: ")},
                  "-p (str)  value is ****          PIN code\r\n: "},
        MaskCase {"ReplyValueSplitInsideTheKey",
                  {QStringLiteral("x\r\n-p (st"), QStringLiteral("r)  value is 7a"), QStringLiteral("b3 PIN code\r\n")},
                  "x\r\n-p (str)  value is **** PIN code\r\n"},
        MaskCase {"EchoOfTheRsLine", {QStringLiteral("rs -u 0 -n 0 -v 1 -p AB12\r\n: ")},
                  "rs -u 0 -n 0 -v 1 -p ****\r\n: "},
        MaskCase {"EchoSplitInThePassword", {QStringLiteral("rs -u 0 -p AB"), QStringLiteral("12\r\n")},
                  "rs -u 0 -p ****\r\n"},
        MaskCase {"OtherLinesUntouched", {QStringLiteral("se -p 1,2,3,N,4,5,6,E,7,8\r\n: ")},
                  "se -p 1,2,3,N,4,5,6,E,7,8\r\n: "}),
    [](const testing::TestParamInfo<MaskCase>& row) { return std::string(row.param.name); });

TEST(CommLogMaskSentTest, RsLineMaskedOthersNot)
{
    // The seven characters of Secret1 also become four stars, so the mask does not give away the
    // length.
    EXPECT_EQ(CommLogSecrets::maskSent(QStringLiteral("rs -u 0,30 -n 1 -v 0 -p Secret1\r")),
              QStringLiteral("rs -u 0,30 -n 1 -v 0 -p ****\r"));
    EXPECT_EQ(CommLogSecrets::maskSent(QStringLiteral("se -p 1,2\r")), QStringLiteral("se -p 1,2\r"));
}

TEST(CommLogMaskPiecesTest, AnySplitKeepsThePasswordOut)
{
    const QString conversation = QStringLiteral("rs -u 0,30 -n 0 -v 1 -p Zq81x\r\n: rs\r\nIllegal argument\r\n"
                                                "-p (str)  value is Zq81x           PIN code\r\n"
                                                "Operation 1:  on\r\n: ");
    // A fixed seed gives the same 500 splits on every run, so a failure can be repeated.
    std::mt19937 rng(20261214);
    for (int i = 0; i < 500; ++i) {
        CommLogSecrets::reset();
        QString logged;
        for (int at = 0; at < conversation.size();) {
            // Pieces are 1 to 12 characters long; mid() cuts the last one short at the end of the
            // text.
            const int length = 1 + int(rng() % 12);
            logged += CommLogSecrets::maskReceived(conversation.mid(at, length));
            at += length;
        }
        ASSERT_FALSE(logged.contains(QStringLiteral("Zq81x"))) << logged.toStdString();
        // This keeps the masker from passing by swallowing text: the rest of the echo and the line
        // after it must come through.
        ASSERT_TRUE(logged.startsWith(QStringLiteral("rs -u 0,30 -n 0 -v 1 -p ****\r\n: rs\r\n")))
            << logged.toStdString();
    }
    CommLogSecrets::reset();
}

} // namespace
