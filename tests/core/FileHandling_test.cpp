/*
 * Runs the settings-file routines against a temporary data folder and compares files byte for byte
 * with what they should hold. Every fixture derives from SettingsFileTest, which resets the
 * program state around each test, so the entry table, the message boxes and the deferred error
 * queue start afresh. A typical test writes a file, loads it into the table, changes or looks up
 * entries and saves, then checks both the table and the disk. The later groups cover files that
 * cannot be read, files with lines that belong to no entry, and saves that fail. The last group
 * moves an older grid-width file into registry settings.
 */
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/ErrorHandling.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "core/UsefullRoutines_Settings.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kIni = QStringLiteral("Kestrova.ini");

// Setup has an order: the data path is assigned after the reset, so it lands in the configuration
// that the test then uses. The reset in TearDown keeps a loaded table or a queued error from
// reaching the next test.
class SettingsFileTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }

    QByteArray iniBytes() const { return data.read(kIni); }

    // Records message boxes instead of opening them. Tests check both the texts and the count,
    // since a repeated report is a failure too.
    testing_support::ScriptedMessageBoxes boxes;
    // Stands in for the registry that the grid-width tests read back through its store.
    testing_support::ScopedMemoryRegistry registry;
};

// --- reading and writing back ----------------------------------------------

