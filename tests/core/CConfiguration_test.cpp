/*
 * Checks the store of land station choices kept for each ocean region, where 0 to 3 are real
 * regions and 4 means none seen yet. The setters differ in how they treat other values: some
 * ignore them, one returns false and some throw. The last test covers the shared instance, which
 * is created again on the next use after a release.
 */
#include "core/CConfiguration.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CConfiguration, NewObjectKnowsNoRegion)
{
    CConfiguration config;
    EXPECT_EQ(config.LastOcean(), 4);
    EXPECT_EQ(config.GetDistressGenLes(2), 0);
    EXPECT_EQ(config.GetDistressGenLes(4), 0);
    EXPECT_EQ(config.AvailableLESs(0), QString());
    EXPECT_EQ(config.DefaultLes(3), QString());
    EXPECT_FALSE(config.Support4ExtraNavAreas());
}

// Asking for region 4 falls back to the last region seen: with region 1 seen, the answer is 112.
TEST(CConfiguration, DistressLesOfNoRegionFollowsLastOcean)
{
    CConfiguration config;
    config.SetDistressGenLes(1, 112);
    config.SetDistressGenLes(2, 212);
    config.SetLastOcean(1);
    EXPECT_EQ(config.GetDistressGenLes(4), 112);
    // 4 is ignored once a region was seen, so the fallback still holds.
    config.SetLastOcean(4);
    EXPECT_EQ(config.LastOcean(), 1);
    EXPECT_EQ(config.GetDistressGenLes(4), 112);
    EXPECT_EQ(config.GetDistressGenLes(2), 212);
    // An out-of-range region is ignored without an exception, and the fallback value stays as it
    // was.
    config.SetDistressGenLes(7, 999);
    EXPECT_EQ(config.GetDistressGenLes(4), 112);
}

TEST(CConfiguration, AvailableListOnlyForRealRegions)
{
    CConfiguration config;
    EXPECT_FALSE(config.SetavailableLESs(4, "101"));
    // Reads 4 as well, to show that the refused list was not stored under any index.
    for (OceanRegion ocean = 0; ocean < 5; ++ocean)
        EXPECT_EQ(config.AvailableLESs(ocean), QString());
    EXPECT_TRUE(config.SetavailableLESs(0, "001,002"));
    EXPECT_EQ(config.AvailableLESs(0), QString("001,002"));
    EXPECT_EQ(config.AvailableLESs(1), QString());
}

TEST(CConfiguration, DefaultLesOfNoRegionIsRefusedAndStoresNothing)
{
    CConfiguration config;
    config.SetDefaultLes(2, "212");
    EXPECT_THROW(config.SetDefaultLes(4, "101"), std::out_of_range);
    EXPECT_THROW((void)config.DefaultLes(4), std::out_of_range);
    EXPECT_THROW(config.SetDefaultISPLes(5, "101"), std::out_of_range);
    // Reading this one for region 4 gives an empty string, whereas DefaultLes throws.
    EXPECT_EQ(config.DefaultISPLes(4), QString());
    for (OceanRegion ocean : {0, 1, 3}) {
        EXPECT_EQ(config.DefaultLes(ocean), QString());
        EXPECT_EQ(config.DefaultISPLes(ocean), QString());
    }
    EXPECT_EQ(config.DefaultLes(2), QString("212"));
}

TEST(CConfiguration, ValuesAreStoredUnchecked)
{
    CConfiguration config;
    config.SetDefaultLes(0, "000");
    config.SetDefaultISPLes(1, "garbage");
    config.DataPath = "/data/kestrova/";
    EXPECT_EQ(config.DefaultLes(0), QString("000"));
    EXPECT_EQ(config.DefaultISPLes(1), QString("garbage"));
    EXPECT_EQ(config.DataPath, QString("/data/kestrova/"));
}

TEST(CConfiguration, SharedInstanceStartsAfreshAfterRelease)
{
    Module1::gConfiguration->SetLastOcean(3);
    // Releases the object; the next access through the pointer creates a new one, back at region
    // 4.
    Module1::gConfiguration.reset();
    EXPECT_EQ(Module1::gConfiguration->LastOcean(), 4);
    // Leaves no shared instance behind for the tests that follow.
    Module1::gConfiguration.reset();
}

} // namespace
