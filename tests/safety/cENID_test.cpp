/*
 * Feeds ENID list replies to the shared gENID object and checks the rows it keeps, its loaded flag
 * and count, and what it writes to the error log. Further tests compare the parsed rows with
 * wanted check states to get the switching commands, and check that a request is queued only while
 * connected. All of this works on global program state, so the fixture resets it before and after
 * each test and points the data path at a temporary folder, where ErrorLog.txt is looked for.
 */
#include "core/CConfiguration.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "safety/cENID.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// Characters 2 and 3 frame both the name and the number of a row; the parser needs all four marks.
const QString kStx(QChar(2));
const QString kEtx(QChar(3));
// The reply up to the first row: the echoed command, a blank line, the title on a line of its own
// and the column heading.
const QString kHead = QStringLiteral("st -g\r\n\r\nEGC Network ID list\r\nProvider      ENID\r\n");

// Builds one well-formed row. The tail follows the closing mark of the number, which is where
// "disabled" belongs; left out, the row reads as enabled.
QString line(const QString& name, const QString& id, const QString& tail = QString())
{
    return kStx + name + kEtx + QStringLiteral("      ") + kStx + id + kEtx + tail + QStringLiteral("\r\n");
}

class EnidTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        // Set after the reset, so that the reset cannot undo it.
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    // Flattens each record to text such as "Pilots|23456|0", so that a whole list is compared at
    // once and a mismatch is readable.
    QStringList rows() const
    {
        QStringList out;
        for (const EnidRecord& r : Module1::gENID->GetEnids())
            out << QStringLiteral("%1|%2|%3").arg(r.Name).arg(r.ENID).arg(r.Enabled);
        return out;
    }
};

// One reply with the rows it must give. A nullptr in logged is a check too: the log must then be
// absent or empty.
struct ParseCase {
    const char* name;
    QString reply;
    QStringList rows;   // "name|ENID|enabled"
    const char* logged; // a line of ErrorLog.txt, or nullptr for none
};

class EnidParse : public EnidTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(EnidParse, ReadsTheRowsBelowTheHeader)
{
    const ParseCase& c = GetParam();
    Module1::gENID->SaveData(c.reply);
    EXPECT_EQ(rows(), c.rows);
    // A reply that yields no rows must leave the list marked as not loaded, even when its header
    // was found.
    EXPECT_EQ(Module1::gENID->m_IsLoaded, !c.rows.isEmpty());
    EXPECT_EQ(Module1::gENID->m_CountEnids, c.rows.size());
    // The log file need not exist when nothing was logged, so its absence counts as empty text.
    const QByteArray log = data.exists(QStringLiteral("ErrorLog.txt")) ? data.read(QStringLiteral("ErrorLog.txt"))
                                                                        : QByteArray();
    if (c.logged)
        EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
    else
        EXPECT_TRUE(log.isEmpty()) << log.toStdString();
}