struct RoundTripCase {
    const char* name;
    QByteArray file;
    // Keys with the value expected after loading. QString compares null and empty as equal, so an
    // expected "" fits both an absent key and an entry with an empty value; writtenBack is what
    // tells the two apart.
    std::vector<std::pair<QString, QString>> lookups;
    QByteArray writtenBack;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name, where it
// would otherwise dump the members.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class IniRoundTrip : public SettingsFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Loads the file, checks the lookups and saves without any change, so every difference between
// file and writtenBack comes from reading and writing alone.
TEST_P(IniRoundTrip, ReadsTheEntriesAndWritesThemBackWhole)
{
    const RoundTripCase& c = GetParam();
    data.write(kIni, c.file);
    FileHandling::ReadIniFile();
    for (const auto& [key, value] : c.lookups)
        EXPECT_EQ(FileHandling::GetIniValue(key), value) << key.toStdString();
    ASSERT_TRUE(FileHandling::WriteIniFile());
    EXPECT_EQ(iniBytes(), c.writtenBack);
    // The side copy used during a save has to be gone afterwards, because a leftover one could be
    // mistaken for an interrupted rewrite.
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.bak")));
    // What was written reads back to the same file.
    FileHandling::ReadIniFile();
    // A second round proves that the written form is stable. In KeysAreCaseSensitive the first
    // save adds an empty line after the value; the second must not add another.
    ASSERT_TRUE(FileHandling::WriteIniFile());
    EXPECT_EQ(iniBytes(), c.writtenBack);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// An entry is written as key line, value line and empty line; a signature as key line, its lines,
// end marker and empty line. Signature lines keep their blanks and are joined by CR LF: the lines
// "  Captain ", "[COM port]" and "" read as "  Captain \r\n[COM port]\r\n", and the key-like line
// inside does not start an entry. Outside a signature, the line after a key is its value even if
// it looks like a key itself.
INSTANTIATE_TEST_SUITE_P(
    Files, IniRoundTrip,
    ::testing::Values(
        RoundTripCase{"WrittenFormIsKeptByteForByte",
                      "[COM port]\r\n1\r\n\r\n[Signature]\r\nBest regards\r\n  M/V Tern  \r\n[End Of Signature]\r\n\r\n",
                      {{"[COM port]", "1"}, {"[Signature]", "Best regards\r\n  M/V Tern  "}},
                      "[COM port]\r\n1\r\n\r\n[Signature]\r\nBest regards\r\n  M/V Tern  \r\n[End Of Signature]\r\n\r\n"},
        RoundTripCase{"DuplicateKeyFirstIsReadBothAreKept",
                      "[Logging]\r\nYes\r\n\r\n[Logging]\r\nNo\r\n\r\n",
                      {{"[Logging]", "Yes"}},
                      "[Logging]\r\nYes\r\n\r\n[Logging]\r\nNo\r\n\r\n"},
        RoundTripCase{"KeysAreCaseSensitive",
                      "[Inbox]\r\nC:\\mail\\\r\n",
                      {{"[Inbox]", "C:\\mail\\"}, {"[inbox]", ""}, {"Inbox", ""}},
                      "[Inbox]\r\nC:\\mail\\\r\n\r\n"},
        RoundTripCase{"ValueLookingLikeAKeyIsAValue",
                      "[Default ISP]\r\n[Compact Mode]\r\n[Compact Mode]\r\n1\r\n",
                      {{"[Default ISP]", "[Compact Mode]"}, {"[Compact Mode]", "1"}},
                      "[Default ISP]\r\n[Compact Mode]\r\n\r\n[Compact Mode]\r\n1\r\n\r\n"},
        RoundTripCase{"BlanksTrimmedStrayLinesAndEndOfFileSkipped",
                      "stray text\r\n   [Preferred Ocean]  \r\n  West \r\n\r\n[End Of File]\r\nEast\r\n",
                      {{"[Preferred Ocean]", "West"}, {"[End Of File]", ""}},
                      "[Preferred Ocean]\r\nWest\r\n\r\n"},
        RoundTripCase{"KeyOnTheLastLineGetsAnEmptyValue",
                      "[COM port]\r\n2\r\n[LastForm]",
                      {{"[COM port]", "2"}, {"[LastForm]", ""}},
                      "[COM port]\r\n2\r\n\r\n[LastForm]\r\n\r\n\r\n"},
        RoundTripCase{"EmptySignatureKeepsOneEmptyLine",
                      "[Signature]\r\n[End Of Signature]\r\n",
                      {{"[Signature]", ""}},
                      "[Signature]\r\n\r\n[End Of Signature]\r\n\r\n"},
        RoundTripCase{"SignatureHoldsKeyLinesAndEmptyLinesUntrimmed",
                      "[Signature]\r\n  Captain \r\n[COM port]\r\n\r\n   [End Of Signature] \r\n[COM port]\r\n3\r\n",
                      {{"[Signature]", "  Captain \r\n[COM port]\r\n"}, {"[COM port]", "3"}},
                      "[Signature]\r\n  Captain \r\n[COM port]\r\n\r\n[End Of Signature]\r\n\r\n[COM port]\r\n3\r\n\r\n"},
        // A block cut short must not cost the entries before it; it ends at
        // the end of the file and the rewrite closes it.
        RoundTripCase{"MissingEndOfSignatureEndsTheBlockAtTheEndOfTheFile",
                      "[COM port]\r\n4\r\n[Signature]\r\nBest\r\n[Logging]\r\nYes\r\n",
                      {{"[COM port]", "4"}, {"[Signature]", "Best\r\n[Logging]\r\nYes"}, {"[Logging]", ""}},
                      "[COM port]\r\n4\r\n\r\n[Signature]\r\nBest\r\n[Logging]\r\nYes\r\n[End Of Signature]\r\n\r\n"},
        RoundTripCase{"LoneLineFeedsAndWindows1252Bytes",
                      "[VesselName]\n\xC9t\xE9 \x80 \x96\n",
                      {{"[VesselName]", QString::fromUtf8("\xC3\x89t\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93")}},
                      "[VesselName]\r\n\xC9t\xE9 \x80 \x96\r\n\r\n"},
        RoundTripCase{"FileWithoutKeysIsAnEmptyTable", "\r\n  \r\n\t\r\n[End Of File]\r\n", {{"", ""}}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// With neither a settings file nor a side copy present, reading first creates the default file and
// then loads it, without telling the user.
TEST_F(SettingsFileTest, MissingFileBecomesTheDefaultFileThenLoads)
{
    FileHandling::ReadIniFile();
    const QByteArray d = (data.path() + QLatin1Char('/')).toLocal8Bit();
    // The default text differs from the form a rewrite gives: [Version] has no empty line after
    // its value, and the end marker closes the file. The empty line below [Default ISP] is that
    // entry's value, not a separator.
    const QByteArray expected = "[Version]\r\n1. 0. 4\r\n[Default ISP]\r\n\r\n[AS IS Accepted?]\r\nNO\r\n"
                                "[COM port]\r\n1\r\n\r\n[working dir]\r\n" + d + "\r\n\r\n"
                                "[egc]\r\n" + d + "egc/\r\n\r\n[inbox]\r\n" + d + "inbox/\r\n\r\n"
                                "[outbox]\r\n" + d + "sent items/\r\n\r\n[addressbook]\r\n" + d + "addressbook/\r\n\r\n"
                                "[Default LES East]\r\n000\r\n\r\n[Default LES Pacific]\r\n000\r\n\r\n"
                                "[Default LES Indian]\r\n000\r\n\r\n[Default LES West]\r\n000\r\n\r\n"
                                "[Preferred Ocean]\r\nNone\r\n\r\n[Signature]\r\n[End Of Signature]\r\n\r\n"
                                "[End Of File]\r\n";
    EXPECT_EQ(iniBytes(), expected);
    EXPECT_EQ(iniBytes().count("\r\n"), 43);
    // Stops the test here if nothing was loaded, since the next line dereferences the optional.
    ASSERT_TRUE(FileHandling::gIniEntries.has_value());
    // Fifteen keys carry a value or a signature block. The two end markers are not entries and do
    // not count.
    EXPECT_EQ(FileHandling::gIniEntries->size(), 15);
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")), QString());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QStringLiteral("1"));
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Signature]")), QString());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM Settings]")), QString());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[inbox]")), QString::fromLocal8Bit(d) + QStringLiteral("inbox/"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// No explicit read comes first: the lookup itself has to load the table. Passing false as the last
// argument changes only the table, so the file keeps its old bytes until WriteIniFile.
TEST_F(SettingsFileTest, FirstLookupLoadsTheFileAndAChangeWaitsForTheSave)
{
    data.write(kIni, "[COM port]\r\n1\r\n\r\n");
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QStringLiteral("1"));
    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[COM port]"), QStringLiteral("3"), false), 1);
    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[COM Settings]"), QStringLiteral("9600,n,8,1"), false), 1);
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QStringLiteral("3"));
    EXPECT_EQ(iniBytes(), QByteArray("[COM port]\r\n1\r\n\r\n"));
    ASSERT_TRUE(FileHandling::WriteIniFile());
    // The changed entry keeps its place and the new one goes to the end, so a save does not
    // reorder the user's file.
    EXPECT_EQ(iniBytes(), QByteArray("[COM port]\r\n3\r\n\r\n[COM Settings]\r\n9600,n,8,1\r\n\r\n"));
}

