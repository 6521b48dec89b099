// The "pg -d" reply read into the PU and ADS windows' programs, and the
// status reply of one program.
#include "core/MessageQueue.h"
#include "link/OperatorRequests.h"
#include "reporting/ReportingFixture.h"
#include "reporting/ReportingPrograms.h"

namespace {

using reporting_testing::ReportingTest;
using Reporting::Flavour;

// One program line and what the window must show after it. An empty status means the line held no
// status key for that flavour, and the text stays as it was in a fresh program.
struct LineCase {
    const char* name;
    Flavour flavour;
    const char* line;
    const char* type;
    const char* status;
    const char* buttons; // Start, Stop, Delete, New: 1 shown, 0 hidden
};

class ProgramLineTest : public ::testing::TestWithParam<LineCase> {};

// Packs the four button flags into one text, so a failed row shows the whole set at once: "0110"
// is Stop and Delete shown, Start and New hidden.
QString buttonsOf(const Reporting::Program& p)
{
    return QStringLiteral("%1%2%3%4").arg(int(p.startShown)).arg(int(p.stopShown)).arg(int(p.deleteShown)).arg(
        int(p.newShown));
}

TEST_P(ProgramLineTest, TypeStatusAndButtons)
{
    // A fresh program has its four buttons shown and its texts empty. What a line does not settle
    // therefore appears as "1111" and "".
    Reporting::Program program;
    Reporting::applyProgramLine(program, QString::fromLatin1(GetParam().line), GetParam().flavour);
    EXPECT_EQ(program.type, QString::fromLatin1(GetParam().type));
    EXPECT_EQ(program.status, QString::fromLatin1(GetParam().status));
    EXPECT_EQ(buttonsOf(program), QString::fromLatin1(GetParam().buttons));
}

// With several status keys, none wins over started and stopped wins over started, whatever their
// order. Started leaves Stop and Delete, stopped leaves Start and Delete, none leaves Delete. A
// remote program loses all four buttons, and a closed one without a flavour offers New. CN makes
// the flavour ADS even beside PU, while the ADS window ignores PU keys, so such a line gets
// neither flavour nor status there.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramLineTest,
    ::testing::Values(
        LineCase {"LocalStartedPu", Flavour::PU, "0 Local PU[i", "Type: PU-Local ", "Status: Started", "0110"},
        LineCase {"ClosedNone", Flavour::PU, "1 closed none", "Type: Closed", "Status: None", "0001"},
        LineCase {"FlavouredClosedFollowsStatus", Flavour::PU, "1 closed none PU", "Type: PU-Closed", "Status: None",
                  "0010"},
        LineCase {"RemoteHidesAll", Flavour::PU, "2 remote PU PU[s", "Type: PU-Remote", "Status: Stopped", "0000"},
        LineCase {"StoppedBeatsStarted", Flavour::PU, "3 local PU[i PU[s", "Type: PU-Local ", "Status: Stopped",
                  "1010"},
        LineCase {"NoneBeatsStarted", Flavour::PU, "3 local CN[i none", "Type: ADS-Local ", "Status: None", "0010"},
        LineCase {"PuDashMeansNone", Flavour::PU, "3 local PU[-", "Type: PU-Local ", "Status: None", "0010"},
        LineCase {"AdsIgnoresPuKeys", Flavour::ADS, "3 local PU[i PU[-", "Type: Local ", "", "1111"},
        LineCase {"AdsKeys", Flavour::ADS, "3 local ADS[s", "Type: ADS-Local ", "Status: Stopped", "1010"},
        LineCase {"CnFlavoursAds", Flavour::ADS, "0 closed CN", "Type: ADS-Closed", "", "1111"},
        LineCase {"PuAndCnEndsAds", Flavour::PU, "0 local PU CN[s", "Type: ADS-Local ", "Status: Stopped", "1010"},
        LineCase {"EmptyLineKeepsButtons", Flavour::PU, "", "", "", "1111"},
        // Where the keys stand in columns 1 to 21 is the transceiver's.
        LineCase {"KeysInAnotherOrderAndColumn", Flavour::PU, "#0:   PU[i   local", "Type: PU-Local ",
                  "Status: Started", "0110"}),
    [](const auto& row) { return std::string(row.param.name); });

