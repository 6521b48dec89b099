// The lines the sent-items index gets: a transmission's "Initiated" line
// (written through the send pipeline's WriteOutLog) and a distress alert's
// line with its message file.
#include "OutBoxFixture.h"

#include "messaging/CTransmission.h"
#include "messaging/DatedFiles.h"

#include <gtest/gtest.h>

using testing_support::OutBoxTest;

namespace {

// WriteOutLog appends through the program's own index object, which finds
// the folder in Module1::gSentItemsDir.
class OutBoxLineTest : public OutBoxTest {};

// ---- Message lines -----------------------------------------------------------

struct MessageCase {
    const char* name;
    // Goes both into each recipient list and into WriteOutLog. In the rows 0 comes out as E-Mail,
    // 1 as Telex, 6 as DNID and 7 as X.25.
    quint8 destination = 0;
    quint8 format = 1;       // AddressFormat: the cell of the recipient matrix
    quint8 presentation = 0; // 6 5-bit, 0 7-bit, 7 8-bit
    // Semicolons part the recipients of one list. The index line joins To, Cc and Bcc with commas
    // into its second field, since a semicolon there would start a new field.
    const char* to = "";
    const char* cc = "";
    const char* bcc = "";
    // Stands in the address field in place of the recipient for destination 6: the row with
    // "12345" as recipient and "12345,2" here expects "12345,2".
    const char* extension = "";
    const char* les = "102";
    // Its length is the seventh field, written behind a blank: the first row's 40 + 40 + 43
    // characters give " 123", an empty text gives " 0".
    const char* text = "";
    bool confirmation = false;
    bool print = false;
    // Decides where the four day and time fields near the line's end come from. At once, they are
    // the clock's day, month, hour and minute (05;03;14;30); later, they come from date and time
    // below with the month first, so 26-04-09 at 07:45 gives 04;09;07;45.
    bool later = false;
    const char* date = "";
    const char* time = "";
    const char* toAlias = "";
    const char* ccAlias = "";
    const char* bccAlias = "";
    const char* subject = "";
    quint8 priority = 0; // 1 distress
    const char* expected = "";
};

class MessageLine : public OutBoxLineTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageLine, IsAppendedAsInitiated)
{
    const MessageCase& c = GetParam();
    data.write(sent("OUT.IDX"), "older\r\n");
    CTransmission t;
    t.OutFileName = QStringLiteral("26030501.out");
    t.Presentation = c.presentation;
    t.LESUsed = QString::fromUtf8(c.les);
    t.DestinationExtension = QString::fromUtf8(c.extension);
    t.RequestConfirmation = c.confirmation;
    t.PrintMessage = c.print;
    t.SendLater = c.later;
    t.TransmissionDate = QString::fromUtf8(c.date);
    t.TransmissionTime = QString::fromUtf8(c.time);
    t.Message.SetRecipientList(QString::fromUtf8(c.to), c.destination, c.format, RecipientTo);
    t.Message.SetRecipientList(QString::fromUtf8(c.cc), c.destination, c.format, RecipientCc);
    t.Message.SetRecipientList(QString::fromUtf8(c.bcc), c.destination, c.format, RecipientBcc);
    t.Message.setSubject(QString::fromUtf8(c.subject));
    t.Message.setTextField(QString::fromUtf8(c.text));
    t.Priority = c.priority;
    // Two bits are set beforehand so that the check below sees WriteOutLog add 64 and keep the
    // rest: 48 becomes 112.
    t.Status = 16 + 32;

    ASSERT_TRUE(t.WriteOutLog(c.destination, c.format, QString::fromUtf8(c.toAlias), QString::fromUtf8(c.ccAlias),
                              QString::fromUtf8(c.bccAlias)));
    EXPECT_EQ(t.Status, 16 + 32 + 64);
    const QStringList lines = indexLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("older"));
    EXPECT_EQ(lines[1], QString::fromUtf8(c.expected));
    // Fields 0 to 20. A semicolon let through from a subject or an alias would raise the count;
    // this also checks the expected text of the row itself.
    EXPECT_EQ(lines[1].split(QLatin1Char(';')).size(), 21);
    EXPECT_EQ(gridLoads, 1);
}

