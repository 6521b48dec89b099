/*
 * Checks where settings saved with SaveSettingEx and read with GetSettingEx end up: in the ini
 * file of the data folder or in the registry store. The choice rests on the environment variable
 * and on the OS version and suite mask held in Module1's globals. Each case seeds both stores, may
 * load those globals, then saves and reads through the public calls and looks into both stores.
 * The globals outlive a test, so each test has to put them back.
 */
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/UsefullRoutines_Settings.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

const QString kIni = QStringLiteral("Kestrova.ini");
const QString kApp = QStringLiteral("Kestrova");

// Sets or clears the variable for one scope and restores its earlier state at the end, so that
// cases cannot influence each other.
class ScopedEmbeddedVariable {
public:
    explicit ScopedEmbeddedVariable(const char* value)
        : m_had(qEnvironmentVariableIsSet(kName))
        , m_old(qgetenv(kName))
    {
        if (value)
            qputenv(kName, value);
        else
            qunsetenv(kName);
    }
    ~ScopedEmbeddedVariable()
    {
        if (m_had)
            qputenv(kName, m_old);
        else
            qunsetenv(kName);
    }

private:
    static constexpr const char* kName = "KESTROVA_EMBEDDED_SETTINGS";
    // Tells an unset variable from one set to an empty text, for which qgetenv gives an empty
    // array as well.
    bool m_had;
    QByteArray m_old;
};

struct StoreCase {
    const char* name;
    const char* variable; // nullptr: not set
    bool versionRead;     // start-up's condition checks have run
    bool inSettingsFile;
    // The registry store hands back a stored empty value as it is; the settings file treats it as
    // missing, so the caller's default "500" comes back.
    QString emptyValueReadsAs;
};
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class RegistrySettings : public testing_support::DataFolderTest, public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override
    {
        Definitions::gProductName = kApp;
        Module1::ResetProgramState();
        // Set after the reset, so that the reset cannot undo it.
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedMemoryRegistry registry;
};

TEST_P(RegistrySettings, LiveInTheStoreTheVersionChose)
{
    const StoreCase& c = GetParam();
    ScopedEmbeddedVariable variable(c.variable);
    // An entry is a [Section_Key] line, a value line and a blank line; the second entry here has
    // an empty value.
    const QByteArray file = "[COM port]\r\n1\r\n\r\n[General_LowDiskSpaceLimit]\r\n\r\n\r\n";
    data.write(kIni, file);
    registry.store.setValue(QStringLiteral("General"), QStringLiteral("LowDiskSpaceLimit"), QString());
    // When this is skipped the globals stay as the reset left them, and even the variable "1"
    // leads to the registry store.
    if (c.versionRead) {
        const OSVERSIONINFOEX info = UsefullRoutines::GetOsVersionInfo();
        Module1::gOsMajorVersion = static_cast<quint16>(info.dwMajorVersion);
        Module1::gOsSuiteMask = info.wSuiteMask;
    }

    EXPECT_TRUE(UsefullRoutines::SaveSettingEx(kApp, QStringLiteral("Config"), QStringLiteral("Transmit Password"),
                                               QStringLiteral("A1B2")));
    EXPECT_EQ(UsefullRoutines::GetSettingEx(kApp, QStringLiteral("Config"), QStringLiteral("Transmit Password")),
              QStringLiteral("A1B2"));
    // This key is in neither store, so the default must come back in both modes.
    EXPECT_EQ(UsefullRoutines::GetSettingEx(kApp, QStringLiteral("Config"), QStringLiteral("ConfirmationRequest"),
                                            QStringLiteral("1")),
              QStringLiteral("1"));
    EXPECT_EQ(UsefullRoutines::GetSettingEx(kApp, QStringLiteral("General"), QStringLiteral("LowDiskSpaceLimit"),
                                            QStringLiteral("500")),
              c.emptyValueReadsAs);

    if (c.inSettingsFile) {
        // Saved at once, without waiting for the next whole write.
        EXPECT_EQ(data.read(kIni), file + "[Config_Transmit Password]\r\nA1B2\r\n\r\n");
        EXPECT_FALSE(registry.store.contains(QStringLiteral("Config"), QStringLiteral("Transmit Password")));
    } else {
        // The file must stay byte for byte the same, which rules out a write to both stores.
        EXPECT_EQ(data.read(kIni), file);
        EXPECT_EQ(registry.store.value(QStringLiteral("Config"), QStringLiteral("Transmit Password")),
                  QStringLiteral("A1B2"));
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RegistrySettings,
    ::testing::Values(StoreCase{"OrdinarySystemUsesTheRegistryStore", nullptr, true, false, ""},
                      StoreCase{"VariableOtherThanOneUsesTheRegistryStore", "yes", true, false, ""},
                      StoreCase{"EmbeddedSystemUsesTheSettingsFile", "1", true, true, "500"},
                      StoreCase{"EmbeddedSystemBeforeTheVersionIsReadUsesTheRegistryStore", "1", false, false, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsStoreMode, OnlyTheWholeEmbeddedSuiteMaskOnVersionFiveCounts)
{
    struct Row {
        quint16 major;
        quint16 mask;
        bool inFile;
    };
    // The mask is compared as a whole: 65 contains the bit 64 but is refused, and so is 64 on
    // major version 6.
    for (const Row r : {Row{5, 64, true}, Row{5, 65, false}, Row{5, 0, false}, Row{6, 64, false}, Row{0, 0, false}}) {
        Module1::gOsMajorVersion = r.major;
        Module1::gOsSuiteMask = r.mask;
        EXPECT_EQ(UsefullRoutines::settingsInIniFile(), r.inFile) << r.major << "/" << r.mask;
    }
    // No fixture resets the globals here, so later tests in the same process depend on these two
    // lines.
    Module1::gOsMajorVersion = 0;
    Module1::gOsSuiteMask = 0;
}

} // namespace
