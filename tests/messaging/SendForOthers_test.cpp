// The one-call sending of the forms server and the remote configuration:
// each call gives one result code, and on 1000 exactly one upload, one "ls"
// and one send line are queued and one sent-items line says whom the message
// went to and that a confirmation was asked for.
#include "MessagingStoreFixture.h"

#include "core/FileHandling_DataFolders.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "messaging/AddressBook.h"
#include "messaging/CTransmission.h"
#include "messaging/IspTable.h"
#include "messaging/OutBoxLines.h"

#include "support/SendingSetup.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Logged into AOR-E (default LES 102, e-mail through the provider's 112),
// the built-in providers with "Station 12" ("TO:", "SUBJECT:", ";" between
// addresses, special access code 28) as the default, and a book with a telex,
// an e-mail entry, DNID entries with and without a member, one whose number
// cannot be sent and one with no number at all.
class SendForOthersTest : public testing_support::MessagingStoreTest {
protected:
    // The base set-up runs first, and setUpSending then works with the fixture's data folder. In
    // the book, Fleet's last two fields, 12345 and 7, are what a send joins into the address
    // "12345,7"; BareFleet has the second one empty and so cannot be sent.
    void SetUp() override
    {
        MessagingStoreTest::SetUp();
        testing_support::setUpSending(data,
                                      "Agent:Telex:5:123456:12\r\nOffice:Email:7:office@example.org\r\nBroken:Telex:5:12x456\r\n"
                                      "Fleet:DNID:8:12345:7\r\nBareFleet:DNID:8:12345:\r\nBlank:Telex:5:\r\n");
    }

    // Gives one string for each index line. The final line end is cut off first, since splitting
    // would otherwise add an empty last entry, and empty text is handled apart because splitting
    // it would give a list of one empty string instead of none.
    QStringList indexLines() const
    {
        QString text = QString::fromLatin1(data.read(QStringLiteral("Sent items/OUT.IDX")));
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }

    // The fixed date makes the file name predictable: 2026, 12 and 14 give "261214", and the first
    // message of the test adds "01", hence "26121401.out".
    testing_support::FakeClock clock {QDateTime(QDate(2026, 12, 14), QTime(9, 5, 0))};
};

enum class Call { Address, Entries };
// A trouble is laid over the working set-up just before the call, so a row that fails shows the
// effect of that condition.
enum class Trouble { None, Disconnected, ClosingDown, NoProviderLes, NoDefaultLes, IndexUnwritable, Distress, NoRegionHeard };

struct ResultCase {
    const char* name;
    Call call;
    const char* to; // the address, or the names
    // The type and format go to SendMessageToAddress alone; an Entries row leaves them 0 because
    // the book supplies both. In the rows type 0 is e-mail, 1 telex and 6 DNID, while the send
    // line has numbers of its own for them: "-t 6", "-t 0" and "-t 5".
    quint8 type;
    // Format 0 is 5 bit, 1 is 7 bit and 2 is 8 bit, which the send line writes as "-l 6", "-l 0"
    // and "-l 7".
    quint8 format;
    const char* subject;
    Trouble trouble;
    qint16 code;
    // On 1000: the formatted text handed back, the send line, and the
    // sent-items fields 1 (addresses), 3 (destination), 9 (confirmation
    // asked) and 17 (To alias).
    const char* formatted;
    const char* sendLine;
    const char* addresses;
    const char* destination;
    const char* alias;
};

// A call that gives a code other than 1000: nothing is handed back.
ResultCase refused(const char* name, Call call, const char* to, quint8 type, quint8 format, const char* subject,
                   Trouble trouble, qint16 code)
{
    // The empty strings are placeholders that are not compared, because the test returns before it
    // reaches them when the code is not 1000.
    return ResultCase {name, call, to, type, format, subject, trouble, code, "", "", "", "", ""};
}

class SendForOthersResult : public SendForOthersTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(SendForOthersResult, GivesItsCodeAndQueuesOnlyWhatWasSent)
{
    const ResultCase& c = GetParam();
    switch (c.trouble) {
    case Trouble::Disconnected:
        Module1::gSession->setMesConnected(false);
        break;
    case Trouble::ClosingDown:
        Module1::gClosingDown = true;
        break;
    case Trouble::NoProviderLes:
        // Index 1 is the region the set-up is logged into, so this takes away the LES that the
        // e-mail would have used.
        Module1::gConfiguration->SetDefaultISPLes(1, QString());
        break;
    case Trouble::NoDefaultLes:
        Module1::gConfiguration->SetDefaultLes(1, QString());
        break;
    case Trouble::IndexUnwritable:
        // Creates a folder under the index's own name, so that the index cannot be opened as a
        // file for writing.
        QDir(data.path()).mkpath(QStringLiteral("Sent items/OUT.IDX"));
        break;
    case Trouble::Distress:
        Module1::gSession->setMessagePriority(1);
        break;
    case Trouble::NoRegionHeard: {
        // As just after start: the LES are set, no region reported yet.
        const QString dataPath = Module1::gConfiguration->DataPath;
        // A new configuration forgets the region that the set-up had reported. The data path is
        // carried over by hand, and both LES are set again for region 1, so the codes 1001 and
        // 1002 in these rows come from the unknown region and not from an LES that was left empty.
        Module1::gConfiguration.create();
        Module1::gConfiguration->DataPath = dataPath;
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
        break;
    }
    case Trouble::None:
        break;
    }