// Entries from column 22, the line's last character left off.
TEST(ProgramEntriesTest, EntriesGoToTheirOceanSlots)
{
    Reporting::Program program;
    // Fills the key part to 21 characters, so that the entries begin in column 22.
    const QString keys = QStringLiteral("0 Local PU[i").leftJustified(21, QLatin1Char(' '));
    // The hundreds digit of the LES picks the slot: 101 goes to East, and 1 is padded to 001 and
    // goes to West. 000 is dropped. The double blank makes an empty fourth field, which uses up
    // the last place.
    Reporting::applyProgramLine(program, keys + QStringLiteral("101,12345,1 1,222,3 000,9,9  42,7,8 X"), Flavour::PU);
    // The last field "X" is past the four entries anyway; "42" comes after an
    // empty field and is the fifth, so it is ignored.
    EXPECT_EQ(program.entries[1].les, QStringLiteral("101"));
    EXPECT_EQ(program.entries[1].dnid, QStringLiteral("12345"));
    EXPECT_EQ(program.entries[1].mem, QStringLiteral("1"));
    EXPECT_EQ(program.entries[0].les, QStringLiteral("001"));
    EXPECT_EQ(program.entries[0].mem, QStringLiteral("3"));
    EXPECT_TRUE(program.entries[2].les.isEmpty());
    EXPECT_TRUE(program.entries[3].les.isEmpty());

    Reporting::Program later;
    // 42 becomes 042 and goes to West. 456 has no ocean and is dropped. 105 and 106 both belong to
    // East, and the later one overwrites the earlier.
    Reporting::applyProgramLine(later, keys + QStringLiteral("42,1,1 456,2,2 105,3,3 106,4,4X"), Flavour::PU);
    EXPECT_EQ(later.entries[0].les, QStringLiteral("042"));
    // Of two East entries the later one; the last character is not read.
    EXPECT_EQ(later.entries[1].les, QStringLiteral("106"));
    EXPECT_EQ(later.entries[1].mem, QStringLiteral("4"));
}

TEST(PadLeftTest, PadsToTheLength)
{
    // An empty text becomes three zeros, and a text already longer than the length is neither
    // padded nor cut.
    for (const auto& [in, out] : {std::pair {"42", "042"}, {"7", "007"}, {"", "000"}, {"1234", "1234"}}) {
        // A named variable, because PadLeft changes its argument as well as returning the result;
        // both are checked.
        QString text = QString::fromLatin1(in);
        EXPECT_EQ(Module1::PadLeft(text, 3, QStringLiteral("0")), QString::fromLatin1(out));
        EXPECT_EQ(text, QString::fromLatin1(out));
    }
}

// A program line: the keys in columns 1 to 21, the entries from column 22,
// and a blank as the last character.
QString programLine(const char* keys, const char* entries)
{
    return QString::fromLatin1(keys).leftJustified(21, QLatin1Char(' ')) + QLatin1String(entries) + QLatin1Char(' ');
}

// A whole reply: the echo, the heading, the four program lines and the prompt. LES 101 and 301 put
// the entries of programs 1 and 4 into the East and Indian slots.
const QString kReply = QStringLiteral("pg -d\r\n\r\nConnection    Type\r\n") + programLine("0 local PU[i", "101,1234,1")
                       + QStringLiteral("\r\n") + programLine("1 closed none", "") + QStringLiteral("\r\n")
                       + programLine("2 closed none", "") + QStringLiteral("\r\n")
                       + programLine("3 remote PU[s", "301,55,2") + QStringLiteral("\r\n: ");

// Parser tests on the plain fixture. Some go through Dispatch, so the choice of parser is tested
// too, while others call one parser directly.
class ProgramsReplyTest : public ReportingTest {};

TEST_F(ProgramsReplyTest, PuKindFillsAndShowsThePuWindow)
{
    // The kind decides which window the reply fills: 2 is PU, 1 is ADS, and with 0 no window
    // opens.
    Module1::gPosReportKind = 2;
    windows.show(QStringLiteral("WaitForm"));
    ReplyDispatch::Dispatch(kReply);
    const Reporting::Panel& pu = Reporting::panel(Flavour::PU);
    EXPECT_EQ(pu.programs[0].type, QStringLiteral("Type: PU-Local "));
    EXPECT_EQ(pu.programs[0].entries[1].dnid, QStringLiteral("1234"));
    EXPECT_EQ(pu.programs[1].type, QStringLiteral("Type: Closed"));
    EXPECT_EQ(pu.programs[3].type, QStringLiteral("Type: PU-Remote"));
    EXPECT_EQ(pu.programs[3].entries[3].les, QStringLiteral("301"));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("PUReportingForm")));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_FALSE(windows.shown.contains(QStringLiteral("ADSReportingForm")));
}

TEST_F(ProgramsReplyTest, AdsKindGoesToTheAdsWindowAndOtherKindsNowhere)
{
    Module1::gPosReportKind = 1;
    ReplyDispatch::Dispatch(kReply);
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("ADSReportingForm")});
    // The reply holds "PU[i", which the ADS reading ignores, so the type has no flavour.
    EXPECT_EQ(Reporting::panel(Flavour::ADS).programs[0].type, QStringLiteral("Type: Local "));

    // Cleared so that the ADS window from the first half does not hide a wrong result in the
    // second.
    windows.shown.clear();
    Module1::gPosReportKind = 0;
    ReplyDispatch::Dispatch(kReply);
    EXPECT_TRUE(windows.shown.isEmpty());
}