// Members a row leaves out keep the defaults of MessageCase: a 7-bit e-mail through LES 102, sent
// at once. Designated initialisers must follow the order in which the members are declared.
INSTANTIATE_TEST_SUITE_P(
    Lines, MessageLine,
    ::testing::Values(
        MessageCase{.name = "EmailAtOnceJoinsToCcBcc",
                    .to = "a@x.com;b@y.com", .cc = "c@z.com", .bcc = "d@w.com",
                    .text = "0123456789012345678901234567890123456789"
                            "0123456789012345678901234567890123456789"
                            "0123456789012345678901234567890123456789012",
                    .confirmation = true, .toAlias = "Alice;Bob", .ccAlias = "Carol", .bccAlias = "Dave",
                    .subject = "Hello",
                    .expected = "26030501.out;a@x.com,b@y.com,c@z.com,d@w.com;102;E-Mail 7 Bit;26-03-05;14:30; 123;"
                                "<None>;Initiated;1;0;0;0;05;03;14;30;Alice,Bob;Carol;Dave;Hello"},
        MessageCase{.name = "EmailWithoutAddressesGetsDash", .toAlias = "Nobody",
                    .expected = "26030501.out;-;102;E-Mail 7 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;14;30;"
                                "Nobody;;;"},
        MessageCase{.name = "SentLaterHasMonthBeforeDay", .to = "a@x.com", .print = true, .later = true,
                    .date = "26-04-09", .time = "07:45", .toAlias = "A",
                    .expected = "26030501.out;a@x.com;102;E-Mail 7 Bit;26-03-05;14:30; 0;<None>;Initiated;0;1;0;1;04;09;"
                                "07;45;A;;;"},
        MessageCase{.name = "TelexFiveBit", .destination = 1, .format = 0, .presentation = 6, .to = "12345",
                    .les = "112", .toAlias = "T",
                    .expected = "26030501.out;12345;112;Telex 5 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;14;"
                                "30;T;;;"},
        MessageCase{.name = "X25EightBit", .destination = 7, .format = 2, .presentation = 7, .to = "3112;3113",
                    .toAlias = "X",
                    .expected = "26030501.out;3112,3113;102;X.25 8 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;"
                                "14;30;X;;;"},
        MessageCase{.name = "DnidTakesDnidAndMember", .destination = 6, .to = "12345", .extension = "12345,2",
                    .toAlias = "Fleet",
                    .expected = "26030501.out;12345,2;102;DNID 7 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;14;"
                                "30;Fleet;;;"},
        MessageCase{.name = "DistressMessageGoesToMrcc", .destination = 1, .to = "00000",
                    .toAlias = "SEARCH & RESCUE", .subject = "Mayday", .priority = 1,
                    .expected = "26030501.out;MRCC;102;Distress message;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;"
                                "03;14;30;SEARCH & RESCUE;;;Mayday"},
        MessageCase{.name = "RescueAliasInEightBitKeepsItsFormatName", .destination = 1, .format = 2,
                    .presentation = 7, .to = "00000", .toAlias = "SEARCH & RESCUE", .priority = 1,
                    .expected = "26030501.out;MRCC;102;Telex 8 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;14;"
                                "30;SEARCH & RESCUE;;;"},
        // An address-book entry that happens to be named like the rescue
        // alias is an ordinary telex: only the priority makes a distress line.
        MessageCase{.name = "RescueAliasWithoutDistressPriorityIsAnOrdinaryTelex", .destination = 1, .to = "12345",
                    .toAlias = "SEARCH & RESCUE",
                    .expected = "26030501.out;12345;102;Telex 7 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;14;"
                                "30;SEARCH & RESCUE;;;"},
        // No subject or alias may add fields or lines to the index.
        MessageCase{.name = "SemicolonsInSubjectAndAliasesBecomeCommas", .to = "a@x.com", .toAlias = "A;B",
                    .ccAlias = "C;D", .bccAlias = "E;F", .subject = "Re: a;b;c",
                    .expected = "26030501.out;a@x.com;102;E-Mail 7 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;"
                                "14;30;A,B;C,D;E,F;Re: a,b,c"},
        MessageCase{.name = "LineBreaksInSubjectAndAliasBecomeBlanks", .to = "a@x.com", .toAlias = "A\r\nB",
                    .subject = "one\r\ntwo\nthree\rfour",
                    .expected = "26030501.out;a@x.com;102;E-Mail 7 Bit;26-03-05;14:30; 0;<None>;Initiated;0;0;0;0;05;03;"
                                "14;30;A B;;;one two three four"}),
    [](const auto& row) { return std::string(row.param.name); });

// The fixture makes the folder but no OUT.IDX, so WriteOutLog has to create the file. indexLines
// also checks that this first line ends in CR LF.
TEST_F(OutBoxLineTest, MissingIndexIsCreatedByTheFirstLine)
{
    CTransmission t;
    t.OutFileName = QStringLiteral("26030501.out");
    t.LESUsed = QStringLiteral("102");
    ASSERT_TRUE(t.WriteOutLog(0, 1, QStringLiteral("A"), QString(), QString()));
    EXPECT_EQ(indexLines().size(), 1);
}

