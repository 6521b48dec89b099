// A terminal session on a real line: the pump on its timer talks through the
// serial adapter to the simulator while the operator types into the terminal
// window. The link's clock is a fake one, so ten seconds of silence pass
// without waiting for them.
#include "LinkFixture.h"
#include "TerminalTestSupport.h"

#include "link/LinkSessionHandlers.h"
#include "link/LinkTimers.h"
#include "platform/QtSerialDevice.h"
#include "support/ScopedComPorts.h"
#include "support/SimulatorProcess.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using testing_support::SimulatorProcess;
using testing_support::waitUntil;

class TerminalOverSimulatorTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        LinkSessionHandlers::registerHandlers();
        LinkPort::setDevice(&device);
        device.onEvent = [](int event) { LinkPump::OnComm(event); };
        // The main window's Timer1, and its Timer2 shortened from 10 s.
        timer1.setInterval(60);
        QObject::connect(&timer1, &QTimer::timeout, [] { LinkPump::tick(); });
        timer2.setInterval(300);
        QObject::connect(&timer2, &QTimer::timeout, [] { LinkTimers::Timer2_Timer(); });
        mainWindow.resize(400, 300);
        mainWindow.show();
        terminal_testing::plugTerminalWindow(&mainWindow, &timer2, &otherWindows);
    }
    void TearDown() override
    {
        timer1.stop();
        timer2.stop();
        terminal_testing::unplugTerminalWindow();
        device.onEvent = nullptr;
        LinkPort::setDevice(nullptr);
        Module1::ResetProgramState();
    }
    void startSimulator(const QByteArray& scenario)
    {
        ASSERT_TRUE(sim.start(scenario)) << sim.error().toStdString();
        ports.map(1, sim.ptyPath());
        ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk) << device.errorText().toStdString();
        timer1.start();
    }
    static QPlainTextEdit* textBox()
    {
        TerminalModeForm* form = TerminalModeForm::window(false);
        return form ? form->findChild<QPlainTextEdit*>(QStringLiteral("TerminalWindow")) : nullptr;
    }
    bool idle() const { return Module1::gCommandQueue.isEmpty() && Module1::gLinkState == Module1::LinkIdle; }
    void typeLine(const QString& command)
    {
        QTest::keyClicks(textBox(), command);
        QTest::keyClick(textBox(), Qt::Key_Return);
    }

    testing_support::FakeClock clock;
    testing_support::ScopedComPorts ports;
    SimulatorProcess sim;
    platform::QtSerialDevice device;
    QTimer timer1;
    QTimer timer2;
    QWidget mainWindow;
    QSet<QString> otherWindows;
};

TEST_F(TerminalOverSimulatorTest, OperatorsLinesGoRawTheirRepliesComeBackAndThePollRestsUntilTheWindowCloses)
{
    startSimulator(R"({"status": {"signal": 4}, "replies": [{"command": "st -i", "silent": true, "times": 1}]})");
    // The transceiver counts as connected once a reply has ended at its prompt.
    Module1::QueueCommand(QStringLiteral("st -v"), false, false);
    ASSERT_TRUE(waitUntil([this] { return Module1::gSession->MesConnected() && idle(); }, 10000))
        << sim.conversation().toStdString();

    timer2.start();
    Module1::EnterTerminalMode();
    EXPECT_FALSE(timer2.isActive());
    ASSERT_TRUE(waitUntil([] { return textBox() && textBox()->isVisible(); }, 5000));

    // A line typed behind the prompt; its reply is shown without the echo.
    typeLine(QStringLiteral("st -s"));
    ASSERT_TRUE(waitUntil([] { return textBox()->toPlainText().contains(QStringLiteral("Signal strength")); }, 10000))
        << sim.conversation().toStdString();
    ASSERT_TRUE(waitUntil([this] { return idle(); }, 5000));
    const QString shown = textBox()->toPlainText();
    EXPECT_EQ(shown.count(QStringLiteral("st -s")), 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\n: "))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QChar(2)) || shown.contains(QChar(3)));
    // Shown, not interpreted.
    EXPECT_EQ(Module1::gSession->SignalStrength(), 0);

    // A line the transceiver does not answer: ten seconds of silence end the
    // wait for its reply without taking the transceiver for lost.
    typeLine(QStringLiteral("st -i"));
    ASSERT_TRUE(waitUntil([this] { return sim.sentByProgram().endsWith("st -i\r\n"); }, 10000));
    ASSERT_TRUE(waitUntil([] { return Module1::gLinkState == Module1::LinkReceiving; }, 5000));
    clock.advance(10000);
    ASSERT_TRUE(waitUntil([this] { return idle(); }, 5000));
    EXPECT_TRUE(Module1::gSession->MesConnected());
    EXPECT_TRUE(textBox()->isVisible());

    // Nothing but the operator's lines went out while the window was open.
    EXPECT_EQ(sim.sentByProgram(), QByteArray("st -v\r\nst -s\r\nst -i\r\n"));

    QTest::mouseClick(TerminalModeForm::window(false)->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                      Qt::LeftButton);
    EXPECT_FALSE(Module1::gTerminalModeActive);
    EXPECT_TRUE(timer2.isActive());
    // The poll runs again and its replies are interpreted again.
    ASSERT_TRUE(waitUntil([] { return Module1::gSession->SignalStrength() == 4; }, 10000))
        << sim.conversation().toStdString();
    EXPECT_TRUE(sim.sentByProgram().startsWith("st -v\r\nst -s\r\nst -i\r\nst -l\r\n"))
        << sim.conversation().toStdString();
}

} // namespace
