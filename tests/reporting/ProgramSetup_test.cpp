// Setting up a reporting program: the units of 8.64 s, the lines OK sends,
// the refusals, and the lists filled from the DNID block.
#include "reporting/ProgramSetup.h"
#include "reporting/ReportingFixture.h"
#include "reporting/cDnid.h"

namespace {

using reporting_testing::ReportingTest;
using reporting_testing::queuedLines;
using Reporting::Flavour;

struct UnitCase {
    const char* name;
    int hours;
    int minutes;
    int units;
};

class ReportUnitsTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ReportUnitsTest, Units)
{
    EXPECT_EQ(ProgramSetup::reportUnits(GetParam().hours, GetParam().minutes), GetParam().units);
}

// The quotient is rounded to a whole number: 0:03 is 180 s or 20.83 units, so 21. Exact halves pin
// the tie rule: 0:27 is 187.5 and gives 188, 0:45 is 312.5 and gives 312. But 1:03 is 3780 s,
// exactly 437.5, and 437 is expected, not the even 438, so a rewrite in integer arithmetic that
// rounds halves to even would fail this row.
INSTANTIATE_TEST_SUITE_P(Units, ReportUnitsTest,
                         ::testing::Values(UnitCase {"Midnight", 0, 0, 0}, UnitCase {"ThreeMinutes", 0, 3, 21},
                                           UnitCase {"HalfToEven27", 0, 27, 188}, UnitCase {"HalfToEven45", 0, 45, 312},
                                           UnitCase {"JustBelowHalf", 0, 9, 62}, UnitCase {"OneHourThree", 1, 3, 437},
                                           UnitCase {"HalfPast", 0, 30, 208}, UnitCase {"LastMinute", 23, 59, 9993}),
                         [](const auto& row) { return std::string(row.param.name); });

// A set-up row of the lists: provider in 25 columns, LES, DNID, member.
QString setupRow(const char* provider, const char* les, const char* dnid, const char* member)
{
    // The widths 25, 3, 5 and 3 with three blanks make 39 characters. leftJustified pads but does
    // not cut, so a provider longer than 25 characters would push the LES, DNID and member out of
    // their columns.
    return QString::fromLatin1(provider).leftJustified(25, QLatin1Char(' ')) + u' ' + QLatin1String(les) + u' '
           + QLatin1String(dnid) + u' ' + QLatin1String(member);
}

// The base form that the cases alter: one West row, an interval of 1:00 (3600 s, 417 units) and
// the start time 00:00, which stands for an immediate start in the PU cases, not for midnight.
ProgramSetup::Choice choice(const char* caption)
{
    ProgramSetup::Choice c;
    c.caption = QString::fromLatin1(caption);
    // Filled before slot 0 is set, because fill overwrites the whole array. The prompt text left
    // in the other slots counts as no choice, not as an unreadable row.
    c.oceans.fill(ProgramSetup::kChooseText);
    c.oceans[0] = setupRow("Fleet", "012", "01234", "001");
    c.startHour = QStringLiteral("00");
    c.startMinute = QStringLiteral("00");
    c.intervalHour = QStringLiteral("01");
    c.intervalMinute = QStringLiteral("00");
    return c;
}

struct FormCase {
    const char* name;
    Flavour flavour;
    // Edits a fresh base form inside the test body, so no case sees the changes of another.
    std::function<void(ProgramSetup::Choice&)> change;
    QStringList lines;
    // The ADS commands as one text. PU cases expect it empty and use the list of lines instead;
    // ADS cases do the reverse.
    const char* batch;
};

class SetupFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(SetupFormTest, Lines)
{
    ProgramSetup::Choice c = choice(GetParam().flavour == Flavour::PU ? "PU Program 1" : "ads Program 1");
    GetParam().change(c);
    const ProgramSetup::Outcome out = ProgramSetup::evaluate(GetParam().flavour, c);
    EXPECT_TRUE(out.refusal.isEmpty()) << out.refusal.toStdString();
    EXPECT_EQ(out.lines, GetParam().lines);
    EXPECT_EQ(out.batch, QString::fromLatin1(GetParam().batch));
}

