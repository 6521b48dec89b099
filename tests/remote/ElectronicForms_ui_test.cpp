// The Forms menu lists the forms folder's pages by title, at most 64, and a
// chosen entry opens its form at the server's address in the browser view.
#include "FormsFixture.h"
#include "FormsHttpClient.h"

#include "core/MessageQueue.h"
#include "remote/HttpServer.h"
#include "shell/ui/ElectronicFormsWindow.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainMenu.h"
#include "support/SeamFakes.h"

#include <QAction>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Gives each test a main form with the forms window wired to it and a plain widget in place of the
// browser. The menu pointer is borrowed from the form and is valid only as long as the form lives.
class FormsMenuTest : public forms_test::FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        ElectronicFormsWindow::wire(form.get());
        menu = form->mainMenu();
    }
    void TearDown() override
    {
        // The form goes first, while what the base fixture set up still stands.
        form.reset();
        FormsFixture::TearDown();
    }
    // Gives "caption=file name" for the entries a user could choose. Hidden or disabled ones are
    // left out, so stale entries show up as a difference only if they can still be used.
    QStringList listed() const
    {
        QStringList captions;
        for (int i = 0; i < 64; ++i) {
            const QAction* entry = menu->formEntry(i);
            if (entry->isVisible() && entry->isEnabled())
                captions << entry->text() + QLatin1Char('=') + entry->data().toString();
        }
        return captions;
    }
    QAction* formsMenu() const { return menu->action(QStringLiteral("mnuForms")); }

    testing_support::ScopedSystemInfo screen;
    std::unique_ptr<MainForm> form;
    MainMenu* menu = nullptr;
};

// Three of the seven files count: the empty page, the .html, the upper-case .HTM and the .txt are
// passed over. The title tag is matched in any case, and a page with an empty title or none is
// listed by its file name without the extension.
TEST_F(FormsMenuTest, PagesListedByTitleOnlySmallHtmWithContent)
{
    page(QStringLiteral("catch.htm"), "<html><TITLE>Catch report</Title><body>x</body></html>");
    page(QStringLiteral("declaration.htm"), "<title></title>no title");
    page(QStringLiteral("arrival.htm"), "no title element");
    page(QStringLiteral("empty.htm"), "");
    page(QStringLiteral("long.html"), "<title>Long</title>");
    page(QStringLiteral("CAPS.HTM"), "<title>Caps</title>");
    page(QStringLiteral("notes.txt"), "<title>Notes</title>");
    formsMenu()->setVisible(true);
    EXPECT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 3);
    EXPECT_EQ(listed(), (QStringList {QStringLiteral("arrival=arrival.htm"), QStringLiteral("Catch report=catch.htm"),
                                      QStringLiteral("declaration=declaration.htm")}));
    EXPECT_TRUE(formsMenu()->isVisible());
    EXPECT_TRUE(formsMenu()->isEnabled());
    // Index 3 is the first entry after the three in use.
    EXPECT_FALSE(menu->formEntry(3)->isVisible());
    EXPECT_EQ(Module1::gErrorQueue->Count(), 0);
}

TEST_F(FormsMenuTest, SixtyFiveFormsListSixtyFourAndTellTheFolder)
{
    // Two digits, form00 to form64, make name order equal number order. Index 63 is therefore
    // form63.htm, and form64.htm is the one left out.
    for (int i = 0; i < 65; ++i)
        page(QStringLiteral("form%1.htm").arg(i, 2, 10, QLatin1Char('0')), "<title>Form</title>");
    EXPECT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 64);
    EXPECT_EQ(listed().size(), 64);
    EXPECT_EQ(menu->formEntry(63)->data().toString(), QStringLiteral("form63.htm"));
    // One message tells of the overflow, and it names the folder so that the user knows where to
    // delete.
    ASSERT_EQ(Module1::gErrorQueue->Count(), 1);
    EXPECT_EQ(Module1::gErrorQueue->Dequeue().toString(),
              QStringLiteral("Not all electronic forms could be shown in the menu. Only 64 forms can be shown. "
                             "Please delete unused forms from '")
                  + formsFolder() + QLatin1Char('\''));
}

TEST_F(FormsMenuTest, FewerFormsClearTheEntriesAfterThem)
{
    page(QStringLiteral("a.htm"), "a");
    page(QStringLiteral("b.htm"), "b");
    formsMenu()->setVisible(true);
    ASSERT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 2);
    // Entry 1 still holds b.htm from the first update. The second has to hide it and clear its
    // caption, or a deleted page would stay on offer.
    QFile::remove(formsFolder() + QStringLiteral("/b.htm"));
    EXPECT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 1);
    EXPECT_EQ(listed(), QStringList {QStringLiteral("a=a.htm")});
    EXPECT_EQ(menu->formEntry(1)->text(), QString());
}

