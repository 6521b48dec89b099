/*
 * Covers two reversible encodings of stored passwords and the salted PBKDF2 hash that is stored in
 * their place. The encodings share one set of tests, run through function objects, with fixed
 * expected values so that existing data stays readable. The hash tests check the key derivation,
 * the layout of the stored text and the comparison with a typed password. A further table shows
 * when a successful check also asks the caller to store the password again.
 */
#include "core/UsefullRoutines_Passwords.h"
#include "platform/TextCodec.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace UsefullRoutines;

// Holds each of the 256 byte values once, decoded as Windows-1252, so the round trip also covers
// control codes and characters such as the euro sign.
QString everyCode()
{
    QByteArray bytes;
    for (int code = 0; code < 256; ++code)
        bytes.append(static_cast<char>(code));
    return platform::fromWindows1252(bytes);
}

struct EncodingCase {
    const char* name;
    std::function<QString(const QString&)> encode;
    std::function<QString(const QString&, bool*)> decode;
    QString password;
    QString stored; // pinned: passwords already stored must stay readable

    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class StoredEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(StoredEncoding, KnownValueAndRoundTrip)
{
    const EncodingCase& c = GetParam();
    EXPECT_EQ(c.encode(c.password), c.stored);
    // Starts at the opposite of the expected result, so the decoder has to write the flag itself.
    bool ok = false;
    EXPECT_EQ(c.decode(c.stored, &ok), c.password);
    EXPECT_TRUE(ok);
}

TEST_P(StoredEncoding, EveryCodeRoundTripsInTwiceTheLength)
{
    const EncodingCase& c = GetParam();
    const QString all = everyCode();
    const QString encoded = c.encode(all);
    // Each character takes two symbols, so the 256 characters give 512.
    EXPECT_EQ(encoded.size(), 2 * all.size());
    for (QChar symbol : encoded)
        EXPECT_TRUE(symbol.isDigit() || (symbol >= 'A' && symbol <= 'Z')) << int(symbol.unicode());
    // The success flag is optional; null means the caller does not want it.
    EXPECT_EQ(c.decode(encoded, nullptr), all);
}

TEST_P(StoredEncoding, TextNotWrittenByUsIsRejected)
{
    const EncodingCase& c = GetParam();
    // "ABC" fails for its odd length, since symbols come in pairs. The others have an even length
    // and fail for characters outside the alphabet in use.
    for (const QString& bad : {QString("ABC"), QString("zz"), QString("G0"), QString("1-"), QString("é1")}) {
        bool ok = true;
        EXPECT_EQ(c.decode(bad, &ok), QString()) << bad.toStdString();
        EXPECT_FALSE(ok) << bad.toStdString();
    }
}

// The wrappers give both encodings the same two signatures, so one row type and one set of tests
// can hold either.
const auto kNibbleEncode = [](const QString& p) { return EncodeNibbleText(p); };
const auto kNibbleDecode = [](const QString& s, bool* ok) { return DecodeNibbleText(s, ok); };
const auto kHexEncode = [](const QString& p) { return ScrambleToHex(p); };
const auto kHexDecode = [](const QString& s, bool* ok) { return UnscrambleFromHex(s, ok); };

// Changing an expected value here means that passwords stored earlier no longer decode. The
// high-code rows go through fromUtf8 so that each accented letter is one character: eight letters,
// sixteen symbols.
INSTANTIATE_TEST_SUITE_P(
    UsefullRoutines, StoredEncoding,
    testing::Values(
        EncodingCase {"NibbleEmpty", kNibbleEncode, kNibbleDecode, "", ""},
        EncodingCase {"NibbleOneLetter", kNibbleEncode, kNibbleDecode, "A", "X7"},
        EncodingCase {"NibbleWord", kNibbleEncode, kNibbleDecode, "Secret1", "92B9B24MB94X27"},
        EncodingCase {"NibbleHighCodes", kNibbleEncode, kNibbleDecode, QString::fromUtf8("pässwörd"),
                      "4KRX4242443B4MBX"},
        EncodingCase {"HexEmpty", kHexEncode, kHexDecode, "", ""},
        EncodingCase {"HexOneLetter", kHexEncode, kHexDecode, "A", "82"},
        EncodingCase {"HexWord", kHexEncode, kHexDecode, "Secret1", "F26171F961E9FF"},
        EncodingCase {"HexHighCodes", kHexEncode, kHexDecode, QString::fromUtf8("pässwörd"),
                      "0965F1F1D1D5F969"}),
    [](const testing::TestParamInfo<EncodingCase>& row) { return std::string(row.param.name); });

TEST(UsefullRoutines, HexDecodingAcceptsLowerCaseDigits)
{
    EXPECT_EQ(UnscrambleFromHex("f26171f961e9ff"), QString("Secret1"));
}

// An output of 64 bytes needs two SHA-256 blocks of 32, so joining the blocks is tested as well as
// the repeated rounds.
TEST(UsefullRoutines, Pbkdf2MatchesPublishedVectors)
{
    EXPECT_EQ(pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    EXPECT_EQ(pbkdf2Sha256("Password", "NaCl", 80000, 64).toHex(),
              QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"));
}

TEST(UsefullRoutines, HashedPasswordVerifiesAndIsSaltedAndSelfDescribing)
{
    const QString stored = HashPassword(QString::fromUtf8("Br€ak 1"));
    const QStringList parts = stored.split('$');
    // An assertion rather than an expectation, because the lines below index all four parts.
    ASSERT_EQ(parts.size(), 4) << stored.toStdString();
    EXPECT_EQ(parts[0], QString("pbkdf2-sha256"));
    EXPECT_EQ(parts[1].toInt(), kPasswordHashIterations);
    // Salt and hash are written in hex, so 32 digits are 16 bytes of salt and 64 digits are 32
    // bytes of hash.
    EXPECT_EQ(parts[2].size(), 32);
    EXPECT_EQ(parts[3].size(), 64);
    EXPECT_FALSE(stored.contains("Br"));

    bool rehash = true;
    EXPECT_TRUE(VerifyStoredPassword(stored, QString::fromUtf8("Br€ak 1"), &rehash));
    EXPECT_FALSE(rehash);

    // The same checks on a cheaper hash keep the test quick.
    const QString cheap = HashPassword(QString::fromUtf8("Br€ak 1"), 1000);
    EXPECT_TRUE(VerifyStoredPassword(cheap, QString::fromUtf8("Br€ak 1")));
    EXPECT_FALSE(VerifyStoredPassword(cheap, QString::fromUtf8("br€ak 1")));
    EXPECT_FALSE(VerifyStoredPassword(cheap, QString::fromUtf8("Br€ak 1 ")));
    // The euro sign must not be reduced to a question mark before hashing, or these two passwords
    // would match.
    EXPECT_FALSE(VerifyStoredPassword(cheap, QString::fromUtf8("Br?ak 1")));
    EXPECT_FALSE(VerifyStoredPassword(cheap, ""));

    // A fresh salt each time: the same password never gives the same text.
    EXPECT_NE(HashPassword("same", 1), HashPassword("same", 1));
}

TEST(UsefullRoutines, EmptyStoredPasswordMeansNone)
{
    // No password is stored as empty text, not as the hash of an empty one, and then only an empty
    // entry matches.
    EXPECT_EQ(HashPassword(""), QString());
    bool rehash = true;
    EXPECT_TRUE(VerifyStoredPassword("", "", &rehash));
    EXPECT_FALSE(rehash);
    EXPECT_FALSE(VerifyStoredPassword("", "anything"));
}

struct RehashCase {
    const char* name;
    QString stored;
    QString typed;
    bool matches;
    bool needsRehash;

    friend void PrintTo(const RehashCase& c, std::ostream* os) { *os << c.name; }
};

class StoredPasswordCheck : public testing::TestWithParam<RehashCase> {};

TEST_P(StoredPasswordCheck, MatchAndRehash)
{
    // Begins as the wrong answer, so a check that leaves the flag unwritten fails the row.
    bool rehash = !GetParam().needsRehash;
    EXPECT_EQ(VerifyStoredPassword(GetParam().stored, GetParam().typed, &rehash), GetParam().matches);
    EXPECT_EQ(rehash, GetParam().needsRehash);
}

// A rehash is asked for only after a match, since only then is the typed password known to be
// right; old encodings and hashes with 1000 iterations both qualify. The damaged value "92B9B" has
// five symbols and cannot be decoded, and it is tried with an empty password because a failed
// decode also returns empty text, which must not count as a match. The count 2000000000 fits in an
// int, so it takes an upper limit, not a parse error, to refuse it.
INSTANTIATE_TEST_SUITE_P(
    UsefullRoutines, StoredPasswordCheck,
    testing::Values(
        RehashCase {"OldNibbleValueMatchesOnceThenRehash", EncodeNibbleText("Secret1"), "Secret1", true, true},
        RehashCase {"OldNibbleValueWrongPassword", EncodeNibbleText("Secret1"), "secret1", false, false},
        RehashCase {"OldNibbleValuePrefixIsNoMatch", EncodeNibbleText("Secret1"), "Secret", false, false},
        RehashCase {"DamagedOldValueMatchesNothing", "92B9B", "", false, false},
        RehashCase {"FewIterationsAskForRehash", HashPassword("pw", 1000), "pw", true, true},
        RehashCase {"FewIterationsWrongPassword", HashPassword("pw", 1000), "pW", false, false},
        RehashCase {"MissingHashField", "pbkdf2-sha256$1000$00112233", "pw", false, false},
        RehashCase {"ZeroIterations",
                    "pbkdf2-sha256$0$00112233445566778899aabbccddeeff$"
                    "0000000000000000000000000000000000000000000000000000000000000000",
                    "", false, false},
        RehashCase {"HugeIterationsRefused",
                    "pbkdf2-sha256$2000000000$00112233445566778899aabbccddeeff$"
                    "0000000000000000000000000000000000000000000000000000000000000000",
                    "pw", false, false},
        RehashCase {"ShortHashRefused", "pbkdf2-sha256$1000$0011$00", "pw", false, false},
        RehashCase {"NonHexSaltRefused",
                    "pbkdf2-sha256$1000$zz$"
                    "0000000000000000000000000000000000000000000000000000000000000000",
                    "pw", false, false}),
    [](const testing::TestParamInfo<RehashCase>& row) { return std::string(row.param.name); });

} // namespace
