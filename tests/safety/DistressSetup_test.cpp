// The maritime distress set-up: the notice's reading of the generator, the
// lists the set-up window starts with, the field checks and what OK queues on
// each road.
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "safety/DistressSetup.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"

#include <gtest/gtest.h>

namespace {

using DistressSetup::Entry;

// Shared base of the tests here. The program state is global, so it is reset on both sides of a
// test; the session starts connected, and tests that need it offline say so themselves.
class DistressSetupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that it cannot undo the session values set after it.
        Module1::ResetProgramState();
        Module1::gSession->setMesConnected(true);
        Module1::gSession->setMobileType(2);
        // Makes list texts such as "102, Station", the id followed by a comma, which is the form
        // the expected lists below are written in.
        names.name = [](const QString& id) { return id + QStringLiteral(", Station"); };
    }
    void TearDown() override { Module1::ResetProgramState(); }

    // GoogleTest builds a new fixture for each test, so no caption or visible window is carried
    // over from an earlier one.
    testing_support::RecordingWindows windows;
    testing_support::FakeLesNames names;
};

// A position that passes every check.
DistressGeneratorValues goodTexts()
{
    // Queued by hand entry, these texts come out as "N,55,40,12,E,12,05,30,09,05,123,12". The
    // leading zeros in "05" and "09" must survive, because the texts are sent as typed.
    DistressGeneratorValues t;
    t.LatDeg = QStringLiteral("55");
    t.LatMin = QStringLiteral("40");
    t.LatHund = QStringLiteral("12");
    t.NordSyd = QStringLiteral("N");
    t.LonDeg = QStringLiteral("12");
    t.LonMin = QStringLiteral("05");
    t.LonHund = QStringLiteral("30");
    t.OestVest = QStringLiteral("E");
    t.TOPHour = QStringLiteral("09");
    t.TOPMin = QStringLiteral("05");
    t.Course = QStringLiteral("123");
    t.Speed = QStringLiteral("12");
    return t;
}

// ---- reading the generator -------------------------------------------------------

TEST_F(DistressSetupTest, NoticeOkReadsTheGeneratorAsOneEntry)
{
    Module1::gSession->setProductType(4);
    DistressSetup::readGenerator();
    // Compared as one whole string, so the order of the commands and the blank lines between them
    // are part of what is checked.
    EXPECT_EQ(Module1::gCommandQueue,
              QStringLiteral("st -i\r\nse -m ALL_OCEANS\r\nst -n\r\n\r\nse -g\r\n\r\n"));
    // While connected, the set-up form stays closed behind the wait window and this flag is
    // raised; offline, the form opens directly and the flag stays false, as the next test shows.
    EXPECT_TRUE(Module1::gShowDistressGeneratorForm);
    EXPECT_EQ(windows.captions.value(QStringLiteral("WaitForm")), QStringLiteral("Getting Distress Generator..."));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("DistressGeneratorForm")));
}

TEST_F(DistressSetupTest, NoticeOkOfflineOpensTheSetUpAtOnce)
{
    Module1::gSession->setMesConnected(false);
    DistressSetup::readGenerator();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_FALSE(Module1::gShowDistressGeneratorForm);
    EXPECT_TRUE(windows.isVisible(QStringLiteral("DistressGeneratorForm")));
}

// ---- the lists -------------------------------------------------------------------------

TEST_F(DistressSetupTest, ListShowsOnlyValidIdsAndSelectsTheStoredAlertLes)
{
    CConfiguration& config = *Module1::gConfiguration;
    config.SetLastOcean(1);
    // Of the four stored ids, 100 and 165 must be left out of the list, which leaves 102 and 104
    // after the auto item.
    config.SetavailableLESs(1, QStringLiteral("100,165,102,104"));
    config.SetDistressGenLes(1, 102);
    ASSERT_EQ(DistressSetup::shownRegion(), 1);
    const QStringList items = DistressSetup::lesItems(1, 1);
    EXPECT_EQ(items, (QStringList {DistressSetup::kAutoLesItem, QStringLiteral("102, Station"),
                                   QStringLiteral("104, Station")}));
    // The auto item holds index 0, so the stored LES 102 is found at index 1.
    EXPECT_EQ(DistressSetup::selectedLesItem(1, items), 1);
    EXPECT_EQ(DistressSetup::lesItems(0, 1), QStringList {DistressSetup::kAutoLesItem}) << "not the current region";
}

