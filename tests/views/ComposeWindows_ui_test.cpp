// The send dialog, the transmit-password dialog and the composer, driven
// offscreen through their controls' object names.
#include "ViewsFixture.h"

#include "core/UsefullRoutines_Passwords.h"
#include "core/ui/MsgOceanRegionNotFound.h"
#include "messaging/AddressBook.h"
#include "messaging/IspTable.h"
#include "messaging/ui/AddressListForm.h"
#include "shell/WindowServices.h"
#include "shell/ui/MainForm.h"
#include "support/Widgets.h"
#include "views/ComposerRows.h"
#include "views/ui/Composer.h"
#include "views/ui/SendingForm.h"
#include "views/ui/VerifyTransmitPasswordForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using testsupport::child;
using views_testing::ViewsTest;

// Saves a picture of a window when $KESTROVA_GRAB_DIR names a folder, for
// looking at it as the operator would.
void grab(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KESTROVA_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every label, check box and button shows its whole text.
void expectTextsFit(QWidget* w)
{
    for (QLabel* l : w->findChildren<QLabel*>()) {
        // Hidden labels are not seen by the operator, and a wrapping label may rightly be narrower
        // than its text, so neither is measured.
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty())
            continue;
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->objectName().toStdString();
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->objectName().toStdString();
    }
}

// A book, the built-in providers and a region with its LES, as for sending.
class ComposeTest : public ViewsTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the lines below work in the data folder and on the
        // global configuration and session.
        ViewsTest::SetUp();
        QDir(data.path()).mkpath(QStringLiteral("Addressbook"));
        FileHandling::SetIniValue(QStringLiteral("[addressbook]"), data.file(QStringLiteral("Addressbook")), false);
        data.write(QStringLiteral("Addressbook/address.dat"),
                   "Agent:Telex:5:123456:12\r\nOffice:Email:7:office@example.org\r\n");
        AddressBook::ReadAddressBookFile();
        ASSERT_TRUE(FileHandling::ReadIspFile());
        FileHandling::SetIniValue(QStringLiteral("[Default ISP]"), QStringLiteral("Station 12"), false);
        FileHandling::SetIniValue(QStringLiteral("[Default LES East]"), QStringLiteral("102"), false);
        // The two stations differ so that a test can tell them apart: 112 is shown beside the
        // e-mail provider, 102 as the ordinary default.
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetDefaultISPLes(1, QStringLiteral("112"));
        Module1::gConfiguration->SetLastOcean(1);
        Module1::gSession->setCurrentOcean(1);
    }
    void TearDown() override
    {
        // The windows are unloaded before the base class ends its part. Those waiting for
        // deleteLater() are then destroyed by hand, as no event loop runs between tests, and a
        // window left over would still be loaded in the next one.
        SendingForm::unload();
        VerifyTransmitPasswordForm::unload();
        MsgOceanRegionNotFound::unload();
        testsupport::runDeferredDeletes();
        ViewsTest::TearDown();
    }
    testing_support::FakePcPrinter printer;
};

// ---- The send dialog ----------------------------------------------------------

class SendingFormTest : public ComposeTest {
protected:
    // Opens the dialog by the same call the program uses. The function returns a value, so it can
    // only use EXPECT, which does not end the test; callers check the pointer again before they
    // use it.
    SendingForm* open()
    {
        Module1::ShowSendingForm();
        SendingForm* f = SendingForm::form(false);
        EXPECT_NE(f, nullptr);
        return f;
    }
    // The tests write the To row, subject and text here before the dialog opens. clears counts how
    // often the dialog emptied them.
    testing_support::FakeComposerFields composer;
};

