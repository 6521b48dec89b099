// The line faults the conversation test can switch on: what each kind does
// to bytes, that a kind switched off draws nothing, and how the switch reads.
#include "LineFaults.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

using line_faults::Carried;
using line_faults::Change;
using line_faults::Kinds;
using line_faults::Line;

bool sameKinds(const Kinds& a, const Kinds& b)
{
    return a.replace == b.replace && a.runs == b.runs && a.noise == b.noise && a.stops == b.stops
        && a.upload == b.upload;
}

struct KindsCase {
    const char* given;
    Kinds kinds;
    QStringList unknown;
};

TEST(LineFaultsSwitch, ReadsTheKindsNamed)
{
    const Kinds all {true, true, true, true, true};
    const KindsCase cases[] = {
        {"", {}, {}},
        {"all", all, {}},
        {"replace", {true, false, false, false, false}, {}},
        {" Runs , NOISE ", {false, true, true, false, false}, {}},
        {"stops,upload,stops", {false, false, false, true, true}, {}},
        {"replace,,all", all, {}},
        {"replace,drop", {true, false, false, false, false}, {QStringLiteral("drop")}},
    };
    for (const KindsCase& c : cases) {
        const line_faults::KindsRead read = line_faults::readKinds(c.given);
        EXPECT_TRUE(sameKinds(read.kinds, c.kinds)) << '"' << c.given << "\" read as " << read.kinds.names().data();
        EXPECT_EQ(read.unknown, c.unknown) << c.given;
    }
}

// The bytes as sent with the changes made to them, worked out apart from
// the line: what the program must receive.
QByteArray applied(const QByteArray& sent, const std::vector<Change>& changes)
{
    QByteArray out;
    for (qsizetype i = 0; i <= sent.size(); ++i) {
        for (const Change& c : changes)
            if (c.what == Change::Added && c.at == i)
                out += c.bytes;
        if (i == sent.size())
            break;
        const auto took = std::find_if(changes.cbegin(), changes.cend(), [&](const Change& c) {
            return c.what != Change::Added && c.at <= i && i < c.end();
        });
        if (took == changes.cend())
            out += sent.at(i);
        else if (took->what == Change::Replaced)
            out += took->bytes;
    }
    return out;
}

QByteArray someAnswer(std::mt19937& rng)
{
    static const QByteArray words[] = {"st -l\r\n", "INFO 81: Delivered\r\n", "File OUT.001\r\n", ": ", "\r\n",
                                       "Reference number:34001\r\n"};
    QByteArray a = "st -l\r\n";
    for (int i = std::uniform_int_distribution<int>(1, 7)(rng); i > 0; --i)
        a += words[std::uniform_int_distribution<int>(0, 5)(rng)];
    return a;
}

// What one kind, and only it, may do to an answer (all its odds at 1).
struct KindCase {
    const char* name;
    Kinds kinds;
    std::function<void(const QByteArray& sent, const Carried& c)> check;
};

TEST(LineFaults, EachKindDoesWhatALineDoesAndNothingElse)
{
    const KindCase cases[] = {
        {"replace", {true, false, false, false, false},
         [](const QByteArray& sent, const Carried& c) {
             ASSERT_EQ(c.changes.size(), 1u);
             const Change& ch = c.changes[0];
             EXPECT_EQ(ch.what, Change::Replaced);
             EXPECT_EQ(ch.count, 1);
             EXPECT_EQ(c.bytes.size(), sent.size());
             EXPECT_TRUE(line_faults::kReplacements.contains(ch.bytes));
             EXPECT_NE(ch.bytes.at(0), sent.at(ch.at)) << "a replacement that changes nothing";
         }},
        {"runs", {false, true, false, false, false},
         [](const QByteArray& sent, const Carried& c) {
             ASSERT_GE(c.changes.size(), 2u);
             ASSERT_LE(c.changes.size(), 3u);
             qsizetype lost = 0;
             for (size_t i = 0; i < c.changes.size(); ++i) {
                 const Change& ch = c.changes[i];
                 EXPECT_EQ(ch.what, Change::Lost);
                 EXPECT_GE(ch.count, 1);
                 EXPECT_LE(ch.count, 12);
                 EXPECT_LE(ch.end(), sent.size());
                 if (i > 0) {
                     EXPECT_GT(ch.at, c.changes[i - 1].end()) << "two runs that make one";
                 }
                 lost += ch.count;
             }
             EXPECT_EQ(c.bytes.size(), sent.size() - lost);
         }},
        {"noise", {false, false, true, false, false},
         [](const QByteArray& sent, const Carried& c) {
             ASSERT_GE(c.changes.size(), 1u);
             ASSERT_LE(c.changes.size(), 2u);
             qsizetype added = 0;
             for (const Change& ch : c.changes) {
                 EXPECT_EQ(ch.what, Change::Added);
                 EXPECT_GE(ch.bytes.size(), 1);
                 EXPECT_LE(ch.bytes.size(), 3);
                 EXPECT_LE(ch.at, sent.size());
                 added += ch.bytes.size();
             }
             EXPECT_EQ(c.bytes.size(), sent.size() + added);
         }},
        {"stops", {false, false, false, true, false},
         [](const QByteArray& sent, const Carried& c) {
             EXPECT_TRUE(c.changes.empty());
             EXPECT_EQ(c.bytes, sent);
             ASSERT_GE(c.stops.size(), 1u);
             ASSERT_LE(c.stops.size(), 3u);
             for (size_t i = 0; i < c.stops.size(); ++i) {
                 // Never before the first byte, and a byte between two, so
                 // that no two make a pause the link gives up on.
                 EXPECT_GE(c.stops[i].before, 1);
                 EXPECT_LT(c.stops[i].before, c.bytes.size());
                 if (i > 0) {
                     EXPECT_GT(c.stops[i].before, c.stops[i - 1].before);
                 }
                 EXPECT_GE(c.stops[i].ms, 100);
                 EXPECT_LE(c.stops[i].ms, 3000);
             }
         }},
    };
    std::mt19937 answers(7);
    for (const KindCase& k : cases) {
        Line line(k.kinds, 1234);
        line.odds = {1, 1, 1, 1, 1};
        for (int i = 0; i < 500; ++i) {
            const QByteArray sent = someAnswer(answers);
            const Carried c = line.carry(sent, 1);
            SCOPED_TRACE(std::string(k.name) + " on \"" + sent.toStdString() + "\"");
            k.check(sent, c);
            EXPECT_EQ(c.bytes, applied(sent, c.changes));
            ASSERT_EQ(c.source.size(), size_t(c.bytes.size()));
        }
    }
}

