// The position window and the message reporting window offscreen, reached by
// name as the link reaches them.
#include "core/FileHandling_DataFolders.h"
#include "core/ui/WindowRegistry.h"
#include "link/StatusReplies.h"
#include "platform/MessageBoxes.h"
#include "reporting/MessageReporting.h"
#include "reporting/ReportingFixture.h"
#include "reporting/ui/MessageReportingForm.h"
#include "reporting/ui/PositionForm.h"
#include "reporting/ui/ReportingWindows.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using reporting_testing::queuedLines;
using testsupport::child;

// These pieces are used to build replies as the transceiver sends them. Characters 2 and 3 mark
// the start and end of a value.
const QString kCrLf = QStringLiteral("\r\n");
const QString kStx = QString(QChar(2));
const QString kEtx = QString(QChar(3));

// Builds a complete "se -p" reply, from the command on its first line to the ": " prompt at the
// end. Position, course, speed and status stand between the markers, while the time follows " at "
// outside them. Course 123 and speed 012 are fixed, so tests that use this expect 123 and 12.
QString positionReply(const char* position, const char* time, bool valid = true)
{
    return QStringLiteral("se -p") + kCrLf + QStringLiteral("Position : ") + kStx + QLatin1String(position) + kEtx
        + QStringLiteral(" at ") + QLatin1String(time) + kCrLf + QStringLiteral("Course   : ") + kStx
        + QStringLiteral("123") + kEtx + QStringLiteral(" deg") + kCrLf + QStringLiteral("Speed    : ") + kStx
        + QStringLiteral("012") + kEtx + QStringLiteral(" knots") + kCrLf + QStringLiteral("Status   : ") + kStx
        + (valid ? QStringLiteral("Valid") : QStringLiteral("Not Valid")) + kEtx + kCrLf + QStringLiteral(": ");
}

// Replies are handed straight to the dispatcher and commands are read from the queue, so no link
// runs in these tests. The windows, the parser and the session are the real ones.
class PositionWindowsTest : public testing_support::DataFolderTest {
protected:
    // Starts from a known state: connected, GPS "OK", data in the test's own folder. The reset
    // comes first because the program state is shared between tests and the lines after it build
    // on the fresh state.
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        // Routes "se -p" replies to the position parser, so a Dispatch call in a test does what a
        // reply from the link would do.
        ReplyDispatch::setHandler(ReplyDispatch::Row::SeP, Module1::ParsePositionReply);
        ReportingWindows::wire(nullptr);
        // The tests that send need this: offline, OK closes the window and queues nothing.
        Module1::gSession->setMesConnected(true);
        Module1::gSession->SetGpsStatus(QStringLiteral("OK"));
    }
    // The windows go before the state is reset, so no window outlives the state it was filled
    // from. The fixture's members still exist at this point, so the registry is still installed.
    void TearDown() override
    {
        WindowRegistry& registry = WindowRegistry::instance();
        for (const char* name : {"PositionForm", "MessageReportingForm", "NoMsgRepForm"}) {
            if (QWidget* w = registry.window(QString::fromLatin1(name), false)) {
                w->hide();
                w->deleteLater();
            }
        }
        // Carries out the deletions posted by deleteLater; without it a window could still be
        // found by name in the next test.
        testsupport::runDeferredDeletes();
        Module1::ResetProgramState();
    }
    // Does not create the window, so null means closed or not opened.
    QWidget* window(const char* name) { return WindowRegistry::instance().window(QString::fromLatin1(name), false); }
    // Looks the window up on each call, so no pointer is kept across a close. The position window
    // must be open.
    QString box(const char* name) { return child<QLineEdit>(window("PositionForm"), name)->text(); }
    // Sends real key presses, so the box's key filter and length limit apply. Tests that want to
    // get past the filter, as a paste does, call setText instead.
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>(window("PositionForm"), name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Saves a picture to the temporary folder for looking at. Nothing compares it; the test fails
    // only if saving fails. Pending events are processed first so that the layout is settled
    // before the window is grabbed.
    void screenshot(QWidget* w, const char* name)
    {
        const QString dir = QDir::temp().filePath(QStringLiteral("kestrova-shots"));
        QDir().mkpath(dir);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png")));
    }

    // Fixes the time of day at 9:05:07, which the window title shows as "9:5:7".
    testing_support::FakeClock clock {QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7))};
    Seam<Windows>::Installation installed {WindowRegistry::instance()};
    testing_support::RecordingLinkView view;
    // Records each message box in "shown" with its text, caption and style, so that a click on OK
    // returns to the test instead of waiting for an operator.
    testing_support::ScriptedMessageBoxes boxes;
};

