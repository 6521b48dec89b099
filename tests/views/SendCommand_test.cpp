/*
 * Checks in which order SendCommand finds a reason to refuse sending, and the wording of the boxes
 * that report it. Each table row combines a connection status, an ocean region, a priority and the
 * two LES numbers of that region, and names the first refusal expected. The LES numbers reach the
 * check through the ini values and the configuration, so they are stored before it is called.
 */
#include "ViewsFixture.h"

#include "views/SendCommand.h"

namespace {

using SendCommand::Refusal;
using views_testing::ViewsTest;

struct CheckCase {
    const char* name;
    const char* status;
    // 0 to 3 select a region in the order of the key list in the test below. 4 stands for no
    // region.
    quint8 ocean;
    quint8 priority;
    const char* defaultLes;  // "[Default LES <region>]" of the region
    const char* providerLes; // the provider's LES in the region
    Refusal expected;
};

class SendCheck : public ViewsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SendCheck, FirstRefusalInOrder)
{
    const CheckCase& c = GetParam();
    // The position in this list is the region number, so the order must stay West, East, Pacific,
    // Indian.
    const QStringList keys {QStringLiteral("[Default LES West]"), QStringLiteral("[Default LES East]"),
                            QStringLiteral("[Default LES Pacific]"), QStringLiteral("[Default LES Indian]")};
    for (int region = 0; region < 4; ++region) {
        // The other regions are set up: only the region in use counts.
        const bool current = region == c.ocean;
        // For region 4 no entry is the current one, so every region is given "102" and the refusal
        // comes from the region number alone.
        FileHandling::SetIniValue(keys[region], current ? QString::fromLatin1(c.defaultLes) : QStringLiteral("102"),
                                  false);
        Module1::gConfiguration->SetDefaultISPLes(OceanRegion(region),
                                                  current ? QString::fromLatin1(c.providerLes) : QStringLiteral("102"));
    }
    EXPECT_EQ(SendCommand::check(QString::fromLatin1(c.status), c.ocean, c.priority), c.expected);
}

// The rows fix the order of precedence. A mobile that is not connected is reported as having no
// region even when both LES numbers are missing too. "000" counts as no default LES, just like an
// empty value. Priority 1 lifts the need for a provider LES but not for a default LES. The status
// texts are matched with their case, and the distress text may stand anywhere in the status.
INSTANTIATE_TEST_SUITE_P(
    Checks, SendCheck,
    ::testing::Values(
        CheckCase {"EmptyStatus", "", 1, 0, "102", "102", Refusal::NoOceanRegion},
        CheckCase {"NotConnectedEvenWithEverythingElseMissing", "Mobile not connected", 1, 0, "", "",
                   Refusal::NoOceanRegion},
        CheckCase {"RegionFour", "Logged in", 4, 0, "102", "102", Refusal::NoOceanRegion},
        CheckCase {"SendingDistressAnywhere", "Alert: Sending Distress now", 1, 0, "102", "102",
                   Refusal::SendingDistress},
        CheckCase {"SendingDistressInSmallLettersIsNotIt", "sending distress", 1, 0, "102", "102", Refusal::None},
        CheckCase {"LinkTest", "Link Test...", 1, 0, "102", "102", Refusal::LinkTest},
        CheckCase {"IndianDefaultLesZeros", "Logged in", 3, 0, "000", "305", Refusal::NoDefaultLes},
        CheckCase {"NoDefaultLes", "Logged in", 0, 0, "", "102", Refusal::NoDefaultLes},
        CheckCase {"NoProviderLes", "Logged in", 2, 0, "202", "", Refusal::NoDefaultLes},
        CheckCase {"DistressNeedsNoProvider", "Logged in", 2, 1, "202", "", Refusal::None},
        CheckCase {"DistressStillNeedsTheDefaultLes", "Logged in", 2, 1, "000", "", Refusal::NoDefaultLes},
        CheckCase {"AllSet", "Logged in", 1, 0, "102", "102", Refusal::None}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ViewsTest, RefusalBoxesHaveTheirTextsAndCaptions)
{
    // The texts are compared whole, including the blank line in the middle, so any change of
    // wording has to be made here as well.
    EXPECT_EQ(SendCommand::refusalText(Refusal::SendingDistress),
              QStringLiteral("Sending Distress in progress!\r\n\r\nSending not allowed"));
    EXPECT_EQ(SendCommand::refusalCaption(Refusal::SendingDistress), QStringLiteral("Info"));
    EXPECT_EQ(SendCommand::refusalText(Refusal::LinkTest),
              QStringLiteral("Link Test in progress!\r\n\r\nSending not allowed"));
    EXPECT_EQ(SendCommand::refusalText(Refusal::NoDefaultLes),
              QStringLiteral("Please select Default LES and ISP provider!\r\n\r\nGoto Menu: <Options>, <Set Default "
                             "LES> and <Set Default ISP>"));
    EXPECT_EQ(SendCommand::refusalCaption(Refusal::NoDefaultLes), QStringLiteral("Default LES & ISP FAILURE!"));
}

} // namespace
