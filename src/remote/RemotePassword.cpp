/*
 * Reads and replaces the remote password in the settings; stored() goes to the settings on each
 * call, so a change counts from the next read.
 */
#include "remote/RemotePassword.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Passwords.h"
#include "core/UsefullRoutines_Settings.h"

namespace RemotePassword {

QString stored()
{
    return UsefullRoutines::UnscrambleFromHex(
        UsefullRoutines::GetSettingEx(Definitions::gProductName, kSection, kKey, QString()));
}

QString change(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    if (oldPassword != stored() || confirmation != newPassword)
        return kFailureText;
    // A character the stored form cannot hold would change the password
    // behind the operator's back.
    const QString scrambled = UsefullRoutines::ScrambleToHex(newPassword);
    // Unscrambling the result before saving proves that stored() can give the same text back; on a
    // mismatch the old password stays in place.
    if (UsefullRoutines::UnscrambleFromHex(scrambled) != newPassword)
        return kFailureText;
    if (!UsefullRoutines::SaveSettingEx(Definitions::gProductName, kSection, kKey, scrambled))
        return kFailureText;
    return kSuccessText;
}

} // namespace RemotePassword