// Only the side copy exists here, which is the state left when the old file is gone and the new
// one has not yet got its name. The first lookup must take the copy over as the settings file
// instead of creating defaults, which would lose the accepted state.
TEST_F(SettingsFileTest, RewriteStoppedBeforeItsRenameIsRecoveredFromTheSideCopy)
{
    data.write(QStringLiteral("Kestrova.bak"), "[AS IS Accepted?]\r\nYES\r\n\r\n");
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[AS IS Accepted?]")), QStringLiteral("YES"));
    EXPECT_EQ(iniBytes(), QByteArray("[AS IS Accepted?]\r\nYES\r\n\r\n"));
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.bak")));
}

TEST_F(SettingsFileTest, ExistingFileIsFoundWhateverItsLetterCase)
{
    data.write(QStringLiteral("KESTROVA.INI"), "[COM port]\r\n5\r\n");
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QStringLiteral("5"));
    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[COM port]"), QStringLiteral("6"), true), 1);
    EXPECT_EQ(data.read(QStringLiteral("KESTROVA.INI")), QByteArray("[COM port]\r\n6\r\n\r\n"));
    // The save has to go to the spelling already on disk. On a case-sensitive file system a second
    // spelling would leave two settings files, and later reads could pick the stale one.
    EXPECT_FALSE(data.exists(kIni));
}

// --- changes ------------------------------------------------------------

