/*
 * Feeds canned transceiver replies to the parsers and checks what they leave in the session, in
 * Module1's globals and in the recorded window calls. A status test takes the lines from
 * statusLines(), swaps some with withLine(), joins them with reply() and hands the text to the
 * parser. Many tests set an earlier value first, so that a field that was kept can be told from
 * one that was overwritten. Replies to "ru -g", "se -p", "st -s" and "st -v" follow the same
 * pattern. The last part checks which commands the status poll adds to the command queue, and in
 * what order.
 */
#include "link/SessionTestSupport.h"

#include "core/ResourceStrings.h"

#include "support/Fakes.h"

using namespace session_test;

namespace {

// A status reply as the transceiver writes it: logged in to AOR-E, idle on
// the NCS. Each test changes the lines it is about.
QStringList statusLines()
{
    // The command echo comes first, and the part the parser keeps runs from HARDWARE to "of 100".
    // The values are the baseline for the tests below: strength 4, version 1.43, TDM origin 144,
    // mobile number 492512345. Changing one here means changing the expected values there too.
    return {QStringLiteral("st -w"),
            QStringLiteral("HARDWARE"),
            QStringLiteral("Antenna            : OK"),
            QStringLiteral("GPS receiver       : OK"),
            QStringLiteral("Signal strength    : 4"),
            QStringLiteral("SOFTWARE"),
            QStringLiteral("Version 1.43"),
            QStringLiteral("System Clock 2024-03-15  10:42:07"),
            QStringLiteral("Mobile no       :  492512345"),
            QStringLiteral("serial no       :  Q7261-004711"),
            QStringLiteral("Preferred ocean :  E"),
            QStringLiteral("PROTOCOL"),
            QStringLiteral("Logged in          : yes"),
            QStringLiteral("Synchronization    : yes"),
            QStringLiteral("Current channel    : NCS"),
            QStringLiteral("Current protocol   : Free"),
            QStringLiteral("TDM origin         : 144"),
            QStringLiteral("Bulletin board errors : 3 of 100"),
            QString()};
}

// Works on its own copy of the list, so calls can be chained to change several lines. The prefix
// must match from the first character, in the same case.
QStringList withLine(QStringList lines, const QString& prefix, const QString& replacement)
{
    // The loop variable is a reference, so the assignment changes the copied list itself.
    // Returning at once leaves later lines with the same prefix as they are.
    for (QString& l : lines) {
        if (l.startsWith(prefix)) {
            l = replacement;
            return lines;
        }
    }
    // A prefix that matches nothing is a mistake in the test data. Without this failure the
    // unchanged reply would be parsed and a case that expects a kept value would pass without
    // testing its line. ADD_FAILURE does not stop the test, so the list is still returned.
    ADD_FAILURE() << "no line " << prefix.toStdString();
    return lines;
}

// Fixture for the "st -w" tests. It marks the transceiver as connected, because
// ParseTransceiverStatus leaves the session and the status field alone otherwise, as
// NothingWhileNotConnected shows.
class TransceiverStatusTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Has to come after the base SetUp, which prepares the session used here.
        session().setMesConnected(true);
    }
};

