// The reply to "se -g": the generator's values, the alert LES and last ocean
// region, the land-mobile window's fields, and what happens to the set-up
// window, the busy box and a pending distress alert entry.
#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "safety/DistressGenerator.h"
#include "safety/SafetyHandlers.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"

#include <gtest/gtest.h>

namespace {

// Feeds hand-built "se -g" replies to DistressGenerator::HandleGeneratorReply, or to
// ReplyDispatch::Dispatch once the safety handlers are registered, and checks what they leave
// behind. The results land in shared program state: the generator's static values, the
// configuration, the error queue and the text and visibility of the windows. The fixture therefore
// resets that state on both sides of a test. A table of replies covers the parsing, single tests
// cover which windows open or close, and a derived fixture covers the alert entry that waits for
// the reply.
const QString kLm = QStringLiteral("DistressGeneratorLMForm");
const QString kSetup = QStringLiteral("DistressGeneratorForm");
const QString kWait = QStringLiteral("WaitForm");

struct Lines {
    QString les = QStringLiteral("Current LES/NCS Id: 102");
    QString position = QStringLiteral("55 40 12 N 012 05 30 E");
    QString time = QStringLiteral("09:05");
    QString speed = QStringLiteral("12");
};

// The generator block as the transceiver writes it: labels in 18 columns,
// ":" and a blank, "Position" above "Time of Position".
QString generatorReply(const Lines& l = Lines())
{
    // The LES line goes in whole because its label is one of the things the table varies; the
    // other fields supply just the value behind a fixed label. The echoed command comes first and
    // the ": " prompt ends the reply.
    return QStringLiteral("se -g\r\n\r\nParameters for Distress\r\n") + l.les
           + QStringLiteral("\r\nNature of Distress: F\r\n"
                            "Position          : ")
           + l.position + QStringLiteral("\r\nTime of Position  : ") + l.time
           + QStringLiteral("\r\nCourse            : 123 deg/true\r\n"
                            "Speed             : ")
           + l.speed + QStringLiteral(" knots\r\n\r\n: ");
}

QString valuesText()
{
    // Thirteen values give twelve bars, so a set that was never filled reads as twelve bars and
    // nothing else.
    const DistressGeneratorValues& v = DistressGenerator::values();
    return QStringList {v.Nature, v.LatDeg, v.LatMin, v.LatHund, v.NordSyd, v.LonDeg, v.LonMin,
                        v.LonHund, v.OestVest, v.TOPHour, v.TOPMin, v.Course, v.Speed}
        .join(QLatin1Char('|'));
}

QStringList deferredTexts()
{
    QStringList texts;
    // Reading empties the queue, so a second call in the same test returns just what was queued in
    // between. Prepending turns the order of removal round.
    while (Module1::gErrorQueue->Count() > 0)
        texts.prepend(Module1::gErrorQueue->Dequeue().toString());
    return texts;
}

// GoogleTest builds a new fixture object for each test, so the recordings start empty and the
// fakes exist before SetUp resets the program.
class DistressGeneratorTest : public testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        // Without a connection the handler ignores the reply, so the tests start out connected.
        // Type 2 is not land mobile; type 1 keeps the set-up window shut.
        Module1::gSession->setMesConnected(true);
        Module1::gSession->setMobileType(2);
        // The suffix shows in an expected text that the id went through the name lookup and was
        // not copied straight from the reply.
        names.name = [](const QString& id) { return id + QStringLiteral(", Station"); };
    }
    void TearDown() override { Module1::ResetProgramState(); }

    testing_support::RecordingWindows windows;
    testing_support::RecordingLinkView view;
    testing_support::RecordingSentItems sentItems;
    testing_support::FakeLesNames names;
};

// ---- what a reply reads -----------------------------------------------------------

struct ReplyCase {
    const char* name;
    Lines lines;
    const char* values;     // Nature|LatDeg|...|Speed after the reply
    int lastOcean;          // 4: unchanged
    const char* landStation;
    // False means a message must be waiting in the error queue after the reply; true means the
    // queue must be empty.
    bool readable = true;
};

// GoogleTest finds this by argument type and prints the row's name instead of the raw bytes of the
// struct.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Starts from the readable default and applies one edit, so a row states just what differs. The
// plain function pointer accepts lambdas without captures only.
Lines with(void (*edit)(Lines&))
{
    Lines l;
    edit(l);
    return l;
}

// The values stay text, so "012" keeps its leading zero, while the units in "123 deg/true" and "12
// knots" are dropped.
const char* const kAllRead = "F|55|40|12|N|012|05|30|E|09|05|123|12";
// A position that does not split into exactly eight parts leaves all eight fields empty, not some
// of them; time, course and speed are still read.
const char* const kNoPosition = "F|||||||||09|05|123|12";

