/*
 * Exercises the separate start-up steps one by one: choosing the data folder, taking and restoring
 * the marker file, applying the PC clock, ocean and logging settings, queueing the first queries,
 * and wording the warnings and exit texts. Most groups follow one pattern: a case struct holds
 * input and expected result, a TEST_P runs the step on it, and the table below supplies the rows.
 * Steps that touch files work in a temporary folder. Others read or change globals such as
 * Module1::gCommandQueue, so those tests set the globals they depend on first.
 */
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/MessageQueue.h"
#include "link/LinkState.h"
#include "shell/ProgramState.h"
#include "shell/StartupSteps.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

using StartupSteps::MarkerOutcome;


// ---- Data folder ---------------------------------------------------------------

struct DataPathCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits or underscores.
    const char* name;
    // Content of DataPath.txt; "<data>" stands for the temporary folder.
    std::optional<QByteArray> content;
    // A folder "<data>/existing" is there before.
    bool programFolderWritable;
    // Expected result: "program", "appdata" or a path below the temporary folder.
    const char* expected;
    // GoogleTest finds this through argument-dependent lookup and prints the row's name in failure
    // messages instead of the struct's raw bytes. The other case structs do the same.
    friend void PrintTo(const DataPathCase& c, std::ostream* os) { *os << c.name; }
};

class DataPathRules : public testing_support::DataFolderTest, public testing::WithParamInterface<DataPathCase> {};

TEST_P(DataPathRules, DataFolderFollowsTheFileAndTheFallbacks)
{
    const DataPathCase& c = GetParam();
    const QString program = data.file(QStringLiteral("program"));
    const QString appData = data.file(QStringLiteral("appdata/Kestrova"));
    QDir().mkpath(program);
    QDir().mkpath(data.file(QStringLiteral("existing")));
    // Without content no file is written at all, which is a different case from an empty file,
    // though both end in the program folder when it is writable.
    if (c.content) {
        // The row is const, so the placeholder is replaced in a copy. The rows cannot hold the
        // real path, because the temporary folder is made only when the test runs.
        QByteArray bytes = *c.content;
        bytes.replace("<data>", data.path().toLocal8Bit());
        data.write(QStringLiteral("program/DataPath.txt"), bytes);
    }
    StartupSteps::DataPathPlaces places;
    places.programFolder = program;
    places.appDataFolder = appData;
    // Answers with the row's flag whatever folder is asked about, so the unwritable case needs no
    // real permissions.
    places.isWritableFolder = [&](const QString&) { return c.programFolderWritable; };

    const QString result = StartupSteps::resolveDataPath(places);

    // The two keywords stand for the folders set up above; anything else is taken as relative to
    // the temporary folder, so "made" means data.file("made").
    const QString expected = QString::fromLatin1(c.expected) == QLatin1String("program")   ? program
                             : QString::fromLatin1(c.expected) == QLatin1String("appdata") ? appData
                                                                                         : data.file(QString::fromLatin1(c.expected));
    EXPECT_EQ(QDir::cleanPath(result), QDir::cleanPath(expected));
    // Neither "made" nor the application data folder is created by this test, so for those rows
    // the step has to create the folder it returns.
    EXPECT_TRUE(QFileInfo(result).isDir());
}

// The rows show the order of choice. A named folder wins if it exists or its parent does:
// "<data>/made" is created, while "<data>/no/such/folder" has no parent and is dropped. Then the
// program folder is taken if writable, and the application data folder if not. Writability of the
// program folder does not matter to a named folder, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    StartupSteps, DataPathRules,
    testing::Values(
        DataPathCase {"NoFileGivesTheProgramFolder", std::nullopt, true, "program"},
        DataPathCase {"ExistingFolder", QByteArray("<data>/existing"), true, "existing"},
        DataPathCase {"TrailingCrLfIsNotPartOfTheFolder", QByteArray("<data>/existing\r\n"), true, "existing"},
        DataPathCase {"TrailingLfAlone", QByteArray("<data>/existing\n"), true, "existing"},
        DataPathCase {"SeveralTrailingBreaks", QByteArray("<data>/existing\r\n\r\n"), true, "existing"},
        DataPathCase {"MissingFolderWithParentIsCreated", QByteArray("<data>/made\r\n"), true, "made"},
        DataPathCase {"MissingParentGivesTheProgramFolder", QByteArray("<data>/no/such/folder"), true, "program"},
        DataPathCase {"EmptyFileGivesTheProgramFolder", QByteArray(""), true, "program"},
        DataPathCase {"OnlyALineBreakGivesTheProgramFolder", QByteArray("\r\n"), true, "program"},
        DataPathCase {"BackslashesAreAccepted", QByteArray("<data>\\existing"), true, "existing"},
        DataPathCase {"UnwritableProgramFolderFallsBackToAppData", std::nullopt, false, "appdata"},
        DataPathCase {"UnwritableProgramFolderAndMissingParent", QByteArray("<data>/no/such"), false, "appdata"},
        DataPathCase {"UnwritableProgramFolderStillTakesANamedFolder", QByteArray("<data>/existing"), false,
                      "existing"}),
    [](const testing::TestParamInfo<DataPathCase>& row) { return std::string(row.param.name); });

