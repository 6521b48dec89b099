/*
 * Checks what PrintLayout puts on its way to a printer and how it reads the stored settings. The
 * fixture tests store settings, queue a print and then compare three shared pieces of Module1
 * state: the command queue, the list of texts waiting for upload and the mark that the printer
 * setup has been sent. That mark decides whether a print carries the settings block or just its
 * upload and print lines. The table-driven tests further down call the value and text helpers
 * directly with their inputs.
 */
#include "ViewsFixture.h"

#include "link/LinkTimers.h"
#include "views/PrintLayout.h"

namespace {

using views_testing::ViewsTest;

class PrintLayoutTest : public ViewsTest {
protected:
    // Stores the values as raw text, as the settings hold them. The tests pick values inside the
    // allowed ranges, so the same digits come back in the queued commands.
    void useTransceiverPrinter(const QString& pageLines, const QString& lineWidth, const QString& wrapMargin)
    {
        setSetting(QStringLiteral("Settings"), PrintLayout::kUseMesPrinter, QStringLiteral("True"));
        setSetting(QStringLiteral("Settings"), PrintLayout::kPageLines, pageLines);
        setSetting(QStringLiteral("Settings"), PrintLayout::kLineWidth, lineWidth);
        setSetting(QStringLiteral("Settings"), PrintLayout::kWrapMargin, wrapMargin);
    }
};

TEST_F(PrintLayoutTest, FirstTransceiverPrintSendsTheSettingsBlockThenOnlyTheUpload)
{
    useTransceiverPrinter(QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("2"));
    ASSERT_TRUE(PrintLayout::useTransceiverPrinter());
    // The length of the text is what counts: 1234 characters must come back as "-b 1234" in the
    // upload line.
    const QString first(1234, QLatin1Char('x'));
    ASSERT_TRUE(PrintLayout::queueTransceiverPrint(first));
    // Each setting is followed by its own "st -w", and the upload and print lines come after the
    // last one, so the page layout is in force before the text is printed.
    const QString block = QStringLiteral(
        "se -z PRINTER=YES\r\nst -w\r\nse -z FFEED=NO\r\nst -w\r\nse -z PLINES=60\r\nst -w\r\n"
        "se -z PRTYPEMAX=80\r\nst -w\r\nse -z PRTYPEREM=2\r\nst -w\r\ntr kestprnt.txt -b 1234\r\n"
        "print kestprnt.txt -d\r\n");
    // The queue starts with a line end, and after the settings block it closes with an additional
    // empty line. The shorter queue of a later print has no such empty line.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\n") + block + QStringLiteral("\r\n"));
    EXPECT_TRUE(Module1::gPrinterSetupSent);

    // The first has been uploaded.
    Module1::gCommandQueue.clear();
    // Queue and texts are emptied together because each upload line belongs to one text. The setup
    // mark stays set, which is why the next print leaves out the settings block.
    Module1::gPrintUploadTexts.clear();
    ASSERT_TRUE(PrintLayout::queueTransceiverPrint(QStringLiteral("seventeen chars!!")));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\ntr kestprnt.txt -b 17\r\nprint kestprnt.txt -d\r\n"));
    EXPECT_EQ(Module1::gPrintUploadTexts, QStringList {QStringLiteral("seventeen chars!!")});
}

// Two prints of equal length asked before the first upload: both lines are
// queued, in the order asked (the first at the front, the second behind the
// queue's other lines), each with its own text in the same order.
TEST_F(PrintLayoutTest, TwoPrintsOfEqualLengthAreBothQueuedInOrderWithTheirOwnTexts)
{
    useTransceiverPrinter(QStringLiteral("53"), QStringLiteral("70"), QStringLiteral("3"));
    // With the mark already set, the queue holds nothing but upload and print lines, and the order
    // is easy to compare.
    Module1::gPrinterSetupSent = true;
    // A line that is already waiting shows where each print goes: one lands before it, the other
    // after it.
    Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    ASSERT_TRUE(PrintLayout::queueTransceiverPrint(QStringLiteral("AAAA")));
    ASSERT_TRUE(PrintLayout::queueTransceiverPrint(QStringLiteral("BBBB")));
    // Both upload lines read "-b 4", so they are identical. A queue that dropped repeated lines
    // would lose the second print.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("\r\ntr kestprnt.txt -b 4\r\nprint kestprnt.txt -d\r\nst -w\r\n"
                                                     "tr kestprnt.txt -b 4\r\nprint kestprnt.txt -d\r\n"));
    // Nothing in the two equal upload lines tells the texts apart, so the order of this list is
    // the sole link between a line and its text.
    EXPECT_EQ(Module1::gPrintUploadTexts, (QStringList {QStringLiteral("AAAA"), QStringLiteral("BBBB")}));
}

TEST_F(PrintLayoutTest, LostConnectionSendsTheSettingsAgain)
{
    useTransceiverPrinter(QStringLiteral("53"), QStringLiteral("70"), QStringLiteral("3"));
    PrintLayout::queueTransceiverPrint(QStringLiteral("one"));
    // Without this the settings block of the first print would still be in the queue and would
    // satisfy the last check by itself.
    Module1::gCommandQueue.clear();
    Module1::OnMobileDisconnected();
    // The disconnect itself reports to the view, exactly once. The recording view does not act on
    // the event, so the test has to clear the mark by hand.
    EXPECT_EQ(view.events.count(QStringLiteral("resetPrinterSetup")), 1);
    // The main window answers that by clearing the mark.
    Module1::gPrinterSetupSent = false;
    PrintLayout::queueTransceiverPrint(QStringLiteral("two"));
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("se -z PRINTER=YES")));
}

