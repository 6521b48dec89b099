/*
 * Checks how a station id is formatted as text and how a numeric id is split into an ocean region
 * and a station. The formatting rows check both the returned text and the argument, which the
 * function changes in place. The numeric rows ask for ocean and validity together, since an id can
 * map to an ocean and still be invalid.
 */
#include "core/UsefullRoutines_Les.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* name;
    QString input;
    QString expected;

    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class FormatLesId : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatLesId, ReturnsAndLeavesTheFormattedId)
{
    // A copy is needed because the function writes to its argument and the test parameter is
    // const.
    QString id = GetParam().input;
    EXPECT_EQ(UsefullRoutines::FormatLesId(id), GetParam().expected);
    EXPECT_EQ(id, GetParam().expected);
}

// Blanks are trimmed and short numbers filled with zeros to three characters, so " 12 " becomes
// "012". Longer text is not cut, and "5.5" already has three characters. Negative or non-numeric
// input gives "Unk"; "inf" has its own row because QString's floating-point conversion accepts it
// as a number.
INSTANTIATE_TEST_SUITE_P(
    UsefullRoutines, FormatLesId,
    testing::Values(FormatCase {"OneDigit", "7", "007"},
                    FormatCase {"TwoDigitsWithBlanks", " 12 ", "012"},
                    FormatCase {"ThreeDigitsKept", "123", "123"},
                    FormatCase {"FourDigitsKept", "1234", "1234"},
                    FormatCase {"DecimalOfThreeCharactersKept", "5.5", "5.5"},
                    FormatCase {"Zero", "0", "000"},
                    FormatCase {"Negative", "-5", "Unk"},
                    FormatCase {"Letters", "abc", "Unk"},
                    FormatCase {"Empty", "", "Unk"},
                    FormatCase {"OnlyBlanks", "   ", "Unk"},
                    FormatCase {"DigitsThenLetters", "12a", "Unk"},
                    FormatCase {"InfinityIsNoNumber", "inf", "Unk"}),
    [](const testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.name); });

struct IdCase {
    const char* name;
    qint16 id;
    OceanRegion ocean;
    bool valid;

    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }
};

class LesIdRules : public testing::TestWithParam<IdCase> {};

TEST_P(LesIdRules, OceanAndValidity)
{
    EXPECT_EQ(UsefullRoutines::OceanFromLesId(GetParam().id), GetParam().ocean);
    EXPECT_EQ(UsefullRoutines::IsValidLesId(GetParam().id), GetParam().valid);
}

// The rows fit ocean = id / 100 and station = id % 100, with stations 1 to 64 valid. Thus 364 is
// ocean 3, station 64, while 165 is ocean 1 but station 65, too high. Ids from 400 up give 4, no
// ocean, so 412 is invalid although 12 is a valid station. Division truncates towards zero, which
// puts -3 in ocean 0.
INSTANTIATE_TEST_SUITE_P(
    UsefullRoutines, LesIdRules,
    testing::Values(IdCase {"NegativeIsAorWButInvalid", -3, 0, false},
                    IdCase {"MinusTwelveInvalid", -12, 0, false},
                    IdCase {"ZeroHasNoStation", 0, 0, false},
                    IdCase {"FirstStation", 1, 0, true},
                    IdCase {"Station64", 64, 0, true},
                    IdCase {"Station65TooHigh", 65, 0, false},
                    IdCase {"NinetyNine", 99, 0, false},
                    IdCase {"HundredHasNoStation", 100, 1, false},
                    IdCase {"AorEFirst", 101, 1, true},
                    IdCase {"AorE164", 164, 1, true},
                    IdCase {"AorE165TooHigh", 165, 1, false},
                    IdCase {"AorE199", 199, 1, false},
                    IdCase {"Por299", 299, 2, false},
                    IdCase {"Por212", 212, 2, true},
                    IdCase {"ThreeHundredHasNoStation", 300, 3, false},
                    IdCase {"Ior364", 364, 3, true},
                    IdCase {"Ior399", 399, 3, false},
                    IdCase {"FourHundredNoOcean", 400, 4, false},
                    IdCase {"Id412HasNoOcean", 412, 4, false},
                    IdCase {"Largest", 32767, 4, false}),
    [](const testing::TestParamInfo<IdCase>& row) { return std::string(row.param.name); });

} // namespace