// The operator's folder "Dätä Ordner" beside the program, named in
// "DataPath.txt" by an editor of today (UTF-8) or an older one (ANSI).
struct DataPathEncodingCase {
    const char* name;
    QByteArray before; // the bytes in front of the folder's name
    QByteArray folderName;
    QByteArray after;
    friend void PrintTo(const DataPathEncodingCase& c, std::ostream* os) { *os << c.name; }
};

class DataPathEncodings : public testing_support::DataFolderTest,
                          public testing::WithParamInterface<DataPathEncodingCase> {};

TEST_P(DataPathEncodings, NameTheOperatorsFolderAndMakeNoOther)
{
    const DataPathEncodingCase& c = GetParam();
    // The expected folder is built from UTF-8, whatever encoding the row's bytes use. A hex escape
    // ends at the first character that is not a hex digit, here the "t" and the space.
    const QString folder = data.file(QString::fromUtf8("D\xc3\xa4t\xc3\xa4 Ordner"));
    QDir().mkpath(data.file(QStringLiteral("program")));
    QDir().mkpath(folder);
    data.write(QStringLiteral("program/DataPath.txt"),
               c.before + QFile::encodeName(data.path()) + "/" + c.folderName + c.after);
    StartupSteps::DataPathPlaces places {data.file(QStringLiteral("program")), QString(), nullptr};

    EXPECT_EQ(StartupSteps::resolveDataPath(places), folder);
    // A name decoded wrongly would still have an existing parent, so the step would create a
    // garbled third folder instead of failing. The full listing, sorted by name, rules that out.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList {QString::fromUtf8("D\xc3\xa4t\xc3\xa4 Ordner"), QStringLiteral("program")}));
}

// In Windows-1252 "ä" is the single byte E4. In UTF-8 that byte would open a three-byte sequence,
// and the "t" after it cannot continue one, so the bytes are not valid UTF-8 and can be told
// apart. The byte order mark EF BB BF must not become part of the path.
INSTANTIATE_TEST_SUITE_P(
    StartupSteps, DataPathEncodings,
    testing::Values(
        DataPathEncodingCase {"Utf8", "", "D\xc3\xa4t\xc3\xa4 Ordner", "\r\n"},
        DataPathEncodingCase {"Utf8WithByteOrderMark", "\xef\xbb\xbf", "D\xc3\xa4t\xc3\xa4 Ordner", "\r\n"},
        DataPathEncodingCase {"Windows1252", "", "D\xe4t\xe4 Ordner", "\r\n"}),
    [](const testing::TestParamInfo<DataPathEncodingCase>& row) { return std::string(row.param.name); });

TEST(StartupSteps, DataPathFileIsFoundWhateverTheCaseOfItsName)
{
    testing_support::TempDataFolder data;
    QDir().mkpath(data.file(QStringLiteral("program")));
    QDir().mkpath(data.file(QStringLiteral("elsewhere")));
    // Written in capitals so that on a case-sensitive file system a lookup of the exact name
    // "DataPath.txt" would miss it and give the program folder.
    data.write(QStringLiteral("program/DATAPATH.TXT"), data.file(QStringLiteral("elsewhere")).toLocal8Bit());
    StartupSteps::DataPathPlaces places {data.file(QStringLiteral("program")), QString(), nullptr};
    EXPECT_EQ(StartupSteps::resolveDataPath(places), data.file(QStringLiteral("elsewhere")));
}

// ---- Marker ------------------------------------------------------------------------