class GeneratorReply : public DistressGeneratorTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(GeneratorReply, ReadsItsValues)
{
    const ReplyCase& c = GetParam();
    // The request flag has to be up, because a reply nobody asked for opens no window.
    Module1::gShowDistressGeneratorForm = true;
    DistressGenerator::HandleGeneratorReply(generatorReply(c.lines));
    EXPECT_EQ(valuesText(), QLatin1String(c.values));
    EXPECT_EQ(Module1::gConfiguration->LastOcean(), c.lastOcean);
    // Four stands for no stored region, so there is no LES to look up. Both label forms are 20
    // characters long with their blank, so mid(20, 3) cuts out "102" or "305"; with both lines
    // present it takes the first.
    if (c.lastOcean < 4) {
        EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(OceanRegion(c.lastOcean)),
                  c.lines.les.mid(20, 3).toInt());
    }
    EXPECT_EQ(windows.texts.value(kLm + QStringLiteral(".Combo1")), QLatin1String(c.landStation));
    EXPECT_EQ(windows.isVisible(kSetup), true) << "asked for, shown either way";
    EXPECT_EQ(deferredTexts().isEmpty(), c.readable);
}

// The first digit of the LES id picks the region: 102 is stored under 1 and 305 under 3. A
// non-numeric LES or a malformed position still counts as a readable reply and queues no error. A
// time without a colon does not: it leaves the nature alone and empties even the position, course
// and speed, which were well formed. "9:5" is padded to 09 and 05.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratorReply,
    testing::Values(
        ReplyCase {"CurrentLabelGivesAorE", Lines(), kAllRead, 1, "102, Station"},
        ReplyCase {"OldLabelForm", with([](Lines& l) { l.les = QStringLiteral("LES/NCS Id        : 305"); }),
                   kAllRead, 3, "305, Station"},
        ReplyCase {"BothLabelFormsTheCurrentOneWins",
                   with([](Lines& l) {
                       l.les = QStringLiteral("Current LES/NCS Id: 102\r\nLES/NCS Id        : 305");
                   }),
                   kAllRead, 1, "102, Station"},
        ReplyCase {"NonNumericLesAsksToChoose",
                   with([](Lines& l) { l.les = QStringLiteral("Current LES/NCS Id: none"); }), kAllRead, 4,
                   "Please choose LES"},
        ReplyCase {"OneDigitHourAndMinute", with([](Lines& l) { l.time = QStringLiteral("9:5"); }), kAllRead, 1,
                   "102, Station"},
        ReplyCase {"SevenPositionFields",
                   with([](Lines& l) { l.position = QStringLiteral("55 40 12 N 012 05 30"); }), kNoPosition, 1,
                   "102, Station"},
        ReplyCase {"NinePositionFields",
                   with([](Lines& l) { l.position = QStringLiteral("55 40 12 N 012 05 30 E 1"); }), kNoPosition, 1,
                   "102, Station"},
        ReplyCase {"DoubleBlankInPosition",
                   with([](Lines& l) { l.position = QStringLiteral("55 40 12 N  012 05 30 E"); }), kNoPosition, 1,
                   "102, Station"},
        ReplyCase {"EmptySpeedReadsZero", with([](Lines& l) { l.speed = QString(); }),
                   "F|55|40|12|N|012|05|30|E|09|05|123|0", 1, "102, Station"},
        ReplyCase {"TimeWithoutColonIsUnreadable", with([](Lines& l) { l.time = QStringLiteral("0905"); }),
                   "F||||||||||||", 1, "102, Station", false}),
    [](const testing::TestParamInfo<ReplyCase>& row) { return std::string(row.param.name); });

// The transceiver is type 2 and nobody asked for a window, yet the land-mobile fields are filled:
// writing them depends on neither.
TEST_F(DistressGeneratorTest, TheLandMobileWindowGetsTheHiddenFields)
{
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_EQ(windows.texts.value(kLm + QStringLiteral(".UpdatedLabel")), QStringLiteral("Updated at: 09:05"));
    EXPECT_EQ(windows.texts.value(kLm + QStringLiteral(".OestVestText")), QStringLiteral("E"));
    EXPECT_EQ(windows.texts.value(kLm + QStringLiteral(".CourseText")), QStringLiteral("123"));
    EXPECT_EQ(windows.texts.value(kLm + QStringLiteral(".SpeedText")), QStringLiteral("12"));
}

// ---- what a reply opens or closes --------------------------------------------------

