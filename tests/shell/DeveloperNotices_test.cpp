// The canned notice replies of the Test menu, fed through the real notice
// interpreter: each must come out as the notices its caption promises, with
// their numbers and whole texts, so the replies are framed the way the
// transceiver frames them.
#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "link/CInfo.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/cInfoLog.h"
#include "shell/DeveloperNotices.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using DeveloperNotices::cannedNotices;
using DeveloperNotices::Operation;

class CannedNoticeTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
    }
    void TearDown() override { Module1::ResetProgramState(); }
    // Info-log entries oldest first, as "kind|number|text on one line".
    static QStringList logged()
    {
        // Prepending turns the newest-first log around. CleanInfoText() puts a notice of several
        // lines on one line, so each row can be compared as a single string.
        QStringList rows;
        for (const InfoLogEntry& e : Module1::gInfoLog->ReadInfoLog())
            rows.prepend(QStringLiteral("%1|%2|%3")
                             .arg(e.EntryType)
                             .arg(e.Number)
                             .arg(InfoHandler::CleanInfoText(e.Text)));
        return rows;
    }

    testing_support::FakeClock clock;
};

// ---- every entry reaches the notice handling -----------------------------------

struct CannedCase {
    // Serves as the test's name suffix, so it must be unique and free of blanks and punctuation;
    // the readable wording is in the caption.
    const char* name;
    // Position in cannedNotices(), which is also the number in the menu item's name, as in
    // mnuSimInfo(3). Reordering the table would move the replies to other items.
    int index;
    QString caption;
    QStringList logged;

    friend void PrintTo(const CannedCase& c, std::ostream* os) { *os << c.name; }
};

class CannedNotices : public CannedNoticeTest, public testing::WithParamInterface<CannedCase> {};

TEST_P(CannedNotices, ReachTheInfoLogAsTheirNotices)
{
    const CannedCase& c = GetParam();
    // Fatal on purpose: at() must not be called with an index past the end.
    ASSERT_LT(c.index, cannedNotices().size());
    EXPECT_EQ(cannedNotices().at(c.index).caption, c.caption);

    EXPECT_TRUE(DeveloperNotices::runCannedNotice(c.index));

    // The log is compared as a whole, so a missing notice, an extra one or a changed order fails
    // just like a wrong text.
    EXPECT_EQ(logged(), c.logged);
}

// Shared by the three cases that contain this error. In the reply the text breaks after
// "failure."; the CR LF there becomes one blank in the cleaned text.
const QString kError325 =
    QStringLiteral("2|325|Hardware problems. Distress button failure. Distress button may no longer work.");

// A row reads kind, number and text, with kind 1 for INFO and 2 for ERROR. Line breaks survive as
// blanks, which explains the wide gap after "Transmission failed." in the last case, and the
// control characters around the destination and file name do not appear at all.
INSTANTIATE_TEST_SUITE_P(
    Table, CannedNotices,
    testing::Values(
        CannedCase {"Info21", 0, "Info 21: Distress acknowledgement received",
                    {"1|21|Distress Acknowledgement received"}},
        CannedCase {"Info22", 1, "Info 22: Sending Distress alert", {"1|22|Sending Distress Alert"}},
        CannedCase {"Error105", 2, "Error 105: Remote Printer not OK", {"2|105|Remote Printer not OK"}},
        CannedCase {"Info111", 3, "Info 111: Update position", {"1|111|Update position"}},
        CannedCase {"Info193", 4, "Info 193: Time to enter new position", {"1|193|Time to enter new position"}},
        CannedCase {"Info116MultiLine", 5, "Info 116: Warning Test software (Multiline)",
                    {"1|116|WARNING Test software. Inmarsat-C education version. Distress alert and distress message "
                     "functionalities are disabled. Distress alert is simulated i.e. nothing is transmitted. Distress "
                     "priority message transmission is not possible."}},
        CannedCase {"Error325MultiLine", 6, "Error 325: Hardware problems (Multiline)", {kError325}},
        CannedCase {"Error325Twice", 7, "Error 325 * 2", {kError325, kError325}},
        CannedCase {"Info450", 8, "Info 450: No built-in GPS avaliable", {"1|450|No built-in GPS avaliable."}},
        CannedCase {"Info473", 9, "Info 473: Received distress call has been acknowledged",
                    {"1|473|Received Distress call has been acknowledged."}},
        CannedCase {"Info553", 10, "Info 553: Distress message has been received",
                    {"1|553|Distress message has been received."}},
        // Both passes over one text: the INFO first, then the three ERRORs.
        CannedCase {"InfosThenErrors", 11, "4 Infos and errors: 111,105,325,103",
                    {"1|111|Update position", "2|105|Remote Printer not OK", kError325,
                     "2|103|Printer is off-line"}},
        // INFO 393 is one the interpreter keeps quiet about.
        CannedCase {"FiveInfosWithFileLine", 12, "5 Infos 80,811,393,221",
                    {"1|80|Transmission failed.   LES 21 Destination 29       File OUT.021",
                     "1|811|Message from Land Station: Call rejected: You are not allowed to use the system.",
                     "1|221|Synchronization successful"}}),
    [](const testing::TestParamInfo<CannedCase>& row) { return std::string(row.param.name); });