// Follows one reply from the dispatcher to the controls. The window was not open before, so the
// reply itself has to open it, which it does because the position was asked for.
TEST_F(PositionWindowsTest, PositionReplyShowsAndFillsTheWindowWhileAskedFor)
{
    Module1::gPositionInfoRequested = true;
    ReplyDispatch::Dispatch(positionReply("55 40 12 S 012 05 30 W", "08:15:42 UTC"));
    QWidget* form = window("PositionForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The title holds the clock's time of the update, the time label below the position's own
    // time, 08:15 from "08:15:42".
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Position updated at 9:5:7"));
    EXPECT_EQ(box("LatDegText"), QStringLiteral("55"));
    EXPECT_EQ(box("LonHundText"), QStringLiteral("30"));
    EXPECT_EQ(box("CourseText"), QStringLiteral("123"));
    // The reply says "012"; the box is filled from the parsed number and so shows 12.
    EXPECT_EQ(box("SpeedText"), QStringLiteral("12"));
    EXPECT_EQ(child<QComboBox>(form, "NSHem")->currentText(), QStringLiteral("S"));
    EXPECT_EQ(child<QComboBox>(form, "EWHem")->currentText(), QStringLiteral("W"));
    EXPECT_EQ(child<QLabel>(form, "TimeLabel")->text(), QStringLiteral("08:15"));
    EXPECT_EQ(child<QLabel>(form, "TimeZone")->text(), QStringLiteral("UTC"));
    EXPECT_EQ(child<QLabel>(form, "StatusText")->text(), QStringLiteral("valid"));
    screenshot(form, "PositionForm");
}

// Sends the same second reply twice, first with the GPS status "not OK" and then with "OK", so the
// status is the one thing that can explain the different outcome.
TEST_F(PositionWindowsTest, GpsNotOkKeepsWhatTheOperatorTyped)
{
    Module1::gPositionInfoRequested = true;
    ReplyDispatch::Dispatch(positionReply("55 40 12 N 012 05 30 E", "08:15:42 UTC"));
    type("LatDegText", QStringLiteral("44"));
    Module1::gSession->SetGpsStatus(QStringLiteral("not OK"));
    ReplyDispatch::Dispatch(positionReply("10 00 00 N 010 00 00 E", "08:16:42 UTC", false));
    EXPECT_EQ(box("LatDegText"), QStringLiteral("44"));
    // The reply said "Not Valid", yet the label still shows "valid": the status label is held back
    // together with the boxes.
    EXPECT_EQ(child<QLabel>(window("PositionForm"), "StatusText")->text(), QStringLiteral("valid"));
    Module1::gSession->SetGpsStatus(QStringLiteral("OK"));
    ReplyDispatch::Dispatch(positionReply("10 00 00 N 010 00 00 E", "08:16:42 UTC", false));
    EXPECT_EQ(box("LatDegText"), QStringLiteral("10"));
    QLabel* status = child<QLabel>(window("PositionForm"), "StatusText");
    EXPECT_EQ(status->text(), QStringLiteral("not valid"));
    // The warning colour is checked through the label's palette, where the text colour of a label
    // is WindowText.
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Typed characters that are not digits are dropped one by one and the digits around them are kept,
// so "1a-2 3" becomes 123.
TEST_F(PositionWindowsTest, KeyFiltersPassOnlyDigits)
{
    Module1::gPositionInfoRequested = true;
    windows().show(QStringLiteral("PositionForm"));
    type("CourseText", QStringLiteral("1a-2 3"));
    EXPECT_EQ(box("CourseText"), QStringLiteral("123"));
    type("LatMinText", QStringLiteral("456"));
    EXPECT_EQ(box("LatMinText"), QStringLiteral("45")); // two characters at most
}

// Fills the window by hand and checks that the set command is queued ahead of the query; in the
// other order the answer would not show the new position.
TEST_F(PositionWindowsTest, OkSendsThePositionThenTheQueryAndCloses)
{
    Module1::gPositionInfoRequested = true;
    // Opened by name without a reply, so the test sets every box and both hemispheres itself.
    windows().show(QStringLiteral("PositionForm"));
    QWidget* form = window("PositionForm");
    type("LatDegText", QStringLiteral("55"));
    type("LatMinText", QStringLiteral("40"));
    type("LatHundText", QStringLiteral("12"));
    child<QComboBox>(form, "NSHem")->setCurrentText(QStringLiteral("N"));
    type("LonDegText", QStringLiteral("12"));
    type("LonMinText", QStringLiteral("5"));
    type("LonHundText", QStringLiteral("30"));
    child<QComboBox>(form, "EWHem")->setCurrentText(QStringLiteral("E"));
    type("CourseText", QStringLiteral("90"));
    type("SpeedText", QStringLiteral("7"));
    child<QPushButton>(form, "OKButton")->click();
    // The numbers go out as typed: the minutes "5" are not padded to "05".
    EXPECT_EQ(queuedLines(), (QStringList{QStringLiteral("se -p 55,40,12,N,12,5,30,E,90,7"), QStringLiteral("se -p")}));
    // With the request cleared, the answer to the query just queued will not bring the window up
    // again.
    EXPECT_FALSE(Module1::gPositionInfoRequested);
    // The window goes by deferred deletion, so it can be looked for in vain only after this call.
    testsupport::runDeferredDeletes();
    EXPECT_EQ(window("PositionForm"), nullptr);
}

// Holds two errors at once, a speed with a carriage return and a latitude of 90° 00.01'. The field
// checks run before the whole checks, so the first OK complains about the speed and the second
// about the latitude.
TEST_F(PositionWindowsTest, RefusedEntryStaysOpenWithTheBoxSelected)
{
    windows().show(QStringLiteral("PositionForm"));
    QWidget* form = window("PositionForm");
    type("LatDegText", QStringLiteral("90"));
    type("LatMinText", QStringLiteral("0"));
    type("LatHundText", QStringLiteral("1"));
    // A paste is not filtered; the check refuses it.
    child<QLineEdit>(form, "SpeedText")->setText(QStringLiteral("1\r"));
    child<QPushButton>(form, "OKButton")->click();
    // An ASSERT, since the next lines index the list.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error: Speed field must contain a value between 0 and 200"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Validation error"));
    // A field error offers Cancel as well as OK; the whole-latitude error further down offers OK
    // alone.
    EXPECT_EQ(boxes.shown[0].style, int(platform::MbOkCancel));
    // An empty speed counts as zero and passes, so the second click gets as far as the latitude.
    child<QLineEdit>(form, "SpeedText")->clear();
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].style, int(platform::MbOkOnly));
    EXPECT_TRUE(queuedLines().isEmpty());
    // The same pointer shows that the window stayed open through both refusals and was not closed
    // and made anew.
    EXPECT_EQ(window("PositionForm"), form);
    // The box named by the refusal is selected, so the operator can type over the 90 at once.
    EXPECT_EQ(child<QLineEdit>(form, "LatDegText")->selectedText(), QStringLiteral("90"));
}