TEST_F(SendingFormTest, OpensWithTheStoredChoicesAndTheDefaults)
{
    // The row must be filled before open(), because without an address the dialog is refused.
    composer.toRow = QStringLiteral("Office;");
    // Both settings are stored before the dialog opens, with opposite values, so that the two
    // boxes cannot both be right by chance.
    setSetting(QStringLiteral("Settings"), QStringLiteral("MsgConfirmation"), QStringLiteral("0"));
    setSetting(QStringLiteral("Config"), QStringLiteral("PrintMessage"), QStringLiteral("1"));
    SendingForm* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sending...."));
    EXPECT_TRUE(child<QRadioButton>(f, "TextInEditorOption")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(f, "ConfirmationCheck")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "PrintCheck")->isChecked());
    EXPECT_FALSE(child<QComboBox>(f, "DateCombo")->isEnabled());
    EXPECT_EQ(child<QLabel>(f, "DefaultEMailLESLabel")->text(), QStringLiteral("Station 12 (LES 112)"));
    EXPECT_EQ(child<QLabel>(f, "DefaultLESLabel")->text(), QStringLiteral("102"));
    EXPECT_FALSE(child<QCheckBox>(f, "DESCheckBox")->isVisible());

    // What the operator changes stays: repainting never resets the box.
    child<QCheckBox>(f, "ConfirmationCheck")->setChecked(true);
    f->repaint();
    // Lets any work still posted by the repaint run, so that a box reset late would be noticed by
    // the next check.
    QApplication::processEvents();
    EXPECT_TRUE(child<QCheckBox>(f, "ConfirmationCheck")->isChecked());

    // click() also emits clicked(), which setChecked() does not, so the dialog reacts as it does
    // to the operator.
    child<QCheckBox>(f, "SendingLaterCheck")->click();
    EXPECT_TRUE(child<QComboBox>(f, "DateCombo")->isEnabled());
    // The hour 9 and the minute 5 must come out as "09" and "05", with two digits like the entries
    // of the boxes.
    f->presetLaterSending(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    EXPECT_EQ(child<QComboBox>(f, "DateCombo")->currentText(), QStringLiteral("14"));
    EXPECT_EQ(child<QComboBox>(f, "MonthCombo")->currentText(), QStringLiteral("December"));
    EXPECT_EQ(child<QComboBox>(f, "HourCombo")->currentText(), QStringLiteral("09"));
    EXPECT_EQ(child<QComboBox>(f, "MinuteCombo")->currentText(), QStringLiteral("05"));
    expectTextsFit(f);
    grab(f, QStringLiteral("send-dialog"));
}

TEST_F(SendingFormTest, DistressLocksConfirmationOnAndSendingLaterOff)
{
    composer.toRow = QStringLiteral("SEARCH & RESCUE;");
    // The stored choice is off, so a box that is checked below can only have been set by the
    // distress priority.
    setSetting(QStringLiteral("Settings"), QStringLiteral("MsgConfirmation"), QStringLiteral("0"));
    Module1::gSession->setMessagePriority(1);
    SendingForm* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(child<QCheckBox>(f, "ConfirmationCheck")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(f, "ConfirmationCheck")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(f, "SendingLaterCheck")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(f, "SendingLaterCheck")->isEnabled());
}

TEST_F(SendingFormTest, NoAddressNoDialog)
{
    Module1::ShowSendingForm();
    // The refusal comes before the window is made: it is not merely hidden, it was never loaded.
    EXPECT_FALSE(SendingForm::isLoaded());
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("You have to select minimum one destination address!")});
}

TEST_F(SendingFormTest, FileFromDiskWithoutAFileIsRefused)
{
    composer.toRow = QStringLiteral("Office;");
    SendingForm* f = open();
    ASSERT_NE(f, nullptr);
    // setChecked() selects the option without emitting clicked(), and no file is chosen before OK
    // is pressed.
    child<QRadioButton>(f, "FileFromDiskOption")->setChecked(true);
    child<QPushButton>(f, "OKButton")->click();
    EXPECT_EQ(boxes.texts().size(), 1);
    // A refused send queues nothing and leaves the dialog open, so the operator can correct the
    // entry.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(f->isVisible());
}

TEST_F(SendingFormTest, LaterSendingWithAnInvalidDateIsRefused)
{
    composer.toRow = QStringLiteral("Office;");
    SendingForm* f = open();
    ASSERT_NE(f, nullptr);
    child<QCheckBox>(f, "SendingLaterCheck")->click();
    // The entry begins with a usable hour but goes on after it. Reading only the leading 7 would
    // let it pass, so the entry has to be judged as a whole.
    child<QComboBox>(f, "HourCombo")->setCurrentText(QStringLiteral("7 -x"));
    child<QPushButton>(f, "OKButton")->click();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Please choose a valid date and time for the later sending.")});
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
}

TEST_F(SendingFormTest, OkSendsPrintsTheSentTextEmptiesTheComposerAndShowsTheSentItems)
{
    composer.toRow = QStringLiteral("Office;");
    composer.subjectRow = QStringLiteral("Subject line");
    composer.text = QStringLiteral("First line\r\nSecond line");
    Module1::gSession->setMessagePriority(0);
    SendingForm* f = open();
    ASSERT_NE(f, nullptr);
    child<QCheckBox>(f, "PrintCheck")->setChecked(true);
    child<QPushButton>(f, "OKButton")->click();
    // The dialog closes itself with deleteLater(), so it counts as unloaded only after the
    // deferred deletes have run.
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("tx "))) << Module1::gCommandQueue.toStdString();
    EXPECT_EQ(composer.clears, 1);
    EXPECT_TRUE(view.events.contains(QStringLiteral("showSentItems")));
    EXPECT_FALSE(SendingForm::isLoaded());
    ASSERT_EQ(printer.jobs.size(), 1);
    // The printed copy has one empty line at the top and no left margin, unlike a print through
    // CommonDialogs::PrintText.
    EXPECT_EQ(printer.jobs.first().lines,
              (QStringList {QString(), QStringLiteral("First line"), QStringLiteral("Second line")}));
}

