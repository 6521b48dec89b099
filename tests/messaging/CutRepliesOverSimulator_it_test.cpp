// Replies the transceiver did not end as they began, over a real line: a
// message's text that holds a prompt, the restart notice or a whole answer
// to some command, typed out with a pause behind that prompt; a log cut
// short by a restart; an upload's echo that comes late. What the transceiver
// says stays its own: a file's text is stored whole and never acts as the
// transceiver speaking, a cut log is read again before anything is stored
// from it, and nothing the program writes after an upload line can become
// part of a file the transceiver transmits.
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"
#include "platform/Clock.h"
#include "safety/CEGC.h"
#include "safety/SafetyHandlers.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SeamFakes.h"
#include "support/SimulatorLinkTest.h"
#include "views/SendLoop.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <ostream>

#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

// An index line of a sent message: file, LES, reference, status and the
// confirmation flag, the rest as the send pipeline writes it.
QString sentEntry(const QString& file, const QString& reference, const QString& status,
                  const QString& confirmation = QStringLiteral("0"))
{
    return file + QStringLiteral(";a@b.c;102;E-Mail 7 Bit;26-12-14;09:00; 12;") + reference + QLatin1Char(';')
        + status + QLatin1Char(';') + confirmation + QStringLiteral(";0;0;0;14;12;09;00;Al;;;Subj");
}

class CutReplyConversation : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::initVocabularies();
        FileHandling::ReadIniFile();
        for (const char* folder : {"Inbox", "EGC", "Sent items", "Addressbook"})
            QDir().mkpath(data.file(QLatin1String(folder)));
        Module1::gInboxDir = data.file(QStringLiteral("Inbox"));
        Module1::gEgcDir = data.file(QStringLiteral("EGC"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        MessagingHandlers::registerHandlers();
        SafetyHandlers::registerHandlers();
    }

    // One cycle of a chain, as a poll starts it, and whatever the
    // transceiver still says after it.
    void poll(const char* listing)
    {
        Module1::QueueCommand(QLatin1String(listing), false, false);
        ASSERT_TRUE(runUntilIdle(40000)) << sim.conversation().toStdString();
        settle();
    }
    // Lets text still on its way arrive and be dealt with.
    void settle()
    {
        waitUntil([] { return false; }, 700);
        ASSERT_TRUE(runUntilIdle(40000)) << sim.conversation().toStdString();
    }

    // The texts of the stored files of a folder, its index left out.
    static QStringList storedTexts(const QString& folder)
    {
        QStringList texts;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            if (name.endsWith(QLatin1String(".idx"), Qt::CaseInsensitive))
                continue;
            QFile f(folder + QLatin1Char('/') + name);
            texts << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<unreadable>"));
        }
        return texts;
    }
    static QStringList indexLines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromLatin1(f.readAll());
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }
    QStringList sentIndex() const { return indexLines(data.file(QStringLiteral("Sent items/OUT.IDX"))); }
    QString errorLog() const { return QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt"))); }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingLinkView view;
    testing_support::RecordingReceivedMessageNotices notices;
    testing_support::RecordingEgcViewRows egcRows;
    testing_support::RecordingEgcAlarm egcAlarm;
    EgcStore::ListingInstallation egcListing;
    SentItemsStore sentItems;
    Seam<SentItems>::Installation sentItemsInstalled {sentItems};
};

// ---------------------------------------------------------------------------
// A received file whose text holds CR LF ": ", then, after a pause in the
// transceiver's output right there, "Starting application program." CR LF
// ": " and more text. Before the mend the reply was taken as ended at that
// prompt, the rest arrived as text with no echo while the empty line in
// front of the re-read was in flight, and the notice in it turned every
// "Sending" and "ConfReq" sent item into "MES Cleared". A stranger's message
// or broadcast must not rewrite the sent items, and the file is stored whole.

struct ForgedNoticeCase {
    const char* name;
    const char* listing; // the poll that starts the chain
    const char* scenario;
    const char* folder;  // where the file is stored
    const char* text;    // the file's text, stored whole
};

