/*
 * Feeds fixed reply texts straight to the parsers of the distress test mode, alert LES, nature of
 * distress, link test and UTC time answers, and checks what each parser changes. A test sets the
 * state a reply depends on, calls the parser with no line or queue between, then reads the
 * recorded window calls, the session or configuration, and the queued boxes. For the landmobile
 * answers, gShowOption112Form marks an operator who is waiting: the parser may fill lists and tell
 * that operator of an empty answer, but bringing up the window is left to the request. Most cases
 * are rows of a table run through one shared test body.
 */
#include "link/SessionTestSupport.h"

#include "link/OperatorRequests.h"
#include "link/OtherReplies.h"

using namespace session_test;

namespace {

// ---- Distress test mode ----

struct TestModeCase {
    // Becomes part of the test's name through the generator behind the table, so it must be unique
    // within the table and made of letters and digits.
    const char* name;
    // Start value for both the session's mode and gShowDistressModeForm; the two start in step,
    // and onAfter is then expected of both.
    bool onBefore;
    QString text;
    bool onAfter;
    // True for the rows whose echo is "se -q 1" or "se -q 0", the operator's switch. The bare poll
    // "se -q" has nobody waiting, so its answer must leave the busy box alone.
    bool busyBoxHidden;
    const char* box;   // deferred box text, "" for none
    // A box alone does not imply this: "Illegal argument" queues a box too but leaves the menu
    // entry as it was.
    bool menuDisabled; // DistressTestModeMenu disabled
};

class DistressModeTest : public SessionTest, public ::testing::WithParamInterface<TestModeCase> {};

TEST_P(DistressModeTest, Reply)
{
    const TestModeCase& c = GetParam();
    session().setInDistressTestMode(c.onBefore);
    // Set together with the session's mode, because a flag left over from elsewhere would make the
    // check of the pair below meaningless.
    Module1::gShowDistressModeForm = c.onBefore;
    Module1::ParseDistressModeReply(c.text);
    EXPECT_EQ(session().InDistressTestMode(), c.onAfter);
    EXPECT_EQ(Module1::gShowDistressModeForm, c.onAfter);
    EXPECT_EQ(windows.hidden.contains(QStringLiteral("WaitForm")), c.busyBoxHidden);
    const QStringList boxes = queuedBoxes();
    // Tests the first character, so "" means that no box may be queued at all; the pointer itself
    // must not be null.
    if (*c.box)
        EXPECT_EQ(boxes, QStringList {QLatin1String(c.box)});
    else
        EXPECT_TRUE(boxes.isEmpty());
    // The default of true stands for a menu entry the parser never touched, so only an explicit
    // disabling counts as disabled.
    EXPECT_EQ(windows.menuEnabled.value(QStringLiteral("DistressTestModeMenu"), true), !c.menuDisabled);
}

// The state text runs opposite to the test mode: "functionality disabled" means the test mode is
// on, "functionality enabled" means it is off. With no known text, a switch is judged by its echo:
// "se -q 1" answered "OK" ends on, "se -q 0" answered "OK" ends off. A refusal counts only against
// a switch: "not implemented" after the poll changes nothing, while after "se -q 1" it queues a
// box and disables the menu. The two refusal boxes differ in capitals, which shows which refusal
// was recognised.
INSTANTIATE_TEST_SUITE_P(
    Replies, DistressModeTest,
    ::testing::Values(
        TestModeCase {"PollOnModelWithoutTestModeChangesNothing", true,
                      reply({"se -q", "ERROR: Command NOT implemented"}), true, false, "", false},
        TestModeCase {"SwitchOnNotImplemented", false, reply({"se -q 1", "ERROR: command not implemented"}), false,
                      true, "Distress Test Mode not supported", true},
        TestModeCase {"EnabledWhileOnSwitchesOff", true, reply({"se -q", "Distress functionality enabled"}), false,
                      false, "", false},
        TestModeCase {"EnabledWhileOffNothing", false, reply({"se -q", "Distress functionality enabled"}), false,
                      false, "", false},
        TestModeCase {"DisabledWhileOffSwitchesOn", false, reply({"se -q", "Distress functionality disabled"}), true,
                      false, "", false},
        TestModeCase {"DisabledWhileOnNothing", true, reply({"se -q", "Distress functionality disabled"}), true, false,
                      "", false},
        TestModeCase {"IllegalArgument", true, reply({"se -q 1", "Illegal argument"}), false, true,
                      "Distress test mode not supported", false},
        TestModeCase {"EnabledIsCaseSensitive", true, reply({"se -q", "DISTRESS FUNCTIONALITY ENABLED"}), true, false,
                      "", false},
        TestModeCase {"SwitchOnWithoutKnownText", false, reply({"se -q 1", "OK"}), true, true, "", false},
        // The operator's switch answered with the state text still closes its
        // busy box (it stayed up for good).
        TestModeCase {"SwitchOnAnsweredDisabledClosesTheBusyBox", false,
                      reply({"se -q 1", "Distress functionality disabled"}), true, true, "", false},
        TestModeCase {"SwitchOffAnsweredEnabledClosesTheBusyBox", true,
                      reply({"se -q 0", "Distress functionality enabled"}), false, true, "", false},
        TestModeCase {"SwitchOffWithoutKnownText", true, reply({"se -q 0", "OK"}), false, true, "", false},
        TestModeCase {"OtherTextNothing", true, reply({"se -qx", "OK"}), true, false, "", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SessionTest, SwitchingTestModeOnTicksAndEnablesTheMenu)
{
    Module1::SetDistressTestMode(true);
    // Read without a default, an entry nobody touched would give false, so both checks pass only
    // if the call itself enabled and ticked the menu.
    EXPECT_TRUE(windows.menuEnabled.value(QStringLiteral("DistressTestModeMenu")));
    EXPECT_TRUE(windows.menuChecked.value(QStringLiteral("DistressTestModeMenu")));
    Module1::SetDistressTestMode(false);
    EXPECT_FALSE(windows.menuChecked.value(QStringLiteral("DistressTestModeMenu")));
    EXPECT_FALSE(session().InDistressTestMode());
}

// ---- "se -m ALL_OCEANS" ----

class AlertLesTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Answers the station lookup without a list file: "101" becomes "101, Station", so the
        // text in a list shows which id was looked up for it.
        les.name = [](const QString& id) { return id + QStringLiteral(", Station"); };
    }
    // Gives an empty string for a list that was never filled; a test that must prove a list
    // untouched asks windows.combos directly.
    QString combo(const char* name) const
    {
        return windows.combos.value(QStringLiteral("Option112Form.") + QLatin1String(name));
    }
    testing_support::FakeLesNames les;
};

// The window waits for every answer its command asked (the command's
// request brings it up): the reply fills the lists and leaves it to them.
TEST_F(AlertLesTest, LandMobileFormFillsTheListsAndLeavesTheWindowToTheRequest)
{
    Module1::gShowOption112Form = true;
    // The busy box is up beforehand, so the empty list of hidden windows below means that the
    // parser left a visible box alone.
    windows.visible << QStringLiteral("WaitForm");
    // The region number picks the list: 0 AORWCombo, 1 AORECombo, 2 PORCombo, 3 IORCombo. Ocean 2
    // is missing and must not shift 305 into its list, and "OCEAN 1" shows that the case of the
    // label does not matter. In this form the id has only a closing ETX and no STX before it.
    UsefullRoutines::ExtractOption112Les(reply({"se -m ALL_OCEANS", "Land Mobile alert settings",
                                                "ocean 0 - LES: 101" + ETX, "OCEAN 1 - LES: 102" + ETX,
                                                "ocean 3 - LES: 305" + ETX, ""}));
    EXPECT_EQ(combo("AORWCombo"), QStringLiteral("101, Station"));
    EXPECT_EQ(combo("AORECombo"), QStringLiteral("102, Station"));
    EXPECT_FALSE(windows.combos.contains(QStringLiteral("Option112Form.PORCombo"))) << "missing region is skipped";
    EXPECT_EQ(combo("IORCombo"), QStringLiteral("305, Station"));
    EXPECT_TRUE(windows.shown.isEmpty());
    EXPECT_TRUE(windows.hidden.isEmpty());
    // Still set, because the request has yet to open the window; clearing it here would lose the
    // operator's wish.
    EXPECT_TRUE(Module1::gShowOption112Form);
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

TEST_F(AlertLesTest, AlertLesFormStoresNumericValuesAndSkipsTheOthers)
{
    // A value set beforehand tells skipping apart from overwriting: region 2 answers "n/a", and
    // 211 must survive rather than turn into 0.
    Module1::gConfiguration->SetDistressGenLes(2, 211);
    Module1::gShowOption112Form = true;
    UsefullRoutines::ExtractOption112Les(reply({"se -m ALL_OCEANS", "Alert LES per ocean region",
                                                "ocean 0 : " + STX + "101" + ETX, "ocean 1 : " + STX + "102" + ETX,
                                                "ocean 2 : " + STX + "n/a" + ETX, "ocean 3 : " + STX + "305" + ETX,
                                                ""}));
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(0), 101);
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(1), 102);
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(2), 211);
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(3), 305);
    EXPECT_TRUE(windows.combos.isEmpty());
    EXPECT_TRUE(windows.shown.isEmpty()) << "this form shows no window";
    // It fills none of the window's lists: a window opened on it would offer
    // "000, None" for every region. The operator who asked is told instead
    // of waiting behind the busy box until Esc.
    EXPECT_FALSE(Module1::gShowOption112Form);
    EXPECT_EQ(queuedBoxes(),
              QStringList {OperatorRequests::nothingToShowText(QStringLiteral("the landmobile distress settings"))});
}

