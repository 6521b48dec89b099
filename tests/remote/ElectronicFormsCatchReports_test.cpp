// Catch-report files: saved from their "Catch=" on, loaded with "&" as line
// breaks.
#include "FormsFixture.h"

#include "remote/ElectronicFormsCatchReports.h"

#include <gtest/gtest.h>

namespace {

using forms_test::FormsFixture;

TEST_F(FormsFixture, CatchReportIsSavedFromItsFirstCatchFieldOverAnOldFile)
{
    const QString path = data.file(QStringLiteral("report.txt"));
    data.write(QStringLiteral("report.txt"), "an older, longer report that must go");
    // The field name is matched in any case and the first match counts: "vessel=A&" is dropped,
    // while the second "catch=" stays as part of the report.
    ASSERT_TRUE(ElectronicFormsCatchReports::SaveCatchReport(QStringLiteral("vessel=A&CATCH=cod&catch=haddock"), path));
    EXPECT_EQ(data.read(QStringLiteral("report.txt")), "CATCH=cod&catch=haddock");
    // No side copy may be left behind once the report is in place.
    EXPECT_FALSE(data.exists(QStringLiteral("report.txt.tmp")));
}

TEST_F(FormsFixture, CatchReportThatCannotBeWrittenLeavesTheOldOne)
{
    data.write(QStringLiteral("report.txt"), "old report");
    // The side copy cannot be made where a folder of its name stands.
    QDir().mkpath(data.file(QStringLiteral("report.txt.tmp/x")));
    // The failure has to come before the old report is touched, as the next check shows.
    EXPECT_FALSE(ElectronicFormsCatchReports::SaveCatchReport(QStringLiteral("Catch=cod"), data.file(QStringLiteral("report.txt"))));
    EXPECT_EQ(data.read(QStringLiteral("report.txt")), "old report");
}

TEST_F(FormsFixture, TextWithoutCatchFieldWritesNothing)
{
    // Without the field the call fails and creates no file, not even an empty one.
    EXPECT_FALSE(ElectronicFormsCatchReports::SaveCatchReport(QStringLiteral("vessel=A"), data.file(QStringLiteral("r.txt"))));
    EXPECT_FALSE(data.exists(QStringLiteral("r.txt")));
}

TEST_F(FormsFixture, CatchReportLoadsWithLineBreaksForAmpersands)
{
    QDir().mkpath(data.file(QStringLiteral("CatchReports")));
    data.write(QStringLiteral("CatchReports/CatchReport3.txt"), "Catch=cod&Weight=1200");
    QString text;
    // The number picks the file, here CatchReport3.txt. Each "&" becomes a carriage return and
    // line feed, and a number without a file gives false.
    ASSERT_TRUE(ElectronicFormsCatchReports::LoadCatchReport(3, text));
    EXPECT_EQ(text, QStringLiteral("Catch=cod\r\nWeight=1200"));
    EXPECT_FALSE(ElectronicFormsCatchReports::LoadCatchReport(4, text));
}

} // namespace
