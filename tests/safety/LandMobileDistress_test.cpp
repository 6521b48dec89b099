// The land-mobile distress generator: the "st -n" LES list, what the two
// windows' OK sends, and the latest-distress reply.
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "safety/LandMobileDistress.h"
#include "safety/LatestDistress.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"

#include <gtest/gtest.h>

namespace {

// Form name as the fakes know it. A control is looked up as form name, dot and control name, so
// the land-station list is "DistressGeneratorLMForm.Combo1".
const QString kLm = QStringLiteral("DistressGeneratorLMForm");

// Base of the fixtures here. The configuration, session and command queue are globals, so the
// state is reset before and after each test; otherwise a stored LES list or queued line would leak
// into the next one.
class LandMobileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the connected flag set next is part of the program's state.
        Module1::ResetProgramState();
        Module1::gSession->setMesConnected(true);
        // An empty id stays empty instead of turning into ", Name". Otherwise "101" gives "101,
        // Name", which is the text the expected items are written in.
        names.name = [](const QString& id) { return id.isEmpty() ? id : id + QStringLiteral(", Name"); };
    }
    void TearDown() override { Module1::ResetProgramState(); }

    // Records by form name what the code does to its windows (items, texts, what is visible), so
    // the tests need no widgets.
    testing_support::RecordingWindows windows;
    testing_support::FakeLesNames names;
};

// Builds a complete answer: the echoed command, the list between characters 2 and 3, then the
// question for a LES id. The closing character 3 marks the list as whole; the case without it
// builds its reply by hand.
QString lesListReply(const QString& list)
{
    return QStringLiteral("st -n\r\nChoose a LES id from this list") + QChar(2) + QStringLiteral(" \r\n") + list
           + QChar(3) + QStringLiteral("\r\nLES id: ");
}

// ---- "st -n" ---------------------------------------------------------------------------