// Checks the framing of the whole table without running the interpreter, so a badly typed reply is
// reported by its caption and not only as a wrong notice.
TEST_F(CannedNoticeTest, EveryEntryIsOneReplyFromEchoToPrompt)
{
    for (const DeveloperNotices::CannedNotice& n : cannedNotices()) {
        SCOPED_TRACE(n.caption.toStdString());
        // Stops before the option because the echo is spelled both ways in the table: ": st -l" in
        // entry 12 and ": st-l" in entry 7.
        EXPECT_TRUE(n.reply.startsWith(QLatin1String(": st")));
        EXPECT_TRUE(n.reply.endsWith(QLatin1String("\r\n:")));
        // Together with the check above, this means that the prompt stands only at the end; no
        // line inside the text may begin with a colon.
        EXPECT_EQ(n.reply.count(QLatin1String("\r\n:")), 1) << "one closing prompt";
        // Equal counts mean that no line feed stands alone. The next check does the same for
        // carriage returns, and only both together prove that every line ends in the full pair.
        EXPECT_EQ(n.reply.count(QLatin1Char('\n')), n.reply.count(QLatin1String("\r\n"))) << "lines end with CR LF";
        EXPECT_EQ(n.reply.count(QLatin1Char('\r')), n.reply.count(QLatin1String("\r\n"))) << "lines end with CR LF";
    }
}

TEST_F(CannedNoticeTest, TheTwiceRepeatedErrorIsOneReplyHoldingTheNoticeTwice)
{
    const QString reply = cannedNotices().at(7).reply;
    EXPECT_EQ(cannedNotices().at(7).operation, Operation::Errors);
    EXPECT_EQ(reply.count(QLatin1String("ERROR 325: Hardware problems. Distress button failure.\r\n"
                                        "Distress button may no longer work.\r\n")),
              2);
    // One echo but two notices: the repetition lies inside a single reply and is not two replies
    // joined together.
    EXPECT_EQ(reply.count(QLatin1String(": st-l")), 1);
}

TEST_F(CannedNoticeTest, FileLineCarriesItsControlCharactersAndBlanks)
{
    const QString reply = cannedNotices().at(12).reply;
    EXPECT_TRUE(reply.startsWith(QStringLiteral(": st -l\r\n\r\nINFO   80: Transmission failed.\r\n\r\n\r\n")));
    // The literal is split after \x02 because a hexadecimal escape takes in every hex digit that
    // follows; written in one piece, the 2 and 9 of "29" would become part of the control
    // character.
    EXPECT_TRUE(reply.contains(QStringLiteral("\r\nLES 21 Destination \x02"
                                              "29       File OUT.021\x03\r\nINFO  811: ")));
    // The transfer that failed is named by the file name between the control
    // characters.
    testing_support::RecordingSentItems sentItems;
    // From "29       File OUT.021" between the control characters, only "OUT.021" is passed on to
    // the sent items.
    DeveloperNotices::runCannedNotice(12);
    EXPECT_EQ(sentItems.calls, QStringList {QStringLiteral("transferFailed|OUT.021")});
}

// Tries both edges: -1, and the size itself, which is the first index past the last entry. The
// result is false and the log stays empty.
TEST_F(CannedNoticeTest, AnIndexOutsideTheTableDoesNothing)
{
    EXPECT_FALSE(DeveloperNotices::runCannedNotice(-1));
    EXPECT_FALSE(DeveloperNotices::runCannedNotice(static_cast<int>(cannedNotices().size())));
    EXPECT_EQ(logged(), QStringList());
}

} // namespace