// ---- field checks ------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    // Applied on top of goodTexts(), so a row names only the boxes it changes. Since ";" separates
    // the edits, a text cannot contain one.
    const char* edits;   // "Control=text;Control=text"
    const char* refusal; // nullptr: accepted
    // Left null, the row does not check which control the refusal names.
    const char* focus = nullptr;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct; failures then show the row's name instead of raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldChecks : public DistressSetupTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(FieldChecks, RefuseWithTheirMessage)
{
    const CheckCase& c = GetParam();
    DistressGeneratorValues t = goodTexts();
    // The order must match DistressSetup::fields(): the index at which a control name is found
    // there picks the text to change here. A reordering on one side alone would edit the wrong
    // box.
    QString* const byName[] = {&t.LatDeg, &t.LatMin, &t.LatHund, &t.NordSyd, &t.LonDeg, &t.LonMin,
                               &t.LonHund, &t.OestVest, &t.TOPHour, &t.TOPMin, &t.Course, &t.Speed};
    for (const QString& edit : QString::fromUtf8(c.edits).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString control = edit.section(QLatin1Char('='), 0, 0);
        bool found = false;
        for (int i = 0; i < 12; ++i) {
            // Everything after the first "=" becomes the new text, so "SpeedText=" empties the box
            // and line breaks inside a text are kept.
            if (control == QLatin1String(DistressSetup::fields()[size_t(i)].control)) {
                *byName[i] = edit.section(QLatin1Char('='), 1);
                found = true;
            }
        }
        // A misspelled control name would leave the good texts unchanged, and a row expecting
        // acceptance would then pass without testing anything.
        ASSERT_TRUE(found) << control.toStdString();
    }
    const std::optional<DistressSetup::Refusal> r = DistressSetup::checkFields(t);
    if (!c.refusal) {
        // The message is streamed only when the expectation fails, so r->text is not read from an
        // empty optional.
        EXPECT_FALSE(r.has_value()) << r->text.toStdString();
        return;
    }
    ASSERT_TRUE(r.has_value());
    // Read as UTF-8 because the latitude and longitude messages contain a degree sign.
    EXPECT_EQ(r->text, QString::fromUtf8(c.refusal));
    EXPECT_EQ(r->caption, QStringLiteral("Validation error"));
    if (c.focus) {
        EXPECT_EQ(r->control, QLatin1String(c.focus));
    }
}

// Limits are tried on both sides, such as course 360 and 361. Latitude and longitude are also
// checked as a whole: 90 00 00 passes, while 90 00 01 is refused as 90° 00.01' although each box
// is within its own range. In FirstFailingCheckInTableOrder the speed is edited first, yet the
// latitude minutes are reported, so the order of the checks decides and not that of the edits.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldChecks,
    testing::Values(
        CheckCase {"TheLimitsPass", "CourseText=360;SpeedText=200;TOPHourText=23;TOPMinText=59", nullptr},
        CheckCase {"Course361", "CourseText=361", "Error: Course field must contain a value between 0 and 360",
                   "CourseText"},
        CheckCase {"Speed201", "SpeedText=201", "Error: Speed field must contain a value between 0 and 200"},
        CheckCase {"Hour24", "TOPHourText=24", "Error: Hour field must contain a value between 0 and 23"},
        CheckCase {"Minute60", "TOPMinText=60", "Error: Minutes field must contain a value between 0 and 59"},
        CheckCase {"FirstFailingCheckInTableOrder", "SpeedText=999;LatMinText=60",
                   "Error: Latitude minutes field must contain a value between 0 and 59"},
        CheckCase {"EmptyFieldsPassAsZero", "LatDegText=;SpeedText=;CourseText=", nullptr},
        CheckCase {"Latitude90Point00Passes", "LatDegText=90;LatMinText=00;LatHundText=00", nullptr},
        CheckCase {"Latitude90Point0001Refused", "LatDegText=90;LatMinText=00;LatHundText=01",
                   "Error: Latitude is 90° 00.01' N\r\nIt must be between 0 and 90 degrees", "LatDegText"},
        CheckCase {"Longitude180Point00Passes", "LonDegText=180;LonMinText=00;LonHundText=00", nullptr},
        CheckCase {"Longitude180Point0100Refused", "LonDegText=180;LonMinText=01;LonHundText=00",
                   "Error: Longitude is 180° 01.00' E\r\nIt must be between 0 and 180 degrees", "LonDegText"},
        // Fault: pasted text bypasses the key filters and reached the command.
        CheckCase {"PastedLettersInANumberBoxRefused", "LonMinText=5x",
                   "Error: Longitude minutes field must contain a value between 0 and 59", "LonMinText"},
        CheckCase {"PastedCommandInTheSpeedBoxRefused", "SpeedText=1\r\nse -q 1",
                   "Error: Speed field must contain a value between 0 and 200"},
        CheckCase {"TwoLettersInTheHemisphereBoxRefused", "NordSydText=NS", "Error: N/S field must contain N or S",
                   "NordSydText"},
        CheckCase {"WrongLetterInTheEastWestBoxRefused", "OestVestText=N", "Error: W/E field must contain E or W"},
        CheckCase {"EmptyHemispheresPass", "NordSydText=;OestVestText=", nullptr}),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

