#pragma once
// Registry settings of the application and the operating-system version that
// decides where they live.
//
// Normally a registry setting is a value in the per-user registry store
// (platform::registry()). In the embedded mode (KESTROVA_EMBEDDED_SETTINGS=1,
// reported by GetOsVersionInfo as the embedded suite) every such setting is the
// settings-file entry "[<section>_<key>]" instead. The mode follows
// Module1::gOsMajorVersion / gOsSuiteMask, which start-up fills from
// GetOsVersionInfo in its condition checks: settings read before that always
// come from the registry store.
#include <QString>
#include <QtGlobal>

// The version record the start-up checks read.
struct OSVERSIONINFOEX {
    quint32 dwOSVersionInfoSize = 156;
    quint32 dwMajorVersion = 0;
    quint32 dwMinorVersion = 0;
    quint32 dwBuildNumber = 0;
    quint32 dwPlatformId = 0;
    QString szCSDVersion;
    quint16 wServicePackMajor = 0;
    quint16 wServicePackMinor = 0;
    quint16 wSuiteMask = 0;
    quint8 wProductType = 0;
    quint8 wReserved = 0;
};

namespace Module1 {
// 0 until start-up's condition checks store GetOsVersionInfo's answer.
extern quint16 gOsMajorVersion;
extern quint16 gOsSuiteMask;
}

namespace UsefullRoutines {

// The registry setting, or `defaultValue` when it does not exist. In the
// embedded mode the settings-file entry "[<section>_<key>]", or `defaultValue`
// when that is empty or absent. `appName` is always the product name: the
// store holds this program's settings only.
QString GetSettingEx(const QString& appName, const QString& section, const QString& key,
                     const QString& defaultValue = QString());
// Stores the registry setting; in the embedded mode sets the settings-file
// entry and writes the settings file at once. False when the settings file
// refused or failed to save the value.
bool SaveSettingEx(const QString& appName, const QString& section, const QString& key, const QString& value);

// The system version as the program's checks understand it. Linux stands in
// for Windows XP (5.1, build 2600, NT platform); with
// KESTROVA_EMBEDDED_SETTINGS=1 the suite mask is the embedded suite (64), so
// that start-up switches the registry settings into the settings file.
OSVERSIONINFOEX GetOsVersionInfo();

// --- helpers of our own ---

// True when the registry settings live in the settings file: major version 5
// with a suite mask of exactly 64.
bool settingsInIniFile();
// The settings-file key of a registry setting in the embedded mode.
QString embeddedIniKey(const QString& section, const QString& key);

} // namespace UsefullRoutines
