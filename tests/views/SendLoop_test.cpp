/*
 * Runs SendLoop::run on complete requests and looks at what it leaves behind: the queued commands,
 * the lines of the sent-items index, the saved file and the message boxes shown. The fixture first
 * builds a state in which sending works, and each failing case then breaks one part of it. The
 * recipients of a request are sorted into groups by kind of address, and each group gets its own
 * index line and its own set of commands. The clock stands at 14 December 2026, which shows in
 * file names and in send-later dates.
 */
#include "ViewsFixture.h"

#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "views/SendLoop.h"

#include <QFile>

namespace {

using views_testing::ViewsTest;

// A book with an e-mail and a telex entry, the built-in providers with
// "Station 12" as the default, logged into AOR-E with LES 102 as default
// and the provider's 112 for e-mail.
class SendLoopTest : public ViewsTest {
protected:
    void SetUp() override
    {
        // Must come first: it resets the program state and reads the ini file, and would undo the
        // values set below.
        ViewsTest::SetUp();
        QDir(data.path()).mkpath(QStringLiteral("Addressbook"));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        // The third field is the number of bits: the 5 of Agent shows up in the index as "Telex 5
        // Bit", the 7 of the other two as "E-Mail 7 Bit".
        data.write(QStringLiteral("Addressbook/address.dat"),
                   "Agent:Telex:5:123456:12\r\nOffice:Email:7:office@example.org\r\nHome:Email:7:home@example.org\r\n");
        AddressBook::ReadAddressBookFile();
        // An assertion, because without the provider table the default provider set next would
        // have nothing to refer to.
        ASSERT_TRUE(FileHandling::ReadIspFile());
        FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Station 12"), false);
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
        // The region has to agree in the configuration and the session, and both LES numbers above
        // are stored for this same region 1.
        Module1::gConfiguration->SetLastOcean(1);
        Module1::gSession->setCurrentOcean(1);
        Module1::gSession->setMesConnected(true);
    }

    QStringList indexLines() const
    {
        QString text = QString::fromLatin1(data.read(QStringLiteral("Sent items/OUT.IDX")));
        // The last line end is cut off first, since the split would otherwise return an additional
        // empty line at the end.
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        // Splitting an empty text gives a list with one empty string, which would look like an
        // index line.
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }
    // One field of every index line.
    QStringList indexField(int field) const
    {
        // Fields are counted from 0. A line that is too short adds an empty string, so the list
        // keeps one value for each index line.
        QStringList values;
        for (const QString& line : indexLines())
            values << line.section(QLatin1Char(';'), field, field);
        return values;
    }
    // The queued lines, without the empty ones.
    static QStringList queuedLines()
    {
        QStringList lines = Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines;
    }
    // Drops file names, sizes and options, so that the tables can compare the sequence of commands
    // alone.
    static QStringList commandWords(const QStringList& lines)
    {
        QStringList words;
        for (const QString& l : lines)
            words << l.section(QLatin1Char(' '), 0, 0);
        return words;
    }
};

// One fault to be put into the working state of SetUp. None leaves that state as it is.
enum class Trouble { None, NoDefaultLes, NoSentFolder };

struct RunCase {
    const char* name;
    const char* to;
    const char* bcc;
    quint8 priority;
    Trouble trouble;
    QStringList boxes;        // texts shown, in order (start of each text)
    QStringList destinations; // field 3 of each index line
    QStringList commands;     // first word of each queued line
    bool completed;
};

class SendLoopRun : public SendLoopTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(SendLoopRun, QueuesAndEntersEachGroup)
{
    const RunCase& c = GetParam();
    // The priority travels in the session and not in the request, so it must be set before the
    // run.
    Module1::gSession->setMessagePriority(c.priority);
    if (c.trouble == Trouble::NoDefaultLes)
        Module1::gConfiguration->SetDefaultLes(1, QString());
    // The folder is named but not created, which makes saving the message file fail.
    if (c.trouble == Trouble::NoSentFolder)
        Module1::gSentItemsDir = data.file(QStringLiteral("no such folder"));
    SendLoop::Request r;
    r.to = QString::fromLatin1(c.to);
    r.bcc = QString::fromLatin1(c.bcc);
    r.subject = QStringLiteral("Hello");
    r.text = QStringLiteral("Text of the message");
    const SendLoop::Result result = SendLoop::run(r);

    EXPECT_EQ(result.completed, c.completed);
    const QStringList shown = boxes.texts();
    // Stops the test when the counts differ, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(shown.size(), c.boxes.size()) << shown.join(QStringLiteral(" | ")).toStdString();
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].startsWith(c.boxes[i])) << shown[i].toStdString();
    EXPECT_EQ(indexField(3), c.destinations);
    EXPECT_EQ(commandWords(queuedLines()), c.commands);
}

