/*
 * Checks that the screen saver functions reach the desktop only through the installed service, and
 * only when it reports itself present. A fake service counts the calls made to it, and each row or
 * step changes its state first. The installed service is a global pointer, so every test that sets
 * it also clears it before its fake is destroyed.
 */
#include "core/ui/Screensaver.h"
#include "platform/ui/ScreenSaverService.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

using testing_support::FakeScreenSaver;

namespace {

class RecordingScreenSaver : public FakeScreenSaver {
public:
    // Marks the saver as running, as a real start would, and counts the call.
    bool activate() override
    {
        ++activations;
        active = true;
        return true;
    }
    int activations = 0;
};

struct CloseCase {
    const char* name;
    bool installed;
    bool present;
    bool active;
    int pokes;
};

class CloseScreenSaver : public ::testing::TestWithParam<CloseCase> {
protected:
    // Runs before the service member is destroyed, so the global pointer never outlives it.
    void TearDown() override { platform::setScreenSaver(nullptr); }
    RecordingScreenSaver service;
};

TEST_P(CloseScreenSaver, ReportsActivityOnlyWhileASaverRuns)
{
    service.present = GetParam().present;
    service.active = GetParam().active;
    if (GetParam().installed)
        platform::setScreenSaver(&service);

    Screensaver::CloseScreenSaver();

    EXPECT_EQ(service.pokes, GetParam().pokes);
    EXPECT_EQ(service.activations, 0);
}

// The flags are installed, present and active in that order. The third row keeps active true,
// which shows that an absent service is not poked even if it claims a running saver.
INSTANTIATE_TEST_SUITE_P(Table, CloseScreenSaver,
                         ::testing::Values(CloseCase{"RunningSaverIsPoked", true, true, true, 1},
                                           CloseCase{"IdleSaverIsLeftAlone", true, true, false, 0},
                                           CloseCase{"NoServiceOnTheDesktopDoesNothing", true, false, true, 0},
                                           CloseCase{"NoServiceInstalledDoesNothing", false, true, true, 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& row) { return std::string(row.param.name); });

TEST(Screensaver, StartAsksTheServiceAndOnlyWhereThereIsOne)
{
    RecordingScreenSaver service;
    Screensaver::StartScreenSaver(); // nothing installed: nothing to ask, no crash
    platform::setScreenSaver(&service);
    service.present = false;
    Screensaver::StartScreenSaver();
    EXPECT_EQ(service.activations, 0);
    service.present = true;
    Screensaver::StartScreenSaver();
    EXPECT_EQ(service.activations, 1);
    platform::setScreenSaver(nullptr);
}

TEST(Screensaver, TheUsersSettingIsNeverSwitchedOff)
{
    EXPECT_TRUE(Screensaver::EnableScreenSaver(true));
    EXPECT_FALSE(Screensaver::EnableScreenSaver(false));
}

} // namespace
