#pragma once
// Changing the configuration and transmit passwords. Each is kept in the
// registry section "Config" as a salted hash; an empty value means the lock is
// off. Nothing here ever recovers a password from what is stored.
#include <QString>

namespace Passwords {

// One of the two change dialogs: the registry key, what the operator is told.
struct Lock {
    QString key;
    QString failureText;
    QString successText;
};
const Lock& configLock();
const Lock& transmitLock();

// The stored text of a lock's key ("" when none).
QString stored(const Lock& lock);

// Changes the password when `oldPassword` is the stored one (empty while
// none is stored) and `confirmation` equals `newPassword`, both exactly and
// case-sensitive. An empty new password switches the lock off. Returns the
// text the operator is shown.
QString change(const Lock& lock, const QString& oldPassword, const QString& newPassword, const QString& confirmation);

// The longest transmit password: what its verification box takes.
constexpr int kTransmitPasswordMaxLength = 20;

} // namespace Passwords
