// The packet's grammar: markers, size rule, digest field, commands with their
// escaped parameters, end line and data block; the decoder's log lines; the
// limits; and many generated and mutated texts that must neither crash nor
// hang the decoder.
#include "remote/cRemoteConfig.h"

#include "RemoteConfigFixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using remote_test::packet;
using remote_test::RecordingLog;

// Has the 32 characters of a digest, which is all that ParsePacket needs; the value is not
// compared with any password in the tests that only parse.
const QString kDigest = QStringLiteral("0123456789abcdef0123456789abcdef");

struct GrammarCase {
    const char* name;
    QString text;
    QStringList commands; // "NAME(p1|p2)" for each command; "NAME" without "#"
    QStringList lines;    // the parser's own log lines
    // What follows the line end behind the end marker, with its own line breaks kept.
    QString data;
};
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.name; }

QString describe(const RemoteConfigCommand& c)
{
    // Keeps "no parameters" apart from "one empty parameter": "$SAVEHTML" would give "SAVEHTML",
    // but "$SAVEHTML#" gives "SAVEHTML()".
    if (c.ParamCount == 0)
        return c.Name;
    QStringList params;
    // Only the first ParamCount entries count as parameters, so nothing is said about the content
    // of later ones.
    for (int i = 0; i < c.ParamCount; ++i)
        params << c.Param[size_t(i)];
    // The bar makes empty parameters visible, as in "X(a||b)". A table entry must not have a bar
    // inside a parameter, since it would look like another separator.
    return c.Name + QLatin1Char('(') + params.join(QLatin1Char('|')) + QLatin1Char(')');
}

class Grammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(Grammar, ParsesCommandsParametersAndData)
{
    const GrammarCase& c = GetParam();
    auto log = std::make_shared<RecordingLog>();
    cRemoteConfig decoder;
    decoder.setLogging(log);
    // Parsing needs neither password nor time, so none is set. The log then holds the parser's
    // lines alone, without those that DecodePacket adds.
    const RemoteConfigPacket p = decoder.ParsePacket(c.text);
    QStringList commands;
    for (const RemoteConfigCommand& command : p.Commands)
        commands << describe(command);
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(log->lines, c.lines);
    EXPECT_EQ(p.Data, c.data);
    // Stays false even for a well-formed packet, because parsing doesn't check the digest. A
    // caller must not act on the commands on the strength of ParsePacket alone.
    EXPECT_FALSE(p.PasswordOK);
    EXPECT_FALSE(p.OverLimit);
}

// Exactly the shortest text the size rule lets through between the markers. One character less, as
// in "ThirtyOneBetweenMarkers", is refused with a log line.
const QString kPad = QString(32, QLatin1Char('a'));

