/*
 * Drives a session object through its setters and reads the result back, pinning down what a
 * refused, malformed or missing value does to the stored state. The answer differs by group:
 * identity numbers fall to 0, bad GPS texts give fixed defaults, and bad version, course or speed
 * numbers leave the previous value standing. The table tests therefore write a good value first
 * and the value under test second, so that a default and a kept value can be told apart. The last
 * tests compare the session with a snapshot of a mobile's identity and empty the global copy of
 * it.
 */
#include "link/CSession.h"

#include <QDate>
#include <QTime>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The start values are not all zero: ocean 4 and position fields of 255 stand for "unknown". Reset
// goes back to these same markers, so code that tests for an unknown position has to look for 255
// and not for 0, which is a real coordinate.
TEST(CSessionTest, NewSessionIsEmptyWithUnknownPosition)
{
    CSession s;
    EXPECT_FALSE(s.MesConnected());
    EXPECT_EQ(s.CurrentOcean(), 4);
    EXPECT_EQ(s.LastOcean(), 4);
    EXPECT_EQ(s.SolasType(), 0);
    EXPECT_FALSE(s.GpsStatus());
    EXPECT_EQ(s.gpsStatusText(), QStringLiteral("False"));
    EXPECT_EQ(s.GetPosition().LatDeg, 255);
    EXPECT_EQ(s.GetPosition().LonHundredths, 255);
    EXPECT_FALSE(s.GetPosition().Valid);
}

// ---- Range rules of the identity members ----

struct RangeCase {
    // Becomes the last part of the generated test name. GoogleTest accepts only letters, digits
    // and underscores there, and the name must be unique within the suite.
    const char* name;
    // Both accessors work in qint64, so one table can hold negative numbers and numbers above 16
    // bits for setters of different members.
    std::function<void(CSession&, qint64)> write;
    std::function<qint64(const CSession&)> read;
    qint64 written;
    qint64 stored;
};

class CSessionRangeTest : public ::testing::TestWithParam<RangeCase> {};

// Rows at the top of a range expect their own value back, and rows outside it expect 0. A refused
// value thus overwrites the 3 written before it: product type 5 ends as 0, not as 3.
TEST_P(CSessionRangeTest, OutOfRangeIsStoredAsZero)
{
    const RangeCase& c = GetParam();
    CSession s;
    c.write(s, 3); // a value in every range, so a refused write would show
    c.write(s, c.written);
    EXPECT_EQ(c.read(s), c.stored);
}

// Each pair of lambdas gives one member the common signature of RangeCase. A new ranged member
// needs such a pair and its rows below.
const auto mobileType = [](CSession& s, qint64 v) { s.setMobileType(v); };
const auto readMobileType = [](const CSession& s) { return qint64(s.MobileType()); };
const auto productType = [](CSession& s, qint64 v) { s.setProductType(v); };
const auto readProductType = [](const CSession& s) { return qint64(s.ProductType()); };
const auto productModel = [](CSession& s, qint64 v) { s.setProductModel(v); };
const auto readProductModel = [](const CSession& s) { return qint64(s.ProductModel()); };
const auto solasType = [](CSession& s, qint64 v) { s.setSolasType(v); };
const auto readSolasType = [](const CSession& s) { return qint64(s.SolasType()); };

