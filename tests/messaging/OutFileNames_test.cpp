/*
 * Checks how the names of outgoing message files are built, handed out and accepted for the
 * transceiver. The counter tests fix the two-character text that follows the date, and the
 * whole-day test builds a full name from each counter, which must pass the transceiver check
 * unchanged. The allocation tests write files into a folder and ask for the next name, so the
 * files present decide which counter comes next.
 */
#include "messaging/OutFileNames.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct CounterCase {
    const char* name;
    int counter;
    const char* text;
};

class CounterText : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterText, IsTwoCharacters)
{
    EXPECT_EQ(OutFileNames::counterText(GetParam().counter), QString::fromLatin1(GetParam().text));
}

// Counters up to 99 are plain decimal. From 100 the first character is a letter and the second
// runs 0 to 9, then A to Z, so a letter spans 36 counters: 100 is A0, 100 + 35 = 135 is AZ and 136
// is B0. Zero and a counter past the last one give an empty text.
INSTANTIATE_TEST_SUITE_P(Counters, CounterText,
                         ::testing::Values(CounterCase{"First", 1, "01"}, CounterCase{"Ninth", 9, "09"},
                                           CounterCase{"Tenth", 10, "10"}, CounterCase{"NinetyNinth", 99, "99"},
                                           CounterCase{"HundredthIsA0NotThreeDigits", 100, "A0"},
                                           CounterCase{"HundredAndFirst", 101, "A1"},
                                           CounterCase{"LetterDigitZ", 135, "AZ"},
                                           CounterCase{"NextLetter", 136, "B0"},
                                           CounterCase{"LastOfTheDay", OutFileNames::kCountersPerDay, "ZZ"},
                                           CounterCase{"BeyondTheDay", OutFileNames::kCountersPerDay + 1, ""},
                                           CounterCase{"Zero", 0, ""}),
                         [](const auto& row) { return std::string(row.param.name); });

// Every name of a day is 12 characters, names its own file on the
// transceiver, and sorts after the one before it.
TEST(OutFileNamesOfADay, AreTwelveCharactersUniqueAndInOrder)
{
    QString previous;
    for (int n = 1; n <= OutFileNames::kCountersPerDay; ++n) {
        const QString name = QStringLiteral("261214") + OutFileNames::counterText(n) + QStringLiteral(".out");
        ASSERT_TRUE(OutFileNames::IsTransceiverFileName(name)) << name.toStdString();
        ASSERT_EQ(OutFileNames::TransceiverName(name), name);
        // Strict order also proves uniqueness. It holds from 99 to A0 because digits sort before
        // capital letters, and the first pass compares with a null string, which is less than a
        // name.
        ASSERT_LT(previous, name);
        previous = name;
    }
}

class NewOutFileName : public testing_support::DataFolderTest {
protected:
    void touch(const QString& name) { data.write(QStringLiteral("Sent items/") + name, "x"); }
    QString folder() const { return data.file(QStringLiteral("Sent items")); }
    const QDate day{2026, 12, 14};
};

TEST_F(NewOutFileName, TakesTheFirstFreeCounterOfTheDay)
{
    QDir().mkpath(folder());
    EXPECT_EQ(OutFileNames::NewOutFileName(folder(), day), QStringLiteral("26121401.out"));
    touch(QStringLiteral("26121401.OUT")); // another letter case is the same file
    touch(QStringLiteral("26121403.out"));
    touch(QStringLiteral("26121301.out")); // another day
    // Counters 01 and 03 are taken, so the gap at 02 is used before 04. Asking reserves nothing:
    // with no file written in between, the next call returns 02 again.
    EXPECT_EQ(OutFileNames::NewOutFileName(folder(), day), QStringLiteral("26121402.out"));
    EXPECT_EQ(OutFileNames::NewOutFileName(folder() + QStringLiteral("/"), day), QStringLiteral("26121402.out"));
}

TEST_F(NewOutFileName, HundredthNameOfADayStaysTwelveCharacters)
{
    for (int n = 1; n <= 99; ++n)
        touch(QStringLiteral("261214%1.out").arg(n, 2, 10, QLatin1Char('0')));
    const QString name = OutFileNames::NewOutFileName(folder(), day);
    EXPECT_EQ(name, QStringLiteral("261214A0.out"));
    // The old scheme's "26121401.out" as the transceiver name of the 101st
    // file would have overwritten the first one on the transceiver.
    touch(name);
    EXPECT_EQ(OutFileNames::NewOutFileName(folder(), day), QStringLiteral("261214A1.out"));
}

TEST(TransceiverFileName, RefusesWhatCannotStandOnACommandLine)
{
    EXPECT_TRUE(OutFileNames::IsTransceiverFileName(QStringLiteral("26121401.out")));
    // This name is one character too long. The three below have the right length, so length alone
    // is not enough to pass.
    EXPECT_FALSE(OutFileNames::IsTransceiverFileName(QStringLiteral("261214100.out")));
    EXPECT_FALSE(OutFileNames::IsTransceiverFileName(QStringLiteral("2612 401.out")));
    EXPECT_FALSE(OutFileNames::IsTransceiverFileName(QStringLiteral("-612140.out1")));
    EXPECT_FALSE(OutFileNames::IsTransceiverFileName(QStringLiteral("261214*1.out")));
    // The date and the last two digits of the counter are kept: 261214 and 100 give 26121400.
    EXPECT_EQ(OutFileNames::TransceiverName(QStringLiteral("261214100.out")), QStringLiteral("26121400.out"));
}

} // namespace
