// The texts of the transceiver's EGC codes, including the codes that share a
// text and the codes that have none.
#include "safety/EgcConversions.h"

#include <gtest/gtest.h>

namespace {

// Runs four code-to-text converters through one parameterized test body. Each row carries the
// function to call, the code to pass and the text to expect, so a new code needs only a new row.
// The rows share no state and can run in any order.
struct ConversionCase {
    const char* name;
    // A plain function pointer, so a converter fits a row only while it takes one qint32 and
    // returns a QString.
    QString (*convert)(qint32);
    // Signed, because rows also pass codes below zero.
    qint32 code;
    const char* text;
};

class EgcConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(EgcConversionTest, GivesTheOperatorsText)
{
    // The match is exact, case included: row "Sar34" calls ConvertEGCServiceNo(34) and needs "SAR
    // Coordination".
    EXPECT_EQ(GetParam().convert(GetParam().code), QString::fromLatin1(GetParam().text));
}

using namespace EgcConversions;

// ConvertEGCData differs from the others: its rows expect the number itself as text, so -2 gives
// "-2", while -1 gives "Unknown". The row names become test name suffixes, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, EgcConversionTest,
    testing::Values(ConversionCase {"Ia5", ConvertEGCLanguage, 0, "7 Bit IA5"},
                    ConversionCase {"Telex", ConvertEGCLanguage, 6, "5 Bit TELEX"},
                    ConversionCase {"Data", ConvertEGCLanguage, 7, "8 Bit Data"},
                    ConversionCase {"LanguageMinusOne", ConvertEGCLanguage, -1, "Unknown"},
                    ConversionCase {"LanguageNine", ConvertEGCLanguage, 9, "Unknown"},
                    ConversionCase {"Routine", ConvertEGCPriorityNo, 0, "Routine"},
                    ConversionCase {"Safety", ConvertEGCPriorityNo, 1, "Safety"},
                    ConversionCase {"Urgent", ConvertEGCPriorityNo, 2, "Urgent"},
                    ConversionCase {"Distress", ConvertEGCPriorityNo, 3, "Distress"},
                    ConversionCase {"PriorityFour", ConvertEGCPriorityNo, 4, "Unknown"},
                    ConversionCase {"PriorityMinusOne", ConvertEGCPriorityNo, -1, "Unknown"},
                    ConversionCase {"GeneralCall", ConvertEGCServiceNo, 0, "General Call"},
                    ConversionCase {"Chart72", ConvertEGCServiceNo, 72, "Chart Correction"},
                    ConversionCase {"ServiceFive", ConvertEGCServiceNo, 5, "Unknown"},
                    ConversionCase {"EnidService", ConvertEGCServiceNo, 33, "ENID load/delete"},
                    ConversionCase {"Sar34", ConvertEGCServiceNo, 34, "SAR Coordination"},
                    ConversionCase {"Sar44", ConvertEGCServiceNo, 44, "SAR Coordination"},
                    ConversionCase {"Chart73", ConvertEGCServiceNo, 73, "Chart Correction"},
                    ConversionCase {"MetNav", ConvertEGCServiceNo, 31, "MET/NAV Warning/Forecast"},
                    ConversionCase {"ServiceOne", ConvertEGCServiceNo, 1, "Unknown"},
                    ConversionCase {"DataMinusOne", ConvertEGCData, -1, "Unknown"},
                    ConversionCase {"DataZero", ConvertEGCData, 0, "0"},
                    ConversionCase {"DataNegative", ConvertEGCData, -2, "-2"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
