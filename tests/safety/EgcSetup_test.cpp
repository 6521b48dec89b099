/*
 * Drives the EGC setup logic from request to replies to OK, with fake windows and settings in
 * place of a real transceiver. A request reads the stored fixed positions and fills the one
 * command queue; reply texts are then handed straight to the parsers, which write into the shared
 * EgcSetup::values(). OK works the other way: applyOk takes a set of values and either queues the
 * matching command lines and saves the positions, or returns a refusal naming the field. The tests
 * look at the queue text, the shown windows, the values and the stored setting, all of it global
 * state that the fixture resets before and after each test.
 */
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "safety/EgcSetup.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using EgcSetup::Check;

// Common ground for the tests below: a temporary data folder, a connected session and recorded
// windows. Tests for the unconnected case switch the connection off themselves.
class EgcSetupTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        // The reset comes first so that the data path and the connection set next apply to the new
        // state and are not wiped by it.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        Module1::gSession->setMesConnected(true);
    }
    void TearDown() override { Module1::ResetProgramState(); }
    QString storedPositions()
    {
        return UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Config"),
                                             QStringLiteral("Fixed Positions"), QStringLiteral("<none>"));
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::RecordingWindows windows;
};

// ---- the request ---------------------------------------------------------------------

TEST_F(EgcSetupTest, RequestQueuesTheStoredPositionsThenTheThreeQueries)
{
    // The leading blank belongs to the stored form: OK saves a blank before each row, so the text
    // can follow "fx" directly.
    registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Fixed Positions"),
                            QStringLiteral(" 55,N,12,E 10,S,20,W"));
    Module1::RequestEgcSetup();
    // The queue is one string in which each command ends with a line break. The stored positions
    // go out first, then the three queries.
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("fx 55,N,12,E 10,S,20,W\r\nse\r\nse -x\r\nse -sn\r\n"));
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Getting EGC Setup..."));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("EGCForm")));
    // The request also fills the window's rows from the same text. Joining the four fields checks
    // the second row in one go: 10, S, 20 and W give "10S20W".
    const EgcSetup::FixedRow& second = EgcSetup::values().fixed[1];
    EXPECT_EQ(second.latDeg + second.latHem + second.lonDeg + second.lonHem, QStringLiteral("10S20W"));
}

// The stored value goes to the transceiver: a row it cannot take is not sent.
TEST_F(EgcSetupTest, RequestSendsOnlyStoredRowsTheTransceiverCanTake)
{
    // Only the first row may pass. "rm;x" is no position, 95 is above the latitude limit of 90,
    // and the last row has a line break with "se -e 1" behind it, which would become a command of
    // its own in the queue.
    registry.store.setValue(QStringLiteral("Config"), QStringLiteral("Fixed Positions"),
                            QStringLiteral("55,N,12,E rm;x 95,N,1,E 10,S,20,W\r\nse -e 1"));
    Module1::RequestEgcSetup();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("fx 55,N,12,E\r\nse\r\nse -x\r\nse -sn\r\n"));
}

TEST_F(EgcSetupTest, WithoutAConnectionTheEmptyWindowIsShownAndNothingQueued)
{
    Module1::gSession->setMesConnected(false);
    // A leftover from earlier use. It must be gone after the request even though no query is sent,
    // or old areas would look like the present setup.
    EgcSetup::values().coastal = QStringLiteral("OLD");
    Module1::RequestEgcSetup();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(windows.isVisible(QStringLiteral("EGCForm")));
    EXPECT_TRUE(EgcSetup::values().coastal.isEmpty());
    EXPECT_TRUE(EgcSetup::values().fixedEnabled) << "a fresh window; only an \"fx \" reply disables the rows";
}

// ---- the replies -------------------------------------------------------------------------

TEST_F(EgcSetupTest, MainReplyWithoutItsReceiverOnlyLineAsksForIt)
{
    // Has the -a and -w lines but no -e line, so the parser takes over the two flags and queues
    // "se -e" to ask for the missing one.
    Module1::ParseEgcSetupReply(QStringLiteral("se\r\n-a (num)  value is 1\r\n-w (num)  value is 0\r\n: "));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("se -e\r\n"));
    EXPECT_TRUE(EgcSetup::values().systemMessages);
    EXPECT_FALSE(EgcSetup::values().safetyNet);
    // Emptied so that the next check sees only what the second reply queues, which must be nothing
    // because that reply carries its own -e line.
    Module1::gCommandQueue.clear();
    Module1::ParseEgcSetupReply(QStringLiteral("se\r\n-e (num)  value is 1\r\n: "));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(EgcSetup::values().egcOnly, Check::Checked);
}