const QByteArray kStartFile = "[Default ISP]\r\nold\r\n\r\n[Signature]\r\nsig\r\n[End Of Signature]\r\n\r\n";

struct ChangeCase {
    const char* name;
    QString key;
    QString value;
    // 1 when the value was stored and saved, 0 when it was refused.
    int result;
    // Expected both straight after the call and after reloading from disk. For a refused value
    // this is the old one; for a refused key it is empty, as no such entry exists.
    QString readBack;
    QByteArray fileAfter;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class IniChange : public SettingsFileTest, public ::testing::WithParamInterface<ChangeCase> {};

// Every row starts from kStartFile and saves at once. A refusal must leave both the table and the
// file as they were, so the file is compared whole and not just for the one key.
TEST_P(IniChange, StoresAndSavesOnlyWhatReadsBackTheSame)
{
    const ChangeCase& c = GetParam();
    data.write(kIni, kStartFile);
    EXPECT_EQ(FileHandling::SetIniValue(c.key, c.value, true), c.result);
    EXPECT_EQ(FileHandling::GetIniValue(c.key), c.readBack);
    EXPECT_EQ(iniBytes(), c.fileAfter);
    // The saved file gives back what the table holds.
    FileHandling::ReadIniFile();
    EXPECT_EQ(FileHandling::GetIniValue(c.key), c.readBack);
}

// A value is refused when the reader would not give it back. "x\r\n[AS IS Accepted?]\r\nYES" under
// [Default ISP] would load as the value "x" followed by a second entry that nobody set. A
// signature may hold line breaks, and lone ones become CR LF: "three\r" is stored as "three\r\n",
// whose last line is empty. A signature line that trims to the end marker is refused, because the
// block would end there and the "b" after it would be cut off.
INSTANTIATE_TEST_SUITE_P(
    Values, IniChange,
    ::testing::Values(
        ChangeCase{"FirstEntryIsReplaced", "[Default ISP]", "Mail at sea", 1, "Mail at sea",
                   "[Default ISP]\r\nMail at sea\r\n\r\n[Signature]\r\nsig\r\n[End Of Signature]\r\n\r\n"},
        ChangeCase{"NewKeyIsAppended", "[SETPCTIME]", "Ask", 1, "Ask", kStartFile + "[SETPCTIME]\r\nAsk\r\n\r\n"},
        ChangeCase{"EmbeddedRegistryKeyIsAnOrdinaryEntry", "[Config_Remote Password]", "3A7F", 1, "3A7F",
                   kStartFile + "[Config_Remote Password]\r\n3A7F\r\n\r\n"},
        ChangeCase{"SignatureLineBreaksBecomeCrLf", "[Signature]", "one\ntwo\r\n\r\nthree\r", 1,
                   "one\r\ntwo\r\n\r\nthree\r\n",
                   "[Default ISP]\r\nold\r\n\r\n[Signature]\r\none\r\ntwo\r\n\r\nthree\r\n\r\n[End Of Signature]\r\n\r\n"},
        ChangeCase{"ValueWithCrLfWouldInjectAKeyRefused", "[Default ISP]", "x\r\n[AS IS Accepted?]\r\nYES", 0, "old",
                   kStartFile},
        ChangeCase{"ValueWithLoneLineFeedRefused", "[Default ISP]", "x\ny", 0, "old", kStartFile},
        ChangeCase{"ValueWithLoneCarriageReturnRefused", "[Default ISP]", "x\ry", 0, "old", kStartFile},
        ChangeCase{"ValueWithNulRefused", "[Default ISP]", QString(QStringLiteral("x")) + QChar(0), 0, "old",
                   kStartFile},
        ChangeCase{"SignatureLineEndingTheBlockRefused", "[Signature]", "a\r\n  [End Of Signature] \r\nb", 0, "sig",
                   kStartFile},
        ChangeCase{"SignatureWithNulRefused", "[Signature]", QString(QStringLiteral("a")) + QChar(0), 0, "sig",
                   kStartFile},
        ChangeCase{"KeyWithoutBracketsRefused", "Default ISP", "x", 0, "", kStartFile},
        ChangeCase{"KeyWithSurroundingBlanksRefused", " [Default ISP]", "x", 0, "", kStartFile},
        ChangeCase{"KeyWithLineBreakRefused", "[a]\r\n[b]", "x", 0, "", kStartFile},
        ChangeCase{"EndOfFileMarkerAsKeyRefused", "[End Of File]", "x", 0, "", kStartFile}),
    [](const auto& row) { return std::string(row.param.name); });

// --- failures -------------------------------------------------------------

struct UnreadableCase {
    const char* name;
    // Arranges the temporary folder before the settings path is pointed at its "ship" subfolder.
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*prepare)(const testing_support::TempDataFolder&);
    // Name expected in brackets at the start of the message. It shows which step failed: reading
    // the file, or creating the default one.
    const char* procedure;
    int number;
    const char* description;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSettingsFile : public SettingsFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

// After a failed load the table stays empty as an optional, not as a table without entries. That
// difference blocks every later change and save, which would otherwise replace settings that
// merely could not be read.
TEST_P(UnreadableSettingsFile, IsReportedOnceAndNeverOverwritten)
{
    const UnreadableCase& c = GetParam();
    c.prepare(data);
    Module1::gConfiguration->DataPath = data.file(QStringLiteral("ship"));
    const QString path = data.file(QStringLiteral("ship/Kestrova.ini"));
    // Taken before the first call, so that the last check can tell whether the routines created or
    // replaced anything at the path.
    const bool wasThere = QFileInfo::exists(path);

    FileHandling::ReadIniFile();
    EXPECT_FALSE(FileHandling::gIniEntries.has_value());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[AS IS Accepted?]")), QString());
    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[AS IS Accepted?]"), QStringLiteral("YES"), true), 0);
    // Refused even without a save: a change accepted into memory would seem to work and then be
    // lost.
    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[Logging]"), QStringLiteral("Yes"), false), 0);
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[Logging]")), QString());
    EXPECT_FALSE(FileHandling::WriteIniFile());
    // Creating the default file must also refuse when something already stands at the path. The
    // other case has nothing there to protect.
    if (wasThere) {
        EXPECT_FALSE(FileHandling::CreateIniFile104());
    }

    // One box for all the calls above: the lookups and changes after the failed read must not
    // report it again. The assertion also guards the indexing below.
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // The advice holding the path is appended after the arg() calls, so a percent sign in the
    // folder name cannot be taken for a placeholder.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("(%1) Error '%2': %3.\r\n")
                                       .arg(QLatin1String(c.procedure))
                                       .arg(c.number)
                                       .arg(QLatin1String(c.description))
                                       + ErrorHandling::GetFileErrorText(c.number, path));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error %1").arg(c.number));
    EXPECT_EQ(boxes.shown[0].style, 0);
    // In the first case the folder still stands under the file's name; in the second there is
    // still nothing there.
    EXPECT_EQ(QFileInfo(path).isDir(), wasThere);
}