// The accepted tops are 5 for the mobile type, 4 for the product type, 11 for the model and 3 for
// the SOLAS type. The row with 65536 + 2 guards the order of check and narrowing: cut to 16 bits
// first, 65538 would become 2, a valid model, instead of the expected 0.
INSTANTIATE_TEST_SUITE_P(
    Identity, CSessionRangeTest,
    ::testing::Values(RangeCase {"MobileTypeTopOfRange", mobileType, readMobileType, 5, 5},
                      RangeCase {"MobileTypeAboveRange", mobileType, readMobileType, 6, 0},
                      RangeCase {"MobileTypeNegative", mobileType, readMobileType, -1, 0},
                      RangeCase {"ProductTypeTopOfRange", productType, readProductType, 4, 4},
                      RangeCase {"ProductTypeAboveRange", productType, readProductType, 5, 0},
                      RangeCase {"ProductModelTopOfRange", productModel, readProductModel, 11, 11},
                      RangeCase {"ProductModelTwelve", productModel, readProductModel, 12, 0},
                      RangeCase {"ProductModelFarAbove16Bits", productModel, readProductModel, 65536 + 2, 0},
                      RangeCase {"SolasTypeTopOfRange", solasType, readSolasType, 3, 3},
                      RangeCase {"SolasTypeAboveRange", solasType, readSolasType, 4, 0},
                      RangeCase {"SolasTypeNegative", solasType, readSolasType, -2, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- GPS date and time texts ----

TEST(CSessionTest, GpsDateTextThatIsNoDateIsEmptiedAndDateIs1980)
{
    CSession s;
    // A valid date goes in first, so the 1980 date seen later must come from the second call and
    // cannot be a leftover start value.
    s.setStrGPSDate(QStringLiteral("2024-03-15"));
    EXPECT_EQ(s.GPSDate(), QDate(2024, 3, 15));
    EXPECT_EQ(s.strGPSDate(), QStringLiteral("2024-03-15"));
    // Text that does not parse is not kept for display either: the text becomes empty and the date
    // becomes 1 January 1980, so a reader of the date still gets a valid QDate.
    s.setStrGPSDate(QStringLiteral("----------"));
    EXPECT_TRUE(s.strGPSDate().isEmpty());
    EXPECT_EQ(s.GPSDate(), QDate(1980, 1, 1));
}

TEST(CSessionTest, GpsTimeTextThatIsNoTimeGivesMidnight)
{
    CSession s;
    s.setStrGPSTime(QStringLiteral("10:42"));
    EXPECT_EQ(s.GPSTime(), QTime(10, 42));
    // This text has the right shape but an hour and a minute out of range, so checking the pattern
    // alone would not be enough. Midnight replaces the earlier 10:42.
    s.setStrGPSTime(QStringLiteral("25:99"));
    EXPECT_TRUE(s.strGPSTime().isEmpty());
    EXPECT_EQ(s.GPSTime(), QTime(0, 0));
}

// ---- Software version ----

struct VersionCase {
    const char* name;
    const char* text;
    // Holds the digits of the text without the dot, so "1.07" gives 107 while the minor number
    // alone is 7.
    int swVerInt;
    int major;
    int minor;
};

class CSessionVersionTest : public ::testing::TestWithParam<VersionCase> {};

// The three numbers succeed or fail independently. After "9.99" they are 999, 9 and 99; "2.1a"
// then changes only the major number to 2, because neither the whole text nor "1a" is a number.
// With "9.99999" the whole and the minor number do not fit 16 bits and stay at 999 and 99. The
// text itself is stored in every row, so text and numbers can disagree.
TEST_P(CSessionVersionTest, VersionTextDerivesItsNumbers)
{
    const VersionCase& c = GetParam();
    CSession s;
    s.setSwVersion(QStringLiteral("9.99")); // earlier values a failed step must keep
    s.setSwVersion(QLatin1String(c.text));
    EXPECT_EQ(s.SwVerStr(), QLatin1String(c.text));
    EXPECT_EQ(s.SwVerInt(), c.swVerInt);
    EXPECT_EQ(s.SwVerMajor(), c.major);
    EXPECT_EQ(s.SwVerMinor(), c.minor);
    EXPECT_EQ(s.SwVerBuild(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, CSessionVersionTest,
    ::testing::Values(VersionCase {"Plain", "1.43", 143, 1, 43},
                      VersionCase {"LeadingZeroMinor", "1.07", 107, 1, 7},
                      VersionCase {"LetterKeepsEveryNumberButMajor", "2.1a", 999, 2, 99},
                      VersionCase {"DigitsTooLongFor16BitsKeepInt", "9.99999", 999, 9, 99},
                      VersionCase {"EmptyKeepsAll", "", 999, 9, 99}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Position ----

struct PosCase {
    const char* name;
    const char* position;
    // When false, the coordinate columns after it are not read by the test, and the zeros in those
    // rows are only fillers.
    bool known; // the record holds the fields, else it was reset
    int latDeg, latMin, latHund;
    bool south;
    int lonDeg, lonMin, lonHund;
    bool west;
};

class CSessionSetPosTest : public ::testing::TestWithParam<PosCase> {};

// A position text that cannot be used resets the coordinates to 255 and does not leave the old
// ones in place. Course and speed come from their own arguments and are taken over regardless.
TEST_P(CSessionSetPosTest, PositionFields)
{
    const PosCase& c = GetParam();
    CSession s;
    // Fills the record with values that differ from those of the second call, such as course 100
    // against 87, so anything left over from here would fail a check.
    s.SetPos(QStringLiteral("1 2 3 N 4 5 6 E"), QStringLiteral("100"), QStringLiteral("old"), QStringLiteral("10"),
             true);
    // Sets a good status so that its loss can be seen: an unusable position turns the status text
    // to "False", a usable one leaves "OK" alone.
    s.SetGpsStatus(QStringLiteral("OK"));
    s.SetPos(QLatin1String(c.position), QStringLiteral("087"), QStringLiteral("10:41:07 UTC"),
             QStringLiteral("012"), true);
    const PositionRecord p = s.GetPosition();
    // Course, speed, fix time and the valid flag are stored in every case.
    EXPECT_EQ(p.Course, 87);
    EXPECT_EQ(p.Speed, 12);
    EXPECT_EQ(p.Updated, QStringLiteral("10:41:07 UTC"));
    // Valid follows the last argument of SetPos, not the outcome of reading the text. A record can
    // therefore be valid and still hold 255 in its coordinates.
    EXPECT_TRUE(p.Valid);
    if (!c.known) {
        // One latitude and one longitude field are enough to show that both halves were reset.
        EXPECT_EQ(p.LatDeg, 255);
        EXPECT_EQ(p.LonMin, 255);
        EXPECT_EQ(s.gpsStatusText(), QStringLiteral("False"));
        return;
    }
    EXPECT_EQ(s.gpsStatusText(), QStringLiteral("OK"));
    EXPECT_EQ(p.LatDeg, c.latDeg);
    EXPECT_EQ(p.LatMin, c.latMin);
    EXPECT_EQ(p.LatHundredths, c.latHund);
    EXPECT_EQ(p.South, c.south);
    EXPECT_EQ(p.LonDeg, c.lonDeg);
    EXPECT_EQ(p.LonMin, c.lonMin);
    EXPECT_EQ(p.LonHundredths, c.lonHund);
    EXPECT_EQ(p.West, c.west);
}

// The text needs exactly eight fields parted by single blanks; seven, nine or a doubled blank make
// it unknown as a whole, as does one field of 256 or a dash. The two hemisphere letters follow
// different rules: "West" counts as west by its first letter, while "South" is not taken as "S"
// and leaves South false.
INSTANTIATE_TEST_SUITE_P(
    Positions, CSessionSetPosTest,
    ::testing::Values(PosCase {"NorthEast", "55 40 12 N 012 05 30 E", true, 55, 40, 12, false, 12, 5, 30, false},
                      PosCase {"SouthWest", "33 51 07 S 151 12 40 W", true, 33, 51, 7, true, 151, 12, 40, true},
                      PosCase {"WestFromFirstLetterOnly", "1 2 3 N 4 5 6 West", true, 1, 2, 3, false, 4, 5, 6, true},
                      PosCase {"SouthOnlyAsWholeField", "1 2 3 South 4 5 6 E", true, 1, 2, 3, false, 4, 5, 6, false},
                      PosCase {"SevenFields", "55 40 12 N 012 05 30", false, 0, 0, 0, false, 0, 0, 0, false},
                      PosCase {"NineFields", "55 40 12 N 012 05 30 E X", false, 0, 0, 0, false, 0, 0, 0, false},
                      PosCase {"DoubledBlank", "55 40 12 N  012 05 30 E", false, 0, 0, 0, false, 0, 0, 0, false},
                      PosCase {"FieldAbove255", "256 40 12 N 012 05 30 E", false, 0, 0, 0, false, 0, 0, 0, false},
                      PosCase {"DashesWithoutFix", "-- -- -- N --- -- -- E", false, 0, 0, 0, false, 0, 0, 0, false},
                      PosCase {"Empty", "", false, 0, 0, 0, false, 0, 0, 0, false}),
    [](const auto& row) { return std::string(row.param.name); });

// "--" is no number and "99999" is too large for 16 bits. Both leave the earlier 87 and 12 in
// place, although the position in the same call is good.
TEST(CSessionTest, CourseOrSpeedThatIsNoNumberKeepsThePreviousValue)
{
    CSession s;
    s.SetPos(QStringLiteral("1 2 3 N 4 5 6 E"), QStringLiteral("087"), QString(), QStringLiteral("012"), true);
    s.SetPos(QStringLiteral("1 2 3 N 4 5 6 E"), QStringLiteral("--"), QString(), QStringLiteral("99999"), true);
    EXPECT_EQ(s.GetPosition().Course, 87);
    EXPECT_EQ(s.GetPosition().Speed, 12);
}

TEST(CSessionTest, PositionTextHasNoPadding)
{
    CSession s;
    s.SetPos(QStringLiteral("55 40 12 N 012 05 30 E"), QStringLiteral("087"), QString(), QStringLiteral("012"), true);
    // Leading zeros are lost because the text is built from the stored numbers: "012" degrees show
    // as 12 and "05" minutes as 5. The blank before the middle comma is part of the expected
    // format.
    EXPECT_EQ(s.PositionText(), QStringLiteral("55,40.12N , 12,5.30E"));
    EXPECT_EQ(s.CourseText(), QStringLiteral("87"));
    EXPECT_EQ(s.SpeedText(), QStringLiteral("12"));
}

// Members are set to values other than their start values, for instance ocean 2 and model 11, so
// each check after Reset can tell a cleared member from an untouched one.
TEST(CSessionTest, ResetKeepsGpsDateCourseAndSpeedAndEmptiesTheRest)
{
    CSession s;
    s.setMesConnected(true);
    s.setStrGPSDate(QStringLiteral("2024-03-15"));
    s.setStrGPSTime(QStringLiteral("10:42"));
    s.setSwVersion(QStringLiteral("1.43"));
    s.setProductModel(11);
    s.setCurrentOcean(2);
    s.setProcessingMsgs(true);
    s.SetPos(QStringLiteral("55 40 12 N 012 05 30 E"), QStringLiteral("087"), QStringLiteral("t"),
             QStringLiteral("012"), true);
    s.SetGpsStatus(QStringLiteral("OK"));

    s.Reset();

    EXPECT_FALSE(s.MesConnected());
    // After Reset the date text is empty while the date keeps 15 March 2024. This differs from
    // setting a bad date text, which would move the date to 1980, so Reset must not clear the text
    // by way of that rule.
    EXPECT_TRUE(s.strGPSDate().isEmpty());
    EXPECT_EQ(s.GPSDate(), QDate(2024, 3, 15));
    EXPECT_EQ(s.GPSTime(), QTime(10, 42));
    EXPECT_TRUE(s.SwVerStr().isEmpty());
    EXPECT_EQ(s.SwVerInt(), 0);
    EXPECT_EQ(s.ProductModel(), 0);
    EXPECT_EQ(s.CurrentOcean(), 4);
    EXPECT_FALSE(s.ProcessingMsgs());
    EXPECT_EQ(s.GetPosition().LatDeg, 255);
    EXPECT_FALSE(s.GetPosition().Valid);
    // Course and speed survive although the coordinates beside them go back to 255 and Valid to
    // false.
    EXPECT_EQ(s.GetPosition().Course, 87);
    EXPECT_EQ(s.GetPosition().Speed, 12);
    EXPECT_FALSE(s.GpsStatus());
}

// ---- Identity change ----

struct IdentityCase {
    const char* name;
    // Edits a snapshot that starts out equal to the session, so a row names only the members in
    // which the two differ.
    std::function<void(MobileIdentity&)> change;
    bool changed;
};

class CSessionIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

// Mobile number, mobile type and product type may differ without counting as a change. Model,
// version text and board number each count on their own.
TEST_P(CSessionIdentityTest, ComparesBoardVersionAndModelOnly)
{
    CSession s;
    s.setMobileNumber(492512345);
    s.setMobileType(2);
    s.setProductType(4);
    s.setProductModel(11);
    s.setSwVersion(QStringLiteral("2.12"));
    // The values follow the member order of the struct. The board number is left empty because the
    // session was given none, which makes the unedited snapshot a match.
    MobileIdentity known {492512345, 2, 4, 11, QStringLiteral("2.12"), QString()};
    GetParam().change(known);
    EXPECT_EQ(s.IdentityChanged(known), GetParam().changed);
}

// "2.120" against "2.12" counts as a change because the versions are compared as text, not as
// numbers. An empty snapshot also differs from a filled session, so the first identity after
// start-up is reported as changed.
INSTANTIATE_TEST_SUITE_P(
    Snapshot, CSessionIdentityTest,
    ::testing::Values(IdentityCase {"Same", [](MobileIdentity&) {}, false},
                      IdentityCase {"OnlyMobileNumber", [](MobileIdentity& k) { k.MobileNumber = 1; }, false},
                      IdentityCase {"OnlyMobileAndProductType",
                                    [](MobileIdentity& k) {
                                        k.MobileType = 1;
                                        k.ProductType = 2;
                                    },
                                    false},
                      IdentityCase {"Model", [](MobileIdentity& k) { k.ProductModel = 10; }, true},
                      IdentityCase {"VersionText", [](MobileIdentity& k) { k.SwVerStr = QStringLiteral("2.120"); }, true},
                      IdentityCase {"BoardNumber", [](MobileIdentity& k) { k.PCBNumber = QStringLiteral("3"); }, true},
                      IdentityCase {"EmptySnapshotAtStartUp", [](MobileIdentity& k) { k = MobileIdentity(); }, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CSessionTest, ResetKnownMobileIdentityEmptiesTheSnapshot)
{
    // The snapshot is a global and outlives the test, so it is filled here to give the reset
    // something to clear.
    Module1::gKnownMobileIdentity = {1, 2, 3, 4, QStringLiteral("1.43"), QStringLiteral("x")};
    Module1::ResetKnownMobileIdentity();
    EXPECT_EQ(Module1::gKnownMobileIdentity.ProductModel, 0);
    EXPECT_TRUE(Module1::gKnownMobileIdentity.SwVerStr.isEmpty());
    EXPECT_EQ(Module1::gKnownMobileIdentity.MobileNumber, 0);
}

} // namespace