TEST_F(FormsMenuTest, NoFolderNoMenu)
{
    QDir(formsFolder()).removeRecursively();
    // Shown beforehand, so that the hidden state found below can only come from the update.
    formsMenu()->setVisible(true);
    EXPECT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 0);
    EXPECT_FALSE(formsMenu()->isVisible());
}

TEST_F(FormsMenuTest, EmptyFolderHidesAndDisablesTheMenu)
{
    formsMenu()->setVisible(true);
    EXPECT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 0);
    EXPECT_FALSE(formsMenu()->isVisible());
    EXPECT_FALSE(formsMenu()->isEnabled());
}

TEST_F(FormsMenuTest, MenuUpdateRebuildsThroughTheInstalledServices)
{
    page(QStringLiteral("catch.htm"), "<title>Catch report</title>");
    // Goes through the seam rather than the static function, which shows that wire() installed an
    // implementation there and that it works on this form.
    Seam<ElectronicForms>::get().rebuildFormsMenu();
    EXPECT_EQ(listed(), QStringList {QStringLiteral("Catch report=catch.htm")});
}

// One row pairs the stored server settings with the address the browser view should be given. The
// placeholders are filled in during the test, as the port numbers are not known beforehand.
struct AddressCase {
    const char* name;
    const char* portSetting; // "{free}": a port nobody listens on
    const char* address;     // "{port}": the port listened on
    const char* localIp = nullptr; // nullptr: none stored
};

class OpeningAForm : public FormsMenuTest, public testing::WithParamInterface<AddressCase> {};

// Follows a form from the menu entry to the server's answer: settings and pages are stored, the
// entry is triggered, the address given to the view is checked, and the same address is then
// fetched.
TEST_P(OpeningAForm, EntryOpensTheServersAddressInTheBrowserView)
{
    QString portSetting = QString::fromLatin1(GetParam().portSetting);
    portSetting.replace(QStringLiteral("{free}"), QString::number(forms_test::freePort()));
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), portSetting);
    // A null pointer becomes a null string here, so the comparison below needs no check of its
    // own.
    const QString localIp = QString::fromLatin1(GetParam().localIp);
    if (localIp == QLatin1String("::1") && !forms_test::hasIPv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    // A setting that is absent is a case of its own, so nothing is stored for a null localIp.
    if (GetParam().localIp)
        setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalIP"), localIp);
    page(QStringLiteral("arrival.htm"), "<title>Arrival</title>");
    // The server replaces the tag with its port. The fetch at the end expects that number right
    // after the title.
    page(QStringLiteral("catch.htm"), "<title>Catch report</title><%=REQUESTSERVERPORT%>");
    // arrival.htm takes entry 0 and catch.htm entry 1, hence the 1 looked for in "[LastForm]" and
    // in the hot list.
    ASSERT_EQ(ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get()), 2);

    menu->formEntry(1)->trigger();

    HttpServer* server = ElectronicFormsWindow::server(form.get());
    ASSERT_TRUE(server->isListening());
    QString address = QString::fromLatin1(GetParam().address);
    // With the setting "0" the system picks the port, so the expected address can be built only
    // once the server is listening.
    address.replace(QStringLiteral("{port}"), QString::number(server->port()));
    ASSERT_NE(form->browserView(), nullptr);
    EXPECT_EQ(form->browserView()->property("formAddress").toString(), address);
    EXPECT_EQ(form->MessageLogShown, MainForm::FormsView);
    EXPECT_EQ(FileHandling::GetIniValue(QStringLiteral("[LastForm]")), QStringLiteral("1"));
    // Looks for the entry among all the hot list's items, so others in the list do no harm.
    bool counted = false;
    for (const HotListItem& item : form->hotList().GetItems())
        counted = counted || item.MenuId == 1;
    EXPECT_TRUE(counted);
    // The view's address reaches the server, and the page reports the port
    // the browser reached it on.
    EXPECT_EQ(forms_test::getUrl(QUrl(address)).bytes,
              "HTTP/1.1 200 OK\r\n\r\n<title>Catch report</title>" + QByteArray::number(server->port()));
}

INSTANTIATE_TEST_SUITE_P(Ports, OpeningAForm,
                         testing::Values(AddressCase {"ChosenPort", "{free}", "http://127.0.0.1:{port}/catch.htm"},
                                         AddressCase {"SystemsChoice", "0", "http://127.0.0.1:{port}/catch.htm"},
                                         AddressCase {"IPv6LoopbackWasWithoutBrackets", "0",
                                                      "http://[::1]:{port}/catch.htm", "::1"},
                                         AddressCase {"EveryAddressWasColonsAsHost", "0",
                                                      "http://127.0.0.1:{port}/catch.htm", "::"},
                                         AddressCase {"EveryIPv4Address", "0", "http://127.0.0.1:{port}/catch.htm",
                                                      "0.0.0.0"}),
                         [](const testing::TestParamInfo<AddressCase>& row) { return std::string(row.param.name); });

