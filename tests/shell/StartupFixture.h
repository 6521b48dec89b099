#pragma once
// What the start-up tests share: a program never started (globals put back),
// a temporary data folder taken as the program's, an in-memory registry,
// scripted boxes, and a main window whose end of process is counted.
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalMode.h"
#include "messaging/cOutBox.h"
#include "core/Definitions.h"
#include "core/ui/PleaseWait.h"
#include "link/LinkPort.h"
#include "link/ui/TerminalModeForm.h"
#include "platform/QtSerialDevice.h"
#include "platform/SerialDevice.h"
#include "shell/ProgramState.h"
#include "shell/StartupSteps.h"
#include "shell/ui/ASISForm.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/frmSplash.h"
#include "support/Fakes.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"
#include "support/Widgets.h"

#include <memory>

namespace startup_test {

class StartupFixture : public testing_support::DataFolderTest {
protected:
    // Everything but the window, which each test makes when it is ready.
    void startUp(platform::SerialDevice& line)
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        LinkPort::setDevice(&line);
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        MainForm::setDataPathPlaces([this] {
            return StartupSteps::DataPathPlaces {data.path(), data.file(QStringLiteral("appdata")),
                                                [](const QString&) { return true; }};
        });
        MainForm::setInstanceLockPath(data.file(QStringLiteral("instance.lock")));
        MainForm::setEndProcess([this](int) { ++ended; });
        MainForm::setArguments({});
    }
    void TearDown() override
    {
        form.reset();
        ASISForm::unload();
        frmSplash::unload();
        PleaseWait::unload();
        testsupport::runDeferredDeletes();
        MainForm::setEndProcess(nullptr);
        MainForm::setDataPathPlaces(nullptr);
        MainForm::setInstanceLockPath(QString());
        LinkPort::setDevice(nullptr);
        TerminalModeForm::removeView();
        Module1::ResetProgramState();
    }

    // A settings file as the program writes it on first start, with the
    // disclaimer accepted and `extra` key/value lines added before its end.
    void acceptedSettings(const QByteArray& extra = QByteArray())
    {
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::CreateIniFile104();
        QByteArray ini = data.read(QStringLiteral("Kestrova.ini"));
        ini.replace("[AS IS Accepted?]\r\nNO\r\n", "[AS IS Accepted?]\r\nYES\r\n");
        ini.replace("[End Of File]", extra + "[End Of File]");
        data.write(QStringLiteral("Kestrova.ini"), ini);
        FileHandling::resetIniState();
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScopedSystemInfo screen;
    testing_support::ScriptedMessageBoxes boxes;
    std::unique_ptr<MainForm> form;
    int ended = 0;
};

// The real start-up against the transceiver simulator on a pseudo-terminal,
// through the real serial adapter; the settings file accepted already.
class OverSimulator : public StartupFixture {
protected:
    void SetUp() override
    {
        startUp(device);
        acceptedSettings();
    }
    void TearDown() override
    {
        form.reset();
        device.close();
        device.onEvent = nullptr;
        StartupFixture::TearDown();
    }

    testing_support::ScopedComPorts ports;
    testing_support::SimulatorProcess sim;
    platform::QtSerialDevice device;
};

} // namespace startup_test