// Cancel has to clear the request as well as close the window. Replies to "se -p" can still arrive
// afterwards, and the flag is what stops them from opening it.
TEST_F(PositionWindowsTest, CancelStopsLaterRepliesFromOpeningTheWindow)
{
    Module1::gPositionInfoRequested = true;
    ReplyDispatch::Dispatch(positionReply("55 40 12 N 012 05 30 E", "08:15:42 UTC"));
    child<QPushButton>(window("PositionForm"), "CancelButton")->click();
    EXPECT_FALSE(Module1::gPositionInfoRequested);
    // The cancelled window must really be gone before the next reply; otherwise the null check at
    // the end could be looking at the old one.
    testsupport::runDeferredDeletes();
    ReplyDispatch::Dispatch(positionReply("55 40 12 N 012 05 30 E", "08:16:42 UTC"));
    EXPECT_EQ(window("PositionForm"), nullptr);
}

// Differs from the sending case by the missing connection: OK still closes the window, but neither
// the set command nor the query is queued.
TEST_F(PositionWindowsTest, OfflineOkClosesWithoutSending)
{
    Module1::gSession->setMesConnected(false);
    windows().show(QStringLiteral("PositionForm"));
    child<QPushButton>(window("PositionForm"), "OKButton")->click();
    EXPECT_TRUE(queuedLines().isEmpty());
    testsupport::runDeferredDeletes();
    EXPECT_EQ(window("PositionForm"), nullptr);
}

