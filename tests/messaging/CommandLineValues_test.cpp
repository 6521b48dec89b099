/*
 * Runs every value in one table through all the checks for command-line text, so that a row shows
 * where the checks disagree, for instance on an empty value or an inner blank.
 */
#include "messaging/CommandLineValues.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace CommandLineValues;

struct ValueCase {
    const char* name;
    QString value;
    bool digits;
    bool optionalDigits;
    bool safeToken;
    bool singleLine;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class CommandLineValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CommandLineValue, IsJudgedByEveryCheck)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(isDigits(c.value), c.digits);
    EXPECT_EQ(isOptionalDigits(c.value), c.optionalDigits);
    EXPECT_EQ(isSafeToken(c.value), c.safeToken);
    // Derived from two other columns and not listed in the table: the optional form differs from
    // the plain one only in accepting an empty value.
    EXPECT_EQ(isOptionalSafeToken(c.value), c.safeToken || c.value.isEmpty());
    EXPECT_EQ(isSingleLine(c.value), c.singleLine);
}

// A token may hold no white space and may not start with a minus, so "12-3" passes and "-v" does
// not. A tab or a non-breaking space spoils a token but does not end a line, as CR and LF do.
// Digits are 0 to 9 only: U+0661 is a digit in Unicode, yet passes just as a token.
INSTANTIATE_TEST_SUITE_P(
    Values, CommandLineValue,
    ::testing::Values(ValueCase { "les_id", "021", true, true, true, true },
                      ValueCase { "empty", "", false, true, false, true },
                      ValueCase { "word_address", "EMAIL", false, false, true, true },
                      ValueCase { "inner_blank", "12 -a", false, false, false, true },
                      ValueCase { "leading_minus_is_an_option", "-v", false, false, false, true },
                      ValueCase { "inner_minus_is_fine", "12-3", false, false, true, true },
                      ValueCase { "carriage_return", "28\r", false, false, false, false },
                      ValueCase { "line_feed", "28\ntx x", false, false, false, false },
                      ValueCase { "tab", "2\t8", false, false, false, true },
                      ValueCase { "non_breaking_space", QString("2") + QChar(0xa0) + "8", false, false, false, true },
                      ValueCase { "arabic_indic_digit_is_not_a_digit", QString(QChar(0x0661)), false, false, true,
                                  true },
                      ValueCase { "plus_sign", "+47", false, false, true, true }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