// A damaged row is dropped by itself: after "Broken" the row "Ok" is still read. Blanks around
// name and number are trimmed, as " 12345 " becomes 12345. "Disabled Sailors" with the tail
// ENABLED stays enabled, so the name must not decide the flag. Missing marks are logged, while a
// number such as 12a or a last row without a line end is skipped silently. The case names become
// test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnidParse,
    testing::Values(
        ParseCase {"ThreeRowsSecondDisabled",
                   kHead + line(QStringLiteral(" Met North "), QStringLiteral(" 12345 "))
                       + line(QStringLiteral("Pilots"), QStringLiteral("23456"), QStringLiteral("   disabled"))
                       + line(QStringLiteral("Ice"), QStringLiteral("34567")) + QStringLiteral("3 ENIDs\r\n: "),
                   {QStringLiteral("Met North|12345|1"), QStringLiteral("Pilots|23456|0"), QStringLiteral("Ice|34567|1")},
                   nullptr},
        ParseCase {"DisabledInTheNameOnlyStaysEnabled",
                   kHead + line(QStringLiteral("Disabled Sailors"), QStringLiteral("11"), QStringLiteral("  ENABLED")),
                   {QStringLiteral("Disabled Sailors|11|1")}, nullptr},
        ParseCase {"AmpersandKept", kHead + line(QStringLiteral("A&B"), QStringLiteral("7")),
                   {QStringLiteral("A&B|7|1")}, nullptr},
        ParseCase {"LettersAsTheEnidAddNothingAndLogNothing",
                   kHead + line(QStringLiteral("Odd"), QStringLiteral("12a")) + line(QStringLiteral("Ok"), QStringLiteral("5")),
                   {QStringLiteral("Ok|5|1")}, nullptr},
        ParseCase {"MissingEtxAfterTheNameLogged",
                   kHead + kStx + QStringLiteral("Broken   ") + kStx + QStringLiteral("9\r\n")
                       + line(QStringLiteral("Ok"), QStringLiteral("5")),
                   {QStringLiteral("Ok|5|1")}, "ENID.SaveData: <ETX> missing in line"},
        ParseCase {"MissingStxBeforeTheNumberLogged",
                   kHead + kStx + QStringLiteral("Broken") + kEtx + QStringLiteral("  9\r\n"), {},
                   "ENID.SaveData: <STX> missing in line"},
        ParseCase {"MissingEtxAfterTheNumberLogged",
                   kHead + kStx + QStringLiteral("Broken") + kEtx + QStringLiteral("  ") + kStx + QStringLiteral("9\r\n"),
                   {}, "ENID.SaveData: <ETX> missing in line"},
        ParseCase {"HeaderNotOnItsOwnLineNothing",
                   QStringLiteral("st -g\r\nEGC Network ID list follows\r\n") + line(QStringLiteral("X"), QStringLiteral("1")),
                   {}, nullptr},
        ParseCase {"LastLineWithoutLineEndIgnored",
                   kHead + kStx + QStringLiteral("Late") + kEtx + QStringLiteral(" ") + kStx + QStringLiteral("3") + kEtx,
                   {}, nullptr}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

TEST_F(EnidTest, TheCannedReplyReadsAsTwoRows)
{
    Module1::gENID->SaveData(cENID::LoadTestData());
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(rows(), (QStringList {QStringLiteral("Met Office Northern|12345|1"),
                                    QStringLiteral("Pilots & Harbours|23456|0")}));
}

TEST_F(EnidTest, OnlyChangedRowsAreSwitched)
{
    Module1::gENID->SaveData(kHead + line(QStringLiteral("A"), QStringLiteral("12345"))
                             + line(QStringLiteral("B"), QStringLiteral("23456"), QStringLiteral(" disabled"))
                             + line(QStringLiteral("C"), QStringLiteral("7")));
    // Rows A and C were read as enabled and B as disabled. Wanting off, on, on changes A and B
    // only, giving d12345 and e23456, while C gives no command.
    EXPECT_EQ(Module1::gENID->changeCommands({false, true, true}),
              (QStringList {QStringLiteral("st -g d12345"), QStringLiteral("st -g e23456")}));
    // These are the states as parsed. The empty result also shows that the call before did not
    // alter the stored flags.
    EXPECT_TRUE(Module1::gENID->changeCommands({true, false, true}).isEmpty());
}

TEST_F(EnidTest, RequestOnlyWhileConnected)
{
    // Stands in for the real windows from here on, so the wait window is recorded when it is asked
    // for.
    testing_support::RecordingWindows windows;
    // Relies on the reset in SetUp leaving the session unconnected; the request must then neither
    // queue a command nor show a window.
    Module1::RequestEnid();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(windows.shown.isEmpty());
    Module1::gSession->setMesConnected(true);
    Module1::RequestEnid();
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("st -g\r\n"));
    EXPECT_TRUE(windows.isVisible(QStringLiteral("WaitForm")));
}

} // namespace