// Adds an address book and default stations to the position fixture. Its TearDown already covers
// the message reporting window, so none is needed here.
class MessageReportingWindowTest : public PositionWindowsTest {
protected:
    void SetUp() override
    {
        // Must come first: it resets the program state and sets up the data folder that the lines
        // below rely on.
        PositionWindowsTest::SetUp();
        Module1::gAddressBookDir = data.path() + QStringLiteral("/Addressbook/");
        QDir().mkpath(Module1::gAddressBookDir);
        // One entry each of the kinds Fax, DNID and Email. The destination list is later expected
        // to hold two items, so not all three are offered.
        data.write(QStringLiteral("Addressbook/address.dat"),
                   "Owner office:Fax:7:004412345678:\r\nFleet:DNID:5:12345:1\r\nmail:Email:8:a@b.c:\r\n");
        // Four different numbers, so the order in the batch can be read off: oceans 1, 2, 3 and
        // then 0 give "102 210 305 101".
        Module1::gConfiguration->SetDefaultLes(0, QStringLiteral("101"));
        Module1::gConfiguration->SetDefaultLes(1, QStringLiteral("102"));
        Module1::gConfiguration->SetDefaultLes(2, QStringLiteral("210"));
        Module1::gConfiguration->SetDefaultLes(3, QStringLiteral("305"));
    }
    // Builds the reply to "rs", which lists the options with their current values. The "Illegal
    // argument" line belongs to it and must not stop the parser from filling the window.
    QString rsReply()
    {
        // Pads the value to 14 characters before the closing text, so "*" is followed by 13 blanks
        // and "4412345678" by four. The parser has to cut these blanks off again.
        const auto line = [](const char* key, const char* value, const char* closing) {
            return QString::fromLatin1(key) + QString::fromLatin1(value).leftJustified(14, u' ')
                + QString::fromLatin1(closing) + kCrLf;
        };
        return QStringLiteral("rs") + kCrLf + QStringLiteral("Illegal argument") + kCrLf
            + line("-m (str)  value is ", "*", "Month") + line("-d (str)  value is ", "*", "Month day")
            + line("-w (str)  value is ", "1-5", "Day of week") + line("-h (str)  value is ", "12", "Hour of day")
            + line("-u (str)  value is ", "0,30", "Minute of day") + line("-n (num)  value is ", "0", "No print")
            + line("-v (num)  value is ", "1", "Confirmation") + line("-p (str)  value is ", "AB12", "PIN code")
            + line("-a (str)  value is ", "4412345678", "Destination Address") + QStringLiteral("Operation 1:  on")
            + kCrLf + QStringLiteral(": ");
    }
};

