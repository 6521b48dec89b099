// The position window's rules: the checks of a hand-entered position, the
// "se -p" line, and what the window shows of a reported position.
#include "reporting/PositionEntry.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using PositionEntry::Entry;

// Builds an Entry with the hemispheres fixed to N and E, which is why the expected messages below
// end in N or E. Course and speed default to "0", so a latitude or longitude row passes those two
// checks without naming them. The text goes in unfiltered: "1\rst" keeps its carriage return, as a
// paste into the box would.
Entry entry(const char* latDeg, const char* latMin, const char* latHund, const char* lonDeg, const char* lonMin,
            const char* lonHund, const char* course = "0", const char* speed = "0")
{
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    return Entry{s(latDeg), s(latMin), s(latHund), QStringLiteral("N"), s(lonDeg), s(lonMin), s(lonHund),
                 QStringLiteral("E"), s(course), s(speed)};
}

// One row of the check table. An empty box name marks an entry that must pass, and the message is
// then not compared.
struct CheckCase {
    const char* name;
    Entry entry;
    const char* box;  // "" when the entry passes
    const char* text; // the message, "" when it passes
};

class PositionCheckTest : public testing::TestWithParam<CheckCase> {};

// Runs one row through validatePosition. A refusal has to name the right box as well as the right
// text, because the window uses the box name to select the field at fault.
TEST_P(PositionCheckTest, RefusesWithTheFieldsMessage)
{
    const CheckCase& c = GetParam();
    const std::optional<PositionEntry::Refusal> refusal = PositionEntry::validatePosition(c.entry);
    if (QLatin1String(c.box).isEmpty()) {
        // The streamed text is evaluated when the expectation fails, which is exactly when the
        // optional holds a refusal, so reading it here is sound.
        EXPECT_FALSE(refusal.has_value()) << qPrintable(refusal->text);
        return;
    }
    // ASSERT rather than EXPECT: the next lines read through the optional, so the test has to stop
    // here if the entry was passed.
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->box, QString::fromLatin1(c.box));
    // The messages hold a degree sign, so they are read as UTF-8; the box names are plain Latin-1.
    EXPECT_EQ(refusal->text, QString::fromUtf8(c.text));
}

// The rows cover two kinds of check. A field check looks at one box, so 91 degrees or 61 minutes
// is refused with the allowed range. A whole check adds the hundredths: 90, 00 and 01 are each in
// range, but together make 90° 00.01', just over the limit. The limits themselves pass, as do 89°
// 60.00' and course 360. Where course 361 and speed 201 are both wrong, the speed is reported. The
// lambda at the end turns the row's name into the test's name, so names must be unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Checks, PositionCheckTest,
    testing::Values(
        CheckCase {"EmptyBoxesPassAsZero", Entry {}, "", ""},
        CheckCase {"Latitude89Minutes60Passes", entry("89", "60", "00", "12", "5", "30"), "", ""},
        CheckCase {"Longitude180Passes", entry("10", "0", "0", "180", "00", "00"), "", ""},
        CheckCase {"Course360AndSpeed200Pass", entry("10", "0", "0", "10", "0", "0", "360", "200"), "", ""},
        CheckCase {"Latitude90Point01RefusedAsAWhole", entry("90", "00", "01", "12", "5", "30"), "LatDegText",
                   "Error: Latitude is 90° 00.01' N\r\nIt must be between 0 and 90 degrees"},
        CheckCase {"LatitudeMinutes60Point01Refused", entry("10", "60", "01", "12", "5", "30"), "LatMinText",
                   "Error: Latitude minutes are 60.01' N\r\nIt must be between 0 and 60 minutes"},
        CheckCase {"Longitude180Point01Refused", entry("10", "0", "0", "180", "00", "01"), "LonDegText",
                   "Error: Longitude is 180° 00.01' E\r\nIt must be between 0 and 180 degrees"},
        CheckCase {"LongitudeMinutes60Point01Refused", entry("10", "0", "0", "10", "60", "01"), "LonMinText",
                   "Error: Longitude minutes are 60.01' E\r\nIt must be between 0 and 60 minutes"},
        CheckCase {"LatitudeDegrees91", entry("91", "0", "0", "10", "0", "0"), "LatDegText",
                   "Error: Latitude degrees field must contain a value between 0 and 90"},
        CheckCase {"LongitudeMinutes61", entry("1", "0", "0", "10", "61", "0"), "LonMinText",
                   "Error: Longitude minutes field must contain a value between 0 and 60"},
        CheckCase {"Course361", entry("10", "0", "0", "10", "0", "0", "361", "0"), "CourseText",
                   "Error: Course field must contain a value between 0 and 360"},
        CheckCase {"Speed201CheckedBeforeCourse", entry("10", "0", "0", "10", "0", "0", "361", "201"), "SpeedText",
                   "Error: Speed field must contain a value between 0 and 200"},
        // A pasted line break would end the "se -p" line and start a command.
        CheckCase {"PastedLineBreakRefused", entry("10", "0", "0", "10", "0", "0", "1\rst", "0"), "CourseText",
                   "Error: Course field must contain a value between 0 and 360"},
        CheckCase {"PastedLettersRefused", entry("10", "0", "0", "1x", "0", "0"), "LonDegText",
                   "Error: Longitude degrees field must contain a value between 0 and 180"},
        CheckCase {"PastedCommaRefused", entry("10", "0", "0", "10", "0", "0", "0", "1,2"), "SpeedText",
                   "Error: Speed field must contain a value between 0 and 200"}),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