    CTransmission transmission;
    QString text = QStringLiteral("Arriving at 0600.");
    // A marker value: if it is still there after a refusal, the call did not write to the caller's
    // file name.
    QString fileName = QStringLiteral("untouched");
    const qint16 code = c.call == Call::Address
        ? transmission.SendMessageToAddress(QString::fromLatin1(c.to), c.type, c.format,
                                            QString::fromLatin1(c.subject), text, fileName)
        : transmission.SendMessageToAddressBookEntry(QString::fromLatin1(c.to), QString::fromLatin1(c.subject), text,
                                                     fileName);
    EXPECT_EQ(code, c.code) << boxes.texts().join('|').toStdString();

    if (c.code != 1000) {
        EXPECT_EQ(fileName, QStringLiteral("untouched"));
        // Code 1013 is left out because OUT.IDX is a folder in that row, and the test makes no
        // claim about what was queued before the index failed.
        if (c.code != 1013) {
            EXPECT_TRUE(Module1::gCommandQueue.isEmpty()) << Module1::gCommandQueue.toStdString();
            EXPECT_TRUE(indexLines().isEmpty());
        }
        return;
    }
    const QString name = QStringLiteral("26121401.out");
    ASSERT_EQ(fileName, name);
    EXPECT_EQ(text, QString::fromLatin1(c.formatted));
    // The stored file ends in one more line end than the text handed back, and that line end is
    // not part of the size given to "tr" or to the index.
    EXPECT_EQ(data.read(QStringLiteral("Sent items/") + name), QByteArray(c.formatted) + "\r\n");
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("tr %1 -b %2\r\n\r\nls %1\r\n%3\r\n")
                                          .arg(name)
                                          .arg(qstrlen(c.formatted))
                                          .arg(QString::fromLatin1(c.sendLine)));
    ASSERT_EQ(indexLines().size(), 1);
    const QStringList fields = indexLines().first().split(QLatin1Char(';'));
    ASSERT_EQ(fields.size(), OutBoxLines::kFieldCount);
    EXPECT_EQ(fields[0], name);
    EXPECT_EQ(fields[1], QString::fromLatin1(c.addresses));
    EXPECT_EQ(fields[3], QString::fromLatin1(c.destination));
    EXPECT_EQ(fields[OutBoxLines::SizeField], QStringLiteral(" %1").arg(qstrlen(c.formatted)))
        << "the size is the uploaded text's, not the body's before its header was put on";
    EXPECT_EQ(fields[8], QStringLiteral("Initiated"));
    EXPECT_EQ(fields[9], QStringLiteral("1")) << "the send line asks for a delivery confirmation";
    EXPECT_EQ(fields[10], QStringLiteral("0")) << "and for no printing";
    // For a message sent by address the alias repeats the address; for one sent by name it is the
    // entry's name, such as "Fleet" for "12345,7".
    EXPECT_EQ(fields[17], QString::fromLatin1(c.alias));
    EXPECT_EQ(fields[20], QString::fromLatin1(c.subject));
}

// Shared by the rows that send 7-bit e-mail: it carries the provider's LES 112, not the default
// 102, and the provider's access code 28.
constexpr const char* kEmailLine = "tx 26121401.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v";