// Presses OK without changing anything, so the batch must repeat the values of the reply. This
// catches a field that is read into the wrong box or written from it.
TEST_F(MessageReportingWindowTest, ReplyFillsTheWindowAndOkSendsTheBatch)
{
    // Registered here and not in SetUp, because the other tests of this fixture open the window by
    // name and dispatch no reply.
    ReplyDispatch::setHandler(ReplyDispatch::Row::Rs, Module1::ParseMessageReportingReply);
    ReplyDispatch::Dispatch(rsReply());
    QWidget* form = window("MessageReportingForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLineEdit>(form, "DayOfWeekText")->text(), QStringLiteral("1-5"));
    // Password mode hides the characters on screen; the box still holds the real text, and the
    // batch below sends AB12.
    EXPECT_EQ(child<QLineEdit>(form, "PINCodeText")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(child<QCheckBox>(form, "ConfirmationCheck")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "rsFunctionCheck")->isChecked());
    QComboBox* destination = child<QComboBox>(form, "rsDestinationAddressText");
    // The reply holds 4412345678 and the address book 004412345678. The window matches the two and
    // shows the entry's name.
    EXPECT_EQ(destination->currentText(), QStringLiteral("Owner office"));
    EXPECT_EQ(destination->count(), 2);
    screenshot(form, "MessageReportingForm");

    child<QPushButton>(form, "OKButton")->click();
    // "-v 1" comes from the confirmation value and "-f 1" from "Operation 1:  on", the two check
    // boxes tested above.
    EXPECT_EQ(queuedLines(), (QStringList{QStringLiteral("rs -f 6"), QStringLiteral("rs -m * -d *"),
                                          QStringLiteral("rs -w 1-5 -h 12"),
                                          QStringLiteral("rs -u 0,30 -n 0 -v 1 -p AB12"),
                                          QStringLiteral("rs -e T30 -t 1 -l 0 -a 4412345678 -f 1 102 210 305 101")}));
    testsupport::runDeferredDeletes();
    EXPECT_EQ(window("MessageReportingForm"), nullptr);
}

// The two filters differ: the minute box keeps digits, comma, hyphen and star, while the PIN box
// keeps letters and digits and drops the hyphen. So "0,a3-5* x" becomes "0,3-5*" and "ab 1-2"
// becomes "ab12".
TEST_F(MessageReportingWindowTest, KeyFiltersAndARefusedPaste)
{
    windows().show(QStringLiteral("MessageReportingForm"));
    QWidget* form = window("MessageReportingForm");
    QTest::keyClicks(child<QLineEdit>(form, "MinuteOfDayText"), QStringLiteral("0,a3-5* x"));
    EXPECT_EQ(child<QLineEdit>(form, "MinuteOfDayText")->text(), QStringLiteral("0,3-5*"));
    QTest::keyClicks(child<QLineEdit>(form, "PINCodeText"), QStringLiteral("ab 1-2"));
    EXPECT_EQ(child<QLineEdit>(form, "PINCodeText")->text(), QStringLiteral("ab12"));
    // A box without a key filter takes a pasted command; OK refuses it.
    child<QLineEdit>(form, "HourOfDayText")->setText(QStringLiteral("1\rdel in.*"));
    // A destination is chosen to keep this apart from the empty case below, where OK closes the
    // window without a message.
    child<QComboBox>(form, "rsDestinationAddressText")->setCurrentText(QStringLiteral("Fleet"));
    child<QPushButton>(form, "OKButton")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Hour: Use '0' to '9'  ','  '-' and '*'"));
    // The whole queue must be empty: the check comes before the batch, so not even its first line
    // has been queued.
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// An empty destination is not treated as an error: no message box appears, nothing is queued and
// the window closes as usual.
TEST_F(MessageReportingWindowTest, EmptyDestinationClosesWithoutSending)
{
    windows().show(QStringLiteral("MessageReportingForm"));
    child<QPushButton>(window("MessageReportingForm"), "OKButton")->click();
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
    testsupport::runDeferredDeletes();
    EXPECT_EQ(window("MessageReportingForm"), nullptr);
}

} // namespace