struct MarkerCase {
    const char* name;
    // Whether the marker without the leading "#" is there before the start.
    bool resting;
    // Whether the marker with the leading "#" is there before the start, as after a run that did
    // not end normally.
    bool running;
    MarkerOutcome outcome;
    friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

class MarkerStates : public testing_support::DataFolderTest, public testing::WithParamInterface<MarkerCase> {
protected:
    // The marker's file name follows from the product name, so it is fixed before the step runs.
    void SetUp() override { Definitions::gProductName = QStringLiteral("Kestrova"); }
};

TEST_P(MarkerStates, StartLeavesTheRunningMarkerAndTellsWhatItFound)
{
    const MarkerCase& c = GetParam();
    if (c.resting)
        data.write(QStringLiteral("Kestrova.tmp"), "");
    if (c.running)
        data.write(QStringLiteral("#Kestrova.tmp"), "");

    EXPECT_EQ(StartupSteps::takeStartupMarker(data.path()), c.outcome);
    EXPECT_TRUE(data.exists(QStringLiteral("#Kestrova.tmp")));
    // An unclean exit leaves everything as it was.
    EXPECT_EQ(data.exists(QStringLiteral("Kestrova.tmp")), c.resting && c.running);
}

INSTANTIATE_TEST_SUITE_P(StartupSteps, MarkerStates,
                         testing::Values(MarkerCase {"FirstStartCreatesIt", false, false, MarkerOutcome::Created},
                                         MarkerCase {"RestingIsRenamed", true, false, MarkerOutcome::Renamed},
                                         MarkerCase {"RunningMeansUncleanExit", false, true, MarkerOutcome::UncleanExit},
                                         MarkerCase {"BothMeanUncleanExit", true, true, MarkerOutcome::UncleanExit}),
                         [](const testing::TestParamInfo<MarkerCase>& row) { return std::string(row.param.name); });

TEST(StartupSteps, MarkerThatCannotBeCreatedFailsTheStep)
{
    Definitions::gProductName = QStringLiteral("Kestrova");
    testing_support::TempDataFolder data;
    try {
        // The folder is never created, so the marker cannot be written and the step has to throw.
        StartupSteps::takeStartupMarker(data.file(QStringLiteral("missing folder")));
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no failure";
    } catch (const StepFailure& failure) {
        EXPECT_EQ(failure.number, 76);
        EXPECT_EQ(failure.description, QStringLiteral("Path not found"));
    }
}

struct RestoreCase {
    const char* name;
    bool resting;
    bool running;
    // The expected return value: true only when a running marker was there to rename.
    bool renamed;
    friend void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }
};

class MarkerAtExit : public testing_support::DataFolderTest, public testing::WithParamInterface<RestoreCase> {
protected:
    void SetUp() override { Definitions::gProductName = QStringLiteral("Kestrova"); }
};

TEST_P(MarkerAtExit, RunningMarkerGoesBackToItsRestingName)
{
    const RestoreCase& c = GetParam();
    if (c.resting)
        data.write(QStringLiteral("Kestrova.tmp"), "old");
    if (c.running)
        data.write(QStringLiteral("#Kestrova.tmp"), "");

    EXPECT_EQ(StartupSteps::restoreRestingMarker(data.path()), c.renamed);
    EXPECT_FALSE(data.exists(QStringLiteral("#Kestrova.tmp")));
    // One marker under the resting name remains if either was there before. With neither, none is
    // made.
    EXPECT_EQ(data.exists(QStringLiteral("Kestrova.tmp")), c.resting || c.running);
}

// The third row has both files, so the rename must replace the resting one. If it failed there,
// the "#" marker would stay and the next start would report an unclean exit.
INSTANTIATE_TEST_SUITE_P(
    StartupSteps, MarkerAtExit,
    testing::Values(RestoreCase {"Running", false, true, true},
                    RestoreCase {"MissingMarkerTouchesNothing", false, false, false},
                    RestoreCase {"RestingLeftBesideIsReplacedSoTheNextStartIsClean", true, true, true}),
    [](const testing::TestParamInfo<RestoreCase>& row) { return std::string(row.param.name); });

// ---- PC clock ------------------------------------------------------------------------

struct PcTimeCase {
    const char* name;
    // std::nullopt leaves the key out of the settings file altogether.
    std::optional<QString> value;
    int mode;
    bool queuesTimeQuery;
    // "[SETPCTIME]" on disk afterwards ("" for absent).
    const char* stored;
    friend void PrintTo(const PcTimeCase& c, std::ostream* os) { *os << c.name; }
};

