/*
 * Sends sample transceiver replies to the link parsers in two ways. The route tests pass one
 * intact reply to ReplyDispatch::Dispatch and look for a trace that only shows once the right
 * parser has run: a session value, a combo entry, a shown window or editor text. The mutation test
 * damages the same samples with a seeded generator, hands each result to the individual parsers
 * and to the dispatch, and checks that the session's values stay in range. Handlers have to be
 * registered before a reply is dispatched, which the shared fixture does in its set-up.
 */
#include "link/SessionTestSupport.h"

#include "link/LinkSessionHandlers.h"
#include "link/OtherReplies.h"

#include <random>

using namespace session_test;

namespace {

// Replies as the transceiver writes them, one per command these parsers read.
QStringList sampleReplies()
{
    // The position in this list is the key the route cases use, so a new sample belongs at the
    // end; one inserted earlier would shift the numbers behind it. The entries at 8 and 9 are
    // other layouts of the "se -m ALL_OCEANS" reply and are read by the mutation test alone.
    return {
        reply({"st -w", "HARDWARE", "Antenna            : OK", "GPS receiver       : OK", "Signal strength    : 4",
               "SOFTWARE", "Version 1.43", "System Clock 2024-03-15  10:42:07", "Mobile no       :  492512345",
               "serial no       :  Q7261-004711", "Preferred ocean :  E", "PROTOCOL", "Logged in          : yes",
               "Synchronization    : yes", "Current channel    : NCS", "Current protocol   : Free",
               "TDM origin         : 144", "Bulletin board errors : 3 of 100", ""}),
        reply({"st -s", "Signal strength : " + STX + "4" + ETX, ""}),
        reply({"se -p", "Position : " + STX + "55 40 12 N 012 05 30 E" + ETX + " at 10:41:07 UTC",
               "Course   : " + STX + "087" + ETX + " deg", "Speed    : " + STX + "012" + ETX + " knots",
               "Status   : " + STX + "Valid" + ETX, ""}),
        reply({"ru -g", "Running GPS receiver test", "Test Summary: OK", "Satellites used    : 6",
               "Speed              : 12 knots / 13.8 mph", ""}),
        reply({"st -v", "Inmarsat-C Software, version 1.43", ""}),
        reply({"st -i", "Terminal type: Q726SD SOLAS Maritime SSAS", "Board        : 3", ""}),
        reply({"se -q 1", "Distress functionality disabled", ""}),
        reply({"se -m ALL_OCEANS", "Land Mobile alert settings", "ocean 0 - LES: 101" + ETX,
               "ocean 1 - LES: 102" + ETX, "ocean 2 - LES: 210" + ETX, "ocean 3 - LES: 305" + ETX, ""}),
        reply({"se -m ALL_OCEANS", "Alert LES per ocean region", "ocean 0 : " + STX + "101" + ETX,
               "ocean 1 : " + STX + "102" + ETX, "ocean 2 : " + STX + "210" + ETX, "ocean 3 : " + STX + "305" + ETX,
               ""}),
        reply({"se -m ALL_OCEANS", "LES IDs           : 101, 102, 210, 305", ""}),
        reply({"se -m?", "Land Station number      : " + STX + "102" + ETX,
               "Nature of distress, Maritime : " + STX + "Sinking" + ETX, ""}),
        reply({"st -m", "Latest Link Test results", "Result       : Passed", "Test at UTC  : 2024-03-15 09:12", ""}),
        reply({"ti u", "", "24-03-15  10:42:07", ""}),
    };
}

class LinkSessionHandlersTest : public SessionTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the registration and the connected flag build
        // on the session it prepares.
        SessionTest::SetUp();
        LinkSessionHandlers::registerHandlers();
        session().setMesConnected(true);
    }
};

struct RouteCase {
    const char* name;
    int sample; // index into sampleReplies()
    // Gets both the session and the recorded windows, since some parsers leave their result in a
    // session field and others only in a form.
    std::function<bool(const CSession&, const WindowRecorder&)> reached;
};

class DispatchRouteTest : public LinkSessionHandlersTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(DispatchRouteTest, ReplyReachesItsParser)
{
    const RouteCase& c = GetParam();
    ReplyDispatch::Dispatch(sampleReplies().at(c.sample));
    EXPECT_TRUE(c.reached(session(), windows));
}

