// A form posted to the server reaches the transceiver: the simulator gets
// the upload and the send command, and the status page tells the entry's
// state afterwards.
#include "FormsHttpClient.h"

#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/ui/DefaultISPForm.h"
#include "remote/HttpServer.h"
#include "remote/cHttpServerProcessing.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/SimulatorLinkTest.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using testsupport::child;

namespace {

// Runs the whole way of a posted form: a socket client writes to an HttpServer in this process,
// and the simulator's record shows which commands came out. The fixture sets up the sent items
// folder, the message handlers and the server; each test then starts the simulator itself,
// connected or not. The reply only acknowledges the form, so a test runs the program until idle
// before it looks at the upload.
class FormsSendTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override
    {
        FileHandling::ReadIniFile();
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        QDir().mkpath(Module1::gSentItemsDir);
        MessagingHandlers::registerHandlers();
        // Port 0 lets the system choose a free port, which the tests read back from server.port().
        ASSERT_EQ(server.listenOn(QHostAddress::LocalHost, 0), HttpServer::StartResult::Listening);
    }
    void unloadSubsystem() override
    {
        DefaultISPForm::unload();
        testsupport::runDeferredDeletes();
    }
    // Connected in the Indian Ocean with a provider whose LES is there.
    void connectWithProvider()
    {
        startSimulator(R"({"persona": "q726c"})");
        // The connection state is looked at only after this queued command has run and the program
        // is idle.
        Module1::QueueCommand(QStringLiteral("st -w"), false, false);
        ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
        ASSERT_TRUE(Module1::gSession->MesConnected());
        DefaultISPForm* dialog = DefaultISPForm::form(true);
        dialog->show();
        auto* combo = child<QComboBox>(dialog, "ISPComboBox");
        // findText gives -1 for a name not in the list, which would leave the box with nothing
        // selected.
        combo->setCurrentIndex(combo->findText(QStringLiteral("Nudol")));
        child<QPushButton>(dialog, "OKButton")->click();
    }
    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"; }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    // Declared last and so destroyed first, while the registry and the message boxes still exist.
    HttpServer server;
};

TEST_F(FormsSendTest, PostInTwoWritesIsSentThenItsStatusShown)
{
    connectWithProvider();
    // A failed ASSERT in the helper returns from the helper only, so the test has to stop itself
    // here.
    if (HasFatalFailure())
        return;
    // Connecting has already sent commands; the upload is looked for only in what follows this
    // position.
    const qsizetype before = sim.sentByProgram().size();
    const QByteArray body = "msgaddress=ops%40example.org&msgsubject=Catch&vessel=Aurora&msgtext=cod+12";
    // The first write ends after 20 bytes of the body, in the middle of the address (ops%40exa),
    // while Content-Length announces all of it. Answering on the first read would lose the rest.
    const forms_test::HttpReply reply = forms_test::exchange(
        server.port(), {"POST /TXMESSAGE HTTP/1.1\r\n" + host() + "Content-Type: application/x-www-form-urlencoded\r\n"
                            "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\nmsgaddress=ops%40exa",
                        body.mid(20)});
    // The captured Ref is the entry's file name, which must come back in the tr and tx commands
    // and in the status request.
    const QRegularExpressionMatch sent = QRegularExpression(QStringLiteral(
        "^HTTP/1.1 200 OK\r\n\r\n<HTML><BODY>Your request is being processed...<br>Ref:([0-9A-Z]+\\.out)</BODY></HTML>$"))
                                             .match(QString::fromLatin1(reply.bytes));
    ASSERT_TRUE(sent.hasMatch()) << reply.bytes.constData() << boxes.texts().join('|').toStdString();
    const QByteArray name = sent.captured(1).toLatin1();

    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    const QByteArray toTransceiver = sim.sentByProgram().mid(before);
    EXPECT_TRUE(toTransceiver.startsWith("tr " + name + " -b ")) << toTransceiver.constData();
    // %40 has become @ and + a blank; the values of vessel and msgtext are joined by a comma,
    // without their names.
    EXPECT_TRUE(toTransceiver.contains("TO:ops@example.org\r\nSUBJECT:Catch\r\nAurora,cod 12\r\n"))
        << toTransceiver.constData();
    EXPECT_TRUE(toTransceiver.contains("\r\ntx " + name + " -c 317 ")) << toTransceiver.constData();

    const forms_test::HttpReply status = forms_test::get(server.port(), "/REQUESTMSGSTATUS?REF=" + name);
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^HTTP/1.1 200 OK\r\n\r\n<HTML><BODY>Ref:") + QString::fromLatin1(name)
                           + QStringLiteral("<br>Status:(Initiated|Sending|Delivered)</BODY></HTML>$"))
            .match(QString::fromLatin1(status.bytes));
    EXPECT_TRUE(shown.hasMatch()) << status.bytes.constData();
}

TEST_F(FormsSendTest, DisconnectedTransceiverGivesError1003AndNothingIsSent)
{
    startSimulator(R"({"persona": "q726c"})");
    if (HasFatalFailure())
        return;
    // Only the simulator was started and no st command queued, so the transceiver is still
    // disconnected, which this test depends on.
    ASSERT_FALSE(Module1::gSession->MesConnected());
    const QByteArray body = "msgaddress=ops%40example.org&msgtext=cod";
    const forms_test::HttpReply reply = forms_test::exchange(
        server.port(),
        {"POST /txmessage HTTP/1.1\r\n" + host() + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body});
    // The error is told in the page's text; the HTTP status remains 200.
    EXPECT_EQ(reply.bytes, "HTTP/1.1 200 OK\r\n\r\n<HTML><BODY>Error 1003: The transceiver is not connected. Please "
                           "establish connection with transceiver before proceeding.</BODY></HTML>");
    // A command still waiting in the queue would not show in the simulator's record, so both are
    // checked.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_FALSE(sim.sentByProgram().contains("tx "));
}

} // namespace
