// The composer's own ways of sending, over a real line to the transceiver
// simulator: a message written in the distress editor, a default message on
// its function key, and the transceiver's UTC time put into the editor.
#include "ViewsFixture.h"

#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "messaging/MessagingHandlers.h"
#include "messaging/SentItemsStore.h"
#include "safety/ui/DistressPrompts.h"
#include "shell/WindowServices.h"
#include "support/SimulatorLinkTest.h"
#include "support/Widgets.h"
#include "views/ui/Composer.h"
#include "views/ui/EditorCommands.h"
#include "views/ui/SendingForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using testing_support::waitUntil;
using testsupport::child;

// A stand-in main window with the composer's controls, its status field, the
// distress editor's menu item and F1 to F8, whose command 400 runs Send as
// the window does; logged into AOR-E with LES 102 and the provider's 112.
class EditorSendTest : public testing_support::SimulatorLinkTest {
protected:
    // Prepares what sending needs in order: the ini file is read first and single settings are
    // changed after that, the address book file is written before it is read, and the composer is
    // attached once its controls exist. The failing ASSERTs leave just this method, so later steps
    // would then be missing.
    void registerSubsystem() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Definitions::initVocabularies();
        FileHandling::ReadIniFile();
        QDir(data.path()).mkpath(QStringLiteral("Sent items"));
        Module1::gSentItemsDir = data.file(QStringLiteral("Sent items"));
        QDir(data.path()).mkpath(QStringLiteral("Addressbook"));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        data.write(QStringLiteral("Addressbook/address.dat"), "Office:Email:7:office@example.org\r\n");
        AddressBook::ReadAddressBookFile();
        ASSERT_TRUE(FileHandling::ReadIspFile());
        FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Station 12"), false);
        FileHandling::SetIniValue(QStringLiteral("[Default LES East]"), QStringLiteral("102"), false);
        // Both defaults are stored for ocean 1, the same number connectInEast sets as the current
        // one. The two stations differ so that the tests can tell the routes apart: the distress
        // message goes out with "-c 102", the e-mail with "-c 112".
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
        MessagingHandlers::registerHandlers();