class PcTimeSetting : public testing_support::DataFolderTest, public testing::WithParamInterface<PcTimeCase> {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        // A value that no row expects, so a step that leaves the mode untouched fails in every
        // row, including those that expect 0.
        Module1::gSetPcTimeMode = -5;
    }
    // The settings and the queue are globals, so they are reset again for whatever test follows.
    void TearDown() override { Module1::ResetProgramState(); }
};

TEST_P(PcTimeSetting, ModeQueryAndStoredValue)
{
    const PcTimeCase& c = GetParam();
    QByteArray ini = "[COM port]\r\n1\r\n";
    if (c.value)
        ini += "[SETPCTIME]\r\n" + c.value->toLatin1() + "\r\n";
    data.write(QStringLiteral("Kestrova.ini"), ini);
    FileHandling::ReadIniFile();

    StartupSteps::applyPcTimeSetting();

    EXPECT_EQ(Module1::gSetPcTimeMode, c.mode);
    EXPECT_EQ(Module1::gCommandQueue, c.queuesTimeQuery ? QStringLiteral("ti l\r\n") : QString());
    // What is on disk, not only in memory: the "Ask" is saved at once.
    FileHandling::resetIniState();
    FileHandling::ReadIniFile();
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[SETPCTIME]")), QString::fromLatin1(c.stored));
}

// The match is exact: "yes" counts as unknown and is replaced by "Ask", just as a missing key is.
// The modes are 2 for "Yes", 1 for "No" and 0 for "Ask".
INSTANTIATE_TEST_SUITE_P(StartupSteps, PcTimeSetting,
                         testing::Values(PcTimeCase {"Yes", QStringLiteral("Yes"), 2, true, "Yes"},
                                         PcTimeCase {"No", QStringLiteral("No"), 1, false, "No"},
                                         PcTimeCase {"Ask", QStringLiteral("Ask"), 0, false, "Ask"},
                                         PcTimeCase {"MissingBecomesAsk", std::nullopt, 0, false, "Ask"},
                                         PcTimeCase {"LowerCaseYesIsAnotherValue", QStringLiteral("yes"), 0, false,
                                                     "Ask"}),
                         [](const testing::TestParamInfo<PcTimeCase>& row) { return std::string(row.param.name); });

// ---- Preferred ocean -------------------------------------------------------------------

struct OceanCase {
    const char* name;
    const char* value;
    // Name of the menu item that is to be checked for the value.
    const char* item;
    friend void PrintTo(const OceanCase& c, std::ostream* os) { *os << c.name; }
};

class PreferredOcean : public testing::TestWithParam<OceanCase> {};

TEST_P(PreferredOcean, ValueChecksItsItem)
{
    EXPECT_EQ(StartupSteps::preferredOceanItem(QString::fromLatin1(GetParam().value)),
              QString::fromLatin1(GetParam().item));
}

// Four exact names have an item of their own. Everything else tried here, "Atlantic", a lower-case
// "west" and an empty value, falls to the "none" item.
INSTANTIATE_TEST_SUITE_P(StartupSteps, PreferredOcean,
                         testing::Values(OceanCase {"West", "West", "PreferredWestMenu"},
                                         OceanCase {"East", "East", "PreferredEastMenu"},
                                         OceanCase {"Pacific", "Pacific", "PreferredPacificMenu"},
                                         OceanCase {"Indian", "Indian", "PreferredIndianMenu"},
                                         OceanCase {"AtlanticIsNone", "Atlantic", "PreferredNoneMenu"},
                                         OceanCase {"LowerCaseIsNone", "west", "PreferredNoneMenu"},
                                         OceanCase {"EmptyIsNone", "", "PreferredNoneMenu"}),
                         [](const testing::TestParamInfo<OceanCase>& row) { return std::string(row.param.name); });

// ---- Logging switch ----------------------------------------------------------------------

struct LoggingCase {
    const char* name;
    const char* setting;
    QStringList arguments;
    bool on;
    friend void PrintTo(const LoggingCase& c, std::ostream* os) { *os << c.name; }
};

class LoggingSwitch : public testing::TestWithParam<LoggingCase> {};

TEST_P(LoggingSwitch, SettingOrCommandLine)
{
    const LoggingCase& c = GetParam();
    EXPECT_EQ(StartupSteps::commLoggingWanted(QString::fromLatin1(c.setting), c.arguments), c.on);
}