// 91 degrees fails in its own box and offers Cancel; 90° 00.01' fails as a whole and does not.
// Both optionals are read without a test first, so both entries must stay ones that are refused.
TEST(PositionEntryTest, FieldChecksOfferCancelWholeChecksOnlyOk)
{
    EXPECT_TRUE(PositionEntry::validatePosition(entry("91", "0", "0", "0", "0", "0"))->withCancel);
    EXPECT_FALSE(PositionEntry::validatePosition(entry("90", "0", "1", "0", "0", "0"))->withCancel);
}

// The ten fields are joined by nine commas with no number conversion, so the leading zeros of
// "012" and "05" survive.
TEST(PositionEntryTest, CommandCarriesTheBoxesAsTyped)
{
    EXPECT_EQ(PositionEntry::positionCommand(entry("55", "40", "12", "012", "05", "30", "123", "12")),
              QStringLiteral("se -p 55,40,12,N,012,05,30,E,123,12"));
    // Empty boxes and blank hemispheres go as they are.
    EXPECT_EQ(PositionEntry::positionCommand(Entry {}), QStringLiteral("se -p ,,,,,,,,,"));
}

// One row of the display table. A latDeg of 255 stands for a position that is not known, and the
// test switches its expectations on it.
struct DisplayCase {
    const char* name;
    int latDeg;
    const char* updated;
    bool valid;
    const char* timeLabel;
    const char* timeZone;
};

class PositionDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(PositionDisplayTest, ShowsTimeAndZone)
{
    const DisplayCase& c = GetParam();
    PositionRecord p;
    p.LatDeg = quint8(c.latDeg);
    p.LatMin = 40;
    p.LatHundredths = 7;
    // South is set and West is left at its default, so the expected line has S and E and a mix-up
    // of the two hemispheres would show.
    p.South = true;
    p.LonDeg = 12;
    p.LonMin = 5;
    p.LonHundredths = 30;
    p.Course = 123;
    p.Speed = 12;
    p.Updated = QString::fromLatin1(c.updated);
    p.Valid = c.valid;
    // The time passed in is the moment of the update for the caption, separate from the position's
    // own time in Updated. 9:05:07 is chosen to show that the caption does not pad: it reads
    // "9:5:7".
    const PositionEntry::Display d = PositionEntry::displayFor(p, QTime(9, 5, 7));
    EXPECT_EQ(d.timeLabel, QString::fromLatin1(c.timeLabel));
    EXPECT_EQ(d.timeZone, QString::fromLatin1(c.timeZone));
    EXPECT_EQ(d.valid, c.valid);
    // For an unknown position the boxes and the caption stay empty although the record holds
    // minutes, course and speed. The zone is still shown.
    if (c.latDeg == 255) {
        EXPECT_FALSE(d.known);
        EXPECT_EQ(d.boxes.latDeg, QString());
        EXPECT_EQ(d.boxes.nsHem, QString());
        EXPECT_EQ(d.boxes.course, QString());
        EXPECT_EQ(d.caption, QString());
    } else {
        EXPECT_TRUE(d.known);
        // Turning the boxes back into a command compares all ten in one go. The numbers come out
        // unpadded: 7 hundredths give "7", not "07".
        EXPECT_EQ(PositionEntry::positionCommand(d.boxes), QStringLiteral("se -p 55,40,7,S,12,5,30,E,123,12"));
        EXPECT_EQ(d.caption, QStringLiteral("Position updated at 9:5:7"));
    }
}

// The time label needs seconds in the text: "08:15:42 UTC" gives "08:15", while "08:15 UTC" gives
// an empty label but keeps the zone. The zone is what follows the blank, so a trailing blank with
// nothing after it gives none.
INSTANTIATE_TEST_SUITE_P(Display, PositionDisplayTest,
                         testing::Values(DisplayCase {"SecondsAndUtc", 55, "08:15:42 UTC", true, "08:15", "UTC"},
                                         DisplayCase {"NoSecondsLeavesTheLabelEmpty", 55, "08:15 UTC", true, "", "UTC"},
                                         DisplayCase {"NoZone", 55, "08:15:42", false, "08:15", ""},
                                         DisplayCase {"BlankAtTheEndIsNoZone", 55, "08:15:42 ", true, "08:15", ""},
                                         DisplayCase {"Unknown255", 255, "08:15:42 UTC", false, "", "UTC"}),
                         [](const testing::TestParamInfo<DisplayCase>& row) { return std::string(row.param.name); });

} // namespace
