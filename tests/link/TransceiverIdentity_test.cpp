/*
 * Checks how the identity line of an "st -i" reply becomes the session's mobile type, product
 * type, product model and SOLAS type, and how these decide two menu entries. The persona table
 * goes the whole way through cmdStatus::HandleReply, while the menu table sets the session fields
 * by hand and runs only the menu decision. The last test follows the flag in cmdStatus that lets
 * the PC advice box through once.
 */
#include "link/SessionTestSupport.h"

using namespace session_test;

namespace {

struct PersonaCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* body;     // identity line of the "st -i" reply
    bool olderFamily;     // the "st -v" banner named the older family
    int mobileType, productType, productModel, solasType;
    bool distressMenu, lmAlertSetting;
};

class IdentityPersonaTest : public SessionTest, public ::testing::WithParamInterface<PersonaCase> {};

TEST_P(IdentityPersonaTest, IdentityAndDistressMenus)
{
    const PersonaCase& c = GetParam();
    // The family flag has to be in the session before the reply is handled: the same word Maritime
    // gives model 2 and SOLAS type 3 without it, but model 1 and SOLAS type 2 with it.
    session().setMobileTypeQ720AB(c.olderFamily);
    // The version matters to the alert entry: a land mobile terminal shows it at 2.00 but not, for
    // example, at 1.51.
    session().setSwVersion(QStringLiteral("2.00"));
    cmdStatus::HandleReply(reply({"st -i", QLatin1String(c.body), "Board        : 3", ""}));
    EXPECT_EQ(session().MobileType(), c.mobileType);
    EXPECT_EQ(session().ProductType(), c.productType);
    EXPECT_EQ(session().ProductModel(), c.productModel);
    EXPECT_EQ(session().SolasType(), c.solasType);
    EXPECT_EQ(windows.menuVisible.value(QStringLiteral("DistressMenu")), c.distressMenu);
    EXPECT_EQ(windows.menuVisible.value(QStringLiteral("LMAlertSetting")), c.lmAlertSetting);
    EXPECT_EQ(windows.systemInfoUpdates, 1);
}

