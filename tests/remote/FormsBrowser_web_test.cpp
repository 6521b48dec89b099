// The forms in the embedded browser: a form opened from the Forms menu and
// submitted reaches the transceiver, also for root without the engine's
// sandbox switch in the environment; a page of another origin posting to the
// send command is refused.
#include "core/FileHandling_DataFolders.h"
#include "remote/HttpServer.h"
#include "shell/ui/ElectronicFormsWindow.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/WebViewLibrary.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/FormsViewTest.h"
#include "support/Widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class FormsBrowserTest : public testing_support::FormsViewTest {
protected:
    void registerSubsystem() override
    {
        FormsViewTest::registerSubsystem();
        // The browser the program makes: the web view library's.
        MainForm::setBrowserFactory(
            [](QWidget* parent) { return MainForm::makeBrowser(WebViewLibrary::defaultPath(), parent); });
    }
    static QString pageText(QWebEngineView* view)
    {
        QString text;
        bool done = false;
        view->page()->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        testing_support::waitUntil([&] { return done; }, 5000);
        return text;
    }
    static bool waitForText(QWebEngineView* view, const QString& wanted)
    {
        return testing_support::waitUntil([&] { return pageText(view).contains(wanted); }, 20000);
    }
};

TEST_F(FormsBrowserTest, FormFromTheMenuIsSubmittedAndSent)
{
    connectWithProvider();
    if (HasFatalFailure())
        return;
    data.write(QStringLiteral("html/send.htm"),
               "<html><head><title>Send catch</title></head><body>Port <%=REQUESTSERVERPORT%>"
               "<form id='f' method='post' action='/TXMESSAGE'>"
               "<input name='msgaddress' value='ops@example.org'><input name='msgsubject' value='Catch'>"
               "<input name='msgtext' value='cod 12'></form></body></html>");
    openMainWindow();
    ASSERT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 1);
    QAction* entry = form->mainMenu()->formEntry(0);
    ASSERT_EQ(entry->text(), QStringLiteral("Send catch"));
    entry->trigger();

    auto* view = qobject_cast<QWebEngineView*>(form->browserView());
    ASSERT_NE(view, nullptr);
    const quint16 port = ElectronicFormsWindow::server(form.get())->port();
    ASSERT_TRUE(waitForText(view, QStringLiteral("Port %1").arg(port))) << pageText(view).toStdString();
    EXPECT_EQ(view->url().toString(), QStringLiteral("http://127.0.0.1:%1/send.htm").arg(port));

    const qsizetype before = sim.sentByProgram().size();
    view->page()->runJavaScript(QStringLiteral("document.getElementById('f').submit()"));
    ASSERT_TRUE(waitForText(view, QStringLiteral("Your request is being processed..."))) << pageText(view).toStdString();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();
    const QByteArray sent = sim.sentByProgram().mid(before);
    EXPECT_TRUE(sent.contains("TO:ops@example.org\r\nSUBJECT:Catch\r\ncod 12\r\n")) << sent.constData();
    EXPECT_TRUE(sent.contains("\r\ntx ")) << sent.constData();
}

TEST_F(FormsBrowserTest, PageOfAnotherOriginCannotSend)
{
    connectWithProvider();
    if (HasFatalFailure())
        return;
    openMainWindow();
    HttpServer* server = ElectronicFormsWindow::server(form.get());
    ASSERT_EQ(server->start(), HttpServer::StartResult::Listening);
    form->ShowFormsBrowser();
    auto* view = qobject_cast<QWebEngineView*>(form->browserView());
    ASSERT_NE(view, nullptr);

    const qsizetype before = sim.sentByProgram().size();
    view->setHtml(QStringLiteral("<form id='f' method='post' action='http://127.0.0.1:%1/TXMESSAGE'>"
                                 "<input name='msgaddress' value='ops@example.org'><input name='msgtext' value='x'>"
                                 "</form><script>document.getElementById('f').submit()</script>")
                      .arg(server->port()),
                  QUrl(QStringLiteral("http://other.example/")));
    ASSERT_TRUE(waitForText(view, QStringLiteral("Request refused."))) << pageText(view).toStdString();
    runUntilIdle();
    EXPECT_FALSE(sim.sentByProgram().mid(before).contains("tx ")) << sim.conversation().toStdString();
}

// The web engine ends the program that starts it as root with its sandbox
// on. The switch is set for root only, and a value already there is kept.
TEST(FormsViewAsRoot, SandboxOffForRootOnly)
{
    const QByteArray before = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    EXPECT_FALSE(WebViewLibrary::switchSandboxOffForRoot(false));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    EXPECT_TRUE(WebViewLibrary::switchSandboxOffForRoot(true));
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "yes");
    EXPECT_TRUE(WebViewLibrary::switchSandboxOffForRoot(true));
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "yes");
    if (wasSet)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", before);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

// Opening a form as root ended the program at once (exit code 1, the running
// marker left behind). The form test again, in a program of its own started
// as the operator would start it: without the switch in its environment.
TEST(FormsViewAsRoot, FormOpensAndSendsWithoutTheSwitchInTheEnvironment)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the engine refuses its sandbox to root only";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FormsBrowserTest.FormFromTheMenuIsSubmittedAndSent")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test."))) << output.toStdString();
}

} // namespace
