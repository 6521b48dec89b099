/*
 * Checks how failure counts per file number are kept as text, one list per kind, with items such
 * as ";5,2" for file number 5 counted twice. Most cases run as rows that seed the message list, do
 * one raise or clear, and compare the returned flag and the resulting list. Separate tests cover
 * reading counts out of a list with duplicates and unreadable items, keeping the two kinds apart,
 * and the retry loop that raises a count up to its limit and then clears it.
 */
#include "messaging/MessageHandling_RxErrors.h"

#include "MessagingStoreFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace MessageHandling;

class RxErrorCountersTest : public testing_support::MessagingStoreTest {};

struct CounterCase {
    const char* name;
    QString before; // the message list (kind 2)
    std::function<bool()> operation;
    bool result;
    QString after;
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

class RxErrorCounter : public RxErrorCountersTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(RxErrorCounter, ChangesTheStoredList)
{
    const CounterCase& c = GetParam();
    // A row with an empty list skips the write, so the operation itself has to cope with a list
    // this test has not stored.
    if (!c.before.isEmpty()) {
        ASSERT_TRUE(WriteRxErrorList(kRxErrorKindMessage, c.before));
    }
    EXPECT_EQ(c.operation(), c.result);
    EXPECT_EQ(ReadRxErrorList(kRxErrorKindMessage), c.after);
    // Reading the raw value as well pins the section and key, which a write and a read sharing the
    // same wrong key would not show.
    EXPECT_EQ(registry.store.value("Messages", "InMsgRxErrors", QString()), c.after);
}

bool inc(qint16 n) { return IncRxErrorCount(kRxErrorKindMessage, n); }
bool clear(qint16 n) { return ClearRxErrorCount(kRxErrorKindMessage, n); }

// Items match on the whole file number: looking for "5," without its ";" would hit inside ";15,3".
// Only the first item of a number changes, so ";5,12;5,1" becomes ";5,13;5,1". The flag of a clear
// does not say that an item was there: clearing 7 from ";5,1" still gives true.
INSTANTIATE_TEST_SUITE_P(
    Lists, RxErrorCounter,
    ::testing::Values(CounterCase { "first_failure_adds_an_item", "", [] { return inc(5); }, true, ";5,1" },
                      CounterCase { "next_failure_counts_up", ";5,1;15,3", [] { return inc(5); }, true, ";5,2;15,3" },
                      CounterCase { "clear_removes_only_its_item", ";5,2;15,3", [] { return clear(15); }, true,
                                    ";5,2" },
                      CounterCase { "item_of_15_is_not_the_item_of_5", ";15,3", [] { return inc(5); }, true,
                                    ";15,3;5,1" },
                      CounterCase { "count_with_more_digits_is_one_item", ";5,12;5,1", [] { return inc(5); }, true,
                                    ";5,13;5,1" },
                      CounterCase { "clear_without_item_stores_the_list_unchanged", ";5,1", [] { return clear(7); },
                                    true, ";5,1" },
                      CounterCase { "unreadable_count_starts_again_at_one", ";5,x;6,1", [] { return inc(5); }, true,
                                    ";5,1;6,1" },
                      CounterCase { "unreadable_count_is_cleared", ";6,1;5,x", [] { return clear(5); }, true, ";6,1" },
                      CounterCase { "count_stops_at_255", ";5,255", [] { return inc(5); }, true, ";5,255" },
                      CounterCase { "file_number_0_is_never_counted", ";5,1", [] { return inc(0); }, false, ";5,1" },
                      CounterCase { "negative_file_number_is_never_counted", "", [] { return inc(-3); }, false,
                                    "" }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RxErrorCountersTest, CountsAreReadFromTheFirstItemOfTheirFile)
{
    // File 5 is listed twice and its first count, 2, is the one read. File 1 must not match the
    // start of "15", and "abc" reads as 0.
    ASSERT_TRUE(WriteRxErrorList(kRxErrorKindMessage, ";5,2;15,3;5,7;9,abc"));
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindMessage, 5), 2);
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindMessage, 15), 3);
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindMessage, 1), 0);
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindMessage, 9), 0);
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindMessage, 0), 0);
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindMessage, -5), 0);
}

TEST_F(RxErrorCountersTest, KindsAreIndependentAndOtherKindsNameNoList)
{
    ASSERT_TRUE(IncRxErrorCount(kRxErrorKindEgc, 5));
    ASSERT_TRUE(IncRxErrorCount(kRxErrorKindEgc, 5));
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindEgc, 5), 2);
    EXPECT_EQ(GetRxErrorCount(kRxErrorKindMessage, 5), 0);
    EXPECT_EQ(registry.store.value("Messages", "EgcRxErrors", QString()), ";5,2");

    EXPECT_FALSE(WriteRxErrorList(3, ";5,1"));
    EXPECT_FALSE(IncRxErrorCount(0, 5));
    EXPECT_EQ(ReadRxErrorList(3), "");
    EXPECT_EQ(GetRxErrorCount(3, 5), 0);
}

TEST_F(RxErrorCountersTest, TenRetriesThenClearedAsTheChainsUseThem)
{
    int refetches = 0;
    while (GetRxErrorCount(kRxErrorKindMessage, 17) < kMaxRxErrorRetries) {
        ASSERT_TRUE(IncRxErrorCount(kRxErrorKindMessage, 17));
        ++refetches;
        // Ends the test on an eleventh pass; without it, a count that stopped rising below the
        // limit would loop for ever.
        ASSERT_LE(refetches, 10);
    }
    EXPECT_EQ(refetches, 10);
    EXPECT_EQ(ReadRxErrorList(kRxErrorKindMessage), ";17,10");
    ASSERT_TRUE(ClearRxErrorCount(kRxErrorKindMessage, 17));
    EXPECT_EQ(ReadRxErrorList(kRxErrorKindMessage), "");
}

} // namespace