// The file's text is sent, and printed whole, not the editor's.
TEST_F(SendingFormTest, FileFromDiskSendsAndPrintsTheFilesText)
{
    composer.toRow = QStringLiteral("Office;");
    composer.text = QStringLiteral("Editor text");
    QDir(data.path()).mkpath(QStringLiteral("Drafts"));
    data.write(QStringLiteral("Drafts/note.txt"), "From the file\r\nSecond line");
    Module1::gDraftsDir = data.file(QStringLiteral("Drafts"));
    SendingForm* f = open();
    ASSERT_NE(f, nullptr);
    child<QCheckBox>(f, "PrintCheck")->setChecked(true);
    // A real click is needed here, as it is what opens the file dialog that is looked up next.
    child<QRadioButton>(f, "FileFromDiskOption")->click();
    auto* dialog = f->findChild<QFileDialog*>(QStringLiteral("SelectFileFromDiskDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open text file"));
    dialog->selectFile(data.file(QStringLiteral("Drafts/note.txt")));
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(child<QLineEdit>(f, "FileNameText")->text(), data.file(QStringLiteral("Drafts/note.txt")));
    child<QPushButton>(f, "OKButton")->click();
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs.first().lines,
              (QStringList {QString(), QStringLiteral("From the file"), QStringLiteral("Second line")}));
    // The name is the date and a counter, 261214 and 01, so this line relies on the test's day
    // being 14 December 2026. The stored file shows what was sent, apart from what was printed.
    const QString sent = QString::fromLatin1(data.read(QStringLiteral("Sent items/26121401.out")));
    EXPECT_TRUE(sent.contains(QStringLiteral("From the file"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("Editor text")));
}

TEST_F(SendingFormTest, FailureKeepsTheComposer)
{
    composer.toRow = QStringLiteral("Agent;");
    // Agent is a telex address and goes by the region's default LES. With that emptied the dialog
    // still opens, and the send fails only after OK.
    Module1::gConfiguration->SetDefaultLes(1, QString());
    SendingForm* f = open();
    ASSERT_NE(f, nullptr);
    child<QPushButton>(f, "OKButton")->click();
    testsupport::runDeferredDeletes();
    // The dialog closes even after a failure, but the rows and the text stay, so that the operator
    // can try again.
    EXPECT_EQ(composer.clears, 0);
    EXPECT_EQ(composer.toRow, QStringLiteral("Agent;"));
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_FALSE(SendingForm::isLoaded());
}

// ---- The transmit password ----------------------------------------------------

class PasswordTest : public ComposeTest {
protected:
    // Takes the password in its stored form, hashed or old, and not as it is typed.
    void storePassword(const QString& stored)
    {
        setSetting(QStringLiteral("Config"), QStringLiteral("Transmit Password"), stored);
    }
    // Goes straight to the password dialog without the Send command that leads to it in the
    // program. No password is checked until OK or Enter.
    VerifyTransmitPasswordForm* open()
    {
        VerifyTransmitPasswordForm* f = VerifyTransmitPasswordForm::form();
        f->showEmpty();
        return f;
    }
    testing_support::FakeComposerFields composer;
};

TEST_F(PasswordTest, WrongPasswordIsRefusedAndTheBoxEmptied)
{
    composer.toRow = QStringLiteral("Office;");
    storePassword(UsefullRoutines::HashPassword(QStringLiteral("secret"), 1000));
    VerifyTransmitPasswordForm* f = open();
    auto* box = child<QLineEdit>(f, "Password");
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box->maxLength(), 20);
    box->setText(QStringLiteral("guess"));
    child<QPushButton>(f, "OKButton")->click();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Invalid Transmit Password!")});
    // After a wrong entry the box is emptied but the dialog stays, ready for another try, and the
    // send dialog is not reached.
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(SendingForm::isLoaded());
    expectTextsFit(f);
    grab(f, QStringLiteral("password-dialog"));
}

TEST_F(PasswordTest, EnterWithTheRightPasswordOpensTheSendDialog)
{
    // The password alone is not enough: the send dialog that follows also refuses to open without
    // an address.
    composer.toRow = QStringLiteral("Office;");
    storePassword(UsefullRoutines::HashPassword(QStringLiteral("secret"), 1000));
    VerifyTransmitPasswordForm* f = open();
    auto* box = child<QLineEdit>(f, "Password");
    QTest::keyClicks(box, QStringLiteral("secret"));
    QTest::keyClick(box, Qt::Key_Return);
    // The password dialog closes with deleteLater(); it is still loaded until this line has run.
    testsupport::runDeferredDeletes();
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_TRUE(SendingForm::isLoaded());
    EXPECT_TRUE(SendingForm::form(false)->isVisible());
    EXPECT_FALSE(VerifyTransmitPasswordForm::isLoaded());
}

