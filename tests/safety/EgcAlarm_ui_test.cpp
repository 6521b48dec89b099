// A distress EGC stored by the chain raises the EGC alarm window over the
// main window; acknowledging it shows the EGC view.
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "platform/Sound.h"
#include "platform/ui/ScreenSaverService.h"
#include "safety/CEGC.h"
#include "safety/ui/AlarmWindows.h"
#include "safety/ui/SafetyForms.h"
#include "shell/ProgramState.h"
#include "shell/ui/MainForm.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the real main window on a temporary data folder, with sound, screen saver, message boxes
// and browser replaced by fakes, so that the alarm can be raised and acknowledged without outside
// effects.
class EgcAlarmWindowTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        // The data path is set before the ini file is read and the EGC folder created, so the test
        // works inside its own folder.
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        Module1::gEgcDir = data.path() + QStringLiteral("/EGC");
        QDir().mkpath(Module1::gEgcDir);
        platform::setSoundPlayer(&player);
        platform::setScreenSaver(&screenSaver);
        // Installed before the main form is built, so that a plain widget can take the place of
        // the browser.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->SetDefaultWindowSize();
        form->show();
        form->MainFormSetUp();
        SafetyWindows::wire(form.get());
    }
    void TearDown() override
    {
        // The alarm window goes first, and its deferred deletion is run, while the main form it
        // was wired to still exists.
        EGC_DistressMsgForm::unload();
        testsupport::runDeferredDeletes();
        form.reset();
        // The fakes are members of the fixture and die with it, so the global pointers to them
        // must be cleared before that.
        platform::setSoundPlayer(nullptr);
        platform::setScreenSaver(nullptr);
        Module1::ResetProgramState();
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::FakeSoundPlayer player;
    testing_support::FakeScreenSaver screenSaver;
    std::unique_ptr<MainForm> form;
};

TEST_F(EgcAlarmWindowTest, DistressEgcRaisesTheAlarmAndAcknowledgingShowsTheEgcView)
{
    CEGC& egc = *Module1::gEGC;
    // The steps depend on each other: the listing announces EGC 013, the log gives its entry, and
    // the transfer then brings the text for the same file name.
    ASSERT_TRUE(egcListing().takeListing(QStringLiteral("ls egc.*\r\nEGC 013 12 24-01-31 14:06\r\n: ")));
    // Its entry is taken once two readings of the log agree on it.
    for (int reading = 0; reading < 2; ++reading)
        egc.HandleEGCLog(QStringLiteral("st -e\r\n\r\n102 14 3 7 24-01-31 14:06 12 7 0 0 Mem EGC.013\r\n: "));
    QString reply = QStringLiteral("ty EGC.013 -b -k\r\nEGC EGC.013\r\nReceived\r\nMAYDAY RELAY\r\n: ");
    egc.Transfer(reply);

    // With false, form() returns null when no alarm window exists, as the last check shows, so a
    // window found here was raised by the transfer and not by this call.
    EGC_DistressMsgForm* alarm = EGC_DistressMsgForm::form(false);
    ASSERT_TRUE(alarm);
    auto* beep = alarm->findChild<QTimer*>(QStringLiteral("BeepTimer"));
    auto* flash = alarm->findChild<QTimer*>(QStringLiteral("FlashTimer"));
    EXPECT_TRUE(beep->isActive());
    EXPECT_TRUE(flash->isActive());
    // Calls the handler directly instead of waiting for the timer; the window must still be
    // visible after a flash.
    alarm->FlashTimer_Timer();
    EXPECT_TRUE(alarm->isVisible());
    EXPECT_EQ(alarm->windowTitle(), QStringLiteral("EGC Distress/Urgent Message received!"));
    EXPECT_EQ(testsupport::child<QLabel>(alarm, "Label1")->text(), QStringLiteral("DISTRESS / URGENT EGC MESSAGE"));

    // Makes sure that the EGC view is not already showing, or the check after the click would
    // prove nothing.
    ASSERT_NE(form->MessageLogShown, MainForm::EgcView);
    testsupport::child<QPushButton>(alarm, "OKButton")->click();
    // A window closed through deleteLater() only disappears once deferred deletes are processed,
    // so they are run before form(false) is asked again.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(form->MessageLogShown, MainForm::EgcView);
    EXPECT_FALSE(EGC_DistressMsgForm::form(false));
}

} // namespace
