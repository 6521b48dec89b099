#pragma once
// The alarm windows wired to a main window of their own, with sound, screen
// saver and window manager as recording fakes, as the program wires them at
// start.
#include "core/ui/ModalWindows.h"
#include "platform/Sound.h"
#include "platform/ui/ScreenSaverService.h"
#include "safety/ui/AlarmWindows.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

class AlarmFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        owner.setObjectName(QStringLiteral("MainForm"));
        addToOwner();
        owner.resize(640, 480);
        AlarmWindows::wire(&owner);
        platform::setSoundPlayer(&player);
        platform::setScreenSaver(&screenSaver);
        ModalWindows::watch();
        owner.show();
        QApplication::setActiveWindow(&owner);
    }
    void TearDown() override
    {
        DistressMessageForm::unload();
        EGC_DistressMsgForm::unload();
        testsupport::runDeferredDeletes();
        platform::setSoundPlayer(nullptr);
        platform::setScreenSaver(nullptr);
        Module1::ResetProgramState();
    }
    // Controls of the main window a fixture's tests need.
    virtual void addToOwner() {}

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The flash tick that shows the alarm, as its timer gives it.
    static void flash(AlarmWindow* alarm)
    {
        alarm->FlashTimer_Timer();
        settle();
    }

    QWidget owner;
    testing_support::FakeWindowManager windowManager;
    testing_support::FakeSoundPlayer player;
    testing_support::FakeScreenSaver screenSaver;
};