TEST_F(OutBoxLineTest, FailedAppendLeavesTheTransmissionUnlogged)
{
    // sentDir is a reference to Module1::gSentItemsDir, so this points the program's index object
    // itself at a folder that does not exist, and the append fails.
    sentDir = data.path() + QStringLiteral("/no such folder");
    CTransmission t;
    t.OutFileName = QStringLiteral("26030501.out");
    t.Status = 48;
    EXPECT_FALSE(t.WriteOutLog(0, 1, QStringLiteral("A"), QString(), QString()));
    EXPECT_EQ(t.Status, 48);
    EXPECT_EQ(gridLoads, 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(queuedTexts().isEmpty());
}

// ---- Distress-alert lines ------------------------------------------------------

struct DistressCase {
    const char* name;
    // The LES set for distress alerts. 0 is written as "Auto", the other numbers in plain digits
    // without padding, as 5 gives "5".
    qint16 les;
    // 1 is written as Sending, 2 as Conf.Ok and 3 as Failed; the rows with 0 and 4 pin that the
    // values next to this range give Unknown.
    quint8 status;
    const char* expected;
};

class DistressLine : public OutBoxLineTest, public ::testing::WithParamInterface<DistressCase> {};

TEST_P(DistressLine, ComesWithItsMessageFile)
{
    const DistressCase& c = GetParam();
    // Takes the first name of the clock's day, so that the alert must go on to the next free
    // number: 26030501.out is there, 26030502.out is used.
    data.write(sent("26030501.out"), "taken");
    // AddDistressAlert gets no LES: it looks up the one set for the session's current ocean. Both
    // calls must name the same ocean, or the row's LES would not be found.
    Module1::gSession->setCurrentOcean(2);
    Module1::gConfiguration->SetDistressGenLes(2, c.les);

    // The result is -1 on success and 0 when no alert was added, as the tests below show;
    // comparing it with 1 would fail.
    EXPECT_EQ(Module1::gOutBox->AddDistressAlert(c.status), -1);
    EXPECT_EQ(data.read(sent("26030502.out")), QByteArray("Distress Alert"));
    const QStringList lines = indexLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QString::fromUtf8(c.expected));
    // An alert's line has as many fields as a message's, the unused ones filled with "-" or 0 or
    // left empty, so that fields are found at the same positions in both.
    EXPECT_EQ(lines[0].split(QLatin1Char(';')).size(), 21);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DistressLine,
    ::testing::Values(
        DistressCase{"BeingSent", 112, 1,
                     "26030502.out;MRCC;112;Distress Alert;26-03-05;14:30;-;-;Sending;0;0;0;0;0;0;0;0;"
                     "SEARCH & RESCUE;;;SEARCH & RESCUE"},
        DistressCase{"AcknowledgedWithAutomaticLes", 0, 2,
                     "26030502.out;MRCC;Auto;Distress Alert;26-03-05;14:30;-;-;Conf.Ok;0;0;0;0;0;0;0;0;"
                     "SEARCH & RESCUE;;;SEARCH & RESCUE"},
        DistressCase{"Failed", 5, 3,
                     "26030502.out;MRCC;5;Distress Alert;26-03-05;14:30;-;-;Failed;0;0;0;0;0;0;0;0;"
                     "SEARCH & RESCUE;;;SEARCH & RESCUE"},
        DistressCase{"StateZeroIsUnknown", 112, 0,
                     "26030502.out;MRCC;112;Distress Alert;26-03-05;14:30;-;-;Unknown;0;0;0;0;0;0;0;0;"
                     "SEARCH & RESCUE;;;SEARCH & RESCUE"},
        DistressCase{"StateFourIsUnknown", 112, 4,
                     "26030502.out;MRCC;112;Distress Alert;26-03-05;14:30;-;-;Unknown;0;0;0;0;0;0;0;0;"
                     "SEARCH & RESCUE;;;SEARCH & RESCUE"}),
    [](const auto& row) { return std::string(row.param.name); });

// Both alerts get their index line; only the view differs. A hidden view is left alone, and
// showing it is what makes the second alert rebuild it, hence one rebuild for two lines.
TEST_F(OutBoxLineTest, DistressAlertRebuildsTheSentItemsViewOnlyWhenShown)
{
    EXPECT_EQ(Module1::gOutBox->AddDistressAlert(1), -1);
    EXPECT_EQ(viewRebuilds(), 0);
    sentItemsShown = true;
    EXPECT_EQ(Module1::gOutBox->AddDistressAlert(1), -1);
    EXPECT_EQ(viewRebuilds(), 1);
    EXPECT_EQ(indexLines().size(), 2);
}

TEST_F(OutBoxLineTest, DistressAlertWhoseFileCannotBeSavedAddsNoLine)
{
    // A folder in the place of the message file's name.
    QDir(sentDir).mkpath(QStringLiteral("26030501.out"));
    // The name search skips only files, so the save meets the folder.
    EXPECT_EQ(Module1::gOutBox->AddDistressAlert(1), 0);
    // The message file is saved before the index is touched, so a failed save leaves no line that
    // names a missing file.
    EXPECT_FALSE(data.exists(sent("OUT.IDX")));
    // Reading the queue empties it, so the texts are taken once and kept.
    const QStringList texts = queuedTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("(Outbox.SaveMessage) Error '"))) << qPrintable(texts[0]);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(OutBoxLineTest, DistressAlertWithoutSentItemsFolderDoesNothing)
{
    // Only the path is emptied; the folder made by the fixture stays on disk, so the last check
    // can see that neither a message file nor an index was written there.
    sentDir.clear();
    EXPECT_EQ(Module1::gOutBox->AddDistressAlert(1), 0);
    EXPECT_TRUE(QDir(data.path() + QStringLiteral("/Sent items")).entryList(QDir::Files).isEmpty());
}

} // namespace