// The last argument turns the row's name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, DispatchRouteTest,
    ::testing::Values(
        RouteCase {"Status", 0, [](const CSession& s, const WindowRecorder&) { return s.TDMOrigin() == 144; }},
        RouteCase {"Signal", 1, [](const CSession& s, const WindowRecorder&) { return s.SignalStrength() == 4; }},
        RouteCase {"Position", 2, [](const CSession& s, const WindowRecorder&) { return s.GetPosition().LatDeg == 55; }},
        RouteCase {"Gps", 3, [](const CSession& s, const WindowRecorder&) { return s.GpsStatus(); }},
        RouteCase {"Banner", 4, [](const CSession& s, const WindowRecorder&) { return s.MobileTypeQ720AB(); }},
        RouteCase {"Identity", 5, [](const CSession& s, const WindowRecorder&) { return s.ProductModel() == 10; }},
        RouteCase {"TestMode", 6, [](const CSession& s, const WindowRecorder&) { return s.InDistressTestMode(); }},
        RouteCase {"AlertLes", 7,
                   [](const CSession&, const WindowRecorder& w) {
                       // Sample 7 lists "ocean 3 - LES: 305", so 305 in this combo shows that the
                       // fourth ocean line was read and matched to its own box.
                       return w.combos.value(QStringLiteral("Option112Form.IORCombo")) == QStringLiteral("305");
                   }},
        RouteCase {"NatureOfDistress", 10,
                   [](const CSession&, const WindowRecorder& w) {
                       return w.combos.contains(QStringLiteral("DistressGeneratorLMForm.DistressNatureCombo"));
                   }},
        RouteCase {"LinkTest", 11,
                   [](const CSession&, const WindowRecorder& w) { return w.shown.contains(QStringLiteral("LinkTestForm")); }},
        RouteCase {"UtcTime", 12,
                   [](const CSession&, const WindowRecorder& w) {
                       // The sample's date is 24-03-15, year first, while the inserted text starts
                       // with the day, hence "15.".
                       return w.editor.startsWith(QStringLiteral("UTC Time: 15."));
                   }}),
    [](const auto& row) { return std::string(row.param.name); });

// Mutations the line can do to a reply: cuts, lost or doubled pieces, noise,
// framing characters in odd places and digits blown up past every field size.
QString mutate(const QString& text, std::mt19937& rng)
{
    // The literal is split after \x03 because a hex escape takes in as many hex digits as follow;
    // joined, the nines would become part of the escape.
    static const QString noise = QStringLiteral("0123456789:., -\r\n\x02\x03" "9999999999 of 100HARDWARE");
    QString t = text;
    const int steps = 1 + int(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        // The size is read again in each step because the step before may have emptied the text.
        // Position 0 then avoids a division by zero in the modulo.
        const int size = int(t.size());
        const int at = size ? int(rng() % size) : 0;
        switch (rng() % 6) {
        case 0: // cut short
            t.truncate(at);
            break;
        case 1: // lose a piece
            t.remove(at, int(rng() % 40));
            break;
        case 2: // double a piece
            // The modulus is size + 1, so an empty text is allowed; mid() then yields nothing and
            // the insertion changes nothing. The piece is copied before the text is altered.
            t.insert(at, t.mid(int(rng() % (size + 1)), int(rng() % 60)));
            break;
        case 3: // noise characters
            // Counting down to and including 0 gives one to eight characters, so this case does
            // add something.
            for (int n = int(rng() % 8); n >= 0; --n)
                t.insert(at, noise.at(int(rng() % noise.size())));
            break;
        case 4: // a number that fits no field
            t.insert(at, QStringLiteral("99999999999999999999"));
            break;
        case 5: // a character that is no Latin-1 at all
            t.insert(at, QChar(0x20AC));
            break;
        }
    }
    return t;
}

TEST_F(LinkSessionHandlersTest, MutatedRepliesNeverCrashAnyParser)
{
    using Parser = std::function<void(const QString&)>;
    // Each parser also gets replies meant for the others, so none may rely on the dispatch having
    // picked the right command. The dispatch comes last and sends the same text down the normal
    // route too.
    const std::vector<Parser> parsers = {
        Module1::ParseTransceiverStatus,       Module1::ParseGpsStatusReply,
        Module1::ParsePositionReply,           UsefullRoutines::ParseSignalStrength,
        MainFormReplies::ParseStVReply,        cmdStatus::HandleReply,
        Module1::ParseDistressModeReply,       UsefullRoutines::ExtractOption112Les,
        UsefullRoutines::ExtractNatureOfDistress, Module1::ParseLinkTestReply,
        Module1::InsertUtcTimeReply,           ReplyDispatch::Dispatch,
    };
    std::mt19937 rng(20240315u);
    const QStringList samples = sampleReplies();
    int runs = 0;
    for (int round = 0; round < 150; ++round) {
        for (const QString& sample : samples) {
            const QString input = mutate(sample, rng);
            // Set again for each input, so a disconnection caused by one damaged reply does not
            // carry over to the next.
            session().setMesConnected(true);
            for (const Parser& parse : parsers) {
                parse(input);
                ++runs;
            }
            // The session keeps its own rules whatever came in.
            ASSERT_LE(session().MobileType(), 5);
            ASSERT_LE(session().ProductModel(), 11);
            ASSERT_LE(session().CurrentOcean(), 4);
            // The allowance grows with the input: a damaged reply of 500 characters may leave at
            // most 6000 + 1000 + 4 = 7004.
            ASSERT_LE(StatusReplies::transceiverStatusText().size(), 6000 + 2 * input.size() + 4);
            Module1::gCommandQueue.clear();
            queuedBoxes();
        }
    }
    // With 13 samples and 12 parsers this is 150 * 13 * 12 = 23400 calls, which proves that no
    // list was empty and no loop ended early.
    EXPECT_EQ(runs, 150 * int(samples.size()) * int(parsers.size()));
}

} // namespace