struct AlertFailureCase {
    const char* name;
    // The lines behind the echo; the test puts "se -m ALL_OCEANS" in front of them.
    QStringList lines;
    // Compared with all filled lists, so a list filled beyond these fails the row as well.
    QStringList filled; // lists filled before the failure
    const char* box;
};

class AlertLesFailureTest : public AlertLesTest, public ::testing::WithParamInterface<AlertFailureCase> {};

TEST_P(AlertLesFailureTest, StopsWithTheErrorBox)
{
    const AlertFailureCase& c = GetParam();
    Module1::gShowOption112Form = true;
    // The echo must come first, as in a real answer.
    UsefullRoutines::ExtractOption112Les(reply(QStringList {"se -m ALL_OCEANS"} + c.lines));
    // A failure does not undo what was done before it: the lists already filled keep their text.
    EXPECT_EQ(QStringList(windows.combos.keys()), c.filled);
    EXPECT_EQ(queuedBoxes(), QStringList {QLatin1String(c.box)});
    EXPECT_TRUE(windows.shown.isEmpty());
}

// With two ids, 101 reaches its list before the parser fails at 102. A missing region is an error
// in the "Alert LES" form, although the "Land Mobile" form skips it. 99999 is a number, so it is
// not skipped as "n/a" is, but it is too large to store and ends in error 6.
INSTANTIATE_TEST_SUITE_P(
    Failures, AlertLesFailureTest,
    ::testing::Values(
        AlertFailureCase {"ListWithTwoIds",
                          {"LES IDs           : 101, 102"},
                          {"Option112Form.AORWCombo"},
                          "(ExtractOption112Les) Error '5': Invalid procedure call or argument."},
        AlertFailureCase {"LandMobileWithoutEtx",
                          {"Land Mobile", "ocean 0 - LES: 101"},
                          {},
                          "(ExtractOption112Les) Error '5': Invalid procedure call or argument."},
        AlertFailureCase {"AlertLesMissingRegion",
                          {"Alert LES", "ocean 0 : " + STX + "101" + ETX},
                          {},
                          "(ExtractOption112Les) Error '5': Invalid procedure call or argument."},
        AlertFailureCase {"AlertLesNumberTooBig",
                          {"Alert LES", "ocean 0 : " + STX + "99999" + ETX, "ocean 1", "ocean 2", "ocean 3"},
                          {},
                          "(ExtractOption112Les) Error '6': Overflow."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AlertLesTest, ListFormFillsFourListsInRegionOrder)
{
    // The ids carry no region number here, so their place decides: first AORW, then AORE, POR and
    // IOR. The operator's flag is not set, yet the lists are filled all the same.
    UsefullRoutines::ExtractOption112Les(reply({"se -m ALL_OCEANS", "LES IDs           : 101, 102, 210, 305", ""}));
    EXPECT_EQ(combo("AORWCombo"), QStringLiteral("101, Station"));
    EXPECT_EQ(combo("AORECombo"), QStringLiteral("102, Station"));
    EXPECT_EQ(combo("PORCombo"), QStringLiteral("210, Station"));
    EXPECT_EQ(combo("IORCombo"), QStringLiteral("305, Station"));
    EXPECT_TRUE(windows.shown.isEmpty()) << "not asked for";
}

TEST_F(AlertLesTest, UnreadableLesListFileIsReportedWithItsError)
{
    // The return type has to be written out: the body only throws, so the lambda would otherwise
    // return void and not fit a function giving a QString.
    les.name = [](const QString&) -> QString {
        throw LinkSession::ReplyParseFailure {53, QStringLiteral("File not found")};
    };
    UsefullRoutines::ExtractOption112Les(reply({"se -m ALL_OCEANS", "LES IDs           : 101, 102, 210, 305", ""}));
    // The number and text of the thrown failure reach the box unchanged, behind the name of the
    // routine; the exception does not leave the parser.
    EXPECT_EQ(queuedBoxes(), QStringList {QStringLiteral("(ExtractOption112Les) Error '53': File not found.")});
}

// Nothing is filled or shown; the operator who asked is told there was
// nothing to show (the busy box stayed up for good).
TEST_F(AlertLesTest, ReplyOfNoKnownFormChangesNothing)
{
    Module1::gShowOption112Form = true;
    UsefullRoutines::ExtractOption112Les(reply({"se -m ALL_OCEANS", "ERROR 120: not supported"}));
    EXPECT_TRUE(windows.combos.isEmpty());
    EXPECT_TRUE(windows.shown.isEmpty());
    // Telling the operator also ends the wait. That is why the same reply, parsed a second time
    // below, queues nothing.
    EXPECT_FALSE(Module1::gShowOption112Form);
    EXPECT_EQ(queuedBoxes(),
              QStringList {OperatorRequests::nothingToShowText(QStringLiteral("the landmobile distress settings"))});
    // Nobody asked: nothing to tell.
    UsefullRoutines::ExtractOption112Les(reply({"se -m ALL_OCEANS", "ERROR 120: not supported"}));
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

// ---- "se -m?" ----

struct NatureCase {
    const char* name;
    QString text;
    const char* station; // DistressGeneratorLMForm.Combo1, "" when untouched
    const char* nature;  // both nature lists, "" when untouched
};

class NatureOfDistressTest : public AlertLesTest, public ::testing::WithParamInterface<NatureCase> {};

TEST_P(NatureOfDistressTest, Reply)
{
    const NatureCase& c = GetParam();
    UsefullRoutines::ExtractNatureOfDistress(c.text);
    // An untouched list reads as a null QString, which Qt compares equal to "", so "" in a row
    // covers it.
    EXPECT_EQ(windows.combos.value(QStringLiteral("DistressGeneratorLMForm.Combo1")), QLatin1String(c.station));
    EXPECT_EQ(windows.combos.value(QStringLiteral("Option112Form.DistressNatureCombo")), QLatin1String(c.nature));
    EXPECT_EQ(windows.combos.value(QStringLiteral("DistressGeneratorLMForm.DistressNatureCombo")),
              QLatin1String(c.nature));
    // gShowOption112Form is not set in these tests, so even a reply whose nature is not recognised
    // has nobody to tell.
    EXPECT_TRUE(queuedBoxes().isEmpty());
}

// A whole answer with both fields closed by ETX. The station is 102 in each, so rows built on it
// expect "102, Station" whatever the nature is.
QString natureReply(const QString& nature)
{
    return reply({"se -m?", "Land Station number      : " + STX + "102" + ETX,
                  "Nature of distress, Maritime : " + STX + nature + ETX, ""});
}

// Maritime words are turned into the landmobile list's own texts: "Sinking" becomes "Dangerous
// cargo leak/spill" and "Listing" becomes "Under attack/threat of attack", while "Vehicle
// breakdown" stays as it is. One answer sets one text, so "Fire after Collision" ends as "Police"
// alone. Station and nature are read independently: "sinking" in small letters sets no nature but
// the station is still filled, and a reply without the station label still sets the nature.
INSTANTIATE_TEST_SUITE_P(
    Replies, NatureOfDistressTest,
    ::testing::Values(
        NatureCase {"SinkingIsDangerousCargo", natureReply("Sinking"), "102, Station", "Dangerous cargo leak/spill"},
        NatureCase {"LandWord", natureReply("Vehicle breakdown"), "102, Station", "Vehicle breakdown"},
        NatureCase {"LaterRowWins", natureReply("Fire after Collision"), "102, Station", "Police"},
        NatureCase {"CaseSensitive", natureReply("sinking"), "102, Station", ""},
        NatureCase {"WithoutStationLabelListUntouched",
                    reply({"se -m?", "Nature of distress, Maritime : " + STX + "Listing" + ETX}), "",
                    "Under attack/threat of attack"},
        NatureCase {"WithoutMaritimeNatureUntouched", reply({"se -m?", "Land Station number      : " + STX + "102" + ETX}),
                    "102, Station", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The reply opens no window itself: the Landmobile Alert Setting's request
// brings it up once every answer it asked came whole. The reply tells the
// operator that it held nothing, and reads nothing of an answer cut behind
// the station's label (the request asks again).
struct NatureWindowCase {
    const char* name;
    bool asked;
    QString text;
    // Stands for three effects that must come together: the busy box is hidden, gShowOption112Form
    // is cleared and one box is queued.
    bool told;
    const char* station = ""; // DistressGeneratorLMForm.Combo1, "" when untouched
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing row would be printed as raw bytes.
void PrintTo(const NatureWindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class NatureWindowTest : public AlertLesTest, public ::testing::WithParamInterface<NatureWindowCase> {};

TEST_P(NatureWindowTest, OpensNoWindowAndTellsOnlyOfAWholeAnswerHoldingNothing)
{
    const NatureWindowCase& c = GetParam();
    // On product type 4 the menu asks "se -m ALL_OCEANS" as well; with type 2 "se -m?" is the only
    // answer the operator waits for.
    session().setProductType(2);
    Module1::gShowOption112Form = c.asked;
    windows.visible << QStringLiteral("WaitForm");
    UsefullRoutines::ExtractNatureOfDistress(c.text);
    EXPECT_TRUE(windows.shown.isEmpty());
    EXPECT_EQ(windows.hidden, c.told ? QStringList {QStringLiteral("WaitForm")} : QStringList {});
    // After a cut answer the flag must stay set, since the operator is still waiting for the
    // answer to the second ask.
    EXPECT_EQ(Module1::gShowOption112Form, c.asked && !c.told);
    EXPECT_EQ(queuedBoxes(), c.told ? QStringList {OperatorRequests::nothingToShowText(
                                          QStringLiteral("the landmobile distress settings"))}
                                    : QStringList {});
    EXPECT_EQ(windows.combos.value(QStringLiteral("DistressGeneratorLMForm.Combo1")), QLatin1String(c.station));
}

// "No settings" is whole but empty, so it is told, and only if somebody asked. The last three rows
// have the station's label without a complete field behind it: they count as cut, so nothing is
// read and nothing is told. A field is complete only with its ETX; STX and "10" without one could
// be the start of 102 and must not be taken for a station.
INSTANTIATE_TEST_SUITE_P(
    Replies, NatureWindowTest,
    ::testing::Values(
        NatureWindowCase {"AskedWithANature", true, natureReply("Sinking"), false, "102, Station"},
        NatureWindowCase {"AskedWithTheStationAlone", true,
                          reply({"se -m?", "Land Station number      : " + STX + "102" + ETX}), false, "102, Station"},
        NatureWindowCase {"AskedWithNothing", true, reply({"se -m?", "No settings"}), true},
        NatureWindowCase {"NotAskedWithNothing", false, reply({"se -m?", "No settings"}), false},
        // Fault pinned: the label cut by a restart was read as a blank
        // station and the window came up with it.
        NatureWindowCase {"CutBehindTheLabelReadsNothing", true,
                          QStringLiteral("se -m?\r\nLand Station number      : \r\nStarting application program.\r\n: "),
                          false},
        NatureWindowCase {"LabelWithNothingBehindItBeforeThePromptReadsNothing", true,
                          reply({"se -m?", "Land Station number      : ",
                                 "Nature of distress, Maritime : " + STX + "Fire" + ETX}),
                          false},
        NatureWindowCase {"StationFieldNotClosedReadsNothing", true,
                          reply({"se -m?", "Land Station number      : " + STX + "10"}), false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- "st -m" ----

TEST_F(SessionTest, LinkTestResultIsShownFromLabelToTheEndOfItsTimeLine)
{
    windows.visible << QStringLiteral("WaitForm");
    Module1::ParseLinkTestReply(reply({"st -m", "Latest Link Test results", "Result       : " + STX + "Passed" + ETX,
                                       "Test at UTC  : 2024-03-15 09:12", "", ""}));
    // The echo is dropped, and so are the STX and ETX around "Passed". The text ends one character
    // into the line break after the blank line, so it closes with "\r" and no "\n"; the comparison
    // is exact and notices a shift of the end by a single character.
    const QString expected = QStringLiteral("Latest Link Test results\r\nResult       : Passed\r\n"
                                            "Test at UTC  : 2024-03-15 09:12\r\n\r");
    EXPECT_EQ(windows.linkTestResults, QStringList {expected});
    // The parser also leaves the text in this global, and it has to match what the window shows.
    EXPECT_EQ(Module1::gReplyText, expected);
    EXPECT_EQ(windows.hidden, QStringList {QStringLiteral("WaitForm")});
    EXPECT_EQ(windows.shown, QStringList {QStringLiteral("LinkTestForm")});
}

TEST_F(SessionTest, NoLinkTestResultsStillOpensTheWindow)
{
    // A missing result is not a failure: the window opens with a fixed sentence in place of the
    // transceiver's text.
    Module1::ParseLinkTestReply(reply({"st -m", "No test results available"}));
    EXPECT_EQ(windows.linkTestResults, QStringList {QStringLiteral("No LINK Test results available")});
    EXPECT_EQ(windows.shown, QStringList {QStringLiteral("LinkTestForm")});
}

// ---- "ti u" ----

struct UtcCase {
    const char* name;
    QString text;
    // The whole content of the editor afterwards; "" means that nothing was inserted, not even the
    // "UTC Time: " label.
    const char* inserted;
    bool told = false; // the operator is told the answer held no time
};

class UtcTimeTest : public SessionTest, public ::testing::WithParamInterface<UtcCase> {};

TEST_P(UtcTimeTest, InsertsTheLineAndClosesTheBusyBox)
{
    const UtcCase& c = GetParam();
    windows.visible << QStringLiteral("WaitForm");
    Module1::InsertUtcTimeReply(c.text);
    EXPECT_EQ(windows.editor, QLatin1String(c.inserted));
    // Expected in each row, readable or not, because the operator is waiting behind the box in
    // either case.
    EXPECT_EQ(windows.hidden, QStringList {QStringLiteral("WaitForm")});
    QStringList told;
    while (Module1::gErrorQueue->Count() > 0)
        told << Module1::gErrorQueue->Dequeue().toString();
    // Only boxes naming the UTC date and time are counted; the full list is printed when the count
    // is wrong.
    EXPECT_EQ(told.filter(QStringLiteral("UTC date and time")).size(), c.told ? 1 : 0) << told.join('|').toStdString();
}

// Two-digit years split at 80: 79 is read as 2079 and 80 as 1980. Seconds are dropped, so
// "24-03-15  10:42:07" gives "15. March 2024 10:42". The echo is matched by case: after "TI U" the
// label is inserted with no time and nobody is told. A refusal is caught with or without the blank
// line after the echo, month 13 is refused although its digits fit the pattern, and an answer
// ending at its echo counts as holding no time.
INSTANTIATE_TEST_SUITE_P(
    Replies, UtcTimeTest,
    ::testing::Values(
        UtcCase {"Plain", reply({"ti u", "", "24-03-15  10:42:07", ""}), "UTC Time: 15. March 2024 10:42\r\n"},
        UtcCase {"Year79Is2079", reply({"ti u", "", "79-12-01  00:05:00"}), "UTC Time: 01. December 2079 00:05\r\n"},
        UtcCase {"Year80Is1980", reply({"ti u", "", "80-01-31  23:59:59"}), "UTC Time: 31. January 1980 23:59\r\n"},
        UtcCase {"NoEchoInsertsPlainLine", reply({"TI U", "", "24-03-15  10:42:07"}), "UTC Time: \r\n"},
        // A refusal was read as a date: "UTC Time: : . January 20RO va:id".
        UtcCase {"RefusalWasReadAsADate", reply({"ti u", "", "ERROR 13: Invalid command"}), "", true},
        UtcCase {"RefusalRightAfterTheEcho", reply({"ti u", "ERROR 13: Invalid command"}), "", true},
        UtcCase {"MonthThirteen", reply({"ti u", "", "24-13-15  10:42:07"}), "", true},
        UtcCase {"CutShortAfterEcho", QStringLiteral("ti u\r\n"), "", true}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