TEST_F(DistressGeneratorTest, AskedForItTakesTheBusyBoxDownAndOpensTheWindowOnce)
{
    // A busy box together with the raised flag is the state a request leaves behind; the reply has
    // to clear both.
    windows.show(kWait);
    Module1::gShowDistressGeneratorForm = true;
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_FALSE(windows.isVisible(kWait));
    EXPECT_TRUE(windows.isVisible(kSetup));
    EXPECT_FALSE(Module1::gShowDistressGeneratorForm);

    // Closed by hand so that a second opening would show. The first reply used up the flag, so the
    // second one just updates the values.
    windows.close(kSetup);
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_FALSE(windows.isVisible(kSetup)) << "a read-back opens nothing";
}

// With the flag down, a busy box on screen belongs to some other operation and must survive this
// reply.
TEST_F(DistressGeneratorTest, AReadingNobodyAskedForLeavesAnotherBusyBoxAlone)
{
    windows.show(kWait);
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_TRUE(windows.isVisible(kWait));
    EXPECT_FALSE(windows.isVisible(kSetup));
}

// The mobile type decides about the window alone; the values are read all the same.
TEST_F(DistressGeneratorTest, LandMobileTransceiversSeeNoMaritimeWindow)
{
    Module1::gSession->setMobileType(1);
    Module1::gShowDistressGeneratorForm = true;
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_FALSE(windows.isVisible(kSetup));
    EXPECT_EQ(valuesText(), QLatin1String(kAllRead));
}

// The handler leaves before it touches the values or a window, so both are still as the reset left
// them.
TEST_F(DistressGeneratorTest, NotConnectedTheReplyIsNotRead)
{
    Module1::gSession->setMesConnected(false);
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_EQ(valuesText(), QStringLiteral("||||||||||||"));
    EXPECT_TRUE(windows.texts.isEmpty());
}

TEST_F(DistressGeneratorTest, Error550SaysNothingAndChangesNothing)
{
    // A good reply first, so that "unchanged" means real values were kept and not that empty ones
    // stayed empty.
    DistressGenerator::HandleGeneratorReply(generatorReply());
    windows.show(kSetup);
    DistressGenerator::HandleGeneratorReply(QStringLiteral("se -g\r\nERROR 550: no generator\r\n: "));
    EXPECT_TRUE(deferredTexts().isEmpty());
    EXPECT_EQ(valuesText(), QLatin1String(kAllRead));
    EXPECT_TRUE(windows.isVisible(kSetup));
}

TEST_F(DistressGeneratorTest, OtherErrorIsReportedAndClosesTheWindow)
{
    windows.show(kSetup);
    // The queued text is the error line without its line end.
    DistressGenerator::HandleGeneratorReply(QStringLiteral("se -g\r\nERROR 123: bad\r\n: "));
    EXPECT_EQ(deferredTexts(), QStringList {QStringLiteral("ERROR 123: bad")});
    EXPECT_TRUE(windows.closed.contains(kSetup));

    // This error has neither a colon nor a line end behind it, and the general text is queued in
    // its place.
    DistressGenerator::HandleGeneratorReply(QStringLiteral("se -g\r\nERROR 9"));
    EXPECT_EQ(deferredTexts(), QStringList {QStringLiteral("Unknown error occurred")});
}

// Fault: after an error reply the busy box stood until Esc and the flag stayed
// up, so the next "se -g" (an INFO notice's, say) opened the window unasked.
TEST_F(DistressGeneratorTest, ErrorRepliesEndTheReadingTooSoNoWindowOpensLaterUnasked)
{
    // The two errors differ in what they report, so both are run; box and flag are raised again on
    // each pass because the pass before took them down.
    for (const QString& error : {QStringLiteral("ERROR 550"), QStringLiteral("ERROR 123: bad")}) {
        windows.show(kWait);
        Module1::gShowDistressGeneratorForm = true;
        DistressGenerator::HandleGeneratorReply(QStringLiteral("se -g\r\n") + error + QStringLiteral("\r\n: "));
        EXPECT_FALSE(windows.isVisible(kWait)) << error.toStdString();
        EXPECT_FALSE(Module1::gShowDistressGeneratorForm) << error.toStdString();
    }
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_FALSE(windows.isVisible(kSetup));
}

// Neither reply holds generator values. "Illegal argument" suppresses the requested window, while
// other unreadable text still brings it up.
TEST_F(DistressGeneratorTest, UnreadableReplyShowsTheWindowWhenAskedUnlessIllegalArgument)
{
    Module1::gShowDistressGeneratorForm = true;
    DistressGenerator::HandleGeneratorReply(QStringLiteral("se -g\r\nIllegal argument\r\n: "));
    EXPECT_FALSE(windows.isVisible(kSetup));
    EXPECT_EQ(deferredTexts(), QStringList {QStringLiteral("Error: Distress generator values could not be loaded")});

    Module1::gShowDistressGeneratorForm = true;
    DistressGenerator::HandleGeneratorReply(QStringLiteral("se -g\r\nsomething else\r\n: "));
    EXPECT_TRUE(windows.isVisible(kSetup));
}

