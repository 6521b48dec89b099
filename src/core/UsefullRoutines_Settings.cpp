/*
 * Routes each setting to one of two stores, chosen anew on every call by settingsInIniFile from
 * the two Module1 globals. GetSettingEx and SaveSettingEx both build the file key with
 * embeddedIniKey, so what one writes the other finds. GetOsVersionInfo supplies the values that
 * can switch the globals to the settings file.
 */
#include "core/UsefullRoutines_Settings.h"

#include "core/FileHandling.h"
#include "platform/RegistryStore.h"

namespace Module1 {
// While these are 0, settingsInIniFile is false.
quint16 gOsMajorVersion = 0;
quint16 gOsSuiteMask = 0;
}

namespace UsefullRoutines {

namespace {
constexpr quint16 kEmbeddedSuite = 64;
}

bool settingsInIniFile()
{
    // The whole mask must equal the embedded suite: an embedded system with
    // any further suite bit keeps its settings in the registry store.
    return Module1::gOsMajorVersion == 5 && Module1::gOsSuiteMask == kEmbeddedSuite;
}

QString embeddedIniKey(const QString& section, const QString& key)
{
    // Section "Main" and key "Port" give "[Main_Port]".
    return QLatin1Char('[') + section + QLatin1Char('_') + key + QLatin1Char(']');
}

QString GetSettingEx(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    Q_UNUSED(appName);
    if (settingsInIniFile()) {
        const QString value = FileHandling::GetIniValue(embeddedIniKey(section, key));
        // An entry saved as empty text therefore reads back as the default.
        return value.isEmpty() ? defaultValue : value;
    }
    return platform::registry().value(section, key, defaultValue);
}

bool SaveSettingEx(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    Q_UNUSED(appName);
    if (settingsInIniFile())
        return FileHandling::SetIniValue(embeddedIniKey(section, key), value, true) == 1;
    platform::registry().setValue(section, key, value);
    return true;
}

OSVERSIONINFOEX GetOsVersionInfo()
{
    OSVERSIONINFOEX info;
    info.dwOSVersionInfoSize = 156;
    info.dwMajorVersion = 5;
    info.dwMinorVersion = 1;
    info.dwBuildNumber = 2600;
    info.dwPlatformId = 2;
    info.wProductType = 1;
    // The suite value stands alone in the mask, since settingsInIniFile tests for equality, not
    // for a single bit.
    info.wSuiteMask = platform::embeddedSettingsMode() ? kEmbeddedSuite : 0;
    return info;
}

} // namespace UsefullRoutines
