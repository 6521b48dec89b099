/*
 * Turns passwords into stored text and checks typed ones against it. Two reversible encodings
 * share decodePairs, which joins two symbols into one Windows-1252 code and passes it through a
 * decoder. The one-way form runs HashPassword into pbkdf2Sha256 and writes scheme, iteration
 * count, salt and hash joined by '$'. VerifyStoredPassword reads those fields back to repeat the
 * derivation, and treats text without the scheme prefix as nibble text. No state is kept between
 * calls.
 */
#include "core/UsefullRoutines_Passwords.h"

#include "core/UsefullRoutines.h"

#include "platform/TextCodec.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <array>

namespace UsefullRoutines {

namespace {

// Both must stay as they are: stored passwords are only readable with them.
constexpr char kNibbleAlphabet[] = "K7M2X9B4Q0T5H8R3";
constexpr quint8 kScrambleXor = 0xA7;
constexpr quint8 kScrambleAdd = 0x4B;

// The prefix tells the two stored forms apart: its lower-case letters, '-' and the following '$'
// are not in kNibbleAlphabet, so nibble text can never be taken for a hash.
const QString kHashScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds a stored iteration count, so a damaged setting cannot freeze the
// program while it verifies.
constexpr int kMaxIterations = 10000000;

int nibbleValue(QChar symbol)
{
    // Stops at 16 because the array also holds a terminating zero, which must not count as a
    // symbol. The match is case-sensitive.
    for (int i = 0; i < 16; ++i) {
        if (symbol == QLatin1Char(kNibbleAlphabet[i]))
            return i;
    }
    return -1;
}

// XOR, rotate left by 3, then add modulo 256; each step can be undone, so no two codes share a
// result. Example: 0x41 becomes 0xE6, then 0x37, then 0x82.
quint8 scramble(quint8 code)
{
    const quint8 mixed = code ^ kScrambleXor;
    const quint8 rotated = static_cast<quint8>((mixed << 3) | (mixed >> 5));
    return static_cast<quint8>(rotated + kScrambleAdd);
}

quint8 unscramble(quint8 code)
{
    // Undoes the steps of scramble in reverse order: 0x82 gives 0x37, 0xE6 and then 0x41. The
    // casts drop the bits that integer promotion leaves above the low byte.
    const quint8 rotated = static_cast<quint8>(code - kScrambleAdd);
    const quint8 mixed = static_cast<quint8>((rotated >> 3) | (rotated << 5));
    return mixed ^ kScrambleXor;
}

// Decodes a text of two symbols per character (high and low half of the
// code), each symbol valued by `symbolValue`, each code passed through
// `decode`. A text of odd length or with a foreign symbol gives "" and ok false.
template <class SymbolValue, class Decode>
QString decodePairs(const QString& encoded, SymbolValue symbolValue, Decode decode, bool* ok)
{
    // Failure is set first so that every early return reports it. Empty text passes both checks
    // and gives "" with ok true, so only `ok` tells it from a bad text.
    if (ok)
        *ok = false;
    if (encoded.size() % 2 != 0)
        return {};
    QByteArray codes;
    codes.reserve(encoded.size() / 2);
    for (qsizetype i = 0; i < encoded.size(); i += 2) {
        const int high = symbolValue(encoded[i]);
        const int low = symbolValue(encoded[i + 1]);
        if (high < 0 || low < 0)
            return {};
        codes.append(static_cast<char>(decode(static_cast<quint8>(high * 16 + low))));
    }
    if (ok)
        *ok = true;
    return platform::fromWindows1252(codes);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of every byte instead of leaving at the first mismatch, so the
    // time taken does not show where equal-length inputs differ.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray sha256(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// QByteArray::fromHex skips invalid characters silently, so damaged fields have to be refused
// before they are converted.
bool isStrictHex(const QString& text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (QChar c : text) {
        if (hexDigitValue(c) < 0)
            return false;
    }
    return true;
}

} // namespace

QString EncodeNibbleText(const QString& password)
{
    const QByteArray codes = platform::toWindows1252(password);
    QString encoded;
    encoded.reserve(codes.size() * 2);
    for (char byte : codes) {
        const auto code = static_cast<quint8>(byte);
        // High half first, as decodePairs expects: code 0x41 gives index 4 and index 1, "X7".
        encoded += QLatin1Char(kNibbleAlphabet[code / 16]);
        encoded += QLatin1Char(kNibbleAlphabet[code % 16]);
    }
    return encoded;
}

QString DecodeNibbleText(const QString& encoded, bool* ok)
{
    return decodePairs(encoded, nibbleValue, [](quint8 code) { return code; }, ok);
}

QString ScrambleToHex(const QString& password)
{
    const QByteArray codes = platform::toWindows1252(password);
    QString encoded;
    encoded.reserve(codes.size() * 2);
    // The width of 2 with '0' fill keeps small codes at two digits; without it the pairs would
    // shift and decoding would fail.
    for (char byte : codes)
        encoded += QStringLiteral("%1").arg(scramble(static_cast<quint8>(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return encoded;
}

QString UnscrambleFromHex(const QString& encoded, bool* ok)
{
    return decodePairs(encoded, hexDigitValue, unscramble, ok);
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray derived;
    // Each round yields 32 bytes, so a length of 40 takes two rounds and cuts 64 bytes back to 40.
    // Block numbers start at 1 and enter the HMAC in big-endian order, as PBKDF2 demands.
    for (quint32 block = 1; derived.size() < length; ++block) {
        const char blockIndex[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        // reset() drops the message but keeps the key, so one object serves all rounds.
        mac.reset();
        mac.addData(salt);
        mac.addData(blockIndex, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the salted first HMAC already counts as one iteration. Each later
        // result feeds the next and is XORed into t.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        derived += t;
    }
    derived.truncate(length);
    return derived;
}

// `iterations` should lie in 1..kMaxIterations, since VerifyStoredPassword refuses a stored count
// outside that range.
QString HashPassword(const QString& password, int iterations)
{
    if (password.isEmpty())
        return {};
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, iterations, kHashBytes);
    return kHashScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(hash.toHex());
}

bool VerifyStoredPassword(const QString& stored, const QString& typed, bool* needsRehash)
{
    if (needsRehash)
        *needsRehash = false;
    if (stored.isEmpty())
        return typed.isEmpty();

    if (stored.startsWith(kHashScheme + QLatin1Char('$'))) {
        const QStringList parts = stored.split(QLatin1Char('$'));
        // Scheme, count, salt and hash make exactly four parts. A malformed hash is refused here
        // and never falls through to the nibble decoder.
        if (parts.size() != 4 || !isStrictHex(parts[2]) || !isStrictHex(parts[3]))
            return false;
        bool numeric = false;
        // The count comes from the stored text, so hashes made with another count still verify.
        const int iterations = parts[1].toInt(&numeric);
        if (!numeric || iterations < 1 || iterations > kMaxIterations)
            return false;
        const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
        const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
        if (expected.size() != kHashBytes)
            return false;
        const bool matches = constantTimeEquals(
            pbkdf2Sha256(typed.toUtf8(), salt, iterations, kHashBytes), expected);
        // Set only on a match, because only then is the typed text known to be right for storing
        // again.
        if (matches && needsRehash)
            *needsRehash = iterations < kPasswordHashIterations;
        return matches;
    }

    // Stored by an older version in the nibble encoding.
    bool decoded = false;
    const QString legacy = DecodeNibbleText(stored, &decoded);
    if (!decoded)
        return false;
    // Comparing digests keeps the comparison's time independent of where the
    // texts first differ.
    const bool matches = constantTimeEquals(sha256(legacy), sha256(typed));
    if (matches && needsRehash)
        *needsRehash = true;
    return matches;
}

} // namespace UsefullRoutines