// Either source is enough: "-log" wins over a stored "No", and it need not be the first argument.
// Both comparisons are case-sensitive, so "yes" and "-LOG" leave logging off.
INSTANTIATE_TEST_SUITE_P(
    StartupSteps, LoggingSwitch,
    testing::Values(LoggingCase {"SettingYes", "Yes", {}, true}, LoggingCase {"SettingNo", "No", {}, false},
                    LoggingCase {"SettingLowerCaseYes", "yes", {}, false},
                    LoggingCase {"Switch", "No", {QStringLiteral("-log")}, true},
                    LoggingCase {"SwitchIsCaseSensitive", "", {QStringLiteral("-LOG")}, false},
                    LoggingCase {"SwitchAmongOthers", "", {QStringLiteral("--screenshot"), QStringLiteral("x.png"),
                                                           QStringLiteral("-log")},
                                 true}),
    [](const testing::TestParamInfo<LoggingCase>& row) { return std::string(row.param.name); });

// ---- First queries -------------------------------------------------------------------------

TEST(StartupSteps, FirstQueriesGoToTheEndOfTheQueueInOrderEvenWhenQueuedBefore)
{
    // The closing flag and the queue are globals, so both are set here rather than taken over from
    // an earlier test.
    Module1::gClosingDown = false;
    // Holds the first start-up query already. The result must then contain "st -l" twice, which
    // shows that the queries are appended without dropping duplicates.
    Module1::gCommandQueue = QStringLiteral("st -l\r\n");
    StartupSteps::queueStartupQueries();
    EXPECT_EQ(Module1::gCommandQueue,
              QStringLiteral("st -l\r\nst -l\r\nru -g\r\nse -p\r\nst -s\r\nst -w\r\nst -v\r\nst -i\r\n"));
    Module1::gCommandQueue.clear();
}

// ---- Environment warnings -------------------------------------------------------------------

struct ConditionCase {
    const char* name;
    quint32 major;
    quint32 minor;
    double width;
    double height;
    // Number of colours, not bits per pixel: 16-bit colour is 65536.
    double colours;
    // Expected messages in full; an empty list means the system passes.
    QStringList warnings;
    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }
};

class StartUpConditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(StartUpConditions, WarningsQueuedForTheSystem)
{
    const ConditionCase& c = GetParam();
    OSVERSIONINFOEX version;
    version.dwMajorVersion = c.major;
    version.dwMinorVersion = c.minor;
    EXPECT_EQ(StartupSteps::startUpConditionWarnings(version, c.width, c.height, c.colours), c.warnings);
}

// Starts with a line break because it follows straight on the sentence that names the detected
// system.
const QString kUnsupported =
    QStringLiteral("\r\nThis Windows version is not supported. Please upgrade to Windows 98SE, 2000 or XP.");

// The version is judged by major and minor: 4.10 and 5.1 pass, 4.0 and 4.90 are named in a
// warning, and 3.51 gets the warning with an empty name, which leaves a bare " ." in the text. For
// the screen, falling short in one direction is enough: 533.5 * 480 warns though its height is
// exactly at the minimum. 65536 colours pass and 256 do not.
INSTANTIATE_TEST_SUITE_P(
    StartupSteps, StartUpConditions,
    testing::Values(
        ConditionCase {"ModernSystemPasses", 5, 1, 1280, 1024, 16777216, {}},
        ConditionCase {"Windows98Passes", 4, 10, 1280, 1024, 16777216, {}},
        ConditionCase {"Windows95", 4, 0, 1280, 1024, 16777216,
                       {QStringLiteral("Kestrova has detected that you are running Windows 95.") + kUnsupported}},
        ConditionCase {"WindowsMe", 4, 90, 1280, 1024, 16777216,
                       {QStringLiteral("Kestrova has detected that you are running Windows Me.") + kUnsupported}},
        ConditionCase {"OlderThan4HasNoName", 3, 51, 1280, 1024, 16777216,
                       {QStringLiteral("Kestrova has detected that you are running .") + kUnsupported}},
        ConditionCase {"Screen800x600Passes", 5, 1, 800, 600, 65536, {}},
        ConditionCase {"SmallScreen", 5, 1, 600, 400, 65536,
                       {QStringLiteral("You are runnning Windows with a 600 * 400 resolution.\r\nPlease set a minimum "
                                       "screen resolution of 640 * 480")}},
        ConditionCase {"FractionalScreenKeepsItsFraction", 5, 1, 533.5, 480, 65536,
                       {QStringLiteral("You are runnning Windows with a 533.5 * 480 resolution.\r\nPlease set a "
                                       "minimum screen resolution of 640 * 480")}},
        ConditionCase {"SixteenBitColoursPass", 5, 1, 1280, 1024, 65536, {}},
        ConditionCase {"EightBitColours", 5, 1, 1280, 1024, 256,
                       {QStringLiteral("You are runnning Windows with 256 colours. This will significantly degrade the "
                                       "look of Kestrova. Please set the number of colours to at least 65536.")}}),
    [](const testing::TestParamInfo<ConditionCase>& row) { return std::string(row.param.name); });