TEST_F(TransceiverStatusTest, RealisticReplyFillsTheSession)
{
    // One complete reply is parsed, and the checks below follow its values into the session, the
    // configuration, the globals and the windows.
    Module1::ParseTransceiverStatus(reply(statusLines()));

    const CSession& s = session();
    EXPECT_EQ(s.strGPSDate(), QStringLiteral("2024-03-15"));
    EXPECT_EQ(s.GPSDate(), QDate(2024, 3, 15));
    // The clock line reads 10:42:07, but the stored time ends at the minutes.
    EXPECT_EQ(s.strGPSTime(), QStringLiteral("10:42"));
    EXPECT_EQ(s.SignalStrength(), 4);
    EXPECT_EQ(s.SwVerStr(), QStringLiteral("1.43"));
    // The version is also held as a number without the point, so 1.43 becomes 143.
    EXPECT_EQ(s.SwVerInt(), 143);
    EXPECT_EQ(s.TDMOrigin(), 144);
    // The ocean is derived from the TDM origin: 144 has the hundreds digit 1, which is the East
    // Atlantic. The "Preferred ocean" line drives the menu check marks instead.
    EXPECT_EQ(s.CurrentOcean(), 1);
    EXPECT_EQ(Module1::gConfiguration->LastOcean(), 1);
    EXPECT_EQ(s.CurrentProtocol(), QStringLiteral("Free"));
    EXPECT_EQ(s.CurrentChannel(), QStringLiteral("NCS"));
    EXPECT_EQ(s.MobileNumber(), 492512345);
    EXPECT_EQ(Module1::gTransceiverSerialNo, QStringLiteral("Q7261-004711"));
    // The echo "st -w" is cut off in front and the text after "of 100" behind, so gReplyText holds
    // just the status block.
    EXPECT_TRUE(Module1::gReplyText.startsWith(QStringLiteral("HARDWARE\r\n")));
    EXPECT_TRUE(Module1::gReplyText.endsWith(QStringLiteral("3 of 100")));

    // The recorder keeps the captions in the order they were set, so last() is the one the user is
    // left with.
    EXPECT_EQ(windows.statusField.last(), QStringLiteral("East Atlantic"));
    // Comparing the whole list also proves that the alarm state was set once for this reply, not
    // several times.
    EXPECT_EQ(windows.statusAlarm, QList<bool>{false});
    EXPECT_TRUE(windows.menuChecked.value(QStringLiteral("PreferredEastMenu")));
    EXPECT_FALSE(windows.menuChecked.value(QStringLiteral("PreferredWestMenu")));
    // value() gives false for a missing key as well, so contains() is what shows that this menu
    // entry was really set.
    EXPECT_TRUE(windows.menuChecked.contains(QStringLiteral("PreferredNoneMenu")));
    // The status window gets the block followed by an empty line, which separates it from the next
    // reply.
    EXPECT_EQ(windows.transceiverStatusOutput, Module1::gReplyText + QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(windows.captions.value(QStringLiteral("TransceiverStatusForm")),
              QStringLiteral("Transceiver Status last updated at 10:42 UTC"));
    EXPECT_TRUE(windows.shown.isEmpty()) << "the window is shown only when asked for";
}

TEST_F(TransceiverStatusTest, NothingWhileNotConnected)
{
    session().setMesConnected(false);
    Module1::ParseTransceiverStatus(reply(statusLines()));
    // 4 is the value for "no ocean", so the origin 144 in the reply was not evaluated.
    EXPECT_EQ(session().CurrentOcean(), 4);
    EXPECT_TRUE(session().SwVerStr().isEmpty());
    EXPECT_TRUE(windows.statusField.isEmpty());
}

TEST_F(TransceiverStatusTest, AskedForWindowIsShownAndTheRequestCleared)
{
    // The flag is a single request: the parser shows the window for it and then resets it, so that
    // later polled replies do not bring the window up again.
    Module1::gShowTransceiverStatus = true;
    windows.visible << QStringLiteral("WaitForm");
    Module1::ParseTransceiverStatus(reply(statusLines()));
    EXPECT_EQ(windows.hidden, QStringList {QStringLiteral("WaitForm")});
    EXPECT_EQ(windows.shown, QStringList {QStringLiteral("TransceiverStatusForm")});
    EXPECT_FALSE(Module1::gShowTransceiverStatus);
}

// Fault pinned: a reply without its status block must not parse over the
// scratch text another parser left behind.
TEST_F(TransceiverStatusTest, ReplyWithoutStatusBlockChangesOnlyBusyBoxAndRequest)
{
    // A good reply first gives the session an ocean and a protocol that the broken reply could
    // damage, and puts one block into the status text.
    Module1::ParseTransceiverStatus(reply(statusLines()));
    const QString block = Module1::gReplyText;
    // This leftover text would parse well: origin 312 would turn the ocean from 1 to 3, and
    // "Sending Distress" would raise the alarm. Either result below would show that the parser had
    // read old scratch text.
    Module1::gReplyText = QStringLiteral("Current protocol   : Sending Distress\r\nTDM origin         : 312 of 100");
    // Drops the window calls of the first reply, so the empty lists below speak for the second one
    // alone.
    restartRecording();
    Module1::gShowTransceiverStatus = true;

    QStringList truncated = statusLines();
    // Keeps entries 0 to 11, from the echo down to the PROTOCOL heading. "Logged in" and the lines
    // after it are missing, and with them the end mark of the block.
    truncated = truncated.mid(0, 12); // cut before the protocol section and "of 100"
    Module1::ParseTransceiverStatus(reply(truncated));

    EXPECT_EQ(session().CurrentOcean(), 1);
    EXPECT_EQ(session().CurrentProtocol(), QStringLiteral("Free"));
    EXPECT_TRUE(windows.statusField.isEmpty());
    EXPECT_TRUE(windows.statusAlarm.isEmpty());
    // The status text still holds the first block once; neither the broken reply nor the leftover
    // text was appended.
    EXPECT_EQ(StatusReplies::transceiverStatusText(), block + QStringLiteral("\r\n\r\n"));
    // The user asked for the window, so it comes up with the older text even though this reply
    // brought nothing new.
    EXPECT_EQ(windows.shown, QStringList {QStringLiteral("TransceiverStatusForm")});
    EXPECT_FALSE(Module1::gShowTransceiverStatus);
}

// ---- One line changed at a time ----

struct StatusLineCase {
    // Becomes part of the test name, so it must be unique in its table and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    const char* prefix;     // line to replace (first line starting with it)
    // May contain "\r\n", which lets a single case put several lines in place of one.
    const char* line;       // the new line
    // Runs after the second reply. The recorder it gets was restarted in between, while the
    // session still carries the values of the first reply wherever the second did not replace
    // them.
    std::function<void(const CSession&, const WindowRecorder&)> check;
};

// Inherits the connected session from TransceiverStatusTest and adds the table row, so the cases
// below need no set-up of their own.
class StatusLineTest : public TransceiverStatusTest, public ::testing::WithParamInterface<StatusLineCase> {};

TEST_P(StatusLineTest, Line)
{
    const StatusLineCase& c = GetParam();
    // An earlier reply sets the values a line that is ignored must keep.
    Module1::ParseTransceiverStatus(reply(statusLines()));
    // Without this, a caption or check mark from the first reply could satisfy a check meant for
    // the second.
    restartRecording();
    Module1::ParseTransceiverStatus(
        reply(withLine(statusLines(), QLatin1String(c.prefix), QLatin1String(c.line))));
    c.check(session(), windows);
}

// Two outcomes are told apart here. A line that is ignored leaves the value of the first reply,
// for example strength 4 after a 7. A line that is read replaces it, even if the result is "no
// ocean". For the TDM origin the hundreds digit gives the ocean: 044 is 0, 144 is 1 and 312 is 3,
// while 000 and 401 both give 4.
INSTANTIATE_TEST_SUITE_P(
    Block, StatusLineTest,
    ::testing::Values(
        StatusLineCase {"SignalFive", "Signal strength", "Signal strength    : 5",
                        [](const CSession& s, const WindowRecorder&) { EXPECT_EQ(s.SignalStrength(), 5); }},
        StatusLineCase {"SignalSevenIgnored", "Signal strength", "Signal strength    : 7",
                        [](const CSession& s, const WindowRecorder&) { EXPECT_EQ(s.SignalStrength(), 4); }},
        StatusLineCase {"NoSystemClockKeepsGpsTime", "System Clock", "Clock not set",
                        [](const CSession& s, const WindowRecorder&) {
                            // The values come from the first reply; a missing clock line must not
                            // blank them.
                            EXPECT_EQ(s.strGPSTime(), QStringLiteral("10:42"));
                            EXPECT_EQ(s.strGPSDate(), QStringLiteral("2024-03-15"));
                        }},
        StatusLineCase {"VersionWithLetterIgnored", "Version", "Version 1.4b",
                        [](const CSession& s, const WindowRecorder&) {
                            // "1.4b" is refused as a whole; the parser does not store the part
                            // "1.4" in front of the letter.
                            EXPECT_EQ(s.SwVerStr(), QStringLiteral("1.43"));
                        }},
        StatusLineCase {"TdmOriginZeroIsNoOceanAndKeepsLastOcean", "TDM origin", "TDM origin         : 000",
                        [](const CSession& s, const WindowRecorder&) {
                            // 000 is a special case. By its hundreds digit it would be ocean 0,
                            // the West Atlantic, as 044 is.
                            EXPECT_EQ(s.CurrentOcean(), 4);
                            // The configuration remembers the last real ocean, so losing the
                            // current one must not overwrite it with 4.
                            EXPECT_EQ(Module1::gConfiguration->LastOcean(), 1);
                        }},
        StatusLineCase {"TdmOrigin312IsIndian", "TDM origin", "TDM origin         : 312",
                        [](const CSession& s, const WindowRecorder& w) {
                            EXPECT_EQ(s.CurrentOcean(), 3);
                            // A real ocean, unlike "none", is also written to the configuration,
                            // so the remembered value moves from 1 to 3.
                            EXPECT_EQ(Module1::gConfiguration->LastOcean(), 3);
                            EXPECT_EQ(w.statusField.last(), QStringLiteral("Indian"));
                        }},
        StatusLineCase {"TdmOrigin044IsWestAtlantic", "TDM origin", "TDM origin         : 044",
                        [](const CSession& s, const WindowRecorder&) { EXPECT_EQ(s.CurrentOcean(), 0); }},
        StatusLineCase {"TdmOriginAbove399IsNone", "TDM origin", "TDM origin         : 401",
                        [](const CSession& s, const WindowRecorder&) { EXPECT_EQ(s.CurrentOcean(), 4); }},
        StatusLineCase {"TdmOriginDashesReadZero", "TDM origin", "TDM origin         : ---",
                        [](const CSession& s, const WindowRecorder&) {
                            // Dashes are read as 0 and replace the earlier 144, so the ocean falls
                            // to "none" as it does for 000. This differs from the mobile number,
                            // where unreadable text leaves the old value.
                            EXPECT_EQ(s.TDMOrigin(), 0);
                            EXPECT_EQ(s.CurrentOcean(), 4);
                        }},
        StatusLineCase {"MobileNumberTooBigForItsFieldIsIgnored", "Mobile no", "Mobile no       :  99999999999",
                        [](const CSession& s, const WindowRecorder&) {
                            // 99999999999 does not fit into 32 bits. The earlier number must stay;
                            // a wrapped or cut number would look like a real one.
                            EXPECT_EQ(s.MobileNumber(), 492512345);
                        }},
        StatusLineCase {"MobileNumberNotNumericIgnored", "Mobile no", "Mobile no       :  unknown",
                        [](const CSession& s, const WindowRecorder&) {
                            // Text in place of digits must not turn into the number 0.
                            EXPECT_EQ(s.MobileNumber(), 492512345);
                        }},
        StatusLineCase {"ChannelOtherThanNcsIsEmpty", "Current channel", "Current channel    : TDM",
                        [](const CSession& s, const WindowRecorder&) { EXPECT_TRUE(s.CurrentChannel().isEmpty()); }},
        StatusLineCase {"PreferredPacific", "Preferred ocean", "Preferred ocean :  P",
                        [](const CSession&, const WindowRecorder& w) {
                            EXPECT_TRUE(w.menuChecked.value(QStringLiteral("PreferredPacificMenu")));
                            EXPECT_FALSE(w.menuChecked.value(QStringLiteral("PreferredEastMenu")));
                        }},
        StatusLineCase {"ProtocolLineMovedBelowTdmOriginIsSkipped", "Current protocol",
                        "Current channel    : NCS\r\nTDM origin         : 144\r\nCurrent protocol   : Free",
                        [](const CSession& s, const WindowRecorder&) {
                            EXPECT_EQ(s.CurrentProtocol(), QStringLiteral("Free")) << "the earlier value stays";
                        }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The status field ----

struct CaptionCase {
    const char* name;
    const char* protocol; // the "Current protocol" value
    const char* loggedIn;
    const char* sync;
    const char* caption;  // the field's last caption
    // Expected to be true for the two distress protocols in the table, the test transmission
    // included.
    bool alarm;
};

class StatusCaptionTest : public TransceiverStatusTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(StatusCaptionTest, FieldShowsTheLastMatchingText)
{
    const CaptionCase& c = GetParam();
    // Starts from the good reply and replaces three lines in turn; each call works on the result
    // of the one before.
    QStringList lines = statusLines();
    lines = withLine(lines, QStringLiteral("Current protocol"),
                     QStringLiteral("Current protocol   : ") + QLatin1String(c.protocol));
    lines = withLine(lines, QStringLiteral("Logged in"), QStringLiteral("Logged in          : ") + QLatin1String(c.loggedIn));
    lines = withLine(lines, QStringLiteral("Synchronization"),
                     QStringLiteral("Synchronization    : ") + QLatin1String(c.sync));
    Module1::ParseTransceiverStatus(reply(lines));
    // Must be an ASSERT: last() on an empty list is undefined, so the test has to stop here if no
    // caption was set.
    ASSERT_FALSE(windows.statusField.isEmpty());
    EXPECT_EQ(windows.statusField.last(), QLatin1String(c.caption));
    EXPECT_EQ(windows.statusAlarm, QList<bool> {c.alarm});
    // The protocol is stored as received, even where the caption shows something else, such as
    // "Sync lost!" for "Transmission".
    EXPECT_EQ(session().CurrentProtocol(), QLatin1String(c.protocol));
}

// The rows fix which text wins when several conditions hold. "Logged out" appears for Idle, but
// Login and Scanning replace it although "Logged in" is "no". "Sync lost!" beats Transmission, and
// Init Track in turn beats "Sync lost!". Protocols that begin alike are also kept apart:
// "Receiving EGC" must not end as "Receiving...", and the distress test keeps its own wording.
INSTANTIATE_TEST_SUITE_P(
    Captions, StatusCaptionTest,
    ::testing::Values(CaptionCase {"Free", "Free", "yes", "yes", "East Atlantic", false},
                      CaptionCase {"LoggedOut", "Idle", "no", "yes", "Logged out", false},
                      CaptionCase {"Pending", "Pending", "yes", "yes", "Pending...", false},
                      CaptionCase {"SendingDistress", "Sending Distress", "yes", "yes", "Sending Distress!", true},
                      CaptionCase {"SendingDistressTest", "Sending Distress test", "yes", "yes",
                                   "Sending Distress test!", true},
                      CaptionCase {"Login", "Login", "no", "yes", "Logging in...", false},
                      CaptionCase {"Scanning", "Scanning", "no", "yes", "Scanning...", false},
                      CaptionCase {"ReceivingEgcNotReceiving", "Receiving EGC", "yes", "yes", "Receiving EGC", false},
                      CaptionCase {"Receiving", "Receiving", "yes", "yes", "Receiving...", false},
                      CaptionCase {"EnhancedDataReport", "Enhanced data report", "yes", "yes", "Enhanced data report",
                                   false},
                      CaptionCase {"SyncLostWinsOverProtocol", "Transmission", "yes", "no", "Sync lost!", false},
                      CaptionCase {"InitTrackLast", "Init Track", "yes", "no", "Searching...", false}),
    [](const auto& row) { return std::string(row.param.name); });

// The alarm state has to be set on normal replies too. If it were set just for distress, the field
// would keep its alarm colours after the protocol went back to Idle.
TEST_F(TransceiverStatusTest, NormalColoursComeBackOnceDistressHasGone)
{
    Module1::ParseTransceiverStatus(reply(withLine(statusLines(), QStringLiteral("Current protocol"),
                                                   QStringLiteral("Current protocol   : Sending Distress"))));
    Module1::ParseTransceiverStatus(reply(withLine(statusLines(), QStringLiteral("Current protocol"),
                                                   QStringLiteral("Current protocol   : Idle"))));
    // The extra parentheses are needed because the preprocessor would otherwise take the comma
    // inside the braces as a separator between macro arguments.
    EXPECT_EQ(windows.statusAlarm, (QList<bool> {true, false}));
}

TEST_F(TransceiverStatusTest, LinkTestShowsTheBanner)
{
    Module1::ParseTransceiverStatus(reply(withLine(statusLines(), QStringLiteral("Current protocol"),
                                                   QStringLiteral("Current protocol   : Link Test"))));
    EXPECT_EQ(windows.statusField.last(), QStringLiteral("Link Test...."));
    // Comparing the whole list shows that one reply raises one banner, not several.
    EXPECT_EQ(windows.banners, QStringList {ResourceStrings::text(105)});
    // Checks the wording itself, since the line above would also accept a wrong text under number
    // 105.
    EXPECT_TRUE(windows.banners.first().startsWith(QStringLiteral("Automatic test mode")));
}

TEST_F(TransceiverStatusTest, StatusWindowDropsItsOldestThousandCharactersPast6000)
{
    int replies = 0;
    // Fills the text until it is near the limit. The block has 401 characters and the empty line
    // adds 4, so it grows by 405 per reply: 13 replies give 5265, which is not above 5500, and the
    // 14th gives 5670.
    while (StatusReplies::transceiverStatusText().size() <= 6000 - 500) {
        Module1::ParseTransceiverStatus(reply(statusLines()));
        ++replies;
    }
    const qsizetype before = StatusReplies::transceiverStatusText().size();
    // The 4 stands for the two line ends that are appended after the block.
    const qsizetype perReply = Module1::gReplyText.size() + 4;
    // The first of these two replies takes the text from 5670 to 6075, past the limit. With the
    // second one and a single cut of 1000 characters it ends at 5480.
    Module1::ParseTransceiverStatus(reply(statusLines()));
    Module1::ParseTransceiverStatus(reply(statusLines()));
    const QString text = StatusReplies::transceiverStatusText();
    EXPECT_LE(text.size(), 6000);
    // The exact size proves that 1000 characters went once; the limit check alone would also pass
    // if far more had been dropped.
    EXPECT_EQ(text.size(), before + 2 * perReply - 1000);
    // The window must show the shortened text, not the new block alone.
    EXPECT_EQ(windows.transceiverStatusOutput, text);
    EXPECT_GT(replies, 1);
}

// ---- "ru -g" ----

struct GpsCase {
    // One "ru -g" reply. The body leaves out the echo, which the test puts in front, and the shown
    // text is checked at both ends because the parser cuts it from "Test Summary" to "mph".
    const char* name;
    QStringList body;
    const char* shownStart;
    const char* shownEnd;
    bool ok;
};

class GpsStatusTest : public SessionTest, public ::testing::WithParamInterface<GpsCase> {};

TEST_P(GpsStatusTest, SummaryShownAndStatusRead)
{
    testing_support::FakeClock clock;
    const GpsCase& c = GetParam();
    // Puts the echo in front of the body, so a case whose text is shown whole starts with "ru
    // -g\r\n".
    const QString r = reply(QStringList {QStringLiteral("ru -g")} + c.body);
    Module1::ParseGpsStatusReply(r);
    EXPECT_TRUE(windows.gpsStatusOutput.startsWith(QLatin1String(c.shownStart))) << windows.gpsStatusOutput.toStdString();
    EXPECT_TRUE(windows.gpsStatusOutput.endsWith(QLatin1String(c.shownEnd))) << windows.gpsStatusOutput.toStdString();
    // The marker around a value such as the satellite count must be gone from the shown text.
    EXPECT_FALSE(windows.gpsStatusOutput.contains(STX));
    // The result is read from the summary even when the text could not be cut, as in
    // WithoutMphShownWhole, which is OK with no "mph" in it.
    EXPECT_EQ(session().GpsStatus(), c.ok);
    EXPECT_TRUE(windows.captions.value(QStringLiteral("GPSStatusForm"))
                    .startsWith(QStringLiteral("GPS Status last updated at ")));
}

// If the summary or "mph" is missing, the complete reply is shown, from the echo to the prompt
// "\r\n: ". A reply without a summary counts as not OK, and so does "ok" in small letters.
INSTANTIATE_TEST_SUITE_P(
    Replies, GpsStatusTest,
    ::testing::Values(
        GpsCase {"Ok",
                 {QStringLiteral("Running GPS receiver test"), QStringLiteral("Test Summary: OK"),
                  QStringLiteral("Satellites used    : ") + STX + QStringLiteral("6") + ETX,
                  QStringLiteral("Speed              : 12 knots / 13.8 mph"), QString()},
                 "Test Summary: OK",
                 "13.8 mph",
                 true},
        GpsCase {"NotOk", {QStringLiteral("Test Summary: NO FIX"), QStringLiteral("Speed : 0 mph"), QString()},
                 "Test Summary: NO",
                 " mph",
                 false},
        GpsCase {"LowerCaseOkIsNotOk", {QStringLiteral("Test Summary: ok"), QStringLiteral("0 mph")},
                 "Test Summary",
                 "0 mph",
                 false},
        GpsCase {"WithoutMphShownWhole", {QStringLiteral("Test Summary: OK"), QStringLiteral("Speed : 0 knots")},
                 "ru -g\r\n",
                 "\r\n: ",
                 true},
        GpsCase {"WithoutSummaryShownWholeAndNotOk", {QStringLiteral("GPS receiver not answering")},
                 "ru -g\r\n",
                 "\r\n: ",
                 false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- "se -p" ----

struct PositionReplyCase {
    const char* name;
    QString text;
    // Separate from valid: a fix reported as "Not Valid" is still stored, just with the flag off.
    bool stored;      // the position fields were taken
    bool valid;
    int course;       // expected course after the reply (previous is 1)
    // The expected fix time, or "before" if the text set ahead of the reply must survive.
    const char* updated;
};

// Puts each value between STX and ETX, as the parser expects it. The fix time stands outside the
// markers, behind the position.
QString positionReply(const QString& position, const QString& course, const QString& speed, const QString& status)
{
    return reply({QStringLiteral("se -p"),
                  QStringLiteral("Position : ") + STX + position + ETX + QStringLiteral(" at 10:41:07 UTC"),
                  QStringLiteral("Course   : ") + STX + course + ETX + QStringLiteral(" deg"),
                  QStringLiteral("Speed    : ") + STX + speed + ETX + QStringLiteral(" knots"),
                  QStringLiteral("Status   : ") + STX + status + ETX, QString()});
}

class PositionReplyTest : public SessionTest, public ::testing::WithParamInterface<PositionReplyCase> {};

TEST_P(PositionReplyTest, Reply)
{
    const PositionReplyCase& c = GetParam();
    // Latitude degree 1, course 1 and the text "before" differ from what the replies carry (55, 87
    // and 10:41:07 UTC), so each check can tell kept from taken. The flag starts as true, so a
    // false can come from the reply alone.
    session().SetPos(QStringLiteral("1 2 3 N 4 5 6 E"), QStringLiteral("1"), QStringLiteral("before"),
                     QStringLiteral("1"), true);
    Module1::ParsePositionReply(c.text);
    const PositionRecord p = session().GetPosition();
    // The degrees stand for the whole position: 55 if the reply was taken, 1 if the earlier one
    // stayed.
    EXPECT_EQ(p.LatDeg, c.stored ? 55 : 1);
    EXPECT_EQ(p.Valid, c.valid);
    EXPECT_EQ(p.Course, c.course);
    EXPECT_EQ(p.Updated, QLatin1String(c.updated));
}

// The position decides about the rest. Without its label, or without the closing ETX, a good
// course such as 087 is not taken either. Once the position is read, a course of "---" or a
// missing course or fix time leaves the earlier value.
INSTANTIATE_TEST_SUITE_P(
    Replies, PositionReplyTest,
    ::testing::Values(
        PositionReplyCase {"Valid", positionReply("55 40 12 N 012 05 30 E", "087", "012", "Valid"), true, true, 87,
                           "10:41:07 UTC"},
        PositionReplyCase {"NotValidStillStored", positionReply("55 40 12 N 012 05 30 E", "087", "012", "Not Valid"),
                           true, false, 87, "10:41:07 UTC"},
        PositionReplyCase {"CourseNotNumericKept", positionReply("55 40 12 N 012 05 30 E", "---", "012", "Valid"),
                           true, true, 1, "10:41:07 UTC"},
        PositionReplyCase {"NoPositionLabelChangesNothing",
                           reply({QStringLiteral("se -p"), QStringLiteral("Course   : ") + STX + "087" + ETX}), false,
                           true, 1, "before"},
        PositionReplyCase {"PositionWithoutEtxChangesNothing",
                           reply({QStringLiteral("se -p"), QStringLiteral("Position : ") + STX + "55 40 12 N 0"}),
                           false, true, 1, "before"},
        PositionReplyCase {"LowerCasePositionLabelIsNotIt",
                           QString(positionReply("55 40 12 N 012 05 30 E", "087", "012", "Valid"))
                               .replace(QStringLiteral("Position : "), QStringLiteral("position : ")),
                           false, true, 1, "before"},
        PositionReplyCase {"MissingCourseAndFixTimeKeepThem",
                           reply({QStringLiteral("se -p"),
                                  QStringLiteral("Position : ") + STX + "55 40 12 N 012 05 30 E" + ETX}),
                           true, true, 1, "before"}),
    [](const auto& row) { return std::string(row.param.name); });

// Both insert functions read the position that the parser stored, so the parse has to come first
// in each half of the test.
TEST_F(SessionTest, InsertLinesFollowTheValidFlag)
{
    Module1::ParsePositionReply(positionReply("55 40 12 N 012 05 30 E", "087", "012", "Valid"));
    Module1::InsertPositionText();
    Module1::InsertSpeedCourseText();
    // Leading zeros go from degrees, minutes, speed and course: "012 05 30 E" becomes "12,5.30E",
    // 012 knots becomes 12 and 087 becomes 87.
    EXPECT_EQ(windows.editor, QStringLiteral("Position: 55,40.12N , 12,5.30E\r\nSpeed: 12 knots, Course: 87 deg.\r\n"));

    // The inserts append to the editor, so it is emptied before the second half.
    windows.editor.clear();
    Module1::ParsePositionReply(positionReply("55 40 12 N 012 05 30 E", "087", "012", "Not Valid"));
    Module1::InsertPositionText();
    Module1::InsertSpeedCourseText();
    // The numbers are in the reply and get stored, but without a valid fix they must not reach a
    // message. The flag covers speed and course as well as the position.
    EXPECT_EQ(windows.editor, QStringLiteral("Position: not available\r\nSpeed: not available\r\n"));
}

// ---- "st -s" and "st -v" ----

struct SignalCase {
    const char* name;
    QString text;
    // The strength after the reply; 3 means that nothing was stored, since the test sets 3 first.
    int stored;
    bool queuesStatus;
};

class SignalStrengthTest : public SessionTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalStrengthTest, DigitBehindStx)
{
    const SignalCase& c = GetParam();
    session().setSignalStrength(3);
    UsefullRoutines::ParseSignalStrength(c.text);
    EXPECT_EQ(session().SignalStrength(), c.stored);
    // A strength of 0 asks for a full status by queuing "st -w"; other values, and replies without
    // a readable marker, must leave the queue without it.
    EXPECT_EQ(Module1::gCommandQueue.contains(QStringLiteral("st -w")), c.queuesStatus);
}

// The digit is taken right behind STX, so a 4 without the marker does not count. Unlike the
// "Signal strength" line of "st -w", this parser accepts 7. A dash behind STX reads as 0 and
// therefore asks for the status too.
INSTANTIATE_TEST_SUITE_P(
    Replies, SignalStrengthTest,
    ::testing::Values(
        SignalCase {"Four", reply({"st -s", "Signal strength : " + STX + "4" + ETX}), 4, false},
        SignalCase {"SevenIsStoredHere", reply({"st -s", "Signal strength : " + STX + "7" + ETX}), 7, false},
        SignalCase {"ZeroAsksForStatus", reply({"st -s", "Signal strength : " + STX + "0" + ETX}), 0, true},
        SignalCase {"NoDigitReadsZero", reply({"st -s", "Signal strength : " + STX + "-" + ETX}), 0, true},
        SignalCase {"StxAtTheVeryEndIsCutShortAndChangesNothing", QStringLiteral("st -s\r\n") + STX, 3, false},
        SignalCase {"NoStxChangesNothing", reply({"st -s", "Signal strength : 4"}), 3, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SessionTest, LostSignalDoesNotQueueASecondStatusQuery)
{
    // The pending command is in capitals on purpose: the search for it must ignore case, or a
    // second query in small letters would follow.
    Module1::gCommandQueue = QStringLiteral("ST -W\r\n");
    UsefullRoutines::ParseSignalStrength(reply({"st -s", "Signal strength : " + STX + "0" + ETX}));
    EXPECT_EQ(Module1::gCommandQueue, QStringLiteral("ST -W\r\n"));
}

TEST_F(SessionTest, SoftwareBannerTellsTheOlderFamily)
{
    // The order matters: the first banner sets the flag, so the second has to clear it and not
    // merely leave it unset.
    MainFormReplies::ParseStVReply(reply({"st -v", "INMARSAT-C software, version 1.43"}));
    EXPECT_TRUE(session().MobileTypeQ720AB());
    MainFormReplies::ParseStVReply(reply({"st -v", "Transceiver application 2.12 build 0711"}));
    EXPECT_FALSE(session().MobileTypeQ720AB());
}

// ---- The poll ----

struct PollCase {
    const char* name;
    // Called without a check, and an empty std::function would throw, so a row that needs no
    // set-up passes an empty lambda.
    std::function<void(CSession&)> setUp;
    const char* pending;  // queue text before the poll
    const char* expected; // the queue after it
};

class StatusPollTest : public SessionTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(StatusPollTest, QueuesInOrder)
{
    const PollCase& c = GetParam();
    c.setUp(session());
    Module1::gCommandQueue = QLatin1String(c.pending);
    Module1::QueueStatusPoll();
    // Compares the complete queue, so order, doubled commands and line ends are covered along with
    // the presence of each command.
    EXPECT_EQ(Module1::gCommandQueue.toStdString(), std::string(c.expected));
}

// The first row is the full list for an unknown model, and the others show what changes it. Models
// 11 and 6 lose "se -q", and SOLAS type 1 on model 11 gains "se -r 1". Running transfers hold back
// the two "ls" commands. The Free protocol adds "stat -n" at the end. A command that is already
// waiting keeps its place and is not added again, whatever its case.
INSTANTIATE_TEST_SUITE_P(
    Poll, StatusPollTest,
    ::testing::Values(
        PollCase {"UnknownTransceiver", [](CSession&) {}, "",
                  "se -q\r\nst -v\r\nst -i\r\nst -s\r\nst -w\r\nru -g\r\nls in.*\r\nls egc.*\r\n"},
        PollCase {"SolasTypeOneNoTestModeQuery",
                  [](CSession& s) {
                      s.setSolasType(1);
                      s.setProductModel(11);
                  },
                  "", "st -v\r\nst -i\r\nst -s\r\nst -w\r\nru -g\r\nse -r 1\r\nls in.*\r\nls egc.*\r\n"},
        PollCase {"ModelSixNeitherTestModeNorReports", [](CSession& s) { s.setProductModel(6); }, "",
                  "st -v\r\nst -i\r\nst -s\r\nst -w\r\nru -g\r\nls in.*\r\nls egc.*\r\n"},
        PollCase {"TransfersRunning",
                  [](CSession& s) {
                      s.setProcessingMsgs(true);
                      s.setProcessingEgcs(true);
                  },
                  "", "se -q\r\nst -v\r\nst -i\r\nst -s\r\nst -w\r\nru -g\r\n"},
        PollCase {"FreeProtocolAsksForLesList", [](CSession& s) { s.setCurrentProtocol(QStringLiteral("Free")); }, "",
                  "se -q\r\nst -v\r\nst -i\r\nst -s\r\nst -w\r\nru -g\r\nls in.*\r\nls egc.*\r\nstat -n\r\n\r\n"},
        PollCase {"NcsChannelWithLesListPendingAddsNone",
                  [](CSession& s) { s.setCurrentChannel(QStringLiteral("NCS")); }, "STAT -N\r\n\r\n",
                  "STAT -N\r\n\r\nse -q\r\nst -v\r\nst -i\r\nst -s\r\nst -w\r\nru -g\r\nls in.*\r\nls egc.*\r\n"},
        PollCase {"PendingStatusNotDoubled", [](CSession&) {}, "st -w\r\n",
                  "st -w\r\nse -q\r\nst -v\r\nst -i\r\nst -s\r\nru -g\r\nls in.*\r\nls egc.*\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
