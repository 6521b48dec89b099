/*
 * Runs the communication settings dialog against a fake serial device, simulated COM ports,
 * scripted message boxes and a temporary data folder. The tests put port and settings into the
 * in-memory INI entries, build the form, which reads them while it is constructed, and then press
 * its buttons. They follow a choice from the combo boxes to the INI entries, the file on disk, the
 * reopened port and the command queue. Program state is global, so it is reset before and after
 * each test.
 */
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/ui/CommSettingsForm.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/ScopedComPorts.h"
#include "support/TempDataFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

class CommSettingsFormTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        // Points saving at the temporary folder, so pressing OK writes the INI file there. It is
        // set after the reset so that the reset cannot undo it.
        Module1::gConfiguration->DataPath = data.path();
        // Starts with an empty list that exists, because store() appends through it.
        FileHandling::gIniEntries = QList<IniEntry>();
        LinkPort::setDevice(&device);
    }
    void TearDown() override
    {
        // LinkPort holds a pointer to a member of this fixture. It has to be cleared here, before
        // the fixture and its device are destroyed, or it would dangle into the next test.
        LinkPort::setDevice(nullptr);
        Module1::ResetProgramState();
    }
    void present(std::initializer_list<int> list)
    {
        for (int port : list)
            ports.makePresent(port);
    }
    // Appends without looking for an existing entry, so it is meant to be called once per test.
    void store(const QString& port, const QString& settings)
    {
        FileHandling::gIniEntries->append(IniEntry{QStringLiteral("[COM port]"), port});
        FileHandling::gIniEntries->append(IniEntry{QStringLiteral("[COM Settings]"), settings});
    }
    static QStringList items(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }

    testing_support::ScopedComPorts ports;
    testing_support::FakeSerialDevice device;
    testing_support::ScriptedMessageBoxes boxes;
};

struct PreselectCase {
    const char* name;
    const char* storedPort;
    const char* storedSettings;
    const char* port;
    const char* baud;
};

class CommSettingsFormPreselect : public CommSettingsFormTest,
                                  public ::testing::WithParamInterface<PreselectCase> {};

// Port and baud rate are preselected independently: a stored port 2 that is not present falls back
// to port 1, yet its 9600 baud stays selected.
TEST_P(CommSettingsFormPreselect, ListsThePresentPortsAndSelectsTheStoredValues)
{
    present({1, 3});
    store(QString::fromLatin1(GetParam().storedPort), QString::fromLatin1(GetParam().storedSettings));
    // Opens the device as a running link would have it, before the form exists. The open count of
    // 1 checked at the end then proves that building the list neither closed nor reopened it.
    ASSERT_EQ(device.open(1, QStringLiteral("4800,n,8,1")), platform::SerialOk);

    CommSettingsForm form;
    auto* portList = form.findChild<QComboBox*>(QStringLiteral("ComPortList"));
    auto* baudList = form.findChild<QComboBox*>(QStringLiteral("BaudRateList"));
    // Has to be fatal, since both pointers are dereferenced below.
    ASSERT_TRUE(portList && baudList);
    EXPECT_EQ(items(portList), QStringList({QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(items(baudList), CommSettingsForm::baudRates());
    EXPECT_EQ(portList->currentText(), QString::fromLatin1(GetParam().port));
    EXPECT_EQ(baudList->currentText(), QString::fromLatin1(GetParam().baud));
    // Listing the ports leaves the link's open port alone.
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.openCount, 1);
}

// The fallbacks are the first present port and 2400 baud. Only the part before the first comma
// matters for the baud rate, so "9600,n,8" still selects 9600, while 300 is not among the offered
// rates and gives 2400.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommSettingsFormPreselect,
    ::testing::Values(PreselectCase{"StoredValues", "3", "19200,n,8,1", "3", "19200"},
                      PreselectCase{"AbsentPortSelectsTheFirst", "2", "9600,n,8,1", "1", "9600"},
                      PreselectCase{"UnknownBaudSelects2400", "3", "300,n,8,1", "3", "2400"},
                      // The dialog shows what is stored, not the fallback used to open the port.
                      PreselectCase{"ShortSettingsStillGiveTheirBaud", "1", "9600,n,8", "1", "9600"},
                      PreselectCase{"NothingStored", "", "", "1", "2400"}),
    [](const auto& row) { return std::string(row.param.name); });

// The stored port 1 and 4800 baud differ from the picks, so each check shows a real change. OK
// replaces the baud rate and ends up with "19200,n,8,1", which is both saved and used to open port
// 3.
TEST_F(CommSettingsFormTest, OkStoresReopensAndAsksForVersionAndIdentity)
{
    present({1, 3});
    store(QStringLiteral("1"), QStringLiteral("4800,n,8,1"));
    CommSettingsForm form;
    form.show();
    form.findChild<QComboBox*>(QStringLiteral("ComPortList"))->setCurrentText(QStringLiteral("3"));
    form.findChild<QComboBox*>(QStringLiteral("BaudRateList"))->setCurrentText(QStringLiteral("19200"));

    form.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();

    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QStringLiteral("3"));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM Settings]")), QStringLiteral("19200,n,8,1"));
    // Saved to disk, not only in memory.
    EXPECT_TRUE(data.read(QStringLiteral("Kestrova.ini")).contains("[COM Settings]\r\n19200,n,8,1\r\n"));
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.openedPort, 3);
    EXPECT_EQ(device.openedSettings, QStringLiteral("19200,n,8,1"));
    // Both commands wait in one string, each closed by CR LF, with the version request ahead of
    // the identity request.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -v\r\nst -i\r\n"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// No port is made present, so the list is empty even though port 1 is stored. OK must stop before
// it saves, opens or queues anything, and the form stays visible so the user can try again or
// cancel.
TEST_F(CommSettingsFormTest, OkWithoutAnyPortAsksForOneAndStaysOpen)
{
    store(QStringLiteral("1"), QStringLiteral("4800,n,8,1"));
    CommSettingsForm form;
    form.show();
    ASSERT_EQ(form.findChild<QComboBox*>(QStringLiteral("ComPortList"))->count(), 0);

    form.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("Please select a COM port. If no COM port is available it must be installed in Windows."));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Info"));
    // The box offers OK alone, so there is no answer for the form to act on.
    EXPECT_EQ(boxes.shown[0].style, platform::MbOkOnly);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(device.openCount, 0);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM Settings]")), QStringLiteral("4800,n,8,1"));
}

// A different port is picked before cancelling, which shows that a selection takes effect only
// through OK and not when the combo box changes.
TEST_F(CommSettingsFormTest, CancelClosesWithoutChangingAnything)
{
    present({1, 3});
    store(QStringLiteral("1"), QStringLiteral("4800,n,8,1"));
    CommSettingsForm form;
    form.show();
    form.findChild<QComboBox*>(QStringLiteral("ComPortList"))->setCurrentText(QStringLiteral("3"));
    form.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QStringLiteral("1"));
    EXPECT_EQ(device.openCount, 0);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(CommSettingsFormTest, ShowsItsCaptionLabelsAndDefaultButton)
{
    CommSettingsForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Communication settings"));
    QStringList labels;
    // Labels are found by their text and not by object name, so their order and number may change
    // without failing the test.
    for (const QLabel* label : form.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Transceiver communication settings:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Com port:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Baud rate:")));
    // As the default button, OK also reacts to the Enter key in the dialog.
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OKButton"))->isDefault());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

} // namespace