TEST_F(PasswordTest, OldStoredFormIsStoredAgainAsAHash)
{
    composer.toRow = QStringLiteral("Office;");
    // The older stored form must still be accepted. One right entry is enough to replace it by the
    // hashed form.
    storePassword(UsefullRoutines::EncodeNibbleText(QStringLiteral("old")));
    VerifyTransmitPasswordForm* f = open();
    child<QLineEdit>(f, "Password")->setText(QStringLiteral("old"));
    child<QPushButton>(f, "OKButton")->click();
    const QString stored = UsefullRoutines::GetSettingEx(Definitions::gProductName, QStringLiteral("Config"),
                                                         QStringLiteral("Transmit Password"));
    // Only the prefix that marks the hashed form is compared; the rest of the stored text is left
    // open.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$"))) << stored.toStdString();
    EXPECT_TRUE(SendingForm::isLoaded());
}

// ---- The composer -------------------------------------------------------------

// The controls of the main window the composer works on.
class ComposerHost : public QWidget {
public:
    // Gives the controls the object names they have on the main window. No SendButton is made
    // here: it appears once the composer has been attached, and tests look it up by name.
    ComposerHost()
    {
        auto line = [this](const char* name) {
            auto* l = new QLineEdit(this);
            l->setObjectName(QString::fromLatin1(name));
            return l;
        };
        to = line("ToFieldText");
        cc = line("CCFieldText");
        bcc = line("BccFieldText");
        subject = line("SubjectFieldText");
        editor = new QPlainTextEdit(this);
        editor->setObjectName(QStringLiteral("Editor"));
        // The Send command decides by this text whether it may go on, so tests that press Send put
        // their own status here.
        status = new QLabel(QStringLiteral("Logged in AOR-E"), this);
        status->setObjectName(QStringLiteral("MobileStatusField"));
        toButton = new QPushButton(QStringLiteral("To..."), this);
        toButton->setObjectName(QStringLiteral("ToButton"));
        toButton->setGeometry(2, 64, 79, 19);
        to->setGeometry(84, 64, 300, 20);
        cc->setGeometry(84, 89, 300, 20);
        bcc->setGeometry(84, 114, 300, 20);
        subject->setGeometry(84, 139, 300, 20);
        editor->setGeometry(84, 164, 300, 120);
        resize(400, 300);
    }
    // These point to children of the host, which deletes them with itself.
    QLineEdit* to;
    QLineEdit* cc;
    QLineEdit* bcc;
    QLineEdit* subject;
    QPlainTextEdit* editor;
    QLabel* status;
    QPushButton* toButton;
};

class ComposerTest : public ComposeTest {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        // The callback only notes the number of each command and runs none, so a test can see what
        // was asked for without the rest of the program.
        composer = Composer::attach(&host, [this](int number) { commands << number; });
        ASSERT_NE(composer, nullptr);
        host.show();
    }
    void TearDown() override
    {
        // The composer goes while the host and its controls still exist, and before the base class
        // unloads the dialogs it may have opened.
        delete composer;
        ComposeTest::TearDown();
    }
    // Sends the event straight to the row. The real focus does not move, so the window need not be
    // active, and a row can be left twice in one test.
    void leave(QLineEdit* row)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(row, &out);
    }
    ComposerHost host;
    Composer* composer = nullptr;
    QList<int> commands;
};

struct RowCase {
    const char* name;
    const char* typed;
    // 1 is distress, 0 a normal message.
    quint8 priority;
    const char* row; // "To", "Cc" or "Bcc"
    const char* after;
};

class RowNormalisation : public ComposerTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowNormalisation, OnLeavingTheRow)
{
    const RowCase& c = GetParam();
    Module1::gSession->setMessagePriority(c.priority);
    // The comparison goes through QByteArray because == on two plain character pointers would
    // compare addresses and not the text.
    QLineEdit* row = QByteArray(c.row) == "To" ? host.to : QByteArray(c.row) == "Cc" ? host.cc : host.bcc;
    row->setText(QString::fromLatin1(c.typed));
    leave(row);
    EXPECT_EQ(row->text(), QString::fromLatin1(c.after));
    // Takes out whatever the settling queued; these cases do not check it.
    queuedTexts();
}

// In the first row " Office ; ;Agent " is cut at the semicolons, the blanks around each item go,
// the empty item is dropped, and every name left gets a semicolon: "Office;Agent;". Under distress
// nothing is touched, not even the blank at the front or the x after the semicolon.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowNormalisation,
    ::testing::Values(RowCase {"BlanksAndEmptyItemsGo", " Office ; ;Agent ", 0, "To", "Office;Agent;"},
                      RowCase {"EmptyRowStaysEmpty", "", 0, "Cc", ""},
                      RowCase {"BccToo", "Office", 0, "Bcc", "Office;"},
                      RowCase {"DistressToIsLeftAlone", " SEARCH & RESCUE; x", 1, "To", " SEARCH & RESCUE; x"}),
    [](const auto& row) { return std::string(row.param.name); });