// In the text itself, a\&b is one parameter, while in a\\&b the backslashes pair up and the
// ampersand splits, giving "a\" and "b". A later error doesn't discard what was already read:
// "$A$B\$PIJHGWYX$" logs an error for the second command but keeps A. The first end marker closes
// the commands, and the data starts after its line end, so a second marker is just data.
INSTANTIATE_TEST_SUITE_P(
    Packets, Grammar,
    testing::Values(
        GrammarCase {"NoCommands", packet(kDigest, QString(), QStringLiteral("data")), {}, {}, "data"},
        GrammarCase {"WithoutThenWithParameter",
                     packet(kDigest, QStringLiteral("$SAVEISP$SETDEFISP#Nudol"), QStringLiteral("x\r\ny")),
                     {"SAVEISP", "SETDEFISP(Nudol)"}, {}, "x\r\ny"},
        GrammarCase {"EachCommandItsOwnParameters",
                     packet(kDigest, QStringLiteral("$A#1&2$B$C#3$D#4&5&6")),
                     {"A(1|2)", "B", "C(3)", "D(4|5|6)"}, {}, ""},
        GrammarCase {"HashRightBeforeDollarIsOneEmptyParameter", packet(kDigest, QStringLiteral("$SAVEHTML#")),
                     {"SAVEHTML()"}, {}, ""},
        GrammarCase {"TwoAmpersandsGiveAnEmptyParameter", packet(kDigest, QStringLiteral("$X#a&&b")),
                     {"X(a||b)"}, {}, ""},
        GrammarCase {"AmpersandBeforeDollarGivesAnEmptyLast", packet(kDigest, QStringLiteral("$X#a&")),
                     {"X(a|)"}, {}, ""},
        GrammarCase {"EscapedAmpersandDoesNotSplit", packet(kDigest, QStringLiteral("$X#a\\&b")), {"X(a&b)"}, {},
                     ""},
        GrammarCase {"DoubledBackslashLetsTheAmpersandCount", packet(kDigest, QStringLiteral("$X#a\\\\&b")),
                     {"X(a\\|b)"}, {}, ""},
        GrammarCase {"EscapedDollarAndHashInAParameter", packet(kDigest, QStringLiteral("$X#p\\$q\\#r#s")),
                     {"X(p$q#r#s)"}, {}, ""},
        GrammarCase {"TwoBackslashesAndHashGiveOneBackslashAndHash", packet(kDigest, QStringLiteral("$X#a\\\\#")),
                     {"X(a\\#)"}, {}, ""},
        GrammarCase {"LowerCaseNameIsRead", packet(kDigest, QStringLiteral("$saveisp")), {"saveisp"}, {}, ""},
        GrammarCase {"EndLineKeepsWhatFollowsTheMarker",
                     cRemoteConfig::kStartMarker + kDigest + QStringLiteral("$A$PIJHGWYX$ tail\r\n$PIJHGWYX$\r\nd"),
                     {"A"}, {}, "$PIJHGWYX$\r\nd"},
        GrammarCase {"ThirtyTwoBetweenMarkers", cRemoteConfig::kStartMarker + kPad + QStringLiteral("$PIJHGWYX$\r\n"),
                     {}, {}, ""},
        GrammarCase {"ThirtyOneBetweenMarkers",
                     cRemoteConfig::kStartMarker + kPad.left(31) + QStringLiteral("$PIJHGWYX$\r\n"), {},
                     {"Error: Wrong size of remote configuration packet"}, ""},
        GrammarCase {"NoStartMarker", QStringLiteral("$XYWGHJI$") + kPad + QStringLiteral("$PIJHGWYX$\r\n"), {},
                     {"Error: SOCID not found"}, ""},
        GrammarCase {"EndMarkerOnlyBeforeTheStart",
                     QStringLiteral("$PIJHGWYX$\r\n") + cRemoteConfig::kStartMarker + kPad, {},
                     {"Error: EOCID not found"}, ""},
        GrammarCase {"DollarRightBehindTheStartMarker",
                     cRemoteConfig::kStartMarker + QStringLiteral("$SAVEHTML#") + kPad
                         + QStringLiteral("$PIJHGWYX$\r\n"),
                     {"SAVEHTML(" + kPad + ")"}, {"Error: Finding password"}, ""},
        GrammarCase {"EscapedEndMarkerIsAnErrorInCommand",
                     cRemoteConfig::kStartMarker + kDigest + QStringLiteral("$A$B\\$PIJHGWYX$\r\n"), {"A"},
                     {"Error: Error in command"}, ""},
        GrammarCase {"EndMarkerEscapedByTheDigest",
                     cRemoteConfig::kStartMarker + kPad + QStringLiteral("\\$PIJHGWYX$\r\n"), {},
                     {"Error: End of command $ missing"}, ""},
        GrammarCase {"NoLineEndAfterTheEndMarker",
                     cRemoteConfig::kStartMarker + kDigest + QStringLiteral("$A$PIJHGWYX$"), {"A"},
                     {"Error: Error in EOCID"}, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Unescape, RemovesEscapesInItsOrder)
{
    // The literals are doubled for C++: the input is \$\#\& and each escape loses its backslash.
    EXPECT_EQ(cRemoteConfig::Unescape(QStringLiteral("\\$\\#\\&")), QStringLiteral("$#&"));
    EXPECT_EQ(cRemoteConfig::Unescape(QStringLiteral("a\\\\")), QStringLiteral("a\\"));
    // "\#" goes before "\\": the second backslash and "#" make the "#".
    EXPECT_EQ(cRemoteConfig::Unescape(QStringLiteral("\\\\#")), QStringLiteral("\\#"));
    // The ampersand follows the same order as the hash. If "\\" were replaced first, \\& would
    // shrink to \& and then to a bare &, losing the backslash. Splitting into parameters must
    // therefore happen before unescaping, as it judges the pairs differently.
    EXPECT_EQ(cRemoteConfig::Unescape(QStringLiteral("\\\\&")), QStringLiteral("\\&"));
}

TEST(ExistConfig, NeedsTheEndMarkerRightBeforeALineEnd)
{
    EXPECT_TRUE(cRemoteConfig::ExistConfig(packet(kDigest, QString())));
    // A single space between the marker and the CR LF is enough to fail, although ParsePacket
    // accepts trailing text on that line.
    EXPECT_FALSE(cRemoteConfig::ExistConfig(cRemoteConfig::kStartMarker + kDigest + QStringLiteral("$PIJHGWYX$ \r\n")));
    // Both markers are present, but the end marker counts only behind the start marker.
    EXPECT_FALSE(cRemoteConfig::ExistConfig(QStringLiteral("$PIJHGWYX$\r\n") + cRemoteConfig::kStartMarker));
    // The digest is already in lower case and the body is empty, so only the markers change: they
    // are matched with their case.
    EXPECT_FALSE(cRemoteConfig::ExistConfig(packet(kDigest, QString()).toLower()));
}

// ---- The limits --------------------------------------------------------------------

QString commands(int count, const QString& command = QStringLiteral("$SAVEISP"))
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += command;
    return s;
}

TEST(Limits, TwoHundredFiftyFiveCommandsAndSixParametersAreRead)
{
    cRemoteConfig decoder;
    // 255 is the last count that is still kept; BeyondTheLimits goes one further with 256.
    EXPECT_EQ(decoder.ParsePacket(packet(kDigest, commands(255))).Commands.size(), 255);
    const RemoteConfigPacket six = decoder.ParsePacket(packet(kDigest, QStringLiteral("$X#1&2&3&4&5&6")));
    ASSERT_EQ(six.Commands.size(), 1);
    EXPECT_EQ(six.Commands[0].ParamCount, 6);
    EXPECT_FALSE(six.OverLimit);
}

struct OverLimitCase {
    const char* name;
    const char* digest;
    QStringList lines; // after "Remote configuration packet found"
};
void PrintTo(const OverLimitCase& c, std::ostream* os) { *os << c.name; }

class BeyondTheLimits : public testing::TestWithParam<OverLimitCase> {};

// The digest is checked before the size: only the password's holder can have
// a packet refused for its size; anyone else's text is no packet at all.
TEST_P(BeyondTheLimits, NoCommandIsKeptAndTheDigestDecidesFirst)
{
    const OverLimitCase& c = GetParam();
    // Each body breaks one limit: the first has 256 commands, the second has seven parameters in
    // its second command. In the second body the harmless SAVEISP in front must be dropped too, so
    // a packet is never half kept.
    for (const QString& body : {commands(256), QStringLiteral("$SAVEISP$X#1&2&3&4&5&6&7")}) {
        auto log = std::make_shared<RecordingLog>();
        cRemoteConfig decoder;
        decoder.setLogging(log);
        decoder.setPassword(QStringLiteral("secret"));
        decoder.setUTCDate(QDate(2024, 1, 31));
        // With the date above this gives the stamp 2024013113, for which the first row's digest is
        // right with "secret".
        decoder.setUTCTime(QTime(13, 0));
        const RemoteConfigPacket p = decoder.DecodePacket(packet(QLatin1String(c.digest), body));
        // Set for the wrong digest too, so OverLimit alone doesn't tell that the sender knew the
        // password; PasswordOK has to be looked at as well.
        EXPECT_TRUE(p.OverLimit);
        EXPECT_EQ(p.Password, QLatin1String(c.digest));
        // The expected value is taken from the row's own log lines, so flag and log can't
        // disagree.
        EXPECT_EQ(p.PasswordOK, c.lines.contains(QStringLiteral("Password check OK")));
        EXPECT_TRUE(p.Commands.isEmpty());
        EXPECT_EQ(log->lines, QStringList {"Remote configuration packet found"} + c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, BeyondTheLimits,
    testing::Values(OverLimitCase {"Authenticated",
                                   "f825199ee671b59d0B42c5a8dbf5dd23",
                                   {"Password check OK",
                                    "Error: packet exceeds the limits (255 commands, 6 parameters a command); "
                                    "nothing was carried out"}},
                    // Fault: refused (and so deleted) before any password check.
                    OverLimitCase {"ForgedDigest", "0123456789abcdef0123456789abcdef",
                                   {"Error: password check failed"}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The decoder's lines ---------------------------------------------------------

class Decode : public testing::Test {
protected:
    // The time falls in hour 13, so the stamp is 2024013113 and the digest below matches the
    // default password. A second call in one test adds its lines to the same log.
    RemoteConfigPacket decode(const QString& text, const QString& password = QStringLiteral("secret"))
    {
        decoder.setLogging(log);
        decoder.setPassword(password);
        decoder.setUTCDate(QDate(2024, 1, 31));
        decoder.setUTCTime(QTime(13, 40));
        return decoder.DecodePacket(text);
    }
    const QString digest = QStringLiteral("f825199ee671b59d0B42c5a8dbf5dd23");
    // Held by the fixture as well as handed to the decoder, so the tests can read the lines
    // afterwards. GoogleTest builds a new fixture for each test, so it starts empty.
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    cRemoteConfig decoder;
};

TEST_F(Decode, AcceptedPacketMarksItsUnknownCommandsByIndex)
{
    const RemoteConfigPacket p = decode(packet(digest, QStringLiteral("$SAVEISP$GETDEBUGLOG#a&1$saveisp$FOO")));
    EXPECT_TRUE(p.PasswordOK);
    ASSERT_EQ(p.Commands.size(), 4);
    EXPECT_TRUE(p.Commands[0].Valid);
    EXPECT_TRUE(p.Commands[1].Valid);
    // The parser reads a lower-case name, but the check of names is case-sensitive, so "saveisp"
    // is marked as unknown.
    EXPECT_FALSE(p.Commands[2].Valid);
    EXPECT_FALSE(p.Commands[3].Valid);
    // The index in the line counts from zero. Unknown commands don't stop the decoding: the packet
    // is still reported as decoded, and whoever carries it out must look at Valid for each
    // command.
    EXPECT_EQ(log->lines, (QStringList {"Remote configuration packet found", "Password check OK",
                                        "Error: command(2 not valid.", "Error: command(3 not valid.",
                                        "Remote Configuration packet successfully decoded"}));
}

TEST_F(Decode, NoCommands)
{
    const RemoteConfigPacket p = decode(packet(digest, QString()));
    EXPECT_TRUE(p.PasswordOK);
    // An empty command list is logged but is no error, and the password is still accepted.
    EXPECT_EQ(log->lines, (QStringList {"Remote configuration packet found", "Password check OK",
                                        "No commands in packet", "Remote Configuration packet successfully decoded"}));
}

TEST_F(Decode, WrongDigestStopsBeforeTheNames)
{
    // Lower-casing changes only "0B" to "0b", so the digest is wrong by the case of one letter.
    const RemoteConfigPacket p = decode(packet(digest.toLower(), QStringLiteral("$FOO")));
    EXPECT_FALSE(p.PasswordOK);
    // The command is there because parsing comes before the digest check. FOO would be invalid
    // either way; that the names were not looked at shows in the log, which has no "command(0 not
    // valid." line.
    EXPECT_FALSE(p.Commands[0].Valid);
    EXPECT_EQ(log->lines, (QStringList {"Remote configuration packet found", "Error: password check failed"}));
}

TEST_F(Decode, EmptyStoredPasswordRefusesEveryPacket)
{
    // The digest is right for "secret", but with no stored password nothing can match. Two lines
    // result, one from the password check and one from the decoder.
    decode(packet(digest, QString()), QString());
    EXPECT_EQ(log->lines, (QStringList {"Remote configuration packet found", "Error: No password set",
                                        "Error: password check failed"}));
}

TEST_F(Decode, TextWithoutPacket)
{
    const RemoteConfigPacket p = decode(QStringLiteral("Hello"));
    // An empty SOCID is how a caller recognises that the text held no packet.
    EXPECT_TRUE(p.SOCID.isEmpty());
    EXPECT_EQ(log->lines, QStringList {"Error: no configuration found"});
}

TEST_F(Decode, ThePasswordNeverReachesTheLog)
{
    // Unusual enough that finding it in the log can't be a coincidence with the log's fixed
    // wording.
    const QString password = QStringLiteral("Xq9-unusual-Secret");
    decode(packet(digest, QStringLiteral("$SAVEISP")), password);
    // The first call takes the path of the refused digest; this one has the right digest and an
    // unknown command, so the lines of both outcomes are searched.
    decode(packet(MD5Driver::MD5Hex(QStringLiteral("2024013113") + password), QStringLiteral("$BAR")), password);
    EXPECT_FALSE(log->lines.join(QLatin1Char('\n')).contains(password));
}

// ---- Robustness ------------------------------------------------------------------

QString mutate(QString s, QRandomGenerator& rng)
{
    // Made of the characters of markers, escapes and names, so that an edit often hits the grammar
    // rather than plain text.
    static const QString alphabet = QStringLiteral("$#&\\\r\nXYWGHJIPSAVEHTML0aF ");
    const int edits = 1 + int(rng.bounded(8));
    for (int i = 0; i < edits; ++i) {
        // Earlier edits can leave the text empty, and there is no position to draw then.
        const int at = s.isEmpty() ? 0 : int(rng.bounded(int(s.size())));
        switch (rng.bounded(4)) {
        case 0:
            s.remove(at, 1 + int(rng.bounded(5)));
            break;
        case 1:
            s.insert(at, alphabet.at(int(rng.bounded(int(alphabet.size())))));
            break;
        case 2:
            if (!s.isEmpty())
                s[at] = alphabet.at(int(rng.bounded(int(alphabet.size()))));
            break;
        default:
            // Pastes a piece of up to 39 characters from the text itself, which can repeat whole
            // markers or commands. The one added to the size keeps the bound above zero for an
            // empty text and allows a start at the very end, which copies nothing.
            s.insert(at, s.mid(int(rng.bounded(int(s.size()) + 1)), int(rng.bounded(40))));
            break;
        }
    }
    return s;
}

QString generated(QRandomGenerator& rng)
{
    static const QStringList names {"SAVEHTML", "SAVEISP", "SAVECONTACT", "SETDEFLES", "SETDEFISP", "GETDEBUGLOG",
                                    "GETREMCONFLOG", "", "x"};
    QString body;
    const int count = int(rng.bounded(12));
    for (int i = 0; i < count; ++i) {
        body += QLatin1Char('$') + names.at(int(rng.bounded(int(names.size()))));
        // Runs from -1 to 7. Both -1 and 0 leave the command without "#", and 7 is one more than
        // the limit of six.
        const int params = int(rng.bounded(9)) - 1;
        for (int p = 0; p < params; ++p) {
            body += p == 0 ? QLatin1Char('#') : QLatin1Char('&');
            // Zero to three backslashes, so that both odd and even runs occur.
            body += QString(int(rng.bounded(4)), QLatin1Char('\\')) + QStringLiteral("v");
        }
    }
    // The digest field is 0 to 39 characters long, so it falls on both sides of the proper 32.
    return packet(QString(int(rng.bounded(40)), QLatin1Char('d')), body, QStringLiteral("data $ & # \\"));
}

TEST(Robustness, GeneratedAndMutatedPacketsDecodeWithinTheirLimits)
{
    // The fixed seed makes a failure repeatable from run to run.
    QRandomGenerator rng(20261214);
    for (int round = 0; round < 4000; ++round) {
        // Even rounds use the generated packet as it is, odd rounds damage it first.
        const QString text = round % 2 ? mutate(generated(rng), rng) : generated(rng);
        // No log is set here, so decoding also has to work without one.
        cRemoteConfig decoder;
        decoder.setPassword(QStringLiteral("pw"));
        decoder.setUTCDate(QDate(2026, 12, 14));
        decoder.setUTCTime(QTime(12, 0));
        const RemoteConfigPacket p = decoder.DecodePacket(text);
        // ASSERT ends the test at the first bad text, and the message carries that text so it can
        // be turned into a case of its own.
        ASSERT_LE(p.Commands.size(), cRemoteConfig::kMaxCommands) << text.toStdString();
        for (const RemoteConfigCommand& c : p.Commands)
            ASSERT_LE(c.ParamCount, cRemoteConfig::kMaxParams) << text.toStdString();
        ASSERT_FALSE(p.PasswordOK) << text.toStdString();
    }
}

TEST(Robustness, LongRunsOfEscapesAndMarkersStayQuick)
{
    // Within the limits on purpose, so the parser does the full work: 200 commands, each with 300
    // backslashes. That is an even run, so the "&" behind it splits and each command has two
    // parameters, the second one empty. The 200000 dollars lie behind the end marker, as data.
    const QString text = packet(QString(32, QLatin1Char('d')),
                                commands(200, QStringLiteral("$SAVEHTML#") + QString(300, QLatin1Char('\\')) + "&"),
                                QString(200000, QLatin1Char('$')));
    QElapsedTimer timer;
    timer.start();
    cRemoteConfig decoder;
    decoder.ParsePacket(text);
    // Five seconds, in milliseconds. The bound is wide so that a slow machine passes; it is there
    // to catch run time that explodes with the length of the text.
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
