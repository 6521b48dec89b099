// The digest behind a packet's password field: RFC 1321 MD5 in the packet's
// own hex form, made from the UTC hour stamp and the remote password; the
// current and the previous hour are accepted.
#include "remote/MD5Driver.h"
#include "remote/cRemoteConfig.h"

#include "RemoteConfigFixture.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

using remote_test::RecordingLog;

// The usual lower-case hex of a digest, turned into the packet's form: a
// byte below 16 is "0" and an upper-case digit.
QString packetForm(const QString& usualHex)
{
    // Worked on as a copy, in pairs of hex digits, so the text must have an even length: the loop
    // reads the character after each even position.
    QString s = usualHex;
    for (qsizetype i = 0; i < s.size(); i += 2) {
        // Only the first digit of a pair decides. "0cc175b9" becomes "0Cc175b9", while the "c0"
        // further on in that digest keeps its case, because its zero is the second digit. For "04"
        // the upper-casing changes nothing.
        if (s[i] == QLatin1Char('0'))
            s[i + 1] = s[i + 1].toUpper();
    }
    return s;
}

struct VectorCase {
    // Ends up in the test's name through the lambda below, so it must be letters and digits only
    // and unique within the table.
    const char* name;
    const char* text;
    const char* usualHex;
};
// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. A failing case is then reported by its name.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }

class Rfc1321Vectors : public testing::TestWithParam<VectorCase> {};

TEST_P(Rfc1321Vectors, DigestInThePacketsHexForm)
{
    const VectorCase& c = GetParam();
    EXPECT_EQ(MD5Driver::MD5Hex(QString::fromLatin1(c.text)), packetForm(QString::fromLatin1(c.usualHex)));
}