TEST_F(FormsMenuTest, FormsButtonReopensTheLastForm)
{
    setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QStringLiteral("0"));
    page(QStringLiteral("a.htm"), "a");
    page(QStringLiteral("b.htm"), "b");
    ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get());
    // The last form is stored as its menu index: "1" stands for the second page, b.htm.
    FileHandling::SetIniValue(QStringLiteral("[LastForm]"), QStringLiteral("1"), false);
    ASSERT_TRUE(menu->openLastForm(FileHandling::GetIniValue(QStringLiteral("[LastForm]"))));
    EXPECT_TRUE(form->browserView()->property("formAddress").toString().endsWith(QStringLiteral("/b.htm")));
}

// A web view as the program sees one: a "url" property and a
// loadFinished(bool) signal; it records every address it is sent to.
class RecordingWebView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl)
public:
    using QWidget::QWidget;
    QUrl url() const { return m_visited.isEmpty() ? QUrl() : QUrl(m_visited.last()); }
    // Records the address without loading anything, so the test itself decides when a load has
    // finished.
    void setUrl(const QUrl& url) { m_visited << url.toString(); }
    QStringList visited() const { return m_visited; }

private:
    QStringList m_visited;

signals:
    // Emitted by the tests in place of a real page load. Signals in a class defined in a .cpp file
    // need the .moc include at the end of the file.
    void loadFinished(bool ok);
};

class FormHandOff : public FormsMenuTest {
protected:
    void SetUp() override
    {
        FormsMenuTest::SetUp();
        // Has to follow the base SetUp, which installs the plain widget's factory. The form
        // already exists by then, yet view() still gives a RecordingWebView, as the view is made
        // only when a form is opened.
        MainForm::setBrowserFactory([](QWidget* parent) { return new RecordingWebView(parent); });
        setting(QStringLiteral("ElectronicForms"), QStringLiteral("LocalPort"), QStringLiteral("0"));
        page(QStringLiteral("a.htm"), "a");
        page(QStringLiteral("b.htm"), "b");
        ElectronicFormsWindow::UpdateElectronicFormsMenu(form.get());
    }
    void TearDown() override
    {
        // The factory is static and outlives this form, so the plain one is put back for whatever
        // runs next.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        FormsMenuTest::TearDown();
    }
    // Null when there is no view yet or when it is of another type.
    RecordingWebView* view() const { return qobject_cast<RecordingWebView*>(form->browserView()); }
    // The port is read at the time of the call, so this is meant for use after a form has been
    // opened.
    QString address(const char* file) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2")
            .arg(ElectronicFormsWindow::server(form.get())->port())
            .arg(QString::fromLatin1(file));
    }
};

// A chosen form first sends the view to about:blank, and the next loadFinished sends it on to the
// form. The address is then used up, so later signals, successful or not, leave the list at two
// addresses.
TEST_F(FormHandOff, FormIsOpenedOnceTheOldPageHasGone)
{
    menu->formEntry(0)->trigger();
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->visited(), QStringList {QStringLiteral("about:blank")}) << "the form waits for the blank page";
    emit view()->loadFinished(true);
    EXPECT_EQ(view()->visited(), (QStringList {QStringLiteral("about:blank"), address("a.htm")}));
    // The form's own loads (and its posts' answers) send it nowhere else.
    emit view()->loadFinished(true);
    emit view()->loadFinished(false);
    EXPECT_EQ(view()->visited().size(), 2);
}

// Each choice asks for the blank page again, hence two of them, but only one address is kept
// waiting. The first loadFinished opens b.htm, the second finds nothing waiting, and a.htm is
// never visited.
TEST_F(FormHandOff, FormChosenBeforeTheBlankPageLoadedReplacesTheFirst)
{
    menu->formEntry(0)->trigger();
    menu->formEntry(1)->trigger();
    emit view()->loadFinished(true);
    emit view()->loadFinished(true);
    EXPECT_EQ(view()->visited(),
              (QStringList {QStringLiteral("about:blank"), QStringLiteral("about:blank"), address("b.htm")}));
}

using StandIn = forms_test::FormsFixture;

// The fake stands before wire() is called, and wire() must leave an implementation that is already
// there. The single rebuild counted by the fake proves that the call did not go to the real one.
TEST_F(StandIn, InstalledFirstIsKept)
{
    testing_support::ScopedSystemInfo screen;
    MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
    testing_support::FakeElectronicForms fake;
    MainForm form;
    ElectronicFormsWindow::wire(&form);
    Seam<ElectronicForms>::get().rebuildFormsMenu();
    EXPECT_EQ(fake.rebuilds, 1);
}

} // namespace

#include "ElectronicForms_ui_test.moc"