        editor = new QPlainTextEdit(&window);
        editor->setObjectName(QStringLiteral("Editor"));
        for (const char* name : {"ToFieldText", "CCFieldText", "BccFieldText", "SubjectFieldText"}) {
            auto* row = new QLineEdit(&window);
            row->setObjectName(QString::fromLatin1(name));
        }
        auto* status = new QLabel(QStringLiteral("East Atlantic"), &window);
        status->setObjectName(QStringLiteral("MobileStatusField"));
        distressItem = new QAction(QStringLiteral("&Distress Message Editor"), &window);
        distressItem->setObjectName(QStringLiteral("mnuViewDistressEditor"));
        for (int key = 1; key <= 8; ++key) {
            auto* item = new QAction(QStringLiteral("F%1").arg(key), &window);
            item->setObjectName(QStringLiteral("mnuF%1").arg(key));
        }
        // The callback reads the composer member when a command arrives, not when it is created.
        // The member is assigned only after attach returns, so command 400 must not come earlier.
        // Other numbers, such as the inserts 200, 203 and 207 on entering the distress editor, are
        // dropped here.
        composer = Composer::attach(&window, [this](int number) {
            if (number == 400)
                composer->SendMessage_Click();
        });
        ASSERT_NE(composer, nullptr);
    }
    // The send dialog is unloaded before the composer that opened it, and both go while the window
    // is still there. The pointer is cleared so that the callback cannot be left with a deleted
    // composer.
    void unloadSubsystem() override
    {
        SendingForm::unload();
        delete composer;
        composer = nullptr;
        testsupport::runDeferredDeletes();
    }

    // Connected and logged into AOR-E.
    void connectInEast()
    {
        // The empty argument leaves the simulator without settings of the test's own. The ocean is
        // set after connecting, and sending relies on it to find the station defaults made for
        // ocean 1.
        connect(QByteArray());
        Module1::gConfiguration->SetLastOcean(1);
        Module1::gSession->setCurrentOcean(1);
    }
    // OK in the send dialog that Send opened.
    void confirmSending()
    {
        // No dialog means that Send stopped early. The texts of the message boxes shown so far are
        // printed then, as they are likely to hold the reason.
        SendingForm* dialog = SendingForm::form(false);
        ASSERT_NE(dialog, nullptr) << boxes.texts().join('|').toStdString();
        ASSERT_TRUE(dialog->isVisible());
        child<QPushButton>(dialog, "OKButton")->click();
        testsupport::runDeferredDeletes();
    }
    QLineEdit* row(const char* name) { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // The command lines the program sent since connecting, uploads left out.
    QStringList commandLines() const
    {
        // Splitting at "\r" leaves a "\n" at the start of some lines, which trimming removes.
        // Uploaded text is told apart by its beginning alone, so no line of a test message may
        // start with one of the three commands.
        QStringList lines;
        for (const QByteArray& line : sentSinceConnect().split('\r')) {
            const QString l = QString::fromLatin1(line).trimmed();
            for (const char* command : {"tr ", "ls ", "tx "}) {
                if (l.startsWith(QLatin1String(command)))
                    lines << l;
            }
        }
        return lines;
    }
    QStringList indexLines() const
    {
        QString text = QString::fromLatin1(data.read(QStringLiteral("Sent items/OUT.IDX")));
        // Drops the line end of the last entry, which would otherwise split off as an extra empty
        // line. An empty index gives an empty list and not a list with one empty string.
        text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }
    // The file name of a message sent today: the date in six digits, then the counter padded to
    // two. Counter 1 on 7 March 2005 gives "05030701.out".
    static QString today(int counter)
    {
        return QDate::currentDate().toString(QStringLiteral("yyMMdd"))
            + QStringLiteral("%1.out").arg(counter, 2, 10, QLatin1Char('0'));
    }
    qint64 uploadSize(const QString& name) const
    {
        // The file ends with a line end of its own that the "tr" line does not announce.
        return data.read(QStringLiteral("Sent items/") + name).size() - 2;
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::RecordingLinkView view;
    SentItemsStore sentItems;
    // Refers to sentItems and is therefore declared after it: members are destroyed in reverse, so
    // the installation goes before the store it points to.
    Seam<SentItems>::Installation sentItemsInstalled {sentItems};
    QWidget window;
    QPlainTextEdit* editor = nullptr;
    QAction* distressItem = nullptr;
    Composer* composer = nullptr;
};

TEST_F(EditorSendTest, DistressEditorMessageGoesOutOnceToSearchAndRescue)
{
    connectInEast();
    row("ToFieldText")->setText(QStringLiteral("Office;"));
    distressItem->trigger();
    testsupport::runDeferredDeletes();
    auto* first = window.findChild<DistressEditorInfo1*>();
    ASSERT_NE(first, nullptr);
    child<QPushButton>(first, "OKButton")->click();
    testsupport::runDeferredDeletes();
    auto* second = window.findChild<DistressEditorInfo2*>();
    ASSERT_NE(second, nullptr);
    child<QPushButton>(second, "OKButton")->click();
    testsupport::runDeferredDeletes();
    // Stops the test here if the distress editor was not entered. Otherwise the message would go
    // on to be sent to "Office;" as ordinary mail.
    ASSERT_EQ(row("ToFieldText")->text(), QStringLiteral("SEARCH & RESCUE;"));
    editor->setPlainText(QStringLiteral("Fire in engine room, 12 persons on board."));

    Seam<ComposerKeys>::get().sendButtonClick();
    confirmSending();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    // The data folder starts without sent messages, so this one gets counter 1.
    const QString name = today(1);
    const qint64 size = uploadSize(name);
    ASSERT_GT(size, 0);
    // The whole list is compared, so a second upload or a second "tx" would fail the test. This is
    // what proves that the message goes out once.
    EXPECT_EQ(commandLines(), QStringList({QStringLiteral("tr %1 -b %2").arg(name).arg(size),
                                           QStringLiteral("ls %1").arg(name),
                                           QStringLiteral("tx %1 -c 102 -s 0 -t 0 -l 0 -a -n -v").arg(name)}))
        << sim.conversation().toStdString();
    // The upload is headed for the rescue service's telex "00000".
    EXPECT_TRUE(sentSinceConnect().contains(QStringLiteral("tr %1 -b %2\r00000+\r\n\r\nFire in engine room")
                                                .arg(name)
                                                .arg(size)
                                                .toLatin1()))
        << sim.conversation().toStdString();
    const QStringList index = indexLines();
    ASSERT_EQ(index.size(), 1);
    const QStringList fields = index.first().split(QLatin1Char(';'));
    ASSERT_EQ(fields.size(), 21) << index.first().toStdString();
    EXPECT_EQ(fields[0], name);
    // The index names the addressee "MRCC" here, while the text from the To row is kept apart in
    // field 17.
    EXPECT_EQ(fields[1], QStringLiteral("MRCC"));
    EXPECT_EQ(fields[2], QStringLiteral("102"));
    EXPECT_EQ(fields[3], QStringLiteral("Distress message"));
    EXPECT_EQ(fields[8], QStringLiteral("Initiated"));
    EXPECT_EQ(fields[17], QStringLiteral("SEARCH & RESCUE"));
    // Sent: the composer is empty and back in normal priority.
    EXPECT_EQ(Module1::gSession->MessagePriority(), 0);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    // The prompts are windows of their own and do not appear here. A message box in this list
    // would mean that something went wrong on the way.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(EditorSendTest, F3SendsItsDefaultMessage)
{
    connectInEast();
    // The "[Noon]" line heads the file but is not sent as text. The body expected below begins the
    // message with "Pos noon".
    data.write(QStringLiteral("Drafts/DefaultMsg3.txt"), "[Noon]\r\nPos noon\r\nall well");
    row("ToFieldText")->setText(QStringLiteral("Office;"));
    row("SubjectFieldText")->setText(QStringLiteral("Noon"));
    editor->setPlainText(QStringLiteral("draft that F3 replaces"));

    // 114 is the key code of F3, pressed without a modifier.
    Seam<ComposerKeys>::get().functionKey(114, 0);
    confirmSending();
    ASSERT_TRUE(runUntilIdle()) << sim.conversation().toStdString();

    const QString name = today(1);
    // The body is 55 bytes: 23 for the TO line, 14 for the SUBJECT line, 10 for "Pos noon", each
    // with its line end, and 8 for "all well". "tr" must announce 55, while the stored file has 57
    // because of its closing line end. The draft typed in the editor must not appear.
    const QByteArray body = "TO:office@example.org\r\nSUBJECT:Noon\r\nPos noon\r\nall well";
    EXPECT_EQ(data.read(QStringLiteral("Sent items/") + name), body + "\r\n");
    EXPECT_EQ(commandLines(), QStringList({QStringLiteral("tr %1 -b %2").arg(name).arg(body.size()),
                                           QStringLiteral("ls %1").arg(name),
                                           QStringLiteral("tx %1 -c 112 -s 0 -t 6 -l 0 -e 28 -n -v").arg(name)}))
        << sim.conversation().toStdString();
    // The simulator's own report confirms that as many bytes arrived as were announced. It gives
    // the file name in capitals.
    EXPECT_TRUE(sim.pieces('#').contains(QStringLiteral("stored %1, %2 bytes")
                                             .arg(name.toUpper())
                                             .arg(body.size())
                                             .toLatin1()))
        << sim.conversation().toStdString();
    ASSERT_EQ(indexLines().size(), 1);
    EXPECT_EQ(indexLines().first().section(QLatin1Char(';'), 0, 3),
              name + QStringLiteral(";office@example.org;112;E-Mail 7 Bit"));
}

TEST_F(EditorSendTest, InsertUtcDateAndTimeInsertsTheSimulatorsClock)
{
    // No ocean is set because nothing is sent. Just the clock of the simulator is fixed, and its
    // seconds must not show up in the inserted text.
    connect(R"({"status": {"clock": "2005-03-07T14:22:05"}})");
    bool ran = false;
    for (const EditorCommands::Command& c : EditorCommands::commands(&window)) {
        // If the command were not in the list, ran would stay false and the check after the loop
        // would fail.
        if (c.number == 204)
            ran = c.run();
    }
    EXPECT_TRUE(ran);
    // The answer comes over the line some time after the command has returned, so the test waits
    // for up to 20 seconds. The text arrives in the recording view and not in the window's editor,
    // which is why its line end is still "\r\n".
    ASSERT_TRUE(waitUntil([this] { return !view.editor.isEmpty(); }, 20000)) << sim.conversation().toStdString();
    EXPECT_EQ(view.editor, QStringLiteral("UTC Time: 07. March 2005 14:22\r\n")) << sim.conversation().toStdString();
}

} // namespace
