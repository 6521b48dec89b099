/*
 * Checks how a StartupSequence runs named steps: which ones run, which are skipped, and when it
 * reports failure or completion. The fixture registers steps through add, which wraps the body so
 * that the step's name goes into order, and hooks onFailure and onFinished to collect reports and
 * count completions. Each test adds its steps first, then drives run, resume and stop and compares
 * order with the sequence's own lists and flags.
 */
#include "shell/StartupSequence.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Flow = StartupSequence::Flow;

struct Report {
    QString step;
    int number;
    QString description;
};

class StartupSequenceTest : public testing::Test {
protected:
    void SetUp() override
    {
        seq.onFailure = [this](const QString& step, const StepFailure& f) {
            reports.push_back({step, f.number, f.description});
        };
        seq.onFinished = [this] { ++finished; };
    }
    // The name is noted before the body runs, so a step that throws or suspends still appears in
    // order, while a skipped one does not. Called with a name alone, it adds a step that needs and
    // provides nothing and goes on to the next.
    void add(const char* name, QStringList needs = {}, QStringList provides = {},
             std::function<Flow()> body = [] { return Flow::Next; })
    {
        seq.add({QString::fromLatin1(name), needs, provides, [this, name, body] {
                     order << QString::fromLatin1(name);
                     return body();
                 }});
    }

    StartupSequence seq;
    std::vector<Report> reports;
    QStringList order;
    int finished = 0;
};

TEST_F(StartupSequenceTest, FailedStepIsReportedAndOnlyItsDependantsAreSkipped)
{
    add("settings");
    // A lambda that only throws would deduce void as its return type and not convert to
    // std::function<Flow()>, hence the explicit Flow.
    add("marker", {}, {}, []() -> Flow { throw StepFailure {70, QStringLiteral("Permission denied")}; });
    add("folder keys", {}, {QStringLiteral("keys")}, []() -> Flow { throw std::out_of_range("x"); });
    add("folders", {QStringLiteral("keys")}, {QStringLiteral("folders")});
    add("address book", {QStringLiteral("folders")});
    add("port", {}, {QStringLiteral("port")});
    add("queries");

    seq.run();

    EXPECT_EQ(order, (QStringList {"settings", "marker", "folder keys", "port", "queries"}));
    EXPECT_EQ(seq.failedSteps(), (QStringList {"marker", "folder keys"}));
    // The skip spreads along the chain: "folder keys" throws, so "keys" is missing and "folders"
    // is skipped; that leaves "folders" missing too, which skips "address book".
    EXPECT_EQ(seq.skippedSteps(), (QStringList {"folders", "address book"}));
    EXPECT_EQ(seq.missing(), (QStringList {"keys", "folders"}));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].step, QStringLiteral("marker"));
    EXPECT_EQ(reports[0].number, 70);
    // A std::out_of_range is turned into number 9 with a fixed description; its own text "x" is
    // not used.
    EXPECT_EQ(reports[1].number, 9);
    EXPECT_EQ(reports[1].description, QStringLiteral("Subscript out of range"));
    EXPECT_TRUE(seq.isFinished());
    EXPECT_EQ(finished, 1);
}

TEST_F(StartupSequenceTest, SuspendedStepWaitsForResumeWithoutRunningLaterSteps)
{
    add("settings");
    add("disclaimer", {}, {}, [] { return Flow::Suspend; });
    add("timers");

    seq.run();
    EXPECT_EQ(order, (QStringList {"settings", "disclaimer"}));
    EXPECT_TRUE(seq.isSuspended());
    EXPECT_FALSE(seq.isFinished());
    EXPECT_EQ(finished, 0);
    // A second run while suspended does nothing.
    seq.run();
    EXPECT_EQ(order.size(), 2);

    seq.resume();
    EXPECT_EQ(order, (QStringList {"settings", "disclaimer", "timers"}));
    EXPECT_EQ(finished, 1);
    // Resuming a finished sequence must not call onFinished again.
    seq.resume();
    EXPECT_EQ(finished, 1);
}

TEST_F(StartupSequenceTest, StopEndsTheSequenceForGood)
{
    add("data folder");
    add("single instance", {}, {}, [] { return Flow::Stop; });
    add("settings");

    seq.run();
    seq.resume();
    seq.run();

    EXPECT_EQ(order, (QStringList {"data folder", "single instance"}));
    EXPECT_TRUE(seq.isStopped());
    EXPECT_EQ(finished, 0);
}

// The process is told to end while a step's box is open: the step finishes,
// nothing after it runs, and a suspended sequence stays where it is.
TEST_F(StartupSequenceTest, StopFromInsideAStepEndsTheSequenceAfterIt)
{
    add("data folder");
    add("settings", {}, {}, [this] {
        EXPECT_TRUE(seq.isRunning());
        seq.stop();
        return Flow::Next;
    });
    add("disclaimer");

    seq.run();
    seq.run();

    EXPECT_EQ(order, (QStringList {"data folder", "settings"}));
    EXPECT_TRUE(seq.isStopped());
    EXPECT_FALSE(seq.isRunning());
    EXPECT_FALSE(seq.isFinished());
    EXPECT_EQ(finished, 0);
}

TEST_F(StartupSequenceTest, StopWhileSuspendedIsNeverResumed)
{
    add("disclaimer", {}, {}, [] { return Flow::Suspend; });
    add("wiring");

    seq.run();
    seq.stop();
    seq.resume();

    EXPECT_EQ(order, QStringList {"disclaimer"});
    EXPECT_EQ(finished, 0);
}

TEST_F(StartupSequenceTest, StepThatResumesFromInsideIsNotRunTwice)
{
    add("first", {}, {}, [this] {
        // run is re-entered while "first" is still executing; if it restarted the sequence or went
        // on from there, order would hold a name twice.
        seq.run();
        return Flow::Next;
    });
    add("second");
    seq.run();
    EXPECT_EQ(order, (QStringList {"first", "second"}));
}

} // namespace