TEST(LineFaults, AllKindsTogetherStillBringTheChangesTheyReport)
{
    Line line({true, true, true, true, true}, 99);
    line.odds = {1, 1, 1, 1, 1};
    std::mt19937 answers(3);
    for (int i = 0; i < 500; ++i) {
        const QByteArray sent = someAnswer(answers);
        const Carried c = line.carry(sent, 1);
        EXPECT_EQ(c.bytes, applied(sent, c.changes)) << sent.toStdString();
        // Each byte that came for a sent one stands where that one stood.
        qsizetype last = -1;
        for (const qsizetype s : c.source)
            if (s >= 0) {
                EXPECT_GT(s, last);
                last = s;
            }
    }
}

TEST(LineFaults, APlaceInWhatWasSentLandsBehindTheNoiseBeforeIt)
{
    // "abcdef" lost "bc", noise "XY" came before "e", "f" became "Z".
    Carried c;
    c.bytes = "adXYeZ";
    c.source = {0, 3, -1, -1, 4, 5};
    EXPECT_EQ(c.arrivedAt(0), 0);
    EXPECT_EQ(c.arrivedAt(1), 1); // lost: where the next sent byte came
    EXPECT_EQ(c.arrivedAt(4), 4); // behind the noise
    EXPECT_EQ(c.arrivedAt(5), 5);
    EXPECT_EQ(c.arrivedAt(6), 6);
}

TEST(LineFaults, AStretchTellsWhatTheLineDidInsideIt)
{
    // "abcdef" lost "bc", noise "XY" came before "e", "f" became "Z".
    Carried c;
    c.bytes = "adXYeZ";
    c.source = {0, 3, -1, -1, 4, 5};
    c.changes = {{Change::Lost, 1, 2, {}}, {Change::Added, 4, 0, "XY"}, {Change::Replaced, 5, 1, "Z"}};
    struct Case {
        line_faults::Stretch sent;
        int changes;
        bool replacedOnly;
        const char* came;
    };
    const Case cases[] = {
        {{0, 1}, 0, true, "a"},
        {{5, 6}, 1, true, "Z"},      // changed in place
        {{4, 6}, 1, true, "XYeZ"},   // noise at its edge comes in its place
        {{3, 6}, 2, false, "dXYeZ"}, // noise inside
        {{0, 4}, 1, false, "adXY"},  // lost inside, noise at its end
        {{0, 6}, 3, false, "adXYeZ"},
    };
    for (const Case& k : cases) {
        const line_faults::StretchCame came = c.came(k.sent);
        EXPECT_EQ(came.changes, k.changes) << k.sent.from << "-" << k.sent.to;
        EXPECT_EQ(came.replacedOnly, k.replacedOnly) << k.sent.from << "-" << k.sent.to;
        EXPECT_EQ(came.bytes, QByteArray(k.came)) << k.sent.from << "-" << k.sent.to;
    }
}