// The commands queued for one group, in order. A run with two groups must show this sequence
// twice, without mixing them.
const QStringList kOneGroup {QStringLiteral("tr"), QStringLiteral("ls"), QStringLiteral("tx")};

// "Agent;Office;" names the telex first, yet the e-mail group is handled first. Home as bcc joins
// the group of Office, so one index line covers both. Unknown names from both fields are gathered
// in one box before anything is queued. Without a default LES the e-mail group still goes out
// through the provider's LES and the telex group fails, so the box names the file already queued:
// 26121401.out, made of the date 26-12-14 and the number 01.
INSTANTIATE_TEST_SUITE_P(
    Runs, SendLoopRun,
    ::testing::Values(
        RunCase {"EmailThenTelex", "Agent;Office;", "", 0, Trouble::None, {},
                 {QStringLiteral("E-Mail 7 Bit"), QStringLiteral("Telex 5 Bit")}, kOneGroup + kOneGroup, true},
        RunCase {"BccNameJoinsItsEmailGroup", "Office;", "Home;", 0, Trouble::None, {},
                 {QStringLiteral("E-Mail 7 Bit")}, kOneGroup, true},
        RunCase {"DistressGoesToItsFirstGroupOnly", "SEARCH & RESCUE;", "", 1, Trouble::None, {},
                 {QStringLiteral("Distress message")}, kOneGroup, true},
        RunCase {"UnknownNameQueuesNothing", "Office;Nobody;", "Ghost;", 0, Trouble::None,
                 {QStringLiteral("Not in the address book: Nobody, Ghost. Nothing was sent.")}, {}, {}, false},
        RunCase {"NoLesForTheSecondGroupKeepsTheFirstAndNamesIt", "Agent;Office;", "", 0, Trouble::NoDefaultLes,
                 {QStringLiteral("Land Earth Station does not exist in this ocean"),
                  QStringLiteral("An error occurred sending the message\r\n\r\nAlready queued (do not send these "
                                 "again): 26121401.out (E-Mail)")},
                 {QStringLiteral("E-Mail 7 Bit")}, kOneGroup, false},
        RunCase {"UnsavedFileEndsTheLoopBeforeItsGroupIsQueued", "Office;", "", 0, Trouble::NoSentFolder,
                 {QStringLiteral("The message might not have been saved in the Outbox"),
                  QStringLiteral("An error occurred sending the message")},
                 {}, {}, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SendLoopTest, DistressLineSaysMrccAndRescue)
{
    Module1::gSession->setMessagePriority(1);
    SendLoop::Request r;
    // This name is not among the entries written by SetUp. With priority 1 the run accepts it all
    // the same.
    r.to = QStringLiteral("SEARCH & RESCUE;");
    r.text = QStringLiteral("Mayday");
    ASSERT_TRUE(SendLoop::run(r).completed);
    ASSERT_EQ(indexLines().size(), 1);
    // The index keeps two names for a distress message: field 1 has the short one, field 17 the
    // recipient as it was entered.
    EXPECT_EQ(indexField(1), QStringList {QStringLiteral("MRCC")});
    EXPECT_EQ(indexField(17), QStringList {QStringLiteral("SEARCH & RESCUE")});
    // Telex 7-bit to the rescue centre's number.
    EXPECT_EQ(indexField(3), QStringList {QStringLiteral("Distress message")});
    // Field 0 of the index line is the name of the saved file within the sent-items folder.
    const QByteArray file = data.read(QStringLiteral("Sent items/") + indexField(0).value(0));
    EXPECT_TRUE(file.contains("00000")) << file.toStdString();
}

TEST_F(SendLoopTest, SendingLaterInJanuaryFromDecemberIsNextYear)
{
    SendLoop::Request r;
    r.to = QStringLiteral("Office;");
    r.text = QStringLiteral("Later");
    r.sendLater = true;
    // The request has no field for a year. January lies before the December of the fake clock, so
    // the year must move on from 2026 to 2027.
    r.month = QStringLiteral("January");
    r.day = QStringLiteral("05");
    r.hour = QStringLiteral("07");
    r.minute = QStringLiteral("30");
    ASSERT_TRUE(SendLoop::run(r).completed);
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("27-01-05"))) << Module1::gCommandQueue.toStdString();
    // The index holds the send-later mark, then month, day, hour and minute. The month name is
    // turned into its number, and the year does not appear in these fields.
    EXPECT_EQ(indexLines().value(0).section(QLatin1Char(';'), 12, 16), QStringLiteral("1;01;05;07;30"));
}

TEST_F(SendLoopTest, ConfirmationChoiceIsRemembered)
{
    SendLoop::Request r;
    r.to = QStringLiteral("Office;");
    // The choice is written to the settings by the run itself, so the stored value is read back
    // after it.
    r.confirmation = false;
    SendLoop::run(r);
    EXPECT_EQ(UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Settings"),
                                            QStringLiteral("MsgConfirmation")),
              QStringLiteral("0"));
}

} // namespace