// One answer to "se -e" and the check box state it must lead to.
struct OnlyCase {
    const char* name;
    const char* reply;
    Check state;
};

class EgcOnlyReply : public EgcSetupTest, public testing::WithParamInterface<OnlyCase> {};

// The state is the 29th character of the reply, counted from 1: "se -e" is 5, the two line breaks
// 4 and "-e (num)  value is " 19, so 28 characters stand before the digit. A changed echo or
// spacing would shift it.
TEST_P(EgcOnlyReply, ReadsPosition29AndShowsTheWindow)
{
    // Shown beforehand so that the later check proves the reply hides it; a window never shown
    // would pass anyway.
    windows.show(QStringLiteral("WaitForm"));
    EGCHandling::HandleEgcOnlyReply(QString::fromLatin1(GetParam().reply));
    EXPECT_EQ(EgcSetup::values().egcOnly, GetParam().state);
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("EGCForm")));
}

// 0 clears and 1 checks; other answers grey the box. The refusal text is only 25 characters long,
// so it has nothing at position 29. The last argument turns the row name into the test name, which
// googletest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EgcOnlyReply,
                         testing::Values(OnlyCase {"Cleared", "se -e\r\n\r\n-e (num)  value is 0\r\n: ", Check::Cleared},
                                         OnlyCase {"Checked", "se -e\r\n\r\n-e (num)  value is 1\r\n: ", Check::Checked},
                                         OnlyCase {"OtherCharacterGreys", "se -e\r\n\r\n-e (num)  value is ?\r\n: ",
                                                   Check::Greyed},
                                         OnlyCase {"WithoutTheMarkerGreys", "se -e\r\nIllegal option\r\n: ",
                                                   Check::Greyed}),
                         [](const testing::TestParamInfo<OnlyCase>& row) { return std::string(row.param.name); });

// Each case brings its own check, since one option line touches only some of the values.
struct MainCase {
    const char* name;
    const char* reply;
    std::function<void(const EgcSetup::Values&)> expect;
};

class MainReply : public EgcSetupTest, public testing::WithParamInterface<MainCase> {};

TEST_P(MainReply, ReadsTheOptionLines)
{
    // Starting values that no reply contains: 7 and "K" show whether a reply replaced a value,
    // cleared it, added to it or left it alone.
    EgcSetup::values().navareas[0] = 7;
    EgcSetup::values().messageTypes = QStringLiteral("K");
    Module1::ParseEgcSetupReply(QString::fromLatin1(GetParam().reply));
    GetParam().expect(EgcSetup::values());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainReply,
    testing::Values(
        MainCase {"NavareaNumber", "se\r\n-s (num)  value is 16\r\n-n (num)  value is 1\r\n: ",
                  [](const EgcSetup::Values& v) {
                      EXPECT_EQ(v.navareas[0], 16);
                      EXPECT_TRUE(v.addNavarea);
                  }},
        MainCase {"NavareaDotBlankIsNone", "se\r\n-s (num)  value is . \r\n-n (num)  value is 1\r\n: ",
                  [](const EgcSetup::Values& v) {
                      // A dot means no area, so the 7 becomes 0, and the flag stays off although
                      // the -n line says 1. Text that is neither number nor dot leaves the 7 in
                      // place.
                      EXPECT_EQ(v.navareas[0], 0);
                      EXPECT_FALSE(v.addNavarea);
                  }},
        MainCase {"NavareaOtherTextKeepsTheList", "se\r\n-s (num)  value is xx\r\n: ",
                  [](const EgcSetup::Values& v) { EXPECT_EQ(v.navareas[0], 7); }},
        MainCase {"TypesUpToEgcAnyCaseOnlyAdded", "se\r\n-y (str)  value is a E l\r\nEGC types B\r\n: ",
                  [](const EgcSetup::Values& v) { EXPECT_EQ(v.messageTypes, QStringLiteral("KAEL")); }},
        MainCase {"TypesWithoutEgcLeftAsTheyAre", "se\r\n-y (str)  value is AB\r\n: ",
                  [](const EgcSetup::Values& v) { EXPECT_EQ(v.messageTypes, QStringLiteral("K")); }},
        MainCase {"UnusedLettersIgnored", "se\r\n-y (str)  value is GIZ\r\nEGC\r\n: ",
                  [](const EgcSetup::Values& v) { EXPECT_EQ(v.messageTypes, QStringLiteral("K")); }}),
    [](const testing::TestParamInfo<MainCase>& row) { return std::string(row.param.name); });