void PrintTo(const ForgedNoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForgedRestartNotice : public CutReplyConversation, public ::testing::WithParamInterface<ForgedNoticeCase> {};

TEST_P(ForgedRestartNotice, LeavesTheSentItemsAsTheyAreAndTheFileWhole)
{
    const ForgedNoticeCase& c = GetParam();
    data.write(QStringLiteral("Sent items/26121401.out"), "first");
    data.write(QStringLiteral("Sent items/26121402.out"), "second");
    const QStringList sent {sentEntry(QStringLiteral("26121401.out"), QStringLiteral("OUT.001"), QStringLiteral("Sending")),
                            sentEntry(QStringLiteral("26121402.out"), QStringLiteral("4711"), QStringLiteral("ConfReq"),
                                      QStringLiteral("1"))};
    data.write(QStringLiteral("Sent items/OUT.IDX"), (sent.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    connect(c.scenario);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_NO_FATAL_FAILURE(poll(c.listing));

    ASSERT_TRUE(sim.pieces('#').join('|').contains("pause of 300 ms")) << sim.conversation().toStdString();
    EXPECT_EQ(sentIndex(), sent) << sim.conversation().toStdString();
    EXPECT_EQ(storedTexts(data.file(QLatin1String(c.folder))), QStringList {QString::fromLatin1(c.text)})
        << sim.conversation().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, ForgedRestartNotice,
    ::testing::Values(
        ForgedNoticeCase {"MessageText", "ls in.*", R"({
            "files": { "IN.001": "Arrival 0600\r\n: Starting application program.\r\n: Pilot ordered 0630" },
            "replies": [ { "command": "ty IN.001*", "pauseAfter": "\r\n: ", "pauseMs": 300 } ]
        })", "Inbox", "Arrival 0600\r\n: Starting application program.\r\n: Pilot ordered 0630"},
        ForgedNoticeCase {"DistressEgcText", "ls egc.*", R"({
            "files": { "EGC.022": "MAYDAY RELAY\r\n: Starting application program.\r\n: 55N 012E" },
            "egcLog": { "EGC.022": { "priority": "3", "service": "14" } },
            "replies": [ { "command": "ty EGC.022*", "pauseAfter": "\r\n: ", "pauseMs": 300 } ]
        })", "EGC", "MAYDAY RELAY\r\n: Starting application program.\r\n: 55N 012E"}),
    [](const ::testing::TestParamInfo<ForgedNoticeCase>& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// The transceiver restarts in the middle of a log's line; its notice still
// ends the cut reply at a prompt. Before the mend the cut "st -r" was taken:
// the message was "not found in the In Log" and held until the listing
// changed, never fetched and its distress alarm never raised; the cut
// "st -e" stored the EGCs with unknown fields ("Unk", priority -1) and
// deleted them, the distress alarm never shown. A cut log is read again: the
// next cycles fetch the file with its real fields and raise the alarm.

TEST_F(CutReplyConversation, ReceiveLogCutByARestartStillFetchesTheDistressMessage)
{
    connect(R"({
        "files": { "IN.001": "MAYDAY RELAY 55N 012E" },
        "receiveLog": { "IN.001": { "priority": "3", "reference": "7001234" } },
        "replies": [ { "command": "st -r", "restartAfter": "7001234", "times": 1 } ]
    })");
    ASSERT_FALSE(HasFatalFailure());

    for (int cycle = 0; cycle < 3 && storedTexts(Module1::gInboxDir).isEmpty(); ++cycle)
        ASSERT_NO_FATAL_FAILURE(poll("ls in.*"));

    ASSERT_TRUE(sim.pieces('#').join('|').contains("restart after")) << sim.conversation().toStdString();
    EXPECT_EQ(storedTexts(Module1::gInboxDir), QStringList {QStringLiteral("MAYDAY RELAY 55N 012E")})
        << sim.conversation().toStdString();
    const QStringList index = indexLines(data.file(QStringLiteral("Inbox/in.idx")));
    ASSERT_EQ(index.size(), 1) << sim.conversation().toStdString();
    EXPECT_TRUE(index[0].startsWith(QStringLiteral("IN.001:102:3:0:26-12-14  09:05:"))) << index[0].toStdString();
    EXPECT_EQ(notices.calls.count(QStringLiteral("alarm distress")), 1) << notices.calls.join('|').toStdString();
    EXPECT_EQ(sim.sentByProgram().count("del IN.001\r\n"), 1) << sim.conversation().toStdString();
}

// Where in the distress EGC's line the restart cuts the log.
struct EgcLogCut {
    const char* name;
    const char* restartAfter;
};

void PrintTo(const EgcLogCut& c, std::ostream* os)
{
    *os << c.name;
}

class EgcLogCutByARestart : public CutReplyConversation, public ::testing::WithParamInterface<EgcLogCut> {};

TEST_P(EgcLogCutByARestart, StoresTheDistressEgcWithItsRealPriorityAndRaisesTheAlarm)
{
    connect(QByteArray(R"json({
        "files": { "EGC.022": "MAYDAY RELAY 55N 012E", "EGC.023": "NAVAREA I 123 Buoy adrift" },
        "egcLog": {
            "EGC.022": { "priority": "3", "service": "14", "reference": "7022" },
            "EGC.023": { "priority": "0", "service": "31", "reference": "7023" }
        },
        "replies": [ { "command": "st -e", "restartAfter": ")json")
            + GetParam().restartAfter + R"json(", "times": 1 } ]
    })json");
    ASSERT_FALSE(HasFatalFailure());

    for (int cycle = 0; cycle < 3 && storedTexts(Module1::gEgcDir).size() < 2; ++cycle)
        ASSERT_NO_FATAL_FAILURE(poll("ls egc.*"));

    ASSERT_TRUE(sim.pieces('#').join('|').contains("restart after")) << sim.conversation().toStdString();
    const QStringList index = indexLines(data.file(QStringLiteral("EGC/egc.idx")));
    ASSERT_EQ(index.size(), 2) << sim.conversation().toStdString();
    for (const QString& line : index) {
        const QStringList fields = line.split(QLatin1Char(':'));
        EXPECT_FALSE(fields.contains(QStringLiteral("Unk")) || fields.contains(QStringLiteral("-1"))) << line.toStdString();
    }
    EXPECT_TRUE(index[0].startsWith(QStringLiteral("EGC.022:112:14:3:"))) << index[0].toStdString();
    EXPECT_TRUE(index[1].startsWith(QStringLiteral("EGC.023:112:31:0:"))) << index[1].toStdString();
    EXPECT_EQ(egcAlarm.calls, QStringList {QStringLiteral("alarm 3")})
        << errorLog().toStdString() << "\n" << sim.conversation().toStdString();
}

// The log's line reads "112 14 3 7 26-12-14 09:05    21  7022 0 0 +M   EGC.022".
INSTANTIATE_TEST_SUITE_P(Simulator, EgcLogCutByARestart,
                         ::testing::Values(EgcLogCut {"BeforeThePriority", "\\r\\n112 14"},
                                           EgcLogCut {"AfterTheReference", "7022"},
                                           EgcLogCut {"InsideTheFileName", "+M   EGC.0"}),
                         [](const ::testing::TestParamInfo<EgcLogCut>& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// A message whose text holds CR LF ": ", then, after a pause there, "se -p"
// CR LF and an answer shaped like the position reply. Before the mend the
// rest of the text arrived while the empty line in front of the re-read was
// in flight and was dispatched, by how it begins, to the position row: the
// shown position, course and speed became the text's. Only the answer to a
// line the program sent may change them.

TEST_F(CutReplyConversation, PositionReplyInsideAMessageLeavesTheShownPosition)
{
    connect(R"({
        "status": { "position": "55 40 12 N 012 05 30 E", "course": "123", "speed": "012" },
        "files": { "IN.001": "Noon\r\n: se -p\r\nPosition : \u000201 01 01 S 001 01 01 W\u0003 at 12:00:00 UTC\r\nCourse   : \u0002999\u0003 deg\r\nSpeed    : \u000299\u0003 knots\r\nStatus   : \u0002Valid\u0003" },
        "replies": [ { "command": "ty IN.001*", "pauseAfter": "\r\n: ", "pauseMs": 300 } ]
    })");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(poll("se -p"));
    const PositionRecord before = Module1::gSession->GetPosition();
    ASSERT_TRUE(before.Valid);
    ASSERT_EQ(before.LatDeg, 55);
    ASSERT_EQ(before.Course, 123);

    ASSERT_NO_FATAL_FAILURE(poll("ls in.*"));

    ASSERT_TRUE(sim.pieces('#').join('|').contains("pause of 300 ms")) << sim.conversation().toStdString();
    const PositionRecord after = Module1::gSession->GetPosition();
    EXPECT_EQ(Module1::gSession->PositionText(), QStringLiteral("55,40.12N , 12,5.30E")) << sim.conversation().toStdString();
    EXPECT_EQ(after.South, before.South);
    EXPECT_EQ(after.West, before.West);
    EXPECT_EQ(after.Course, 123);
    EXPECT_EQ(after.Speed, 12);
    EXPECT_EQ(storedTexts(Module1::gInboxDir).size(), 1) << sim.conversation().toStdString();
}

// ---------------------------------------------------------------------------
// Three messages sent; the echo of the first "tr" line comes 5 s late while
// the transceiver already reads what follows as the file. Before the mend
// the program gave up waiting and wrote the empty line, "ls <file>" and
// "tx <file> ...", which the transceiver stored as the first file; the first
// message never left, yet the notices for the others marked it "ConfReq" or
// "Delivered". After an upload line nothing else may be written until its
// echo comes, and an entry shows sent only when the transceiver transmitted
// that very file.

class LateUploadEcho : public CutReplyConversation {
protected:
    void registerSubsystem() override
    {
        CutReplyConversation::registerSubsystem();
        data.write(QStringLiteral("Addressbook/address.dat"), "Office:Email:7:office@example.org\r\n");
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        AddressBook::ReadAddressBookFile();
        ASSERT_TRUE(FileHandling::ReadIspFile());
        FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Station 12"), false);
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
        Module1::gSession->setCurrentOcean(1);
    }

    // The files the transceiver stored from uploads whose bytes are exactly
    // the message file the "tr" line announced (lower case, as sent).
    QSet<QString> wholeUploads() const
    {
        QSet<QString> whole;
        const QByteArray sent = sim.sentByProgram();
        static const QRegularExpression stored(QStringLiteral("^stored (\\S+), (\\d+) bytes$"));
        for (const QByteArray& note : sim.pieces('#')) {
            const QRegularExpressionMatch m = stored.match(QString::fromLatin1(note));
            if (!m.hasMatch())
                continue;
            const QString name = m.captured(1).toLower();
            const qsizetype length = m.captured(2).toLongLong();
            const QByteArray line = "tr " + name.toLatin1() + " -b " + QByteArray::number(length) + "\r";
            const QByteArray file = data.read(QStringLiteral("Sent items/") + name);
            // Every upload of that name must carry the file's bytes.
            bool all = true;
            bool any = false;
            for (qsizetype at = sent.indexOf(line); at >= 0; at = sent.indexOf(line, at + 1)) {
                any = true;
                all = all && sent.mid(at + line.size(), length) == file.left(length);
            }
            if (any && all)
                whole.insert(name);
        }
        return whole;
    }
};

TEST_F(LateUploadEcho, NothingElseGoesIntoTheUploadAndNoUnsentMessageShowsSent)
{
    connect(R"({ "replies": [ { "command": "tr *", "delayMs": 5000, "lateEcho": true, "times": 1 } ] })");
    ASSERT_FALSE(HasFatalFailure());
    for (const char* text : {"First message.", "Second message.", "Third message."}) {
        SendLoop::Request r;
        r.to = QStringLiteral("Office;");
        r.subject = QStringLiteral("Report");
        r.text = QLatin1String(text);
        r.confirmation = false;
        ASSERT_TRUE(SendLoop::run(r).completed) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    }
    ASSERT_TRUE(runUntilIdle(60000)) << sim.conversation().toStdString();
    // The transceiver's sending cycle: taken over, then delivered.
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(poll("st -l"));

    ASSERT_TRUE(sim.pieces('#').join('|').contains("held back 5000 ms")) << sim.conversation().toStdString();
    const QSet<QString> whole = wholeUploads();
    const QByteArray notes = sim.pieces('#').join('|');
    // Whatever the transceiver stored from an upload is that upload's file.
    static const QRegularExpression stored(QStringLiteral("^stored (\\S+), \\d+ bytes$"));
    for (const QByteArray& note : sim.pieces('#')) {
        const QRegularExpressionMatch m = stored.match(QString::fromLatin1(note));
        if (m.hasMatch()) {
            EXPECT_TRUE(whole.contains(m.captured(1).toLower())) << note.toStdString() << "\n"
                                                                  << sim.conversation().toStdString();
        }
    }
    const QStringList index = sentIndex();
    ASSERT_EQ(index.size(), 3) << sim.conversation().toStdString();
    for (const QString& line : index) {
        const QString file = line.section(QLatin1Char(';'), 0, 0);
        const QString status = line.section(QLatin1Char(';'), 8, 8);
        if (status == QLatin1String("Sending") || status == QLatin1String("Delivered")
            || status == QLatin1String("ConfReq") || status == QLatin1String("Conf.OK")) {
            EXPECT_TRUE(whole.contains(file) && notes.contains((file + QStringLiteral(" queued as OUT.")).toLatin1()))
                << line.toStdString() << " shows sent, but the transceiver never transmitted that file\n"
                << sim.conversation().toStdString();
        }
    }
}

} // namespace