// ---- what OK queues --------------------------------------------------------------------

struct OkCase {
    const char* name;
    // In these rows, type 4 adds the "se -m" lines that type 0 does not queue.
    qint16 productType;
    bool gps;
    // Four texts need three separators, so "|102, Station||" chooses an LES for region 1 only and
    // leaves the other three on auto.
    const char* regionTexts; // four list texts, "|"-separated; "" the auto item
    const char* speed;
    const char* queued;
    const char* storedAlertLes; // the alert LES of the four regions afterwards
};

void PrintTo(const OkCase& c, std::ostream* os)
{
    *os << c.name;
}

class OkCommands : public DistressSetupTest, public testing::WithParamInterface<OkCase> {};

// Runs applyOk() on one row and compares both of its effects: the exact command queue and the
// alert LES kept for each region.
TEST_P(OkCommands, AreQueuedInOrder)
{
    const OkCase& c = GetParam();
    Module1::gSession->setProductType(c.productType);
    CConfiguration& config = *Module1::gConfiguration;
    config.SetLastOcean(1);
    // Presets 7, 8, 9 and 10. As they differ and none is zero, the stored list shows which regions
    // were written: "7,0,9,10" means that region 1 alone was zeroed.
    for (int region = 0; region < 4; ++region)
        config.SetDistressGenLes(OceanRegion(region), qint16(7 + region));
    Entry e;
    e.gps = c.gps;
    e.region = 1;
    e.nature = 2; // Flooding
    const QStringList texts = QString::fromLatin1(c.regionTexts).split(QLatin1Char('|'));
    for (int region = 0; region < 4; ++region) {
        // value() gives an empty text for a missing part, so a row with too few separators falls
        // back to the auto item instead of reading past the list.
        const QString text = texts.value(region);
        e.lesTexts[size_t(region)] = text.isEmpty() ? DistressSetup::kAutoLesItem : text;
    }
    e.texts = goodTexts();
    // Only the speed varies between rows. In the GPS rows neither it nor the good position shows
    // up in the queue, because a fixed set of numbers is sent instead.
    e.texts.Speed = QLatin1String(c.speed);
    EXPECT_FALSE(DistressSetup::applyOk(e).has_value());
    EXPECT_EQ(Module1::gCommandQueue, QLatin1String(c.queued));
    QStringList stored;
    for (int region = 0; region < 4; ++region)
        stored << QString::number(config.GetDistressGenLes(OceanRegion(region)));
    EXPECT_EQ(stored.join(QLatin1Char(',')), QLatin1String(c.storedAlertLes));
}

