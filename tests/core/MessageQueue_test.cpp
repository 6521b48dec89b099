#include "core/MessageQueue.h"
#include "core/cDynamicArray.h"
#include "core/cList.h"
#include "core/cQueue.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Takes every waiting text the way the message-box timer does: oldest first.
QStringList drain(cErrorQueue& queue)
{
    QStringList shown;
    while (queue.Count() > 0)
        shown << queue.Dequeue().toString();
    return shown;
}

class DeferredBoxes : public testing::Test {
protected:
    void SetUp() override { Module1::ResetProgramState(); }
    void TearDown() override { Module1::ResetProgramState(); }
    cErrorQueue& queue() { return *Module1::gErrorQueue; }
};

TEST_F(DeferredBoxes, ShownInTheOrderQueued)
{
    Module1::QueueMessageBox("first", "Info", 0);
    Module1::QueueMessageBox("second", "ERROR", 1);
    Module1::QueueMessageBox("third");
    EXPECT_EQ(drain(queue()), (QStringList {"first", "second", "third"}));
}

struct DuplicateCase {
    const char* name;
    QString waiting;
    QString queued;
    int expectedCount;

    friend void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.name; }
};

class DeferredBoxDuplicates : public DeferredBoxes, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(DeferredBoxDuplicates, OnlyTheExactSameTextIsDropped)
{
    Module1::QueueMessageBox("other");
    Module1::QueueMessageBox(GetParam().waiting);
    Module1::QueueMessageBox(GetParam().queued);
    EXPECT_EQ(queue().Count(), GetParam().expectedCount);
}

INSTANTIATE_TEST_SUITE_P(
    Module1, DeferredBoxDuplicates,
    testing::Values(DuplicateCase {"SameText", "Port not found", "Port not found", 2},
                    DuplicateCase {"DiffersInCase", "Port not found", "port not found", 3},
                    DuplicateCase {"TrailingBlank", "Port not found", "Port not found ", 3},
                    DuplicateCase {"SameAsOlderText", "Port not found", "other", 2},
                    DuplicateCase {"EmptyTextTwice", "", "", 2}),
    [](const testing::TestParamInfo<DuplicateCase>& row) { return std::string(row.param.name); });

TEST_F(DeferredBoxes, TextTakenForDisplayCanBeQueuedAgain)
{
    Module1::QueueMessageBox("lost connection");
    EXPECT_EQ(queue().Dequeue().toString(), QString("lost connection"));
    Module1::QueueMessageBox("lost connection");
    EXPECT_EQ(queue().Count(), 1);
}

TEST_F(DeferredBoxes, TextPutBackAfterFailedBoxWaitsBehindTheOthers)
{
    Module1::QueueMessageBox("a");
    Module1::QueueMessageBox("b");
    Module1::QueueMessageBox("c");
    const QVariant failed = queue().Dequeue();
    queue().Enqueue(failed);
    EXPECT_EQ(drain(queue()), (QStringList {"b", "c", "a"}));
}

TEST_F(DeferredBoxes, UrgentTextIsTakenNextAndDirectEnqueueSkipsDuplicateTest)
{
    queue().Enqueue(QString("x"));
    queue().Enqueue(QString("x"));
    queue().EnqueueUrgent(QString("urgent"));
    EXPECT_EQ(queue().Peek().toString(), QString("urgent"));
    EXPECT_EQ(queue().Seekelement("x"), 0);
    EXPECT_EQ(drain(queue()), (QStringList {"urgent", "x", "x"}));
}

TEST_F(DeferredBoxes, ReleasingDropsWaitingTexts)
{
    Module1::QueueMessageBox("left over");
    Module1::gErrorQueue.reset();
    EXPECT_EQ(queue().Count(), 0);
}