// What came changed counts once it reached the program, and only while no
// stretch of the same key reached it unchanged after it.
TEST(LineFaultsLedger, AChangedValueCountsUntilAWholeOneReachesTheProgramAfterIt)
{
    line_faults::Ledger ledger;
    const size_t changed = ledger.add(QStringLiteral("shown A"), "34081", true);
    EXPECT_FALSE(ledger.cameChangedLast(QStringLiteral("shown A"), "34081")) << "not read yet";
    ledger.reached(changed);
    EXPECT_TRUE(ledger.cameChangedLast(QStringLiteral("shown A"), "34081"));
    EXPECT_FALSE(ledger.cameChangedLast(QStringLiteral("shown A"), "34001"));
    EXPECT_FALSE(ledger.cameChangedLast(QStringLiteral("shown B"), "34081"));

    const size_t whole = ledger.add(QStringLiteral("shown A"), "34001", false);
    EXPECT_TRUE(ledger.cameChangedLast(QStringLiteral("shown A"), "34081")) << "the whole one is still on its way";
    ledger.reached(whole);
    EXPECT_FALSE(ledger.cameChangedLast(QStringLiteral("shown A"), "34081"));
    ledger.unread(whole); // the port emptied before the program read it
    EXPECT_TRUE(ledger.cameChangedLast(QStringLiteral("shown A"), "34081"));
    ledger.unread(changed);
    EXPECT_FALSE(ledger.cameChangedLast(QStringLiteral("shown A"), "34081"));
}

TEST(LineFaults, NoiseAtTheEdgeOfAStretchChangesNothingInsideIt)
{
    struct Case {
        Change change;
        bool inside;
    };
    const Case cases[] = {
        {{Change::Added, 10, 0, "x"}, false}, // glued before it
        {{Change::Added, 11, 0, "x"}, true},
        {{Change::Added, 20, 0, "x"}, false}, // glued after it
        {{Change::Lost, 8, 2, {}}, false},
        {{Change::Lost, 8, 3, {}}, true},
        {{Change::Replaced, 19, 1, "x"}, true},
        {{Change::Replaced, 20, 1, "x"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.change.inside(10, 20), c.inside) << c.change.what << " at " << c.change.at;
}

// The places, among the bytes offered to an upload of `size` bytes in
// pieces of `piece`, of those the transceiver missed.
std::vector<qsizetype> missedPlaces(line_faults::Misses misses, qsizetype size, qsizetype piece)
{
    std::vector<qsizetype> missed;
    qsizetype offered = 0;
    for (qsizetype taken = 0; taken < size;) {
        if (misses.missesNext(taken)) {
            missed.push_back(offered++);
            continue;
        }
        const qsizetype take = misses.takenBefore(taken, std::min(piece, size - taken));
        EXPECT_GT(take, 0);
        taken += take;
        offered += take;
    }
    return missed;
}

TEST(LineFaults, AnUploadMissesOneOrTwoOfItsBytesAndCompletesWithTheNext)
{
    Line line({false, false, false, false, true}, 5);
    line.odds.upload = 1;
    for (int i = 0; i < 200; ++i) {
        const line_faults::Misses misses = line.uploadMisses(40);
        const std::vector<qsizetype> byByte = missedPlaces(misses, 40, 1);
        ASSERT_GE(byByte.size(), 1u);
        ASSERT_LE(byByte.size(), 2u);
        // The same bytes, whether the text comes a byte at a time or in
        // pieces; the count completes with bytes written after the text.
        EXPECT_EQ(missedPlaces(misses, 40, 17), byByte);
        EXPECT_LT(byByte.back(), 40 + qsizetype(byByte.size()));
    }
    EXPECT_TRUE(missedPlaces(line_faults::Misses(), 40, 17).empty());
}

// A kind that is off draws nothing: the draws of the kinds that are on come
// out the same whether the others were asked or not. (With none on, every
// conversation stays the one it was without these faults.)
TEST(LineFaults, AKindSwitchedOffDrawsNothing)
{
    const Kinds uploadOnly {false, false, false, false, true};
    Line asked(uploadOnly, 11);
    Line notAsked(uploadOnly, 11);
    asked.drawOdds();
    notAsked.drawOdds();
    for (int i = 0; i < 50; ++i) {
        const Carried c = asked.carry("st -l\r\nINFO 81: Delivered\r\n: ", 1);
        EXPECT_EQ(c.bytes, QByteArray("st -l\r\nINFO 81: Delivered\r\n: "));
        EXPECT_TRUE(c.changes.empty());
        EXPECT_TRUE(c.stops.empty());
        EXPECT_TRUE(asked.noticeStops(33).empty());
        qint64 after = -1;
        EXPECT_TRUE(asked.noiseAfter(&after).isEmpty());
        EXPECT_EQ(missedPlaces(asked.uploadMisses(60), 60, 60), missedPlaces(notAsked.uploadMisses(60), 60, 60));
    }

    Line off({}, 11);
    off.drawOdds();
    EXPECT_FALSE(off.on());
    EXPECT_EQ(off.odds.runs + off.odds.noise + off.odds.stops + off.odds.noticeStops + off.odds.upload, 0);
    EXPECT_EQ(off.carry("ls in.*\r\n: ", 1).bytes, QByteArray("ls in.*\r\n: "));
}

} // namespace