// ---- Texts --------------------------------------------------------------------------------

TEST(StartupSteps, FailedStepTextAddsTheFolderAdviceForAMissingPath)
{
    // Number 76 is the case that gets the advice; number 5 below is compared in full to show that
    // nothing is added to it.
    const QString text = StartupSteps::loadErrorText(StepFailure {76, QStringLiteral("Path not found")});
    EXPECT_TRUE(text.startsWith(QStringLiteral("(MainForm.Load) Error '76': Path not found.\r\n"))) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nPlease set a valid path for EGC's in Options->Configuration->"
                                             "Routing and make sure you have write access.")))
        << qPrintable(text);
    // The title uses the number only, so an empty description makes no difference.
    EXPECT_EQ(StartupSteps::loadErrorTitle(StepFailure {76, QString()}), QStringLiteral("Error '76'"));
    EXPECT_EQ(StartupSteps::loadErrorText(StepFailure {5, QStringLiteral("Invalid procedure call or argument")}),
              QStringLiteral("(MainForm.Load) Error '5': Invalid procedure call or argument.\r\n"));
}

struct ExitTextCase {
    const char* name;
    qint32 solasType;
    bool safetyText;
    friend void PrintTo(const ExitTextCase& c, std::ostream* os) { *os << c.name; }
};

class ExitConfirmation : public testing::TestWithParam<ExitTextCase> {};

TEST_P(ExitConfirmation, SafetyWarningForTransceiversWithADistressFunction)
{
    const ExitTextCase& c = GetParam();
    // The two variants differ in their captions as well: the safety one has no space before the
    // question mark, the plain one does. Both are part of the expected text.
    if (c.safetyText) {
        EXPECT_EQ(StartupSteps::exitConfirmationCaption(c.solasType), QStringLiteral("Exit Kestrova?"));
        EXPECT_EQ(StartupSteps::exitConfirmationText(c.solasType),
                  QStringLiteral("Using the terminal without a display device seriously degrades safety at sea.\r\n"
                                 "You will be unable to display meteorological, navigational and SAR messages, \r\n"
                                 "distress alert relays as well as commercial messages.\r\nExit Kestrova?"));
    } else {
        EXPECT_EQ(StartupSteps::exitConfirmationCaption(c.solasType), QStringLiteral("Exit Kestrova ?"));
        EXPECT_EQ(StartupSteps::exitConfirmationText(c.solasType), QStringLiteral("Do you want to exit Kestrova ?"));
    }
}

// The safety text starts at type 2; types 0 and 1 get the plain question.
INSTANTIATE_TEST_SUITE_P(StartupSteps, ExitConfirmation,
                         testing::Values(ExitTextCase {"Unknown", 0, false}, ExitTextCase {"NonSolas", 1, false},
                                         ExitTextCase {"NonSolasWithDistress", 2, true},
                                         ExitTextCase {"Solas", 3, true}),
                         [](const testing::TestParamInfo<ExitTextCase>& row) { return std::string(row.param.name); });

TEST(StartupSteps, ExitWaitTextsAndUnsentQuestion)
{
    // With both transfers under way the EGC text wins; messages are named only when no EGC
    // transfer runs.
    EXPECT_EQ(StartupSteps::closingBusyText(true, true), QStringLiteral("Closing Kestrova...(Downloading EGC's)"));
    EXPECT_EQ(StartupSteps::closingBusyText(false, true), QStringLiteral("Closing Kestrova...(Downloading Messages)"));
    EXPECT_EQ(StartupSteps::closingBusyText(false, false), QStringLiteral("Closing Kestrova..."));
    EXPECT_EQ(StartupSteps::unsentItemsText(2),
              QStringLiteral("There are 2 unsent messages in your outbox\r\n\r\nWould you still like to exit ?"));
}

} // namespace
