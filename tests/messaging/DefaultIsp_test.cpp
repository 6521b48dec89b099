/*
 * Checks the default provider: which providers a region offers, how a choice is stored, and how
 * the address rows follow it. The fixture first loads the provider table, which the tests then
 * query through DefaultIsp, FileHandling and Module1. A stored choice lives in the "[Default ISP]"
 * ini value, and both the configuration's LES and the Cc and Bcc rows are expected to agree with
 * it. The last test works on the provider file itself, its list of names and its copy.
 */
#include "messaging/DefaultIsp.h"

#include "core/CConfiguration.h"
#include "messaging/IspTable.h"
#include "support/SeamFakes.h"

#include "MessagingStoreFixture.h"

#include <gtest/gtest.h>

namespace {

class DefaultIspTest : public testing_support::MessagingStoreTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the provider file is read on top of the store it
        // prepares.
        MessagingStoreTest::SetUp();
        // The sixteen built-in providers, written as "isp.dat".
        ASSERT_TRUE(FileHandling::ReadIspFile());
    }
};

struct OceanCase {
    const char* name;
    int ocean;
    // Expected for both Nudol and Station Seven Eleven, which the test looks up by name.
    bool nudolListed;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const OceanCase& c, std::ostream* os) { *os << c.name; }

class ProvidersByRegion : public DefaultIspTest, public testing::WithParamInterface<OceanCase> {};

TEST_P(ProvidersByRegion, OnlyProvidersWithALesThereAreListed)
{
    const OceanCase& c = GetParam();
    const QStringList names = DefaultIsp::namesForOcean(c.ocean);
    EXPECT_EQ(names.contains(QStringLiteral("Nudol")), c.nudolListed);
    EXPECT_EQ(names.contains(QStringLiteral("Station Seven Eleven")), c.nudolListed);
    // Regions 0 to 3 select the West, East, Pacific and Indian LES columns. Any other value, such
    // as 4, gives 0, which turns the per-provider check below off because no single column
    // applies.
    const int element = c.ocean == 0 ? IspLesWest : c.ocean == 1 ? IspLesEast : c.ocean == 2 ? IspLesPacific
                      : c.ocean == 3 ? IspLesIndian : 0;
    for (const QString& name : names) {
        if (element) {
            EXPECT_FALSE(FileHandling::GetISPElement(name, element).isEmpty()) << name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, ProvidersByRegion,
                         testing::Values(OceanCase {"Pacific", 2, false}, OceanCase {"NoRegion", 4, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DefaultIspTest, AnUnlistedNameIsRefusedAndNothingChanges)
{
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Stratos"), false);
    // The name differs from the stored one only in its first letter's case; the refusal must show
    // one message and leave the ini value as it was.
    EXPECT_FALSE(DefaultIsp::storeDefault(QStringLiteral("stratos"), DefaultIsp::namesForOcean(4)));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")), QStringLiteral("Stratos"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, DefaultIsp::notListedText(QStringLiteral("stratos")));
}

TEST_F(DefaultIspTest, AListedNameIsStoredAndItsLesApplied)
{
    // Taking the first entry relies on the table loaded in SetUp, as first() may not be called on
    // an empty list.
    const QString name = DefaultIsp::namesForOcean(4).first();
    ASSERT_TRUE(DefaultIsp::storeDefault(name, DefaultIsp::namesForOcean(4)));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")), name);
    EXPECT_EQ(Module1::gConfiguration->DefaultISPLes(0), FileHandling::GetISPElement(name, IspLesWest));
}

TEST_F(DefaultIspTest, RowsFollowTheDefaultProvidersPrefixes)
{
    EXPECT_FALSE(Module1::defaultIspRows().cc) << "no default provider";
    IspRecord withCc;
    withCc.Name = QStringLiteral("Cc only");
    withCc.CcPrefix = QStringLiteral("CC:");
    // The record must be in the global list before its name becomes the default, so that its
    // prefixes can be found. It sets a Cc prefix and no Bcc prefix, hence one row on and one off.
    FileHandling::gIspList.append(withCc);
    FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), withCc.Name, false);
    testing_support::RecordingWindows windows;
    windows.visible << QStringLiteral("AddressBookForm");
    const Module1::DefaultIspRows rows = Module1::ApplyDefaultIspAddressFields();
    EXPECT_TRUE(rows.cc);
    EXPECT_FALSE(rows.bcc);
    // The open picker's Cc button and list follow, and its Bcc ones.
    EXPECT_TRUE(windows.enabled.value(QStringLiteral("AddressBookForm.CcButton")));
    EXPECT_TRUE(windows.enabled.value(QStringLiteral("AddressBookForm.List3")));
    // The fallback of true makes a control that was never switched fail the check, so Bcc must
    // have been disabled explicitly.
    EXPECT_FALSE(windows.enabled.value(QStringLiteral("AddressBookForm.BccButton"), true));
    EXPECT_FALSE(windows.enabled.value(QStringLiteral("AddressBookForm.List4"), true));
}

TEST_F(DefaultIspTest, FileListingSkipsTheVersionLineAndCopiesTheFile)
{
    // The blank line counts as a provider with an empty name, and "Second" has no closing bar, yet
    // both must appear in the list in file order.
    data.write(QStringLiteral("isp.dat"), "VERSION 109\r\nFirst|1|\r\n\r\nSecond|2\r\n");
    QStringList names;
    ASSERT_TRUE(DefaultIsp::namesInFile(&names));
    EXPECT_EQ(names, (QStringList {QStringLiteral("First"), QString(), QStringLiteral("Second")}));
    // An older copy is already there, so the copy has to replace its content.
    data.write(QStringLiteral("newisp.dat"), "old");
    ASSERT_TRUE(DefaultIsp::copyToNewIsp());
    EXPECT_EQ(data.read(QStringLiteral("newisp.dat")), data.read(QStringLiteral("isp.dat")));
}

} // namespace