// The rows also fix which check comes first: a blank address while disconnected gives 1020, not
// 1003. A DNID needs a member from 1 to 255, so 0 and 256 are refused, and its address goes into
// the send line while the text starts with an empty line. A telex carries its number at the head
// of the text instead. One unknown name refuses the whole list, even behind a good one.
// "Agent;Office" sends to Office, because e-mail is the lower destination type, although Agent is
// named first.
INSTANTIATE_TEST_SUITE_P(
    Results, SendForOthersResult,
    ::testing::Values(
        ResultCase {"EmailQueued", Call::Address, "office@example.org", 0, 1, "ETA", Trouble::None, 1000,
                    "TO:office@example.org\r\nSUBJECT:ETA\r\nArriving at 0600.", kEmailLine, "office@example.org",
                    "E-Mail 7 Bit", "office@example.org"},
        ResultCase {"TwoEmailAddressesInOneMessage", Call::Address, "a@example.org;b@example.org", 0, 1, "ETA",
                    Trouble::None, 1000, "TO:a@example.org;b@example.org\r\nSUBJECT:ETA\r\nArriving at 0600.",
                    kEmailLine, "a@example.org,b@example.org", "E-Mail 7 Bit", "a@example.org,b@example.org"},
        ResultCase {"EmptySubjectHasNoSubjectLine", Call::Address, "office@example.org", 0, 2, "", Trouble::None,
                    1000, "TO:office@example.org\r\nArriving at 0600.",
                    "tx 26121401.out -c 112 -s 0 -t 6 -l 7 -e 28 -n -v", "office@example.org", "E-Mail 8 Bit",
                    "office@example.org"},
        ResultCase {"TelexThroughTheDefaultLes", Call::Address, "12123456", 1, 0, "ETA", Trouble::None, 1000,
                    "12123456+\r\n\r\nSubject: ETA\r\nArriving at 0600.", "tx 26121401.out -c 102 -s 0 -t 0 -l 6 -n -v",
                    "12123456", "Telex 5 Bit", "12123456"},
        ResultCase {"DnidWithItsMember", Call::Address, "12345,7", 6, 2, "ETA", Trouble::None, 1000,
                    "\r\nSubject: ETA\r\nArriving at 0600.", "tx 26121401.out -c 102 -s 0 -t 5 -l 7 -e 12345,7 -n -v",
                    "12345,7", "DNID 8 Bit", "12345,7"},
        refused("DnidWithoutMember", Call::Address, "12345", 6, 2, "ETA", Trouble::None, 1020),
        refused("DnidWithEmptyMember", Call::Address, "12345,", 6, 2, "ETA", Trouble::None, 1020),
        refused("DnidMemberZero", Call::Address, "12345,0", 6, 2, "ETA", Trouble::None, 1020),
        refused("DnidMemberAbove255", Call::Address, "12345,256", 6, 2, "ETA", Trouble::None, 1020),
        refused("BlankAddressWhileDisconnected", Call::Address, "   ", 0, 1, "ETA", Trouble::Disconnected, 1020),
        refused("Disconnected", Call::Address, "office@example.org", 0, 1, "ETA", Trouble::Disconnected, 1003),
        refused("NoProviderLes", Call::Address, "office@example.org", 0, 1, "ETA", Trouble::NoProviderLes, 1001),
        refused("NoDefaultLes", Call::Address, "12123456", 1, 0, "ETA", Trouble::NoDefaultLes, 1002),
        refused("EmailBeforeARegionIsHeard", Call::Address, "office@example.org", 0, 1, "ETA",
                Trouble::NoRegionHeard, 1001),
        refused("TelexBeforeARegionIsHeard", Call::Address, "12123456", 1, 0, "ETA", Trouble::NoRegionHeard, 1002),
        refused("AddressThatWouldBreakTheHeader", Call::Address, "a@example.org\r\nBCC:x@example.org", 0, 1,
                "ETA", Trouble::None, 1010),
        refused("UploadRefusedWhileClosingDown", Call::Address, "office@example.org", 0, 1, "ETA",
                Trouble::ClosingDown, 1011),
        refused("SentItemsIndexUnwritable", Call::Address, "office@example.org", 0, 1, "ETA",
                Trouble::IndexUnwritable, 1013),
        refused("EntryWhoseNumberCannotBeSent", Call::Entries, "Broken", 0, 0, "ETA", Trouble::None, 1014),
        refused("EntryWithoutNumber", Call::Entries, "Blank", 0, 0, "ETA", Trouble::None, 1014),
        ResultCase {"DnidEntryWithItsMember", Call::Entries, "Fleet", 0, 0, "ETA", Trouble::None, 1000,
                    "\r\nSubject: ETA\r\nArriving at 0600.", "tx 26121401.out -c 102 -s 0 -t 5 -l 7 -e 12345,7 -n -v",
                    "12345,7", "DNID 8 Bit", "Fleet"},
        refused("DnidEntryWithoutMember", Call::Entries, "BareFleet", 0, 0, "ETA", Trouble::None, 1020),
        refused("NoNames", Call::Entries, "", 0, 0, "ETA", Trouble::None, 1021),
        refused("SecondNameNotInTheBook", Call::Entries, "Office;Nobody", 0, 0, "ETA", Trouble::None, 1022),
        refused("DistressPriorityGivesNoGroup", Call::Entries, "Office", 0, 0, "ETA", Trouble::Distress, 0),
        ResultCase {"TwoDestinationTypesSendTheLowerOnly", Call::Entries, "Agent;Office", 0, 0, "ETA", Trouble::None,
                    1000, "TO:office@example.org\r\nSUBJECT:ETA\r\nArriving at 0600.", kEmailLine,
                    "office@example.org", "E-Mail 7 Bit", "Office"}),
    [](const ::testing::TestParamInfo<ResultCase>& row) { return std::string(row.param.name); });

