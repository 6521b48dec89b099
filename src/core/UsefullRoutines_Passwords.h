#pragma once
// How the three user passwords are stored among the registry settings.
//
// The configuration and transmit passwords are only ever compared with what
// the operator types, so they are stored as a salted PBKDF2-SHA256 hash
// ("pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"). An empty stored text
// still means "no password set". A value in the older nibble encoding is
// accepted by VerifyStoredPassword, which then asks the caller to store the
// typed password again with HashPassword.
//
// The remote-configuration password has to stay recoverable because the
// digest of a remote packet is computed from it; it keeps the reversible hex
// scrambling, lives only in the owner-only registry store and is never logged.
#include <QByteArray>
#include <QString>

namespace UsefullRoutines {

// Nibble encoding: each character's Windows-1252 code becomes two symbols of
// the program's own 16-symbol alphabet (digits and upper-case letters), high
// half first. Only still needed to read passwords stored by older versions.
QString EncodeNibbleText(const QString& password);
// The inverse. A text this program did not write (odd length, a symbol outside
// the alphabet) gives "" and sets *ok to false.
QString DecodeNibbleText(const QString& encoded, bool* ok = nullptr);

// Hex scrambling of the remote-configuration password: each character's
// Windows-1252 code passes through a fixed reversible 8-bit transformation and
// is written as two upper-case hex digits.
QString ScrambleToHex(const QString& password);
// The inverse. Odd length or a non-hex digit gives "" and sets *ok to false.
QString UnscrambleFromHex(const QString& encoded, bool* ok = nullptr);

// The iteration count new hashes get; stored hashes with fewer ask for a rehash.
constexpr int kPasswordHashIterations = 200000;

// The stored text for a newly set password: "" for the empty password (no
// password), else a salted PBKDF2-SHA256 hash with a fresh random salt.
QString HashPassword(const QString& password, int iterations = kPasswordHashIterations);

// Whether `typed` is the password whose stored text is `stored`. An empty
// stored text matches only the empty password. A stored hash that cannot be
// parsed matches nothing. When the password matches but its stored form is
// out of date (the old nibble encoding, or fewer iterations than new hashes
// get) *needsRehash is set: store HashPassword(typed) in its place.
bool VerifyStoredPassword(const QString& stored, const QString& typed, bool* needsRehash = nullptr);

// PBKDF2 with HMAC-SHA256 (RFC 8018), `length` bytes of derived key.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace UsefullRoutines
