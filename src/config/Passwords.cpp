/*
 * Changes the two passwords through one routine. A Lock carries the settings key and the
 * operator's messages, so both dialogs share the same check and storage and differ only in that
 * data.
 */
#include "config/Passwords.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Passwords.h"
#include "core/UsefullRoutines_Settings.h"

namespace Passwords {
namespace {

const QString kSection = QStringLiteral("Config");

} // namespace

const Lock& configLock()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Lock lock {QStringLiteral("Config Password"), QStringLiteral("Config Password Failure!"),
                            QStringLiteral("New Config Password Registered OK!")};
    return lock;
}

const Lock& transmitLock()
{
    static const Lock lock {QStringLiteral("Transmit Password"), QStringLiteral("Transmit Password Failure!"),
                            QStringLiteral("New Transmit Password Registered OK!")};
    return lock;
}

QString stored(const Lock& lock)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, kSection, lock.key, QString());
}

QString change(const Lock& lock, const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    // A value in the old encoding still verifies; the new one is stored hashed.
    if (!UsefullRoutines::VerifyStoredPassword(stored(lock), oldPassword) || confirmation != newPassword)
        return lock.failureText;
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, kSection, lock.key,
                                   UsefullRoutines::HashPassword(newPassword));
    return lock.successText;
}

} // namespace Passwords