TEST_F(ProgramsReplyTest, Error120InPuWinsOverTheHeader)
{
    // A value the reply would not put there, as its West slots are empty. If it is still there
    // afterwards, the parser stopped before it cleared the entries.
    Reporting::panel(Flavour::PU).programs[0].entries[0].les = QStringLiteral("001");
    Module1::ParsePUProgramsReply(kReply + QStringLiteral("ERROR 120"));
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Feature not supported"));
    EXPECT_TRUE(windows.shown.isEmpty());
    // Nothing of the window changed.
    EXPECT_EQ(Reporting::panel(Flavour::PU).programs[0].entries[0].les, QStringLiteral("001"));
}

TEST_F(ProgramsReplyTest, Error120InAdsCountsOnlyWithoutTheHeader)
{
    // The heading is present, so the programs are read and the error text after them is not
    // reported. The PU parser treats the same combination the other way round.
    Module1::ParseADSProgramsReply(kReply + QStringLiteral("error 120"));
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
    EXPECT_TRUE(windows.isVisible(QStringLiteral("ADSReportingForm")));

    windows.shown.clear();
    // Without the heading the error counts and no window opens. The first call had filled the East
    // slot with LES 101, so finding it empty below proves the clearing.
    Module1::ParseADSProgramsReply(QStringLiteral("pg -d\r\nERROR 120: not allowed\r\n: "));
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(), QStringLiteral("Feature not supported"));
    EXPECT_TRUE(windows.shown.isEmpty());
    // The entries were cleared before the header test.
    EXPECT_TRUE(Reporting::panel(Flavour::ADS).programs[0].entries[1].les.isEmpty());
}

// A whole answer without the heading holds no program to show: the busy box
// closes and the operator is told (the PU box closed without a word, and a
// bare echo and prompt left nothing to see).
struct NoHeadingCase {
    const char* name;
    int kind;
    // The words that name the request in the operator's message.
    const char* what;
};

// Found by GoogleTest through the type's own namespace, so it has to stay beside the struct.
// Failures then show the case name instead of raw bytes.
void PrintTo(const NoHeadingCase& c, std::ostream* os)
{
    *os << c.name;
}

// TestWithParam would bring a second Test base, so the parameter comes through WithParamInterface
// beside the fixture.
class NoHeadingTest : public ReportingTest, public ::testing::WithParamInterface<NoHeadingCase> {};

TEST_P(NoHeadingTest, ClosesTheBusyBoxWithAWord)
{
    Module1::gPosReportKind = GetParam().kind;
    windows.show(QStringLiteral("WaitForm"));
    // The echo and the prompt alone. It still counts as a complete answer to "pg -d", so the
    // handler has to finish the request and not wait for more.
    ReplyDispatch::Dispatch(QStringLiteral("pg -d\r\n: "));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
    EXPECT_FALSE(windows.shown.contains(QStringLiteral("PUReportingForm")));
    EXPECT_FALSE(windows.shown.contains(QStringLiteral("ADSReportingForm")));
    // Exactly one message, asserted first because Dequeue needs something to take.
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(),
              OperatorRequests::nothingToShowText(QString::fromLatin1(GetParam().what)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoHeadingTest,
                         ::testing::Values(NoHeadingCase {"PuClosedTheBoxSilently", 2, "the PU settings"},
                                           NoHeadingCase {"AdsClosedTheBoxSilently", 1, "the ADS settings"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProgramsReplyTest, StatusReplyGivesCaptionAndText)
{
    windows.show(QStringLiteral("WaitForm"));
    // The number after "pg -d" makes this the status of one program. It counts from 0, so the
    // caption says 3, while the transceiver's own text keeps its 2.
    const QString reply = QStringLiteral("pg -d 2\r\n\r\nProgram 2 running, 3 reports sent\r\n: ");
    ReplyDispatch::Dispatch(reply);
    EXPECT_EQ(windows.captions.value(QStringLiteral("ProgramStatusForm")), QStringLiteral("Program 3 Status"));
    EXPECT_EQ(windows.texts.value(QStringLiteral("ProgramStatusForm.Status")),
              QStringLiteral("Program 2 running, 3 reports sent"));
    // The text without echo and prompt is also kept in the program's state, not just in the
    // window.
    EXPECT_EQ(Module1::gReplyText, QStringLiteral("Program 2 running, 3 reports sent"));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("ProgramStatusForm")));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
}

TEST_F(ProgramsReplyTest, ShortStatusReplyChangesOnlyTheCaption)
{
    windows.show(QStringLiteral("WaitForm"));
    // Nothing stands between the echo and the prompt. The caption is set from the number before
    // the text is looked for, so it changes even though no status text is written and the busy box
    // stays open.
    Module1::ParseProgramStatusReply(QStringLiteral("pg -d 0\r\n\r\n: "));
    EXPECT_EQ(windows.captions.value(QStringLiteral("ProgramStatusForm")), QStringLiteral("Program 1 Status"));
    EXPECT_FALSE(windows.texts.contains(QStringLiteral("ProgramStatusForm.Status")));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
}

} // namespace