// The auto item is sent as 0 for hand entry but as 401 in GPS mode, and in the "se -m" list it
// becomes 0. Zero is also stored for regions left on auto: the entry's own region in hand entry,
// all four in GPS mode. A chosen LES is sent but not stored, so region 1 still holds 8 after 102
// was picked. Ids keep their leading zero, as in 044.
INSTANTIATE_TEST_SUITE_P(
    Table, OkCommands,
    testing::Values(
        OkCase {"HandEntered", 0, false, "|102, Station||", "12",
                "se -g 102,F,N,55,40,12,E,12,05,30,09,05,123,12\r\nse -g\r\n", "7,8,9,10"},
        OkCase {"HandEnteredEmptySpeedIsSentEmpty", 0, false, "|102, Station||", "",
                "se -g 102,F,N,55,40,12,E,12,05,30,09,05,123,\r\nse -g\r\n", "7,8,9,10"},
        OkCase {"AutoItemSendsZeroAndStoresZeroForTheRegion", 0, false, "|||", "12",
                "se -g 0,F,N,55,40,12,E,12,05,30,09,05,123,12\r\nse -g\r\n", "7,0,9,10"},
        OkCase {"GpsModeAutoSends401AndZeroesEveryRegion", 4, true, "|||", "12",
                "se -g 401,F,S,127,63,0,W,255,63,0,23,59,359,180\r\nse -m 0,0,0,0\r\nse -m ALL_OCEANS\r\nse -g\r\n",
                "0,0,0,0"},
        OkCase {"GpsModeWithChosenLes", 4, true, "044, W|102, E||305, I", "12",
                "se -g 102,F,S,127,63,0,W,255,63,0,23,59,359,180\r\nse -m 044,102,0,305\r\nse -m ALL_OCEANS\r\nse -g\r\n",
                "7,8,0,10"},
        OkCase {"ProductType4HandEnteredAlsoSetsTheAlertList", 4, false, "044, W|102, E|201, P|305, I", "12",
                "se -g 102,F,N,55,40,12,E,12,05,30,09,05,123,12\r\nse -m 044,102,201,305\r\nse -m ALL_OCEANS\r\n"
                "se -g\r\n",
                "7,8,9,10"}),
    [](const testing::TestParamInfo<OkCase>& row) { return std::string(row.param.name); });

TEST_F(DistressSetupTest, GpsModeIsQueuedWithoutAConnectionToo)
{
    // GPS mode differs from hand entry here: the missing connection does not refuse it, whereas
    // the same state refuses a typed position in the table below.
    Module1::gSession->setProductType(4);
    Module1::gSession->setMesConnected(false);
    // The ocean region has to be a real one, since GPS mode is refused without it even while
    // connected.
    Module1::gConfiguration->SetLastOcean(2);
    Entry e;
    e.region = 2;
    e.gps = true;
    e.nature = DistressSetup::kPiracy;
    e.lesTexts.fill(DistressSetup::kAutoLesItem);
    EXPECT_FALSE(DistressSetup::applyOk(e).has_value());
    // Only the start is compared: the auto LES as 401, P for the nature, and the first of the
    // fixed position numbers.
    EXPECT_TRUE(Module1::gCommandQueue.startsWith(QStringLiteral("se -g 401,P,S,127")));
}

// ---- OK refused ---------------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    bool connected;
    bool gps;
    // 0 to 3 are the regions; the rows use 4 for not being logged in to one.
    int lastOcean;
    const char* text;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class OkRefused : public DistressSetupTest, public testing::WithParamInterface<RefusedCase> {};

// A refused OK must have no side effects: no command, no wait window and no change to the stored
// alert LES.
TEST_P(OkRefused, QueuesNothingAndSaysWhy)
{
    const RefusedCase& c = GetParam();
    Module1::gSession->setProductType(4);
    Module1::gSession->setMesConnected(c.connected);
    Module1::gConfiguration->SetLastOcean(OceanRegion(c.lastOcean));
    // A nonzero preset, because the auto item is stored as zero when an entry is accepted; a write
    // made before the refusal would show up as 0 instead of 44.
    Module1::gConfiguration->SetDistressGenLes(0, 44);
    Entry e;
    e.gps = c.gps;
    e.region = c.lastOcean;
    e.lesTexts.fill(DistressSetup::kAutoLesItem);
    e.texts = goodTexts();
    const std::optional<DistressSetup::Refusal> r = DistressSetup::applyOk(e);
    // Stops here if the entry was accepted, as the lines below read the refusal.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->text, QLatin1String(c.text));
    EXPECT_EQ(r->caption, QStringLiteral("Info"));
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(0), 44) << "the auto item stored nothing";
}

// The hand-entered rows fail for one reason each, so their messages can be told apart: the
// unconnected row has a valid region, and the row without a region is connected.
INSTANTIATE_TEST_SUITE_P(
    Table, OkRefused,
    testing::Values(
        RefusedCase {"GpsModeWithoutAnOceanRegion", true, true, 4,
                     "Can not set distress generator. Please log in to an Ocean region and try again"},
        // Fault: the entry was dropped silently and the window closed, which
        // looked like success.
        RefusedCase {"HandEnteredWhileNotConnected", false, false, 1,
                     "The transceiver is not connected. Please establish connection with transceiver before "
                     "proceeding."},
        RefusedCase {"HandEnteredWithoutAnOceanRegion", true, false, 4,
                     "Can not set distress generator. Please log in to an Ocean region and try again"}),
    [](const testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

} // namespace