struct ListCase {
    const char* name;
    QString reply;
    int region;          // whose stored list changes; -1 none
    const char* stored;
    const char* items;   // "|"-separated
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class LesListReply : public LandMobileTest, public testing::WithParamInterface<ListCase> {};

TEST_P(LesListReply, StoresTheRegionsListAndFillsTheLandStations)
{
    const ListCase& c = GetParam();
    // All four regions start with a known text, so a write to the wrong region fails the test just
    // as a missing write does.
    for (int region = 0; region < 4; ++region)
        Module1::gConfiguration->SetavailableLESs(OceanRegion(region), QStringLiteral("old"));
    Module1::ParseDistressLesListReply(c.reply);
    for (int region = 0; region < 4; ++region) {
        // A region of -1 equals no index, so those rows demand that all four lists still read
        // "old".
        EXPECT_EQ(Module1::gConfiguration->AvailableLESs(OceanRegion(region)),
                  region == c.region ? QLatin1String(c.stored) : QStringLiteral("old"))
            << region;
    }
    EXPECT_EQ(windows.items.value(kLm + QStringLiteral(".Combo1")).join(QLatin1Char('|')), QLatin1String(c.items));
}

// The region follows the first digit of the ids: 101 goes to 1, 044 to 0, and 401 would be 4, past
// the last region. The number of entries comes from the length of the list divided by four: "101
// 102 103" has 11 characters, 2.75, so three. That count limits the window's entries but not the
// stored text, which keeps the trailing "20" of the ten-character row.
INSTANTIATE_TEST_SUITE_P(
    Table, LesListReply,
    testing::Values(
        ListCase {"ThreeIdsOfAorE", lesListReply(QStringLiteral("101 102 103")), 1, "101,102,103",
                  "101, Name|102, Name|103, Name"},
        // 10 / 4 = 2.5 rounds to the even 2; 14 / 4 = 3.5 to 4.
        ListCase {"TenCharactersGiveTwoEntries", lesListReply(QStringLiteral("201 202 20")), 2, "201,202,20",
                  "201, Name|202, Name"},
        ListCase {"FourteenCharactersGiveFour", lesListReply(QStringLiteral("301 302 303 30")), 3, "301,302,303,30",
                  "301, Name|302, Name|303, Name|30, Name"},
        ListCase {"LinesJoinedWithoutTheirEnds", lesListReply(QStringLiteral("044 \r\n045")), 0, "044,045",
                  "044, Name|045, Name"},
        ListCase {"NoEndLeavesTheStoreAndEmptiesTheList",
                  QStringLiteral("st -n\r\nChoose a LES id from this list") + QChar(2) + QStringLiteral(" \r\n101 102"),
                  -1, "", ""},
        ListCase {"RegionBeyondThreeIsNotStored", lesListReply(QStringLiteral("401 402")), -1, "",
                  "401, Name|402, Name"}),
    [](const testing::TestParamInfo<ListCase>& row) { return std::string(row.param.name); });

// The land-mobile window waits for the generator's settings too, and the
// maritime busy box for the generator: the list alone opens nothing.
TEST_F(LandMobileTest, TheLesListAloneOpensNoWindow)
{
    for (qint16 type : {1, 2, 4}) {
        // The recorder lives through all three rounds, so what an earlier type left visible has to
        // go first.
        windows.visible.clear();
        // The busy box is put up by hand; without it the check that it stays open could not hold.
        windows.show(QStringLiteral("WaitForm"));
        Module1::gSession->setMobileType(type);
        Module1::ParseDistressLesListReply(lesListReply(QStringLiteral("101")));
        EXPECT_FALSE(windows.isVisible(kLm)) << type;
        EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm"))) << type;
    }
}

TEST_F(LandMobileTest, LandStationsWhoseNamesCannotBeReadAreListedByTheirIds)
{
    // Replaces the fixture's lookup with one that throws. The parser has to catch this for each id
    // and fall back to the bare number; two ids show that the first failure does not end the list.
    names.name = [](const QString&) -> QString { throw LinkSession::ReplyParseFailure {53, QStringLiteral("x")}; };
    Module1::ParseDistressLesListReply(lesListReply(QStringLiteral("101 102")));
    EXPECT_EQ(windows.items.value(kLm + QStringLiteral(".Combo1")), (QStringList {QStringLiteral("101"), QStringLiteral("102")}));
}

// ---- OK of the two windows ------------------------------------------------------------------

struct OkCase {
    const char* name;
    // Chooses which window's OK is called, and with it how many texts lesTexts must hold: one for
    // the generator, four for the alert settings.
    bool alertSettings;  // Option112Form, else the generator window
    const char* lesTexts; // "|"-separated: the land station, or the four regions
    const char* nature;
    const char* entries;  // "|"-separated queue entries
    // Empty by default, so rows that send need not name it. A row with neither entries nor refusal
    // means that nothing is sent and no message is given.
    const char* refusal = "";
};

void PrintTo(const OkCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowOk : public LandMobileTest, public testing::WithParamInterface<OkCase> {};

TEST_P(WindowOk, SendsOnlyWhatNamesALes)
{
    const OkCase& c = GetParam();
    const QStringList texts = QString::fromLatin1(c.lesTexts).split(QLatin1Char('|'));
    // Both windows return an Outcome and queue nothing themselves, so the entries and the refusal
    // can be checked before queue() is called.
    const LandMobileDistress::Outcome out = c.alertSettings
                                                ? LandMobileDistress::alertSettingsOk(texts, QLatin1String(c.nature))
                                                : LandMobileDistress::generatorOk(texts.value(0), QLatin1String(c.nature));
    EXPECT_EQ(out.entries.join(QLatin1Char('|')), QLatin1String(c.entries));
    EXPECT_EQ(out.refusal, QLatin1String(c.refusal));
    LandMobileDistress::queue(out);
    // Each entry gets a line end of its own behind it. An alert entry already ends in one, so "se
    // -m 201,n,D\r\n" is followed by an empty line in the queue. An outcome without entries must
    // leave the queue empty.
    EXPECT_EQ(Module1::gCommandQueue, out.entries.isEmpty() ? QString() : out.entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The id is the part before the comma, and a bare "044" works too. The alert settings send all
// four ids in region order, then the nature to the first that is not 000: 000,000,201,305 gives
// 201. With four times 000 the nature goes to 000. An unknown nature drops just that second line
// there, while in the generator it stops the whole alert.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowOk,
    testing::Values(
        OkCase {"GeneratorNatureL", false, "201, Name", "Under attack/threat of attack",
                "se -m ?\r\n201\r\n\r\nL"},
        OkCase {"GeneratorNatureNoCaptionSendsNothing", false, "201, Name", "attack", ""},
        // Fault: "Ple" of "Please choose LES" went to the transceiver as a LES.
        OkCase {"GeneratorPleaseChooseLesRefused", false, "Please choose LES", "Fire", "", "Invalid LES ID"},
        OkCase {"GeneratorInvalidIdRefused", false, "165, Name", "Fire", "", "Invalid LES ID"},
        OkCase {"GeneratorNoneIsNoLandStation", false, "000, None", "Fire", "", "Invalid LES ID"},
        OkCase {"AlertSettingsNatureGoesToTheFirstChosenLes", true, "000, None|000, None|201, Name|305, Name",
                "Accident", "se -m 000,000,201,305\r\n|se -m 201,n,D\r\n"},
        OkCase {"AlertSettingsAllNoneUsesIor", true, "000, None|000, None|000, None|000, None", "Fire",
                "se -m 000,000,000,000\r\n|se -m 000,n,F\r\n"},
        OkCase {"AlertSettingsUnknownNatureSendsTheLesOnly", true, "044|102|201|305", "Flooding",
                "se -m 044,102,201,305\r\n"},
        OkCase {"AlertSettingsTypedWordRefused", true, "000, None|abc|201, Name|305, Name", "Fire", "",
                "Invalid LES ID"}),
    [](const testing::TestParamInfo<OkCase>& row) { return std::string(row.param.name); });

// ---- latest distress --------------------------------------------------------------------------

struct LatestCase {
    const char* name;
    QString reply;
    const char* alert;
    const char* test;
};

void PrintTo(const LatestCase& c, std::ostream* os)
{
    *os << c.name;
}

// A value is read from between characters 2 and 3 behind its label.
QString alertLine(const QString& value)
{
    return QStringLiteral("Latest Distress      :") + QChar(2) + value + QChar(3) + QStringLiteral("\r\n");
}

// This label starts with the same words as the alert's, so the reader must tell the two apart; the
// row with the test line alone checks that the alert field stays empty.
QString testLine(const QString& value)
{
    return QStringLiteral("Latest Distress test :") + QChar(2) + value + QChar(3) + QStringLiteral("\r\n");
}

class LatestDistressReply : public LandMobileTest, public testing::WithParamInterface<LatestCase> {};

TEST_P(LatestDistressReply, FillsTheWindow)
{
    const LatestCase& c = GetParam();
    // Shown beforehand so that its closing can be seen.
    windows.show(QStringLiteral("WaitForm"));
    // The rows hold just the result lines; the echo and the closing prompt are added here.
    CmdLatestDistress::HandleReply(QStringLiteral("st -a\r\n") + c.reply + QStringLiteral(": "));
    EXPECT_EQ(windows.texts.value(QStringLiteral("LatestDistressForm.LatestDistressField")), QLatin1String(c.alert));
    EXPECT_EQ(windows.texts.value(QStringLiteral("LatestDistressForm.LatestDistressTestField")),
              QLatin1String(c.test));
    // This holds for the row with a cut value too: the busy box closes and the window opens with
    // empty fields.
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("LatestDistressForm")));
}

// "Accepted" is reworded differently for the two fields: "received by MRCC" for an alert,
// "successful" for a test, where capitals make no difference. Other results such as "Not sent" are
// shown as they came. A value without its closing character is dropped, not shown in part.
INSTANTIATE_TEST_SUITE_P(
    Table, LatestDistressReply,
    testing::Values(
        LatestCase {"AcceptedReadsAsReceivedByMrcc", alertLine(QStringLiteral("Accepted")) + testLine(QStringLiteral("Failed")),
                    "received by MRCC", "Failed"},
        LatestCase {"UpperCaseAcceptedTestIsSuccessful",
                    alertLine(QStringLiteral("Not sent")) + testLine(QStringLiteral("ACCEPTED")), "Not sent",
                    "successful"},
        LatestCase {"OnlyTheTestLine", testLine(QStringLiteral("accepted")), "", "successful"},
        LatestCase {"NoEtxLeavesEmptyFields", QStringLiteral("Latest Distress      :") + QChar(2)
                                                  + QStringLiteral("Accepted\r\n"),
                    "", ""}),
    [](const testing::TestParamInfo<LatestCase>& row) { return std::string(row.param.name); });

} // namespace