struct CoastalCase {
    const char* name;
    const char* reply;
    const char* areas;
};

class CoastalReply : public EgcSetupTest, public testing::WithParamInterface<CoastalCase> {};

TEST_P(CoastalReply, TheValueOrEmptyForDot)
{
    // Makes the three outcomes distinct: replaced by a trimmed "ABC", emptied by a dot, or still
    // "OLD" when the reply has no "value is" in either case of letters.
    EgcSetup::values().coastal = QStringLiteral("OLD");
    Module1::ParseCoastalAreasReply(QString::fromLatin1(GetParam().reply));
    EXPECT_EQ(EgcSetup::values().coastal, QString::fromLatin1(GetParam().areas));
}

INSTANTIATE_TEST_SUITE_P(Cases, CoastalReply,
                         testing::Values(CoastalCase {"Letters", "se -x\r\n-x (str)  value is  ABC \r\n: ", "ABC"},
                                         CoastalCase {"DotIsEmpty", "se -x\r\n-x (str)  VALUE IS .\r\n: ", ""},
                                         CoastalCase {"NoMarkerNoChange", "se -x\r\nERROR 120\r\n: ", "OLD"}),
                         [](const testing::TestParamInfo<CoastalCase>& row) { return std::string(row.param.name); });

// "se -sn" is the last query of the request, so its reply closes the wait window and opens the
// setup window, with or without the header. The header itself is what marks support for four
// lists.
TEST_F(EgcSetupTest, SpareNavareasWithTheHeaderFillTheFourListsAndShowTheWindow)
{
    windows.show(QStringLiteral("WaitForm"));
    Module1::ParseSpareNavareasReply(QStringLiteral("se -sn\r\nSpare Navareas:\r\n 16\r\n 3\r\n\r\n 0\r\n: "));
    EXPECT_TRUE(Module1::gConfiguration->Support4ExtraNavAreas());
    EXPECT_EQ(EgcSetup::values().navareas, (std::array<int, 4> {16, 3, 0, 0}));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("EGCForm")));
}

TEST_F(EgcSetupTest, SpareNavareasWithoutTheHeaderMeanOneList)
{
    // Set to true first so that the reply has to switch it off. The first list keeps its 16.
    Module1::gConfiguration->SetSupport4ExtraNavAreas(true);
    EgcSetup::values().navareas[0] = 16;
    Module1::ParseSpareNavareasReply(QStringLiteral("se -sn\r\n-sn (str)  value is 16\r\n: "));
    EXPECT_FALSE(Module1::gConfiguration->Support4ExtraNavAreas());
    EXPECT_EQ(EgcSetup::values().navareas[0], 16);
    EXPECT_TRUE(windows.isVisible(QStringLiteral("EGCForm")));
}

TEST_F(EgcSetupTest, FixedPositionsReplyDecidesWhetherFxIsSupported)
{
    // The two replies run in this order to show the flag going on and then off again. It later
    // decides whether OK queues an "fx" line.
    Module1::ParseFixedPositionsReply(QStringLiteral("fx 55,N,12,E\r\n: "));
    EXPECT_TRUE(Module1::gFixedPositionsSupported);
    EXPECT_TRUE(EgcSetup::values().fixedEnabled);
    Module1::ParseFixedPositionsReply(QStringLiteral("fx \r\nerror 120: not supported\r\n: "));
    EXPECT_FALSE(Module1::gFixedPositionsSupported);
    EXPECT_FALSE(EgcSetup::values().fixedEnabled);
}

// ---- OK ----------------------------------------------------------------------------------

EgcSetup::Values baseValues()
{
    EgcSetup::Values v;
    // Greyed stands for an unknown state, for which OK sends no "se -e" line. Cases that want that
    // line set Checked or Cleared.
    v.egcOnly = Check::Greyed;
    return v;
}