// A name the book does not hold is offered for adding; declined, it goes.
TEST_F(ComposerTest, DeclinedUnknownNameLeavesTheRow)
{
    // The answer is given beforehand, because the question comes up and is answered while leave()
    // is still running.
    boxes.answer(platform::MbResultNo);
    host.to->setText(QStringLiteral("Office;Nobody"));
    leave(host.to);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Do you want to add Nobody to the address book ?")});
    EXPECT_EQ(host.to->text(), QStringLiteral("Office;"));
}

TEST_F(ComposerTest, CtrlKNormalisesAtOnce)
{
    host.to->setText(QStringLiteral("office ;Agent"));
    QTest::keyClick(host.to, Qt::Key_K, Qt::ControlModifier);
    // The name takes the spelling of the address book, so "office" becomes "Office", and the row
    // is settled without being left.
    EXPECT_EQ(host.to->text(), QStringLiteral("Office;Agent;"));
}

TEST_F(ComposerTest, EnterInTheSubjectGoesToTheEditorCtrlEnterDoesNot)
{
    host.activateWindow();
    // hasFocus() is true only in the active window, so without this wait the last check could fail
    // for reasons that have nothing to do with the Enter key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    host.subject->setFocus();
    QTest::keyClick(host.subject, Qt::Key_Return);
    EXPECT_TRUE(host.editor->hasFocus());
}

TEST_F(ComposerTest, KeysInCcWhileDistressQueueTheNotice)
{
    Module1::gSession->setMessagePriority(1);
    QTest::keyClick(host.cc, Qt::Key_X);
    EXPECT_EQ(queuedTexts(),
              QStringList {QStringLiteral("Distress priority selected; modification of this field is not possible")});
    // The key is not swallowed: the letter still arrives and only the notice is queued. Locking
    // the row is the work of EnableEditorGUI(), which this test does not call.
    EXPECT_EQ(host.cc->text(), QStringLiteral("x"));
}

struct HotKeyCase {
    const char* name;
    int keyCode;
    // The modifiers as added bits: 1 for Shift, 2 for Ctrl, 4 for Alt. Ctrl+Shift is 3 and so does
    // not count as Ctrl alone.
    int shift;
    bool bccVisible;
    ComposerRows::HotKey expected;
};

// hotKey() gets all it needs as arguments, so these cases need no window, no composer and no data
// folder.
class ComposerHotKey : public ::testing::TestWithParam<HotKeyCase> {};

TEST_P(ComposerHotKey, FirstMatchWins)
{
    const HotKeyCase& c = GetParam();
    EXPECT_EQ(ComposerRows::hotKey(c.keyCode, c.shift, c.bccVisible), c.expected);
}

