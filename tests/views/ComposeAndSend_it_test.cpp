// Composing and sending over a real line: the send loop queues the groups of
// a message, the link pump driven by a timer uploads and sends them through
// the serial adapter to the transceiver simulator, and the sent items record
// each group; prints on the transceiver's printer carry their own texts.
#include "ViewsFixture.h"

#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"
#include "views/PrintLayout.h"
#include "views/SendLoop.h"
#include "support/SimulatorLinkTest.h"
#include "views/ui/EditorCommands.h"

#include <QPlainTextEdit>
#include <QRegularExpression>


namespace {

using testing_support::SimulatorProcess;
using testing_support::waitUntil;

class ComposeAndSendTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        // The product name comes first because settings are stored under it, as the print test
        // below does with SaveSettingEx().
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::initVocabularies();
        FileHandling::ReadIniFile();
        QDir(data.path()).mkpath(QStringLiteral("Sent items"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        QDir(data.path()).mkpath(QStringLiteral("Addressbook"));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        // In the telex row the last field goes in front of the number: 123456 and 12 become
        // 12123456 in the index of the sent items.
        data.write(QStringLiteral("Addressbook/address.dat"),
                   "Agent:Telex:5:123456:12\r\nOffice:Email:7:office@example.org\r\n");
        AddressBook::ReadAddressBookFile();
        ASSERT_TRUE(FileHandling::ReadIspFile());
        FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Station 12"), false);
        // Region 1 gets two different stations, so the -c option of a "tx" line tells which
        // default a group took: 112 for e-mail, 102 for telex.
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
        Module1::gSession->setCurrentOcean(1);
        MessagingHandlers::registerHandlers();
    }
    // The command lines the program sent after start-up, uploads left out.
    QStringList commandLines() const
    {
        QStringList lines;
        for (const QByteArray& line : sim.sentByProgram().split('\r')) {
            const QString l = QString::fromLatin1(line).trimmed();
            // A line is kept only when it begins with one of these commands, which is how uploaded
            // text is left out. A message text used in a test must therefore not begin a line with
            // one of them. Polls such as "st -l" are not kept either.
            for (const char* command : {"tr ", "ls ", "tx ", "print ", "se -z "}) {
                if (l.startsWith(QLatin1String(command)))
                    lines << l;
            }
        }
        return lines;
    }
    QStringList indexLines() const
    {
        QString text = QString::fromLatin1(data.read(QStringLiteral("Sent items/OUT.IDX")));
        // The last line end goes, so that split() does not add an empty entry after the last item.
        // On an empty text chop() does nothing, and the list stays empty.
        text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }
    // The deferred texts (upload checks and the like), taken out.
    static QStringList queuedMessages()
    {
        // Reading empties the queue, so a second call returns only what was queued since the
        // first.
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }
    static QString today(int counter)
    {
        // The name of a sent item without its ending: on 14 December 2026 today(1) gives
        // "26121401", the date as yyMMdd and the counter padded to two digits.
        return QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingLinkView view;
    SentItemsStore sentItems;
    // Declared after the store it points to, so it is built later and destroyed earlier, and the
    // seam does not lead to a store that is gone.
    Seam<SentItems>::Installation sentItemsInstalled {sentItems};
};

TEST_F(ComposeAndSendTest, EmailAndTelexGroupsReachTheTransceiverAndTheSentItems)
{
    // An upload goes on only once the transceiver has answered.
    connect(QByteArray());
    SendLoop::Request r;
    r.to = QStringLiteral("Agent;Office;");
    r.subject = QStringLiteral("Arrival");
    r.text = QStringLiteral("ETA 0800 local.");
    const SendLoop::Result result = SendLoop::run(r);
    ASSERT_TRUE(result.completed) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    // The telex address is named first in the To row, yet the e-mail group is sent first and takes
    // counter 01; the telex group takes 02.
    const QString first = today(1);
    const QString second = today(2);
    // The file ends with a line end of its own that the "tr" line does not announce.
    const qint64 emailSize = data.read(QStringLiteral("Sent items/") + first + QStringLiteral(".out")).size() - 2;
    const qint64 telexSize = data.read(QStringLiteral("Sent items/") + second + QStringLiteral(".out")).size() - 2;
    // read() returns nothing for a missing file, which would make the size -2. These checks stop
    // the test before such a number is compared with the command lines.
    ASSERT_GT(emailSize, 0);
    ASSERT_GT(telexSize, 0);
    const QStringList lines = commandLines();
    // Each group takes three commands: the upload with its size, the listing that checks it, and
    // the transmission.
    ASSERT_EQ(lines.size(), 6) << sim.conversation().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("tr %1.out -b %2").arg(first).arg(emailSize));
    EXPECT_EQ(lines[1], QStringLiteral("ls %1.out").arg(first));
    EXPECT_EQ(lines[2], QStringLiteral("tx %1.out -c 112 -s 0 -t 6 -l 0 -e 28 -n -v").arg(first));
    EXPECT_EQ(lines[3], QStringLiteral("tr %1.out -b %2").arg(second).arg(telexSize));
    EXPECT_EQ(lines[4], QStringLiteral("ls %1.out").arg(second));
    EXPECT_EQ(lines[5], QStringLiteral("tx %1.out -c 102 -s 1 -t 0 -l 6 -n -v").arg(second));
    // The simulator reports how many bytes it stored, so this proves that the upload arrived in
    // full and not only that the right size was announced.
    EXPECT_TRUE(sim.pieces('#').contains(
        QStringLiteral("stored %1.OUT, %2 bytes").arg(first).arg(emailSize).toLatin1()))
        << sim.conversation().toStdString();

    const QStringList index = indexLines();
    ASSERT_EQ(index.size(), 2);
    // The first four fields of an index line are the file, the address, the station and the
    // format. Field 7 holds the reference and field 8 the status, counted from 0.
    EXPECT_EQ(index[0].section(QLatin1Char(';'), 0, 3), first + QStringLiteral(".out;office@example.org;112;E-Mail 7 Bit"));
    EXPECT_EQ(index[1].section(QLatin1Char(';'), 0, 3), second + QStringLiteral(".out;12123456;102;Telex 5 Bit"));
    EXPECT_EQ(index[0].section(QLatin1Char(';'), 8, 8), QStringLiteral("Initiated"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    const QStringList deferred = queuedMessages();
    EXPECT_TRUE(deferred.isEmpty()) << deferred.join(QStringLiteral(" | ")).toStdString();
}

// Two prints on the transceiver's printer, the second shorter, with a
// message sent between them: each upload carries its own bytes and the
// message's upload is its file.
TEST_F(ComposeAndSendTest, EachTransceiverPrintUploadsItsOwnText)
{
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, QStringLiteral("Settings"),
                                   PrintLayout::kUseMesPrinter, QStringLiteral("True"));
    // An upload goes on only once the transceiver has answered.
    connect(QByteArray());
    const QString longer = QStringLiteral("First print, the longer of the two texts");
    const QString shorter = QStringLiteral("Second print");
    ASSERT_TRUE(PrintLayout::queueTransceiverPrint(longer));
    SendLoop::Request r;
    r.to = QStringLiteral("Office;");
    r.text = QStringLiteral("Between the prints.");
    ASSERT_TRUE(SendLoop::run(r).completed);
    ASSERT_TRUE(PrintLayout::queueTransceiverPrint(shorter));
    // Both prints and the message are queued before this wait. If a print kept only the latest
    // text, the second one would be uploaded twice.
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    const QList<QByteArray> notes = sim.pieces('#');
    // Printed in the order asked, the settings first.
    const qsizetype setting = notes.indexOf("printer setting PRINTER=YES");
    const qsizetype first = notes.indexOf("printed KESTPRNT.TXT: " + longer.toLatin1());
    const qsizetype second = notes.indexOf("printed KESTPRNT.TXT: " + shorter.toLatin1());
    // indexOf() gives -1 for a missing note. With the setting at 0 or above and each later index
    // greater than the one before, the three checks prove both presence and order.
    EXPECT_GE(setting, 0) << sim.conversation().toStdString();
    EXPECT_GT(first, setting);
    EXPECT_GT(second, first);
    EXPECT_TRUE(notes.contains("printer setting PLINES=53"));
    const qint64 size = data.read(QStringLiteral("Sent items/") + today(1) + QStringLiteral(".out")).size() - 2;
    EXPECT_TRUE(notes.contains(QStringLiteral("stored %1.OUT, %2 bytes").arg(today(1)).arg(size).toLatin1()))
        << sim.conversation().toStdString();
    // The printer setting is sent once for the two prints, not again with the second.
    EXPECT_EQ(commandLines().count(QStringLiteral("se -z PRINTER=YES")), 1);
    const QStringList deferred = queuedMessages();
    EXPECT_TRUE(deferred.isEmpty()) << deferred.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

namespace {

// Each accepted "tx" gets its own file number, reference and plan: the list
// in the scenario is taken in the order of the transmissions.
TEST_F(ComposeAndSendTest, EachTransmissionTakesItsOwnPlan)
{
    // The first entry goes to the e-mail group and the second to the telex group, in the order
    // they are transmitted.
    connect(R"({"delivery": [{"outcome": "failed"}, {"reference": "55501"}]})");
    SendLoop::Request r;
    r.to = QStringLiteral("Agent;Office;");
    r.text = QStringLiteral("Two groups.");
    // Without a confirmation the cycle ends at "Delivered"; with one it would go on to "ConfReq".
    r.confirmation = false;
    ASSERT_TRUE(SendLoop::run(r).completed) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    for (int i = 0; i < 3; ++i) {
        Module1::QueueCommand(QStringLiteral("st -l"), false, false);
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    }
    const QStringList index = indexLines();
    ASSERT_EQ(index.size(), 2);
    // A failed item keeps the transceiver's file number as its reference, while the delivered one
    // shows the reference given in the scenario.
    EXPECT_EQ(index[0].section(QLatin1Char(';'), 7, 8), QStringLiteral("OUT.001;Failed")) << sim.conversation().toStdString();
    EXPECT_EQ(index[1].section(QLatin1Char(';'), 7, 8), QStringLiteral("55501;Delivered"));
    EXPECT_TRUE(sim.pieces('#').contains(QStringLiteral("%1.out queued as OUT.002").arg(today(2)).toLatin1()))
        << sim.conversation().toStdString();
}

TEST_F(ComposeAndSendTest, InsertUtcDateAndTimeInsertsTheTransceiversTime)
{
    connect(QByteArray());
    QWidget window;
    auto* editor = new QPlainTextEdit(&window);
    editor->setObjectName(QStringLiteral("Editor"));
    for (const EditorCommands::Command& c : EditorCommands::commands(&window)) {
        if (c.number == 204) {
            EXPECT_TRUE(c.run());
        }
    }
    // run() only asks for the time; the text reaches the view with the transceiver's reply. The
    // wait ends as soon as it is there, after 20 seconds at the latest. Should no command have the
    // number 204, nothing is asked and the test fails here.
    ASSERT_TRUE(waitUntil([this] { return !view.editor.isEmpty(); }, 20000)) << sim.conversation().toStdString();
    EXPECT_TRUE(sim.sentByProgram().contains("ti u\r"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^UTC Time: \\S.*\\d\\d:\\d\\d.*\r\n$")).match(view.editor).hasMatch())
        << view.editor.toStdString();
}

} // namespace

namespace {

// The transceiver's cycle after an accepted "tx": the sent item goes from
// "Initiated" through "Sending" (INFO 82) to its outcome, one "st -l" poll at
// a time, as the scenario plans it.
struct DeliveryCase {
    const char* name;
    // The plan for the simulator as JSON; an empty text leaves it at its default behaviour.
    const char* scenario;
    bool confirmation;
    bool sendLater;
    // The status after each of three polls, and the reference at the end.
    QStringList statuses;
    // A delivered message ends with a delivery reference such as 4001, also when its confirmation
    // is negative. One that failed or is still waiting keeps its file number, OUT.001.
    const char* reference;
};

class DeliveryCycle : public ComposeAndSendTest, public ::testing::WithParamInterface<DeliveryCase> {
protected:
    // Queues one status request and waits until the link is idle, so that each call moves the
    // cycle on by one step and the index can be read straight afterwards.
    void poll()
    {
        Module1::QueueCommand(QStringLiteral("st -l"), false, false);
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    }
    // value(0) gives an empty text when the index has no lines, so a missing item fails a
    // comparison instead of reading past the list.
    QString field(int n) const { return indexLines().value(0).section(QLatin1Char(';'), n, n); }
};

TEST_P(DeliveryCycle, SentItemStatusFollowsTheTransceiversNotices)
{
    const DeliveryCase& c = GetParam();
    connect(QByteArray(c.scenario));
    SendLoop::Request r;
    r.to = QStringLiteral("Office;");
    r.subject = QStringLiteral("Noon report");
    r.text = QStringLiteral("All well.");
    r.confirmation = c.confirmation;
    if (c.sendLater) {
        // Today at 23:59, by the PC's calendar.
        r.sendLater = true;
        // The C locale gives the English month name whatever language the system runs in.
        r.month = QLocale::c().monthName(QDate::currentDate().month());
        r.day = QDate::currentDate().toString(QStringLiteral("dd"));
        r.hour = QStringLiteral("23");
        r.minute = QStringLiteral("59");
    }
    ASSERT_TRUE(SendLoop::run(r).completed) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    // The state before the first poll: accepted by the transceiver, but with no reference yet. The
    // polls below start from here.
    ASSERT_EQ(field(8), QStringLiteral("Initiated"));
    ASSERT_EQ(field(7), QStringLiteral("<None>"));

    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        poll();
        seen << field(8);
    }
    EXPECT_EQ(seen, c.statuses) << sim.conversation().toStdString();
    EXPECT_EQ(field(7), QString::fromLatin1(c.reference));
    EXPECT_EQ(indexLines().size(), 1);
    const QStringList deferred = queuedMessages();
    // Other deferred texts are allowed here; only those that begin with "(CInfo." fail the test.
    for (const QString& text : deferred)
        EXPECT_FALSE(text.startsWith(QStringLiteral("(CInfo."))) << text.toStdString();
}

std::string deliveryCaseName(const ::testing::TestParamInfo<DeliveryCase>& row)
{
    return row.param.name;
}

const QString kSending = QStringLiteral("Sending");

// By default the second poll brings the outcome; with afterPolls 2 "Sending" is seen twice and
// "Delivered" comes at the third. A requested confirmation adds the "ConfReq" step before the
// final status. The two later-sending rows set the simulator's clock to 2000 and 2099, far before
// and far after today at 23:59, so their outcome does not depend on when the test runs.
INSTANTIATE_TEST_SUITE_P(
    Simulator, DeliveryCycle,
    ::testing::Values(
        DeliveryCase {"DeliveredByDefault", "", false, false,
                      {kSending, QStringLiteral("Delivered"), QStringLiteral("Delivered")}, "4001"},
        DeliveryCase {"ConfirmationRequestedIsConfirmed", "", true, false,
                      {kSending, QStringLiteral("ConfReq"), QStringLiteral("Conf.OK")}, "4001"},
        DeliveryCase {"NegativeConfirmation", R"({"delivery": {"confirmation": "negative"}})", true, false,
                      {kSending, QStringLiteral("ConfReq"), QStringLiteral("Failed. Error code: 'NC'")}, "4001"},
        DeliveryCase {"DelayedTwoPolls", R"({"delivery": {"afterPolls": 2, "reference": "77123"}})", false, false,
                      {kSending, kSending, QStringLiteral("Delivered")}, "77123"},
        DeliveryCase {"Failed", R"({"delivery": [{"outcome": "failed"}]})", false, false,
                      {kSending, QStringLiteral("Failed"), QStringLiteral("Failed")}, "OUT.001"},
        DeliveryCase {"Withheld", R"({"delivery": {"outcome": "withheld"}})", false, false,
                      {kSending, kSending, kSending}, "OUT.001"},
        DeliveryCase {"SentLaterWaitsForItsTime", R"({"status": {"clock": "2000-01-01T00:00:00"}})", false, true,
                      {kSending, kSending, kSending}, "OUT.001"},
        DeliveryCase {"SentLaterGoesOnceItsTimeHasCome", R"({"status": {"clock": "2099-01-01T00:00:00"}})", false,
                      true, {kSending, QStringLiteral("Delivered"), QStringLiteral("Delivered")}, "4001"}),
    deliveryCaseName);

} // namespace