// One OK: the changes to the base values, whether "fx" is supported, the exact queue lines in
// order and the text that must end up in the settings.
struct BatchCase {
    const char* name;
    std::function<void(EgcSetup::Values&)> set;
    bool fxSupported;
    QStringList lines;
    const char* saved;
};

class OkBatch : public EgcSetupTest, public testing::WithParamInterface<BatchCase> {};

TEST_P(OkBatch, QueuesTheLinesInOrderAndSavesThePositions)
{
    const BatchCase& c = GetParam();
    EgcSetup::Values v = baseValues();
    c.set(v);
    Module1::gFixedPositionsSupported = c.fxSupported;
    // An empty result means no refusal. The test stops here otherwise, as the queue would say
    // nothing useful.
    ASSERT_FALSE(EgcSetup::applyOk(v).has_value());
    // join puts breaks only between lines, so the one ending the last command is added by hand.
    EXPECT_EQ(Module1::gCommandQueue, c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(storedPositions(), QString::fromLatin1(c.saved));
}

// What OK queues for untouched values: 0 switches an option off and a dot empties a text option.
const QStringList kPlain {QStringLiteral("se -a 0"), QStringLiteral("se -w 0"), QStringLiteral("se -sn 0"),
                          QStringLiteral("se -n 0"), QStringLiteral("se -x ."), QStringLiteral("se -y .")};

// The order of lines is fixed, and type letters are sorted on sending, so "LEA" goes out as "AEL".
INSTANTIATE_TEST_SUITE_P(
    Cases, OkBatch,
    testing::Values(
        BatchCase {"NothingSetGreyedReceiverOnlyUnsent", [](EgcSetup::Values&) {}, false, kPlain, ""},
        BatchCase {"TypesInLetterOrder", [](EgcSetup::Values& v) { v.messageTypes = QStringLiteral("LEA"); }, false,
                   {QStringLiteral("se -a 0"), QStringLiteral("se -w 0"), QStringLiteral("se -sn 0"),
                    QStringLiteral("se -n 0"), QStringLiteral("se -x ."), QStringLiteral("se -y AEL")},
                   ""},
        BatchCase {"CoastalAreas",
                   [](EgcSetup::Values& v) {
                       // Coastal areas also turn "se -n" to 1, which is 0 in the cases without
                       // them.
                       v.coastal = QStringLiteral("ABC");
                       v.egcOnly = Check::Checked;
                       v.systemMessages = true;
                   },
                   false,
                   {QStringLiteral("se -e 1"), QStringLiteral("se -a 1"), QStringLiteral("se -w 0"),
                    QStringLiteral("se -sn 0"), QStringLiteral("se -n 1"), QStringLiteral("se -x ABC"),
                    QStringLiteral("se -y .")},
                   ""},
        BatchCase {"AreasUncheckedSendZeroWhateverTheListsShow",
                   [](EgcSetup::Values& v) {
                       // Filled lists alone send nothing: with addNavarea off the line is "se -sn
                       // 0". Cleared, unlike Greyed, does send "se -e 0".
                       v.navareas = {16, 3, 0, 0};
                       v.egcOnly = Check::Cleared;
                   },
                   false,
                   {QStringLiteral("se -e 0"), QStringLiteral("se -a 0"), QStringLiteral("se -w 0"),
                    QStringLiteral("se -sn 0"), QStringLiteral("se -n 0"), QStringLiteral("se -x ."),
                    QStringLiteral("se -y .")},
                   ""},
        BatchCase {"AreasCheckedSendAllFourNoneAsZero",
                   [](EgcSetup::Values& v) {
                       v.addNavarea = true;
                       // Empty places are sent as 0 and keep their position, giving "16,0,3,0" and
                       // not "16,3".
                       v.navareas = {16, 0, 3, 0};
                   },
                   false,
                   {QStringLiteral("se -a 0"), QStringLiteral("se -w 0"), QStringLiteral("se -sn 16,0,3,0"),
                    QStringLiteral("se -n 0"), QStringLiteral("se -x ."), QStringLiteral("se -y .")},
                   ""},
        BatchCase {"CompleteRowsOnlyInFx",
                   [](EgcSetup::Values& v) {
                       v.fixed[0] = {QStringLiteral("55"), QStringLiteral("N"), QStringLiteral("12"), QStringLiteral("E")};
                       // Lacks its latitude hemisphere, so it is left out of both the "fx" line
                       // and the saved text without a refusal.
                       v.fixed[1] = {QStringLiteral("45"), QString(), QStringLiteral("10"), QStringLiteral("E")};
                       v.fixed[2] = {QStringLiteral("10"), QStringLiteral("S"), QStringLiteral("20"), QStringLiteral("W")};
                   },
                   true, kPlain + QStringList {QStringLiteral("fx 55,N,12,E 10,S,20,W")}, " 55,N,12,E 10,S,20,W"},
        BatchCase {"NoCompleteRowSendsFxAlone", [](EgcSetup::Values&) {}, true,
                   kPlain + QStringList {QStringLiteral("fx")}, ""},
        // A transceiver that answered "ERROR 120" gets no "fx"; the rows are
        // still kept for the next time.
        BatchCase {"FxUnsupportedStillSaved",
                   [](EgcSetup::Values& v) {
                       // 0 and 180 are the edges of the allowed ranges and must be accepted.
                       v.fixed[4] = {QStringLiteral("0"), QStringLiteral("S"), QStringLiteral("180"), QStringLiteral("W")};
                   },
                   false, kPlain, " 0,S,180,W"}),
    [](const testing::TestParamInfo<BatchCase>& row) { return std::string(row.param.name); });

// The result is empty here just as after a successful OK, so a caller can't tell the two apart by
// it. Unlike an unsupported "fx", a missing connection also prevents saving.
TEST_F(EgcSetupTest, WithoutAConnectionOkQueuesAndSavesNothing)
{
    Module1::gSession->setMesConnected(false);
    EgcSetup::Values v = baseValues();
    v.fixed[0] = {QStringLiteral("55"), QStringLiteral("N"), QStringLiteral("12"), QStringLiteral("E")};
    EXPECT_FALSE(EgcSetup::applyOk(v).has_value());
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(storedPositions(), QStringLiteral("<none>"));
}

// The wrong input, the field the refusal must name, with its row counted from 0, and a piece of
// the message.
struct RefusalCase {
    const char* name;
    std::function<void(EgcSetup::Values&)> set;
    const char* control;
    const char* text;
};

class OkRefuses : public EgcSetupTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(OkRefuses, NamesTheFieldAndQueuesNothing)
{
    EgcSetup::Values v = baseValues();
    GetParam().set(v);
    const std::optional<EgcSetup::Refusal> refused = EgcSetup::applyOk(v);
    // Must stop the test when there is no refusal, because the lines below read through the
    // optional.
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->control, QString::fromLatin1(GetParam().control));
    EXPECT_TRUE(refused->text.contains(QString::fromLatin1(GetParam().text))) << refused->text.toStdString();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(storedPositions(), QStringLiteral("<none>"));
}