TEST_F(DistressGeneratorTest, ALesListThatCannotBeReadEndsTheReadingAsUnreadable)
{
    // The lookup throws in the middle of the reading, and the handler has to turn that into the
    // ordinary unreadable ending. The lambda names its return type because a body that just throws
    // would deduce void.
    names.name = [](const QString&) -> QString { throw LinkSession::ReplyParseFailure {53, QStringLiteral("x")}; };
    windows.show(kWait);
    Module1::gShowDistressGeneratorForm = true;
    DistressGenerator::HandleGeneratorReply(generatorReply());
    EXPECT_EQ(deferredTexts(), QStringList {QStringLiteral("Error: Distress generator values could not be loaded")});
    EXPECT_FALSE(windows.isVisible(kWait));
    EXPECT_FALSE(Module1::gShowDistressGeneratorForm);
}

// ---- the distress alert entry behind the reply --------------------------------------

class PendingAlertEntry : public DistressGeneratorTest {
protected:
    // The base set-up comes first because it resets the program state; run later, it would follow
    // the settings made here.
    void SetUp() override
    {
        DistressGeneratorTest::SetUp();
        SafetyHandlers::registerHandlers();
        Module1::gSession->setAddDistressAlertToOutbox(true);
        // This status is the number that appears in the recorded "addDistressAlert|1".
        Module1::gSession->setDistressAlertStatus(1);
        windows.show(kSetup);
    }
};

TEST_F(PendingAlertEntry, ReadableReplyClosesTheWindowAndTheEntryFollows)
{
    ReplyDispatch::Dispatch(generatorReply());
    EXPECT_TRUE(windows.closed.contains(kSetup));
    EXPECT_EQ(sentItems.calls, QStringList {QStringLiteral("addDistressAlert|1")});
    EXPECT_TRUE(view.events.contains(QStringLiteral("showSentItems")));
    EXPECT_EQ(Module1::gConfiguration->GetDistressGenLes(1), 102) << "stored before the entry is written";
}

// Without a pending alert an unreadable reply queues an error. Here it stays silent, and the entry
// is written regardless.
TEST_F(PendingAlertEntry, UnreadableReplyClosesTheWindowSilentlyAndTheEntryFollows)
{
    ReplyDispatch::Dispatch(QStringLiteral("se -g\r\nnothing here\r\n: "));
    EXPECT_TRUE(windows.closed.contains(kSetup));
    EXPECT_TRUE(deferredTexts().isEmpty());
    EXPECT_EQ(sentItems.calls, QStringList {QStringLiteral("addDistressAlert|1")});
}

// The pending flag must be down afterwards, or the next generator reply could write the same alert
// again.
TEST_F(PendingAlertEntry, Error550StillLetsTheEntryBeWritten)
{
    ReplyDispatch::Dispatch(QStringLiteral("se -g\r\nERROR 550\r\n: "));
    EXPECT_EQ(sentItems.calls, QStringList {QStringLiteral("addDistressAlert|1")});
    EXPECT_FALSE(Module1::gSession->AddDistressAlertToOutbox());
}

// ---- the set command's reply --------------------------------------------------------

TEST_F(DistressGeneratorTest, SetReplyWithAnErrorLineIsShown)
{
    // Has to exist before the reply is dispatched, since the error goes to a message box and not
    // to the error queue.
    testing_support::ScriptedMessageBoxes boxes;
    SafetyHandlers::registerHandlers();
    windows.show(kWait);
    // The echo carries arguments, which sets this reply apart from the bare "se -g" that reads the
    // generator.
    ReplyDispatch::Dispatch(QStringLiteral("se -g 102,F,N,1,2,3,E,4,5,6,7,8,9,10\r\nERROR 210: range\r\n: "));
    EXPECT_FALSE(windows.isVisible(kWait));
    // Stops the test here if no box came up, because the next lines index the first one.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Distress Generator Error"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("ERROR 210: range\r\n\r\nDistress generator not updated."));

    // A reply without an error line shows nothing, so the count stays at one.
    ReplyDispatch::Dispatch(QStringLiteral("se -g 102,F,N,1,2,3,E,4,5,6,7,8,9,10\r\n: "));
    EXPECT_EQ(boxes.shown.size(), 1);
}

} // namespace