// The blank before the closing quote belongs to the West entry. West, East and Pacific entries
// bring their own trailing blank, the Indian one does not.
const QString kWestOnly = QStringLiteral("pg -o \"012,01234,001 \"");

// The caption counts programs from 1, the commands from 0, so "PU Program 2" is sent as 1. Hour
// and minute both "00" mean no start time, and "pg -i" then follows. A one-digit minute "0" does
// not match that and becomes a start at unit 0. The hour "24" is read as zero, which with minute
// "00" again means an immediate start.
INSTANTIATE_TEST_SUITE_P(
    Forms, SetupFormTest,
    ::testing::Values(
        FormCase {"PuStartForm", Flavour::PU,
                  [](auto& c) {
                      // 6:30 is 23400 s, or 2708 units, sent as the third value of "pg -p". With a
                      // start time there is no "pg -i" line.
                      c.startHour = QStringLiteral("06");
                      c.startMinute = QStringLiteral("30");
                  },
                  {kWestOnly, QStringLiteral("pg -p 0,417,2708")}, ""},
        FormCase {"PuImmediateForm", Flavour::PU,
                  [](auto& c) { c.caption = QStringLiteral("PU Program 2"); },
                  {kWestOnly, QStringLiteral("pg -p 1,417"), QStringLiteral("pg -i 1,P")}, ""},
        FormCase {"ImmediatelyIgnoresTheStartTime", Flavour::PU,
                  [](auto& c) {
                      // A start time that would be valid by itself, so the case shows that the
                      // immediate flag wins over it.
                      c.startHour = QStringLiteral("05");
                      c.startMinute = QStringLiteral("30");
                      c.immediately = true;
                  },
                  {kWestOnly, QStringLiteral("pg -p 0,417"), QStringLiteral("pg -i 0,P")}, ""},
        FormCase {"OneDigitMinuteIsAStartTime", Flavour::PU, [](auto& c) { c.startMinute = QStringLiteral("0"); },
                  {kWestOnly, QStringLiteral("pg -p 0,417,0")}, ""},
        FormCase {"HourOutOfRangeReadsZero", Flavour::PU, [](auto& c) { c.startHour = QStringLiteral("24"); },
                  {kWestOnly, QStringLiteral("pg -p 0,417"), QStringLiteral("pg -i 0,P")}, ""},
        FormCase {"ShortIntervalSentAs20", Flavour::PU,
                  [](auto& c) {
                      // 0:02 is 120 s, which rounds to 14 units. The interval sent is raised to 20
                      // without a refusal.
                      c.intervalHour = QStringLiteral("00");
                      c.intervalMinute = QStringLiteral("02");
                  },
                  {kWestOnly, QStringLiteral("pg -p 0,20"), QStringLiteral("pg -i 0,P")}, ""},
        FormCase {"IndianEntryHasNoTrailingBlank", Flavour::PU,
                  [](auto& c) {
                      // The West row of the base form is taken out, so the Indian entry stands
                      // alone between the quotes and its missing blank shows.
                      c.oceans[0] = ProgramSetup::kNoDnidText;
                      c.oceans[3] = setupRow("Ocean", "305", "01234", "001");
                  },
                  {QStringLiteral("pg -o \"305,01234,001\""), QStringLiteral("pg -p 0,417"), QStringLiteral("pg -i 0,P")},
                  ""},
        FormCase {"EntriesSeparatedByOneBlank", Flavour::PU,
                  [](auto& c) { c.oceans[2] = setupRow("Pac", "201", "00077", "012"); },
                  {QStringLiteral("pg -o \"012,01234,001 201,00077,012 \""), QStringLiteral("pg -p 0,417"),
                   QStringLiteral("pg -i 0,P")},
                  ""},
        FormCase {"AdsImmediateBatchHasTwoBlanks", Flavour::ADS,
                  [](auto& c) {
                      // 0:03 gives 21 units, just above the minimum of 20, so it goes out
                      // unchanged. The ADS batch joins its two commands with CR LF, has two blanks
                      // after "-p" and holds no "pg -i".
                      c.intervalHour = QStringLiteral("00");
                      c.intervalMinute = QStringLiteral("03");
                  },
                  {}, "pg -o \"012,01234,001 \"\r\npg -p  0,21"},
        FormCase {"AdsStartBatch", Flavour::ADS, [](auto& c) { c.startMinute = QStringLiteral("30"); }, {},
                  "pg -o \"012,01234,001 \"\r\npg -p  0,417,208"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SetupRefusalTest, TextThatIsNoRowIsRefusedNamingTheOcean)
{
    // An empty text, a text with a quote and a line break, and a row with a letter in its DNID.
    // The second would end the "pg -o" line early and start another command if it were copied into
    // the entries.
    for (const char* typed : {"", "Fleet\"\r\npg -c 0", "Fleet                     012 0123X 001"}) {
        ProgramSetup::Choice c = choice("PU Program 1");
        c.oceans[1] = QString::fromLatin1(typed);
        const ProgramSetup::Outcome out = ProgramSetup::evaluate(Flavour::PU, c);
        // Slot 1 is East. The valid West row in slot 0 does not rescue the form: one unreadable
        // slot stops every line, and the window stays open.
        EXPECT_TRUE(out.refusal.contains(QStringLiteral("EAST"))) << typed;
        EXPECT_TRUE(out.keepOpen);
        EXPECT_TRUE(out.lines.isEmpty());
    }
}

TEST(SetupRefusalTest, CaptionWithoutProgramSendsNothing)
{
    // The program number is read from the caption and must be one of the four programs. Here it is
    // missing, too high, or the caption is empty. Unlike a bad row, this refusal does not keep the
    // window open.
    for (const char* caption : {"DNID PU Programming", "PU Program 5", ""}) {
        const ProgramSetup::Outcome out = ProgramSetup::evaluate(Flavour::PU, choice(caption));
        EXPECT_EQ(out.refusal, ProgramSetup::kNoClosedProgramText) << caption;
        EXPECT_FALSE(out.keepOpen);
        EXPECT_TRUE(out.lines.isEmpty());
    }
}

// An empty choice is not a refusal: both the refusal and the lines are empty. A caller that looks
// at the refusal alone cannot tell this from a form that has something to send.
TEST(SetupRefusalTest, NothingChosenSendsNothing)
{
    ProgramSetup::Choice c = choice("PU Program 1");
    c.oceans.fill(ProgramSetup::kNoDnidText);
    const ProgramSetup::Outcome out = ProgramSetup::evaluate(Flavour::PU, c);
    EXPECT_TRUE(out.refusal.isEmpty());
    EXPECT_TRUE(out.lines.isEmpty());
}

TEST(SetupRowTest, RowsTakeTheDnidListColumns)
{
    // The row is rebuilt from the columns of a DNID list line: LES, DNID and member are kept, the
    // remaining numbers dropped. LES 102 gives ocean 1, its hundreds digit.
    const auto row = ProgramSetup::setupRowOf(DnidList::rowText(QStringLiteral("Fleet & Cargo"), 1, 102, 12345, 1, 0, 0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text, setupRow("Fleet & Cargo", "102", "12345", "001"));
    EXPECT_EQ(row->text.size(), 39);
    EXPECT_EQ(row->ocean, 1);
    EXPECT_EQ(ProgramSetup::setupRowOf(DnidList::rowText(QStringLiteral("A"), 1, 4, 7, 1, 0, 0, 0))->ocean, 0);
    // LES 0 has the hundreds digit of West and is still no row; LES 400 has a digit without an
    // ocean.
    EXPECT_FALSE(ProgramSetup::setupRowOf(DnidList::rowText(QStringLiteral("A"), 1, 0, 7, 1, 0, 0, 0)));
    EXPECT_FALSE(ProgramSetup::setupRowOf(DnidList::rowText(QStringLiteral("A"), 1, 400, 7, 1, 0, 0, 0)));
}

class SetupFillTest : public ReportingTest {};

TEST_F(SetupFillTest, LowestClosedProgramAndOneListPerOcean)
{
    // Indexes 1 and 3 are programs 2 and 4. The lower one must end up in the caption.
    Reporting::panel(Flavour::PU).programs[1].type = QStringLiteral("Type: Closed");
    Reporting::panel(Flavour::PU).programs[3].type = QStringLiteral("Type: Closed");
    const QString crLf = QStringLiteral("\r\n");
    // The heading and the closing count surround the two rows and must not become list items. LES
    // 12 belongs to West and 212 to Pacific, so East and Indian get no row.
    const QString block = QStringLiteral("Name   Rd") + crLf + DnidList::rowText(QStringLiteral("West"), 1, 12, 5, 1, 0, 0, 0)
                          + crLf + DnidList::rowText(QStringLiteral("Pacific"), 1, 212, 6, 2, 0, 0, 0) + crLf
                          + QStringLiteral("2 DNID(s) stored");
    // Shown beforehand, so that the last check proves the fill closed it.
    windows.show(QStringLiteral("WaitForm"));
    Module1::FillPUProgramDnidLists(block);
    const QString form = QStringLiteral("DNIDPUProgramForm");
    EXPECT_EQ(windows.captions.value(form), QStringLiteral("PU Program 2"));
    EXPECT_EQ(windows.items.value(form + QStringLiteral(".WestLESCombo")),
              QStringList{setupRow("West", "012", "00005", "001")});
    EXPECT_EQ(windows.items.value(form + QStringLiteral(".PacificLESCombo")),
              QStringList{setupRow("Pacific", "212", "00006", "002")});
    // A list with rows starts on the prompt text and a list without rows on the no-DNID text.
    // evaluate takes both as no choice, so an untouched window sends nothing.
    EXPECT_EQ(windows.texts.value(form + QStringLiteral(".WestLESCombo")), ProgramSetup::kChooseText);
    EXPECT_EQ(windows.texts.value(form + QStringLiteral(".EastLESCombo")), ProgramSetup::kNoDnidText);
    EXPECT_EQ(windows.texts.value(form + QStringLiteral(".IntervalHour")), QStringLiteral("01"));
    EXPECT_TRUE(windows.isVisible(form));
    EXPECT_FALSE(windows.isVisible(QStringLiteral("WaitForm")));
}

TEST_F(SetupFillTest, AdsOkWritesTheNewProgramIntoTheAdsWindow)
{
    ProgramSetup::Choice c = choice("ads Program 3");
    const ProgramSetup::Outcome out = ProgramSetup::evaluate(Flavour::ADS, c);
    ProgramSetup::queueOutcome(Flavour::ADS, c, out);
    // The batch reaches the queue as two separate lines, and the caption's program 3 is sent as 2.
    EXPECT_EQ(queuedLines(), (QStringList {QStringLiteral("pg -o \"012,01234,001 \""), QStringLiteral("pg -p  2,417")}));
    const Reporting::Program& p = Reporting::panel(Flavour::ADS).programs[2];
    // No reply has been read here: queueOutcome itself writes the new state into the panel, so the
    // window shows the program as started before the transceiver answers.
    EXPECT_EQ(p.type, QStringLiteral("Type: ADS-Local"));
    EXPECT_EQ(p.status, QStringLiteral("Status: Started"));
    EXPECT_EQ(p.entries[0].dnid, QStringLiteral("01234"));
    EXPECT_TRUE(p.entries[1].les.isEmpty());
    EXPECT_FALSE(p.startShown);
    EXPECT_TRUE(p.stopShown);
    // The neighbouring program keeps its buttons, so just the slot named by the caption was
    // written.
    EXPECT_TRUE(Reporting::panel(Flavour::ADS).programs[0].startShown);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // In debug mode the "pg -o" line is shown first.
    Module1::gDebugMode = true;
    ProgramSetup::queueOutcome(Flavour::ADS, c, out);
    // An ASSERT, because the next line indexes the list and must not run when no box was shown.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("pg -o \"012,01234,001 \"\r\n"));
}

} // namespace