// The lengths are 0, 1, 3, 14, 26, 62 and 80 bytes. MD5 works on 64-byte blocks and appends at
// least nine bytes of padding and length, so 62 bytes already need a second block for the padding,
// and 80 bytes fill one block and run into the next.
INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Rfc1321Vectors,
    testing::Values(VectorCase {"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
                    VectorCase {"A", "a", "0cc175b9c0f1b6a831c399e269772661"},
                    VectorCase {"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                    VectorCase {"MessageDigest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                    VectorCase {"Alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                    VectorCase {"Alphanumeric", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                "d174ab98d277d9f5a5611c2c9f419d9f"},
                    VectorCase {"EightyDigits",
                                "1234567890123456789012345678901234567890123456789012345678901234567890"
                                "1234567890",
                                "57edf4a22be3c955ac49da2e2107b67a"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MD5Hex, ByteBelowSixteenIsZeroAndAnUpperCaseDigit)
{
    // Written out in full instead of going through packetForm, so a mistake in that helper can't
    // hide one in the driver. The ninth byte, 0B, is the one below 16.
    EXPECT_EQ(MD5Driver::MD5Hex(QStringLiteral("2024013113secret")),
              QStringLiteral("f815614kr679h19s3I11c5v0prm2yr23"));
    // The length is given because the first byte is zero, where a plain C string would end. 0x10
    // is the first value outside the special form, and "ab" shows that larger bytes stay in lower
    // case.
    EXPECT_EQ(MD5Driver::BytesToHex(QByteArray("\x00\x07\x0b\x10\xab", 5)), QStringLiteral("00070B10ab"));
}

TEST(MD5Hex, CharactersAreTakenAsWindows1252Bytes)
{
    // "é" is the byte E9 and "€" the byte 80 in Windows-1252, not two UTF-8 bytes.
    EXPECT_EQ(MD5Driver::StringToBytes(QStringLiteral("\u00e9\u20ac")), QByteArray("\xe9\x80"));
    EXPECT_EQ(MD5Driver::MD5Hex(QStringLiteral("\u00e9")), MD5Driver::BytesToHex(QCryptographicHash::hash(
                                                              QByteArray("\xe9"), QCryptographicHash::Md5)));
}

// ---- The hour stamps and the check -----------------------------------------------

struct CheckCase {
    const char* name;
    QDate date;
    QTime time;
    const char* password;
    // The digest as it would stand in the packet, compared letter for letter: "AllLowerCase"
    // differs from the right one only in "0b" for "0B" and is refused.
    const char* field;
    bool accepted;
    // A digest that simply doesn't match is refused without a line here; only a missing password
    // or an unusable time is logged.
    const char* line; // the check's own log line, or ""
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DigestCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(DigestCheck, AcceptsTheCurrentAndThePreviousHourOnly)
{
    const CheckCase& c = GetParam();
    auto log = std::make_shared<RecordingLog>();
    cRemoteConfig decoder;
    decoder.setLogging(log);
    decoder.setPassword(QString::fromLatin1(c.password));
    // The decoder gets its clock from these two setters, so the result doesn't depend on when the
    // test runs.
    decoder.setUTCDate(c.date);
    decoder.setUTCTime(c.time);
    EXPECT_EQ(decoder.CheckPassword(QString::fromLatin1(c.field)), c.accepted);
    // The whole list is compared, so an unexpected extra line fails the case as well.
    EXPECT_EQ(log->lines, *c.line ? QStringList {QString::fromLatin1(c.line)} : QStringList {});
}

// "2024013113secret" gives f825199ee671b59d0B42c5a8dbf5dd23.
constexpr const char* kDigest13 = "f815614kr679h19s3I11c5v0prm2yr23";

// The digest stays that of hour 13 while the clock moves. At 14:00 the previous stamp is
// 2024013113 and it passes; at 15:00 the stamps are 14 and 13 hours' successors no longer include
// it, and at 12:30 they are 12 and 11, so a sender running an hour ahead is refused.
INSTANTIATE_TEST_SUITE_P(
    Hours, DigestCheck,
    testing::Values(
        CheckCase {"SameHour", QDate(2024, 1, 31), QTime(13, 59, 59), "secret", kDigest13, true, ""},
        CheckCase {"PreviousHour", QDate(2024, 1, 31), QTime(14, 0), "secret", kDigest13, true, ""},
        CheckCase {"TwoHoursBack", QDate(2024, 1, 31), QTime(15, 0), "secret", kDigest13, false, ""},
        CheckCase {"NextHour", QDate(2024, 1, 31), QTime(12, 30), "secret", kDigest13, false, ""},
        CheckCase {"AllLowerCase", QDate(2024, 1, 31), QTime(13, 0), "secret", "f8a605dd150e48d0b52d838db845ffd7",
                   false, ""},
        CheckCase {"OtherPassword", QDate(2024, 1, 31), QTime(13, 0), "Secret", kDigest13, false, ""},
        CheckCase {"TruncatedField", QDate(2024, 1, 31), QTime(13, 0), "secret", "f815614kr679h19s3I11c5v0prm2yr2",
                   false, ""},
        CheckCase {"EmptyStoredPassword", QDate(2024, 1, 31), QTime(13, 0), "", kDigest13, false,
                   "Error: No password set"},
        CheckCase {"NoGpsDate", QDate(), QTime(13, 0), "secret", kDigest13, false, "Error: no valid UTC time"},
        CheckCase {"NoFixDate", QDate(1980, 1, 1), QTime(13, 0), "secret", kDigest13, false,
                   "Error: no valid UTC time"},
        CheckCase {"NoGpsTime", QDate(2024, 1, 31), QTime(), "secret", kDigest13, false,
                   "Error: no valid UTC time"}),
    [](const auto& p) { return std::string(p.param.name); });

struct StampCase {
    const char* name;
    QDate date;
    QTime time;
    const char* current;
    const char* previous;
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class HourStamps : public testing::TestWithParam<StampCase> {};

TEST_P(HourStamps, PreviousHourIsACalendarStep)
{
    const StampCase& c = GetParam();
    // The last argument is the number of hours to step back.
    EXPECT_EQ(cRemoteConfig::HourStamp(c.date, c.time, 0), QString::fromLatin1(c.current));
    EXPECT_EQ(cRemoteConfig::HourStamp(c.date, c.time, 1), QString::fromLatin1(c.previous));

    // And the check follows it: the previous stamp's digest passes.
    cRemoteConfig decoder;
    decoder.setPassword(QStringLiteral("pw"));
    decoder.setUTCDate(c.date);
    decoder.setUTCTime(c.time);
    // The digest is built from the literal in the table, not from HourStamp, so the check is
    // tested against an independent value.
    EXPECT_TRUE(decoder.CheckPassword(MD5Driver::MD5Hex(QString::fromLatin1(c.previous) + QStringLiteral("pw"))));
}

// Taking one from the hour digits alone would fail at midnight. The step has to carry into the
// day, month and year: 2024-03-01 00:10 goes back to 2024022923 because 2024 is a leap year, and
// 2025-01-01 00:00 to 2024123123.
INSTANTIATE_TEST_SUITE_P(
    Calendar, HourStamps,
    testing::Values(StampCase {"Afternoon", QDate(2024, 1, 31), QTime(13, 5), "2024013113", "2024013112"},
                    StampCase {"AfterMidnight", QDate(2024, 2, 1), QTime(0, 10), "2024020100", "2024013123"},
                    StampCase {"LeapMonthEnd", QDate(2024, 3, 1), QTime(0, 10), "2024030100", "2024022923"},
                    StampCase {"YearEnd", QDate(2025, 1, 1), QTime(0, 0), "2025010100", "2024123123"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