// Words in the line add up: Q726M gives mobile type 2, product type 4, model 8 and SOLAS type 1,
// and SSAS behind it changes only the mobile type, to 5. "Non-SOLAS Without Distress" moves
// Fishery from model 4 to 5 and from SOLAS type 2 to 1, which hides the distress menu.
INSTANTIATE_TEST_SUITE_P(
    Personas, IdentityPersonaTest,
    ::testing::Values(
        PersonaCase {"LandmobileNewerFamily", "Terminal type: Landmobile", false, 1, 2, 3, 1, false, true},
        PersonaCase {"LandmobileOlderFamily", "Terminal type: LANDMOBILE", true, 1, 1, 1, 1, false, true},
        PersonaCase {"Aero", "Terminal type: (Aero)", false, 4, 3, 6, 1, false, true},
        PersonaCase {"MaritimeNewerFamily", "Terminal type: Maritime", false, 2, 1, 2, 3, true, false},
        PersonaCase {"MaritimeOlderFamily", "Terminal type: Maritime", true, 2, 1, 1, 2, true, false},
        PersonaCase {"OlderMaritimeWithSolasWordEndsSolas", "Terminal type: Maritime SOLAS terminal", true, 2, 1, 1, 3,
                     true, false},
        PersonaCase {"Fishery", "Terminal type: Fishery", false, 3, 2, 4, 2, true, false},
        PersonaCase {"NonSolasWithoutDistressFishery", "Terminal type: Non-SOLAS Without Distress Fishery", false, 3,
                     2, 5, 1, false, false},
        PersonaCase {"SolasMaritime", "Terminal type: SOLAS Maritime", false, 2, 1, 2, 3, true, false},
        PersonaCase {"Q726L", "Terminal type: Q726L", false, 1, 4, 7, 1, false, true},
        PersonaCase {"Q726M", "Terminal type: Q726M", false, 2, 4, 8, 1, false, false},
        PersonaCase {"Q726SDIsModelTenNotNine", "Terminal type: Q726SD Maritime", false, 2, 4, 10, 2, true, false},
        PersonaCase {"Q726DSpelling", "Terminal type: Q726D", false, 2, 4, 10, 2, true, false},
        PersonaCase {"Q726CSolas", "Terminal type: Q726C SOLAS Maritime", false, 2, 4, 11, 3, true, false},
        PersonaCase {"ShipSecurityChangesTypeOnly", "Terminal type: Q726M SSAS", false, 5, 4, 8, 1, false, false},
        PersonaCase {"NoKeywordLeavesUnknown", "Terminal type: something new", false, 0, 0, 0, 0, true, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The error reply names no terminal type, so model 11 and SOLAS type 3 from the first reply stay.
// The zeros in the NoKeywordLeavesUnknown row come from a session that had no identity yet.
TEST_F(SessionTest, ReplyWithoutKeywordKeepsTheEarlierIdentity)
{
    Module1::IdentifyMobileType(reply({"st -i", "Terminal type: Q726C SOLAS Maritime"}));
    Module1::IdentifyMobileType(reply({"st -i", "ERROR 120: not supported"}));
    EXPECT_EQ(session().ProductModel(), 11);
    EXPECT_EQ(session().SolasType(), 3);
}

struct MenuCase {
    const char* name;
    int mobileType;
    int solasType;
    const char* version;
    bool distressMenu;
    bool lmAlertSetting;
};

class DistressMenuTest : public SessionTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(DistressMenuTest, Decision)
{
    const MenuCase& c = GetParam();
    session().setMobileType(c.mobileType);
    session().setSolasType(c.solasType);
    session().setSwVersion(QLatin1String(c.version));
    // The decision works on the three fields set above, so they must be in place before this call.
    Module1::UpdateDistressMenuVisibility();
    EXPECT_EQ(windows.menuVisible.value(QStringLiteral("DistressMenu")), c.distressMenu);
    EXPECT_EQ(windows.menuVisible.value(QStringLiteral("LMAlertSetting")), c.lmAlertSetting);
}

// SOLAS type 1 hides the distress menu in these rows, while the unknown type 0 shows it. The alert
// entry is decided separately: at version 1.51 mobile type 4 shows it and mobile type 1 does not.
INSTANTIATE_TEST_SUITE_P(
    Menus, DistressMenuTest,
    ::testing::Values(MenuCase {"UnknownShowsDistress", 0, 0, "", true, false},
                      MenuCase {"SolasOneHidesDistress", 2, 1, "2.00", false, false},
                      MenuCase {"LandMobileVersion150ShowsAlert", 1, 1, "1.50", false, true},
                      MenuCase {"LandMobileVersion151HidesAlert", 1, 1, "1.51", false, false},
                      MenuCase {"LandMobileVersion143HidesAlert", 1, 1, "1.43", false, false},
                      MenuCase {"LandMobileVersion212HidesAlert", 1, 2, "2.12", true, false},
                      MenuCase {"LandMobileVersion220HidesAlert", 1, 2, "2.20", true, false},
                      MenuCase {"LandMobileVersionMinus12HidesAlert", 1, 2, "-1.2", true, false},
                      MenuCase {"AeroShowsAlertAtAnyVersion", 4, 1, "1.51", false, true},
                      MenuCase {"ShipSecurityHidesAlert", 5, 3, "1.50", true, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SessionTest, PcAdviceComesOncePerRunForDistressCapableTerminals)
{
    cmdStatus::gPcAdvicePending = true;
    cmdStatus::HandleReply(reply({"st -i", "Terminal type: Q726L"}));
    EXPECT_TRUE(queuedBoxes().isEmpty()) << "SOLAS type 1 never gets the advice";
    EXPECT_TRUE(cmdStatus::gPcAdvicePending);

    // SOLAS type 3 this time, so the flag that the first reply left set lets the box through and
    // is then cleared.
    cmdStatus::HandleReply(reply({"st -i", "Terminal type: Q726C SOLAS Maritime"}));
    // Read once into a local, because the call at the end of the test expects an empty list
    // although nothing here clears it.
    const QStringList boxes = queuedBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), QStringLiteral("When using Kestrova, please make sure that :\r\n\r\n"
                                            "* PC sound is turned on\r\n* PC standby is disabled\r\n"
                                            "* PC hibernate is disabled\r\n"
                                            "* PC screensaver is not password protected\r\n"));
    EXPECT_FALSE(cmdStatus::gPcAdvicePending);

    cmdStatus::HandleReply(reply({"st -i", "Terminal type: Q726C SOLAS Maritime"}));
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

} // namespace