TEST(cList, EmptyListReadsGiveTheEmptyValueAndChangeNothing)
{
    cList list;
    EXPECT_FALSE(list.RemoveHead().isValid());
    EXPECT_FALSE(list.RemoveTail().isValid());
    EXPECT_FALSE(list.PeekHead().isValid());
    EXPECT_FALSE(list.PeekTail().isValid());
    EXPECT_EQ(list.Seekelement(""), -1);
    EXPECT_EQ(list.Count(), 0);
    list.AddTail(QString("only"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.PeekHead(), list.PeekTail());

    cErrorQueue queue;
    EXPECT_FALSE(queue.Dequeue().isValid());
    EXPECT_FALSE(queue.Peek().isValid());
    EXPECT_EQ(queue.Count(), 0);
}

TEST(cList, BothEndsGiveBackWhatWasJustAdded)
{
    cList list;
    list.AddTail(QString("b"));
    list.AddHead(QString("a"));
    list.AddTail(42);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PeekHead().toString(), QString("a"));
    EXPECT_EQ(list.PeekTail().toInt(), 42);

    list.AddHead(QString("h"));
    EXPECT_EQ(list.RemoveHead().toString(), QString("h"));
    list.AddTail(QString("t"));
    EXPECT_EQ(list.RemoveTail().toString(), QString("t"));

    EXPECT_EQ(list.RemoveTail().toInt(), 42);
    EXPECT_EQ(list.RemoveHead().toString(), QString("a"));
    EXPECT_EQ(list.RemoveHead().toString(), QString("b"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.RemoveHead().isValid());
}

TEST(cList, SeekFindsFirstExactTextFromTheHead)
{
    cList list;
    list.AddTail(QString("alpha"));
    list.AddTail(7);
    list.AddTail(QString("beta"));
    list.AddTail(QString("alpha"));
    EXPECT_EQ(list.Seekelement("alpha"), 0);
    EXPECT_EQ(list.Seekelement("beta"), 2);
    EXPECT_EQ(list.Seekelement("Beta"), -1);
    EXPECT_EQ(list.Seekelement("7"), -1);
    // The spare slot after the tail is empty but is no item.
    EXPECT_EQ(list.Seekelement(""), -1);
}

TEST(cQueue, FirstInFirstOut)
{
    cQueue queue;
    queue.Enqueue(1);
    queue.Enqueue(2);
    EXPECT_EQ(queue.Peek().toInt(), 1);
    EXPECT_EQ(queue.Dequeue().toInt(), 1);
    EXPECT_EQ(queue.Dequeue().toInt(), 2);
    EXPECT_FALSE(queue.Dequeue().isValid());
}

TEST(cDynamicArray, GrowsOnWritePastTheEndAndIgnoresBadIndices)
{
    cDynamicArray array;
    EXPECT_EQ(array.StartIndex(), 0);
    EXPECT_EQ(array.StopIndex(), 0);
    EXPECT_FALSE(array.Data(0).isValid());

    array.SetData(5, QString("five"));
    EXPECT_EQ(array.StopIndex(), 5);
    for (int i = 0; i <= 4; ++i)
        EXPECT_FALSE(array.Data(i).isValid()) << i;
    EXPECT_EQ(array.Data(5).toString(), QString("five"));
    EXPECT_FALSE(array.Data(6).isValid());
    EXPECT_FALSE(array.Data(-1).isValid());

    array.SetData(-1, QString("ignored"));
    array.Delete(7);
    array.Delete(-1);
    EXPECT_EQ(array.DataArray().size(), 6);
    EXPECT_EQ(array.StopIndex(), 5);
}

TEST(cDynamicArray, DeleteMovesLaterItemsDown)
{
    cDynamicArray array;
    array.SetData(0, QString("a"));
    array.SetData(1, QString("b"));
    array.SetData(2, QString("c"));
    array.Delete(1);
    EXPECT_EQ(array.DataArray(), (QList<QVariant> {QString("a"), QString("c")}));
    array.Delete(1);
    array.Delete(0);
    // The last slot is never removed, only emptied.
    EXPECT_EQ(array.StopIndex(), 0);
    EXPECT_FALSE(array.Data(0).isValid());
}

} // namespace
