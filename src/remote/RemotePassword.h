#pragma once
// The remote password: the shared secret behind the digest of a
// remote-configuration packet. Kept among the registry settings (section
// "Config", key "Remote Password") in its scrambled hex form, because the
// digest has to be computed from the password itself. Never logged. Empty
// (nothing stored) refuses every packet.
#include <QString>

namespace RemotePassword {

inline const QString kSection = QStringLiteral("Config");
inline const QString kKey = QStringLiteral("Remote Password");
inline const QString kFailureText = QStringLiteral("Remote Password Failure!");
inline const QString kSuccessText = QStringLiteral("New Remote Password Registered OK!");

// The stored password in plain text ("" when none or unreadable).
QString stored();

// Stores `newPassword` when `oldPassword` is the stored one ("" while none
// is stored) and `confirmation` equals `newPassword`, both exactly. Returns
// the text the operator is shown.
QString change(const QString& oldPassword, const QString& newPassword, const QString& confirmation);

} // namespace RemotePassword