// The first row puts a folder where the file should be, so it exists but cannot be opened as a
// file. The second leaves "ship" missing: no file is found, the default is attempted, and that
// fails for want of its folder.
INSTANTIATE_TEST_SUITE_P(
    Failures, UnreadableSettingsFile,
    ::testing::Values(
        UnreadableCase{"SettingsFileCannotBeRead",
                       [](const testing_support::TempDataFolder& d) { QDir().mkpath(d.file("ship/Kestrova.ini")); },
                       "ReadIniFile", 75, "Path/File access error"},
        UnreadableCase{"DefaultFileCannotBeWritten", [](const testing_support::TempDataFolder&) {},
                       "CreateIniFile104", 76, "Path not found"}),
    [](const auto& row) { return std::string(row.param.name); });

// Text from which no key can be read is no settings file: taking it for an
// empty one would write a 0-byte file over it at the exit.
struct KeylessCase {
    const char* name;
    QByteArray file;
};
void PrintTo(const KeylessCase& c, std::ostream* os) { *os << c.name; }

class KeylessSettingsFile : public SettingsFileTest, public ::testing::WithParamInterface<KeylessCase> {};

// Same rule as for a file that cannot be opened: no table, no change taken, no save. Here the
// bytes on disk are compared as well, since the file could be opened and so could be overwritten.
TEST_P(KeylessSettingsFile, CountsAsUnreadableAndIsNeverOverwritten)
{
    const QByteArray original = GetParam().file;
    data.write(kIni, original);

    FileHandling::ReadIniFile();
    EXPECT_FALSE(FileHandling::gIniEntries.has_value());
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[COM port]")), QString());
    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[AS IS Accepted?]"), QStringLiteral("YES"), true), 0);
    EXPECT_FALSE(FileHandling::WriteIniFile());
    EXPECT_FALSE(FileHandling::CreateIniFile104());

    EXPECT_EQ(iniBytes(), original);
    // No copy is set aside, because the original itself stays in place.
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini.damaged")));
    const QString path = data.file(kIni);
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("(ReadIniFile) Error '321': Invalid file format.\r\n"
                                                  "No setting could be read from the file '%1'. It is left as it "
                                                  "is, and changed settings are not saved.")
                                       .arg(path));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error 321"));
}