// The key codes of letters are those of their capitals, 65 for A. Alt+B leads to the Bcc picker
// only while that row is shown, whereas Alt+C leads to the Cc picker even with its row hidden.
INSTANTIATE_TEST_SUITE_P(
    Keys, ComposerHotKey,
    ::testing::Values(HotKeyCase {"CtrlA", 65, 2, true, ComposerRows::HotKey::SelectAllText},
                      HotKeyCase {"CtrlShiftAIsNothing", 65, 3, true, ComposerRows::HotKey::None},
                      HotKeyCase {"AltT", 84, 4, true, ComposerRows::HotKey::ToPicker},
                      HotKeyCase {"AltFullStop", 190, 4, true, ComposerRows::HotKey::ToPicker},
                      HotKeyCase {"AltCWithCcHidden", 67, 4, false, ComposerRows::HotKey::CcPicker},
                      HotKeyCase {"AltBWithBccHidden", 66, 4, false, ComposerRows::HotKey::None},
                      HotKeyCase {"AltBWithBccShown", 66, 4, true, ComposerRows::HotKey::BccPicker}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ComposerTest, CtrlASelectsTheEditorsTextFromAnyRow)
{
    host.editor->setPlainText(QStringLiteral("all of it"));
    host.to->setText(QStringLiteral("Office;"));
    // The key is handed in through the seam with no row named; 65 with 2 is Ctrl+A. The editor's
    // text must be selected and the To row left as it is.
    Seam<ComposerKeys>::get().composerHotKey(65, 2);
    EXPECT_EQ(host.editor->textCursor().selectedText(), QStringLiteral("all of it"));
    EXPECT_TRUE(host.to->selectedText().isEmpty());
}

TEST_F(ComposerTest, SendKeysAndButtonRunTheSendCommand)
{
    Seam<ComposerKeys>::get().sendButtonClick();
    child<QPushButton>(&host, "SendButton")->click();
    // Two entries, one for the key path and one for the button: each way runs the command exactly
    // once.
    EXPECT_EQ(commands, (QList<int> {400, 400}));
}

TEST_F(ComposerTest, EditorTakesOnlyWindows1252AndRefusesTextPastTheLimit)
{
    // The accented e and the euro sign exist in Windows-1252 and stay; the Chinese character does
    // not and becomes a question mark.
    host.editor->insertPlainText(QStringLiteral("caf\u00e9 \u20ac \u4e2d"));
    EXPECT_EQ(host.editor->toPlainText(), QStringLiteral("caf\u00e9 \u20ac ?"));

    // Two characters are left free. "bcd" would go one past the limit and is refused as a whole,
    // not cut to "bc"; "bc" afterwards fits exactly and is taken.
    host.editor->setPlainText(QString(ComposerRows::kEditorMaxLength - 2, QLatin1Char('a')));
    // Clears what filling the editor may have queued, so that the count below covers only the
    // refused insertion.
    queuedTexts();
    host.editor->moveCursor(QTextCursor::End);
    host.editor->insertPlainText(QStringLiteral("bcd"));
    EXPECT_EQ(host.editor->toPlainText().size(), ComposerRows::kEditorMaxLength - 2);
    EXPECT_FALSE(host.editor->toPlainText().contains(QLatin1Char('b')));
    EXPECT_EQ(queuedTexts().size(), 1);
    host.editor->insertPlainText(QStringLiteral("bc"));
    EXPECT_EQ(host.editor->toPlainText().size(), ComposerRows::kEditorMaxLength);
}

TEST_F(ComposerTest, EditorLineEndsCountAsTwoForTheLimit)
{
    // One character is left free, but a line end counts as two (carriage return and line feed), so
    // it would go one past the limit and is refused.
    host.editor->setPlainText(QString(ComposerRows::kEditorMaxLength - 1, QLatin1Char('a')));
    host.editor->moveCursor(QTextCursor::End);
    host.editor->insertPlainText(QStringLiteral("\n"));
    EXPECT_EQ(host.editor->toPlainText().size(), ComposerRows::kEditorMaxLength - 1);
    // The text handed out through the seam has the same length, which shows that no line end got
    // in there either.
    EXPECT_EQ(Seam<ComposerFields>::get().editorText().size(), ComposerRows::kEditorMaxLength - 1);
}

TEST_F(ComposerTest, DistressColoursAndLocksTheRows)
{
    Module1::gSession->setMessagePriority(1);
    composer->EnableEditorGUI(false);
    EXPECT_EQ(host.to->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(host.editor->palette().color(QPalette::Text), QColor(Qt::red));
    // The To row is locked by read-only and stays enabled, while Cc and the subject are disabled
    // altogether.
    EXPECT_TRUE(host.to->isReadOnly());
    EXPECT_TRUE(host.to->isEnabled());
    EXPECT_FALSE(host.cc->isEnabled());
    EXPECT_FALSE(host.subject->isEnabled());

    // The way back is tested on the same controls: the colour and both kinds of lock must go
    // again, or a normal message could not be written after a distress one.
    Module1::gSession->setMessagePriority(0);
    composer->EnableEditorGUI(true);
    EXPECT_NE(host.to->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(host.to->isReadOnly());
    EXPECT_TRUE(host.cc->isEnabled());
}

struct SwitchCase {
    const char* name;
    const char* to;
    const char* toAfter;
};

class EditorSwitch : public ComposerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(EditorSwitch, PutsTheSavedRowsBackOnlyAfterTheDistressEditor)
{
    Module1::gSession->setMessagePriority(1);
    host.to->setText(QString::fromLatin1(GetParam().to));
    // The saved rows are filled in every case, so only the text of the To row decides whether they
    // are put back.
    composer->SavedTo = QStringLiteral("Office;");
    composer->SavedSubject = QStringLiteral("Saved subject");
    composer->DistressRowsSaved = true;
    Seam<ComposerView>::get().beforeEditorShown();
    Seam<ComposerView>::get().editorShown();
    // Leaving for the normal editor ends the distress priority in every case, even when the rows
    // are not restored.
    EXPECT_EQ(Module1::gSession->MessagePriority(), 0);
    EXPECT_EQ(host.to->text(), QString::fromLatin1(GetParam().toAfter));
    // The saved row is emptied whether or not it was used, so an old address cannot turn up at a
    // later switch.
    EXPECT_TRUE(composer->SavedTo.isEmpty());
    EXPECT_TRUE(host.subject->isEnabled());
}

// Only the exact text "SEARCH & RESCUE;" is replaced by the saved address. Without the semicolon,
// or with another address, the row is taken as the operator's own and stays.
INSTANTIATE_TEST_SUITE_P(Switches, EditorSwitch,
                         ::testing::Values(SwitchCase {"RescueRow", "SEARCH & RESCUE;", "Office;"},
                                           SwitchCase {"RescueWithoutSemicolon", "SEARCH & RESCUE", "SEARCH & RESCUE"},
                                           SwitchCase {"OtherRow", "Agent;", "Agent;"}),
                         [](const auto& row) { return std::string(row.param.name); });

// The Send command's refusals leave the composer as it is.
struct SendCase {
    const char* name;
    // The text of the status field when Send is pressed.
    const char* status;
    bool password;
    quint8 priority;
    const char* shows; // "region", "box", "password", "dialog"
};

class SendCommandRun : public ComposerTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendCommandRun, EndsWhereItShould)
{
    const SendCase& c = GetParam();
    host.status->setText(QString::fromLatin1(c.status));
    host.to->setText(QStringLiteral("Office;"));
    Module1::gSession->setMessagePriority(c.priority);
    if (c.password)
        setSetting(QStringLiteral("Config"), QStringLiteral("Transmit Password"),
                   UsefullRoutines::HashPassword(QStringLiteral("pw"), 1000));
    composer->SendMessage_Click();
    const QByteArray shows(c.shows);
    // isLoaded() is asked first, because form() may make a window that does not exist yet. Each of
    // the four checks compares with the expected outcome, so the right window must appear and the
    // other three must not.
    EXPECT_EQ(MsgOceanRegionNotFound::isLoaded() && MsgOceanRegionNotFound::form()->isVisible(), shows == "region");
    EXPECT_EQ(!boxes.shown.isEmpty(), shows == "box");
    EXPECT_EQ(VerifyTransmitPasswordForm::isLoaded() && VerifyTransmitPasswordForm::form()->isVisible(),
              shows == "password");
    EXPECT_EQ(SendingForm::isLoaded() && SendingForm::form()->isVisible(), shows == "dialog");
    EXPECT_EQ(host.to->text(), QStringLiteral("Office;"));
}

// The status is looked at before the password: without a connection the region window comes up,
// and during a link test a box. Under distress the stored password is passed over and the send
// dialog opens directly, so that nothing holds up the call.
INSTANTIATE_TEST_SUITE_P(
    Sends, SendCommandRun,
    ::testing::Values(SendCase {"NotConnected", "Mobile not connected", false, 0, "region"},
                      SendCase {"LinkTest", "Link Test...", false, 0, "box"},
                      SendCase {"PasswordAskedForANormalMessage", "Logged in", true, 0, "password"},
                      SendCase {"DistressNeverAsksForThePassword", "Logged in", true, 1, "dialog"},
                      SendCase {"NoPasswordOpensTheDialog", "Logged in", false, 0, "dialog"}),
    [](const auto& row) { return std::string(row.param.name); });

// Send pressed while the cursor is still in a recipient row: the row is
// settled first, its question answered alone, and only then do Send's checks
// run and show what they show.
struct RowBeingTypedCase {
    const char* name;
    const char* typed;
    bool asks;          // the row's item matches several entries
    const char* status;
    const char* row;    // the row once settled
    const char* shows;  // "dialog" or "box"
};

class SendWithARowBeingTyped : public ComposerTest, public ::testing::WithParamInterface<RowBeingTypedCase> {
protected:
    void TearDown() override
    {
        // Should an assertion end the test while the address list is open, it is closed here and
        // does not reach the next test.
        AddressListForm::unload();
        ComposerTest::TearDown();
    }
    bool sendDialogShown() const { return SendingForm::isLoaded() && SendingForm::form()->isVisible(); }
};

TEST_P(SendWithARowBeingTyped, SettlesTheRowBeforeTheChecks)
{
    const RowBeingTypedCase& c = GetParam();
    host.status->setText(QString::fromLatin1(c.status));
    host.to->setText(QString::fromLatin1(c.typed));
    host.to->setFocus();
    // focusWidget() names the host's focused child even when the window is not active. Without
    // this the row would not count as being typed in, and the test would prove nothing.
    ASSERT_EQ(host.focusWidget(), host.to);

    composer->SendMessage_Click();
    if (c.asks) {
        ASSERT_TRUE(AddressListForm::isOpen()) << "the row's question first";
        EXPECT_FALSE(sendDialogShown());
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_FALSE(VerifyTransmitPasswordForm::isLoaded());
        // The row loses the focus to the question: it is not asked again.
        AddressListForm* asked = AddressListForm::current();
        leave(host.to);
        EXPECT_EQ(AddressListForm::current(), asked);
        EXPECT_EQ(host.to->text(), QString::fromLatin1(c.typed)) << "no second settling meanwhile";
        // Return takes the entry the list stands on. That closes the question and lets the waiting
        // Send go on, with no second click.
        QTest::keyClick(child<QListWidget>(AddressListForm::current(), "AddressList"), Qt::Key_Return);
        EXPECT_FALSE(AddressListForm::isOpen());
    }
    EXPECT_EQ(host.to->text(), QString::fromLatin1(c.row));
    const QByteArray shows(c.shows);
    EXPECT_EQ(sendDialogShown(), shows == "dialog");
    // The number of boxes is compared, not only their presence, so checks that ran twice would be
    // noticed.
    EXPECT_EQ(boxes.shown.size(), shows == "box" ? 1 : 0);

    // The send dialog takes the focus from the settled row: nothing more is asked.
    leave(host.to);
    EXPECT_FALSE(AddressListForm::isOpen());
    EXPECT_EQ(boxes.shown.size(), shows == "box" ? 1 : 0);
    EXPECT_EQ(host.to->text(), QString::fromLatin1(c.row));
}

// "office" matches a single entry whatever its capitals and is settled without a question. "e"
// matches several, so the list opens first and the chosen Agent fills the row. The last case shows
// that a refusal by the status also waits until the question is answered.
INSTANTIATE_TEST_SUITE_P(
    Rows, SendWithARowBeingTyped,
    ::testing::Values(RowBeingTypedCase {"OneMatchSettlesAtOnce", "office", false, "Logged in", "Office;", "dialog"},
                      RowBeingTypedCase {"SeveralMatchesAskThenTheDialog", "e", true, "Logged in", "Agent;", "dialog"},
                      RowBeingTypedCase {"SeveralMatchesAskThenTheRefusal", "e", true, "Link Test...", "Agent;", "box"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The composer on the main window --------------------------------------

// The main window installs its own view of the link: no recording one here.
class ComposerOnMainWindow : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        // The reset comes before the data path is set, so that it cannot undo it, and the path is
        // in place before the INI file is read.
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        // The factory has to be in place before the form is built; the form then gets a plain
        // widget where the browser would be.
        MainForm::setBrowserFactory([](QWidget* parent) { return new QWidget(parent); });
        form = std::make_unique<MainForm>();
        form->SetDefaultWindowSize();
        form->show();
        form->MainFormSetUp();
        composer = Composer::attach(form.get(), [](int) {});
        ASSERT_NE(composer, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the global state it works with is still there; only then is
        // that state reset.
        form.reset();
        Module1::ResetProgramState();
    }
    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedSystemInfo screen;
    std::unique_ptr<MainForm> form;
    Composer* composer = nullptr;
};

TEST_F(ComposerOnMainWindow, SendButtonSitsInTheTopRowClearOfTheStatusPanel)
{
    auto* send = child<QPushButton>(form.get(), "SendButton");
    auto* to = child<QPushButton>(form.get(), "ToButton");
    ASSERT_TRUE(send && to);
    EXPECT_TRUE(send->isVisible());
    EXPECT_EQ(send->toolTip(), QStringLiteral("Send message"));
    // The lower edge of the Send button may not reach below the upper edge of the To button, which
    // puts it in the row above.
    EXPECT_LE(send->geometry().bottom(), to->geometry().top());
    for (const char* name : {"ProductLabel", "StatusFrame", "Frame1", "InHarbourButton", "AddrbookButton"}) {
        QWidget* w = child<QWidget>(form.get(), name);
        // The status frames as they stand with the in-harbour button shown.
        const bool moves = QByteArray(name) == "StatusFrame" || QByteArray(name) == "Frame1";
        // The two frames are compared 60 pixels further to the right than they stand now, the
        // place they have when the in-harbour button is shown. The button must be clear of them
        // there too.
        EXPECT_FALSE(send->geometry().intersects(w->geometry().translated(moves ? 60 : 0, 0))) << name;
    }
    EXPECT_LE(send->geometry().right(), send->parentWidget()->width());
    // The layout checks are done; the rows and the editor are filled only for the picture.
    child<QLineEdit>(form.get(), "ToFieldText")->setText(QStringLiteral("Office;Agent;"));
    child<QLineEdit>(form.get(), "SubjectFieldText")->setText(QStringLiteral("Arrival"));
    child<QPlainTextEdit>(form.get(), "Editor")->setPlainText(QStringLiteral("ETA 0800 local time."));
    grab(form.get(), QStringLiteral("composer"));
}

TEST_F(ComposerOnMainWindow, EditorButtonLeavesDistressAndPutsTheRowsBack)
{
    Module1::gSession->setMessagePriority(1);
    // The row must hold exactly this text, semicolon included, for the saved rows to be put back.
    child<QLineEdit>(form.get(), "ToFieldText")->setText(QStringLiteral("SEARCH & RESCUE;"));
    composer->SavedTo = QStringLiteral("Office;");
    composer->SavedCc = QStringLiteral("Agent;");
    composer->DistressRowsSaved = true;
    // The whole path through the main window's button: it must end the distress priority, restore
    // both the To and the Cc row and make the To row writable again.
    form->EditorButton_Click();
    EXPECT_EQ(Module1::gSession->MessagePriority(), 0);
    EXPECT_EQ(child<QLineEdit>(form.get(), "ToFieldText")->text(), QStringLiteral("Office;"));
    EXPECT_EQ(child<QLineEdit>(form.get(), "CCFieldText")->text(), QStringLiteral("Agent;"));
    EXPECT_FALSE(child<QLineEdit>(form.get(), "ToFieldText")->isReadOnly());
}

} // namespace