// One call sends one group of entries; the names of other destination types
// or formats are written to the error log, whether the group went or not.
struct LeftOutCase {
    const char* name;
    const char* names;
    // This test acts on NoProviderLes alone; another value in a row would leave the set-up as it
    // is.
    Trouble trouble;
    qint16 code;
    const char* logLine; // "" when no line is written
};

class SendForOthersLeftOut : public SendForOthersTest, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(SendForOthersLeftOut, NamesNotSentAreInTheErrorLog)
{
    const LeftOutCase& c = GetParam();
    // Replaces the book of the set-up. Pier and Agent share the telex type but differ in format, 7
    // against 5, while Office and Ops agree in both and can go in one message.
    data.write(QStringLiteral("Addressbook/address.dat"),
               "Agent:Telex:5:123456:12\r\nPier:Telex:7:654321:12\r\nOffice:Email:7:office@example.org\r\n"
               "Ops:Email:7:ops@example.org\r\n");
    AddressBook::ReadAddressBookFile();
    if (c.trouble == Trouble::NoProviderLes)
        Module1::gConfiguration->SetDefaultISPLes(1, QString());
    CTransmission transmission;
    QString text = QStringLiteral("Arriving at 0600.");
    QString fileName;
    EXPECT_EQ(transmission.SendMessageToAddressBookEntry(QString::fromLatin1(c.names), QStringLiteral("ETA"), text,
                                                         fileName),
              c.code);
    const QString log = QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")));
    // When no line is expected, the search is for the words "not sent", which the expected lines
    // of the other rows all contain, so a line about any left-out entry fails the row.
    if (*c.logLine == 0)
        EXPECT_FALSE(log.contains(QStringLiteral("not sent"))) << log.toStdString();
    else
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logLine))) << log.toStdString();
}

// The order of the names does not choose the group: "Pier;Agent" sends to Agent, whose format 5 is
// lower than 7. The choice is not made again after a failure either: with no provider LES the
// e-mail to Office ends in 1001, and Agent is logged as not sent although telex does not go
// through the provider.
INSTANTIATE_TEST_SUITE_P(
    Entries, SendForOthersLeftOut,
    ::testing::Values(
        LeftOutCase {"TelexBesideTheEmailSent", "Agent;Office;Ops", Trouble::None, 1000,
                     "Address-book entries not sent: Agent (one message goes to entries of one destination type and "
                     "format; message 26121401.out went to Office, Ops only)"},
        LeftOutCase {"OtherFormatOfTheSameType", "Pier;Agent", Trouble::None, 1000,
                     "Address-book entries not sent: Pier (one message goes to entries of one destination type and "
                     "format; message 26121401.out went to Agent only)"},
        LeftOutCase {"TelexBesideAnEmailThatFailed", "Office;Agent", Trouble::NoProviderLes, 1001,
                     "Address-book entries not sent: Agent (one message goes to entries of one destination type and "
                     "format; the message to Office was not sent either (error 1001))"},
        LeftOutCase {"OneGroupLeavesNoLine", "Office;Ops", Trouble::None, 1000, ""}),
    [](const ::testing::TestParamInfo<LeftOutCase>& row) { return std::string(row.param.name); });

// While the program closes down the queue takes no line of a message: the
// upload fails the call, and a send line on its own is refused too, leaving
// the status as it was.
TEST_F(SendForOthersTest, ClosingDownRefusesTheSendLine)
{
    Module1::gClosingDown = true;
    CTransmission transmission;
    // Any start value other than 48, which a queued send line sets, would show whether a refusal
    // writes to the status.
    qint16 status = 16;
    EXPECT_FALSE(transmission.SendMessageNew(QStringLiteral("26121401.out"), QStringLiteral("112"), QString(),
                                             QString(), QStringLiteral("0"), 6, 0, QStringLiteral("28"), 0, false,
                                             true, status));
    EXPECT_EQ(status, 16);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());

    // The same call is made again with only the flag changed, which shows that closing down was
    // the reason for the refusal. The queue then holds the "tx" line alone, since SendMessageNew
    // adds neither the upload nor the "ls".
    Module1::gClosingDown = false;
    EXPECT_TRUE(transmission.SendMessageNew(QStringLiteral("26121401.out"), QStringLiteral("112"), QString(),
                                            QString(), QStringLiteral("0"), 6, 0, QStringLiteral("28"), 0, false,
                                            true, status));
    EXPECT_EQ(status, 48);
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("tx 26121401.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v\r\n"));
}

} // namespace
