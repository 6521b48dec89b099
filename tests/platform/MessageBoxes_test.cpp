// Once the process is told to end, the boxes open close and no box opens:
// each answers at once as its close box answers, an answer that ends a
// question or a retry loop rather than repeating it.
#include "platform/MessageBoxes.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class EndedBoxes : public testing::Test {
protected:
    void TearDown() override { allowMessageBoxes(); }
    testing_support::ScriptedMessageBoxes boxes;
};

TEST_F(EndedBoxes, NoBoxOpensAfterTheEnd)
{
    endMessageBoxes();

    EXPECT_EQ(msgBox(QStringLiteral("Retry writing the file?"), MbRetryCancel), MbResultCancel);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(messageBoxesEnded());

    allowMessageBoxes();
    EXPECT_EQ(msgBox(QStringLiteral("Retry writing the file?"), MbRetryCancel), MbResultRetry);
    EXPECT_EQ(boxes.shown.size(), 1);
}

// The box open when the end comes is closed by its own presenter, even when
// another presenter is installed meanwhile, and answers as closed; a box
// asked for by the code it returns to does not open.
TEST_F(EndedBoxes, TheOpenBoxIsClosedByItsPresenterAndAnswersAsClosed)
{
    testing_support::ScriptedMessageBoxes* opener = &boxes;
    boxes.holdOpen(QStringLiteral("Overwrite?"), [opener] {
        EXPECT_EQ(openMessageBoxes(), 1);
        testing_support::ScriptedMessageBoxes other; // installed for a while, as a link tick's is
        endMessageBoxes();
        EXPECT_TRUE(other.shown.isEmpty());
        EXPECT_EQ(opener->closedByEnd, 1);
    });

    const int answer = msgBox(QStringLiteral("Overwrite?"), MbYesNo);
    const int answerAfter = msgBox(QStringLiteral("Overwrite the next one?"), MbYesNo);

    EXPECT_EQ(answer, MbResultNo);
    EXPECT_EQ(answerAfter, MbResultNo);
    EXPECT_EQ(boxes.heldTooLong, 0);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(openMessageBoxes(), 0);
}

struct ClosedCase {
    const char* name;
    int style;
    int answer;
    friend void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }
};

class ClosedAnswer : public testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedAnswer, IsTheAnswerThatChangesNothing)
{
    EXPECT_EQ(closedAnswer(GetParam().style), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ClosedAnswer,
    testing::Values(ClosedCase {"OkOnly", MbOkOnly | MbCritical, MbResultOk},
                    ClosedCase {"OkCancel", MbOkCancel, MbResultCancel},
                    ClosedCase {"AbortRetryIgnore", MbAbortRetryIgnore, MbResultAbort},
                    ClosedCase {"YesNoCancel", MbYesNoCancel | MbDefaultButton2, MbResultCancel},
                    ClosedCase {"YesNo", MbYesNo | MbQuestion, MbResultNo},
                    ClosedCase {"RetryCancelNeverRetries", MbRetryCancel, MbResultCancel},
                    ClosedCase {"YesYesToAllNoToAll", MbYesYesToAllNoToAll, MbResultCancel}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