TEST_F(PrintLayoutTest, ProductTypeFourNeverUsesTheTransceiverPrinter)
{
    // The setting is switched on, so the product type alone can explain the refusal.
    useTransceiverPrinter(QStringLiteral("53"), QStringLiteral("70"), QStringLiteral("3"));
    Module1::gSession->setProductType(4);
    EXPECT_FALSE(PrintLayout::useTransceiverPrinter());
}

struct UseCase {
    const char* name;
    const char* stored;
    bool expected;
};

// Takes the parameter through WithParamInterface, since ViewsTest already derives from
// testing::Test and TestWithParam would bring in that base a second time.
class UseMesPrinterValue : public PrintLayoutTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(UseMesPrinterValue, ReadsAsBoolean)
{
    setSetting(QStringLiteral("Settings"), PrintLayout::kUseMesPrinter, QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(PrintLayout::useTransceiverPrinter(), GetParam().expected);
}

// "-1" counts as true and "0" as false, while a word such as "yes" is not recognised and reads as
// false. The row names become part of the test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Values, UseMesPrinterValue,
                         ::testing::Values(UseCase {"True", "True", true}, UseCase {"False", "False", false},
                                           UseCase {"MinusOne", "-1", true}, UseCase {"Zero", "0", false},
                                           UseCase {"Text", "yes", false}, UseCase {"Unset", "", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Both bounds are inclusive. The fallback is used when the stored text is no number, not when the
// number is out of range.
struct ClampCase {
    const char* name;
    const char* stored;
    int low;
    int high;
    const char* fallback;
    const char* sent;
};

// Needs no program state, because clampSetting gets its text, bounds and fallback as arguments.
class PrinterSetting : public ::testing::TestWithParam<ClampCase> {};

TEST_P(PrinterSetting, IsSentWithinItsRange)
{
    const ClampCase& c = GetParam();
    EXPECT_EQ(PrintLayout::clampSetting(QString::fromLatin1(c.stored), c.low, c.high, QString::fromLatin1(c.fallback)),
              QString::fromLatin1(c.sent));
}

// With the range 1 to 99, "150" is sent as "99" and "0" as "1", whereas "abc" becomes the fallback
// "53".
INSTANTIATE_TEST_SUITE_P(
    Settings, PrinterSetting,
    ::testing::Values(ClampCase {"PageLinesZero", "0", 1, 99, "53", "1"},
                      ClampCase {"PageLinesAbove", "150", 1, 99, "53", "99"},
                      ClampCase {"PageLinesText", "abc", 1, 99, "53", "53"},
                      ClampCase {"LineWidthBelow", "5", 10, 99, "70", "10"},
                      ClampCase {"WrapMarginNegative", "-1", 0, 9, "3", "0"},
                      ClampCase {"WrapMarginAbove", "12", 0, 9, "3", "9"},
                      // Too large for a 16-bit number once: now simply the bound.
                      ClampCase {"HugeNumberIsTheBound", "99999999999", 1, 99, "53", "99"},
                      ClampCase {"InRangeAsStored", "42", 1, 99, "53", "42"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PcPrintLines, MarginsGoAboveAndBeforeEveryLine)
{
    // The arguments 2 and 4 give three empty lines on top, one more than the first number, and
    // four blanks before each text line. The line ends are used up by the split.
    EXPECT_EQ(PrintLayout::pcPrintLines(QStringLiteral("A\r\nB"), 2, 4),
              (QStringList {QString(), QString(), QString(), QStringLiteral("    A"), QStringLiteral("    B")}));
}

struct MarginCase {
    const char* name;
    const char* stored;
    int value;
};

class MarginValue : public ::testing::TestWithParam<MarginCase> {};

TEST_P(MarginValue, IsAWholeNumber)
{
    EXPECT_EQ(PrintLayout::marginValue(QString::fromLatin1(GetParam().stored)), GetParam().value);
}

// Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4, where ordinary rounding up
// would give 3 and 4. Text and negative numbers both end as 0.
INSTANTIATE_TEST_SUITE_P(Margins, MarginValue,
                         ::testing::Values(MarginCase {"Whole", "3", 3}, MarginCase {"HalfToEvenDown", "2.5", 2},
                                           MarginCase {"HalfToEvenUp", "3.5", 4}, MarginCase {"Text", "abc", 0},
                                           MarginCase {"Negative", "-2", 0}),
                         [](const auto& row) { return std::string(row.param.name); });

struct FirstLineCase {
    const char* name;
    const char* text;
    const char* rest;
};

class WithoutFirstLine : public ::testing::TestWithParam<FirstLineCase> {};

TEST_P(WithoutFirstLine, DropsUpToTheFirstLineEnd)
{
    EXPECT_EQ(PrintLayout::withoutFirstLine(QString::fromLatin1(GetParam().text)), QString::fromLatin1(GetParam().rest));
}

// The line end goes together with the first line, and later line ends stay. A text without any
// line end comes back whole, so a body that arrives without an echo is not lost.
INSTANTIATE_TEST_SUITE_P(Texts, WithoutFirstLine,
                         ::testing::Values(FirstLineCase {"EchoAndBody", "type R1\r\nBody", "Body"},
                                           FirstLineCase {"NoLineEnd", "Body", "Body"},
                                           FirstLineCase {"SeveralLines", "a\r\nb\r\nc", "b\r\nc"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