// The first two rows are files whose line ends turned into blanks, leaving one long line. The last
// row marks the border to FileWithoutKeysIsAnEmptyTable above: blank lines and an end marker load
// as an empty table, while a single stray line such as "nothing" without any key makes the file
// unreadable.
INSTANTIATE_TEST_SUITE_P(
    Files, KeylessSettingsFile,
    ::testing::Values(
        KeylessCase{"LineEndsLostToBlanks", "[COM port]  1    [Logging]  Yes    [Preferred Ocean]  West    "},
        // Still "[" to "]" as a whole, so the grammar alone would take the
        // line for one long key.
        KeylessCase{"LineEndsLostEndingInAMarker",
                    "[COM port]  1    [Signature]  Best regards  [End Of Signature]    "},
        KeylessCase{"RandomBytes", QByteArray("\x93\xa7\x01\xfeq\x10]\x7f\xc3(\x02[\x88\x9e\r\x0b\x81", 17)},
        KeylessCase{"OneMegabyteLine", QByteArray(1 << 20, 'x')},
        KeylessCase{"StrayTextOnly", "\r\n  \r\nnothing\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Lines the reader cannot place would vanish with the first rewrite, and the
// keys beside them with them: the original is kept first.
struct UnplacedLinesCase {
    const char* name;
    QByteArray file;
    QByteArray rewritten; // after "[COM port]" is set to "3"
};
void PrintTo(const UnplacedLinesCase& c, std::ostream* os) { *os << c.name; }

class UnplacedLines : public SettingsFileTest, public ::testing::WithParamInterface<UnplacedLinesCase> {};

// Reading alone makes no copy; the first save does, before it replaces the file. The copy has to
// hold the original bytes, including the lines that the rewritten file drops.
TEST_P(UnplacedLines, OriginalIsCopiedAsideOnceBeforeTheFirstRewrite)
{
    const UnplacedLinesCase& c = GetParam();
    data.write(kIni, c.file);
    FileHandling::ReadIniFile();
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini.damaged")));

    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[COM port]"), QStringLiteral("3"), true), 1);
    EXPECT_EQ(iniBytes(), c.rewritten);
    EXPECT_EQ(data.read(QStringLiteral("Kestrova.ini.damaged")), c.file);
    // The temporary name of the copy must not stay behind once the copy is complete.
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini.damaged.tmp")));

    // Once: later rewrites of the run leave the copy (or its absence) alone.
    QFile::remove(data.file(QStringLiteral("Kestrova.ini.damaged")));
    ASSERT_TRUE(FileHandling::WriteIniFile());
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini.damaged")));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // Setting the original aside is silent: neither a box nor a deferred message tells of it.
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
}

// In the first row the rewritten file keeps "[outbox]" as the value of "[inbox]", and the path
// that followed is dropped, so only the copy still shows what the lines meant. Text behind the end
// marker counts as unplaced too, even though reading stops at the marker.
INSTANTIATE_TEST_SUITE_P(
    Files, UnplacedLines,
    ::testing::Values(
        // "[outbox]" becomes the inbox's value, and its own value is stray.
        UnplacedLinesCase{"ValueLineMissing",
                          "[inbox]\r\n[outbox]\r\nC:\\Mail\\Sent\\\r\n\r\n[COM port]\r\n1\r\n",
                          "[inbox]\r\n[outbox]\r\n\r\n[COM port]\r\n3\r\n\r\n"},
        UnplacedLinesCase{"StrayTextBetweenEntries", "[COM port]\r\n1\r\nnote: port 2 on the bridge PC\r\n",
                          "[COM port]\r\n3\r\n\r\n"},
        UnplacedLinesCase{"TextAfterTheEndMarker", "[COM port]\r\n1\r\n[End Of File]\r\nEast\r\n\xe9t\xe9\r\n",
                          "[COM port]\r\n3\r\n\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Lines of blanks or tabs between entries and the end marker itself carry no content, so losing
// them in a rewrite does not call for a copy.
TEST_F(SettingsFileTest, WellFormedFilesNeedNoCopy)
{
    FileHandling::ReadIniFile(); // the default file, end marker included
    ASSERT_TRUE(FileHandling::WriteIniFile());
    data.write(kIni, "[COM port]\r\n1\r\n\r\n\t\r\n  \r\n[Logging]\r\nYes\r\n\r\n");
    FileHandling::ReadIniFile();
    ASSERT_TRUE(FileHandling::WriteIniFile());
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.ini.damaged")));
}

TEST_F(SettingsFileTest, RewriteWaitsWhileTheOriginalCannotBeCopiedAside)
{
    const QByteArray original = "[COM port]\r\n1\r\nstray\r\n";
    data.write(kIni, original);
    // A folder under the copy's name makes writing the copy fail.
    QDir().mkpath(data.file(QStringLiteral("Kestrova.ini.damaged")));
    FileHandling::ReadIniFile();

    // Here 0 means not saved, not refused: the new value stays in the table, and the write further
    // down brings it to disk.
    EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[COM port]"), QStringLiteral("3"), true), 0);
    EXPECT_EQ(iniBytes(), original);
    const QString copy = data.file(QStringLiteral("Kestrova.ini.damaged"));
    // The failure waits in the error queue instead of opening a box, and it names the copy's path,
    // not that of the settings file.
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(),
              QStringLiteral("(cFile.Save) Error '75': Path/File access error.\r\n")
                  + ErrorHandling::GetFileErrorText(75, copy));

    // Once the copy can be written, the change reaches the file.
    QDir(copy).removeRecursively();
    ASSERT_TRUE(FileHandling::WriteIniFile());
    EXPECT_EQ(data.read(QStringLiteral("Kestrova.ini.damaged")), original);
    EXPECT_EQ(iniBytes(), QByteArray("[COM port]\r\n3\r\n\r\n"));
}

// Lets writes beyond `limit` bytes fail (EFBIG) for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        // Has to come before the limit is lowered. The default action of SIGXFSZ ends the process;
        // with the signal ignored, the write call returns an error that the code under test can
        // handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        // Only the soft limit changes. The hard limit keeps its value, so the destructor can raise
        // the soft one again without special rights.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // The handler comes back last, once the old limit is in force again.
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// The original has 66 bytes and the new file would have 287, so with a limit of 64 the save starts
// writing and then fails. Neither the settings file nor the folder may show a trace of it.
TEST_F(SettingsFileTest, RewriteFailingHalfWayLeavesTheOriginalIntact)
{
    const QByteArray original = "[COM port]\r\n1\r\n\r\n[Signature]\r\nBest regards\r\n[End Of Signature]\r\n\r\n";
    data.write(kIni, original);
    FileHandling::ReadIniFile();
    const QString longValue(200, QLatin1Char('x'));
    {
        // The limit holds for the whole process, so the inner block ends it before the checks and
        // the later, successful save.
        FileSizeLimit limit(64);
        EXPECT_EQ(FileHandling::SetIniValue(QStringLiteral("[VesselComment]"), longValue, true), 0);
        // A second failed save for the same reason; the queue must still hold just one message
        // afterwards.
        EXPECT_FALSE(FileHandling::WriteIniFile());
    }
    EXPECT_EQ(iniBytes(), original);
    EXPECT_FALSE(data.exists(QStringLiteral("Kestrova.bak")));
    // Told later through the deferred boxes, as a failed save outside a user
    // action is.
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("(cFile.Save) Error '57': Device I/O error.\r\n"));
    // The change stays in memory and reaches the disk with the next write.
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[VesselComment]")), longValue);
    ASSERT_TRUE(FileHandling::WriteIniFile());
    EXPECT_EQ(iniBytes(), original + "[VesselComment]\r\n" + longValue.toLatin1() + "\r\n\r\n");
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// --- the legacy grid-width file ----------------------------------------------

struct GridFileCase {
    const char* name;
    std::optional<QByteArray> file; // nullopt: the default file CreateDatFile writes
    QString inbox;
    QString egc;
    QString sentItems;
};
void PrintTo(const GridFileCase& c, std::ostream* os) { *os << c.name; }

class GridWidthFile : public SettingsFileTest, public ::testing::WithParamInterface<GridFileCase> {};

// The return value tells whether a file was migrated. The second call therefore has to return
// false: the file is gone, and the stored settings must not be taken over again.
TEST_P(GridWidthFile, BecomesRegistrySettingsAndIsDeleted)
{
    const GridFileCase& c = GetParam();
    if (c.file) {
        // Spelled differently from the name CreateDatFile uses, so the lookup has to ignore letter
        // case.
        data.write(QStringLiteral("kestrova.DAT"), *c.file);
    } else {
        ASSERT_TRUE(FileHandling::CreateDatFile());
        EXPECT_EQ(data.read(QStringLiteral("Kestrova.dat")),
                  QByteArray("[InboxGrid]\r\n1150:1350:400:800:1150:1300:700:700\r\n\r\n"
                             "[EGCGrid]\r\n1250:1350:400:900:800:1000:1300:700:700:1000\r\n\r\n"
                             "[SentItemsGrid]\r\n1150:1350:1350:400:1000:800:600:700:1000:1000\r\n\r\n"));
    }
    EXPECT_TRUE(FileHandling::migrateGridWidthFile());
    const QString config = QStringLiteral("Config");
    // The third argument is the fallback for a missing setting, which keeps "not stored" apart
    // from an empty value.
    EXPECT_EQ(registry.store.value(config, QStringLiteral("INBOXGRID"), QStringLiteral("<none>")), c.inbox);
    EXPECT_EQ(registry.store.value(config, QStringLiteral("EGCGRID"), QStringLiteral("<none>")), c.egc);
    EXPECT_EQ(registry.store.value(config, QStringLiteral("SENTITEMSGRID"), QStringLiteral("<none>")), c.sentItems);
    EXPECT_TRUE(QDir(data.path()).entryList({QStringLiteral("*.dat"), QStringLiteral("*.DAT")}).isEmpty());
    EXPECT_FALSE(FileHandling::migrateGridWidthFile());
}

// The inbox list gains a last width of 1000: eight widths become nine, and "1:2" becomes
// "1:2:1000". The other two lists are stored as they are. As in the settings file, the line after
// a marker is its value, so "[EGCGrid]" becomes the sent-items value and no EGC setting is left.
INSTANTIATE_TEST_SUITE_P(
    Files, GridWidthFile,
    ::testing::Values(
        GridFileCase{"DefaultFile", std::nullopt, "1150:1350:400:800:1150:1300:700:700:1000",
                     "1250:1350:400:900:800:1000:1300:700:700:1000", "1150:1350:1350:400:1000:800:600:700:1000:1000"},
        GridFileCase{"MarkersInAnyLetterCaseOthersSkipped",
                     "junk\r\n[inboxgrid]\r\n1:2\r\n[SENTITEMSGRID]\r\n[EGCGrid]\r\n", "1:2:1000", "<none>",
                     "[EGCGrid]"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