// Degrees are checked even in a row that is otherwise empty, so a lone 95 is refused where an
// incomplete row within range is just skipped. The coastal text with a line break is refused
// because it would put a second command into the queue.
INSTANTIATE_TEST_SUITE_P(
    Cases, OkRefuses,
    testing::Values(
        RefusalCase {"LatitudeAbove90", [](EgcSetup::Values& v) { v.fixed[0].latDeg = QStringLiteral("95"); },
                     "FixLatDegText(0)", "between 0 and 90"},
        RefusalCase {"LatitudeFirstThenLongitude",
                     [](EgcSetup::Values& v) {
                         // The wrong longitude is in row 0 and the wrong latitude in row 3, yet
                         // row 3 is named: latitudes of all rows are checked before longitudes.
                         v.fixed[0].lonDeg = QStringLiteral("181");
                         v.fixed[3].latDeg = QStringLiteral("91");
                     },
                     "FixLatDegText(3)", "between 0 and 90"},
        RefusalCase {"LongitudeAbove180", [](EgcSetup::Values& v) { v.fixed[2].lonDeg = QStringLiteral("181"); },
                     "FixLonDegText(2)", "between 0 and 180"},
        RefusalCase {"PastedDegreesWithText", [](EgcSetup::Values& v) { v.fixed[1].latDeg = QStringLiteral("4;x"); },
                     "FixLatDegText(1)", "between 0 and 90"},
        RefusalCase {"PastedCoastalWithOtherCharacters",
                     [](EgcSetup::Values& v) { v.coastal = QStringLiteral("AB\r\nse -e 1"); },
                     "CoastalWarningAreasText", "A to Z"}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return std::string(row.param.name); });

} // namespace
