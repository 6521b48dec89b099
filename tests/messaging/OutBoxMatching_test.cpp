// Which sent-items lines a change matches: found through the bytes every
// match must hold, the result must be exactly that of splitting every line,
// over lines made to mislead the search (names differing only in case, the
// digits or the status text in another field, short lines, odd line ends).
#include "messaging/IndexSearch.h"
#include "messaging/OutBoxLines.h"
#include "messaging/OutBoxMatching.h"
#include "platform/TextCodec.h"

#include <QDateTime>

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using OutBoxMatching::Criterion;
using OutBoxMatching::LetterCase;
using OutBoxMatching::Matcher;

// A message line: file, LES, reference, status; the aliases and the subject
// may be given to put misleading text into other fields.
QByteArray line(const char* file, const char* les, const char* ref, const char* status, const char* to = "Al",
                const char* subject = "Subj")
{
    // Counting from 0, the reference is field 7 and the status field 8, with the alias in field 17
    // and the subject in field 20, the last. Semicolons inside the alias or the subject are not
    // replaced: the subject "OUT.123;Sending" makes 22 fields and sets the searched texts against
    // real separators.
    return QByteArray(file) + ";a@b.c;" + les + ";E-Mail 7 Bit;26-03-05;14:30; 12;" + ref + ";" + status
        + ";0;0;0;0;05;03;14;30;" + to + ";;;" + subject;
}

QByteArray lines(std::initializer_list<QByteArray> all, const char* end = "\r\n")
{
    QByteArray out;
    for (const QByteArray& l : all)
        out += l + end;
    return out;
}

// A row carries a hand-counted number of matches beside the two routes' results: the routes
// agreeing with each other would not show a rule that both get wrong.
struct MatchCase {
    const char* name;
    QByteArray index;
    std::function<Matcher()> matcher;
    bool all;
    int matches;
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

class OutBoxMatchingRule : public ::testing::TestWithParam<MatchCase> {};

TEST_P(OutBoxMatchingRule, CandidateSearchFindsWhatSplittingEveryLineFinds)
{
    const MatchCase& c = GetParam();
    const Matcher m = c.matcher();
    // Splitting every line is the plain route and serves as the reference. matchedLines may pass
    // over lines that lack the needed bytes, but its result must be equal.
    const auto bySplitting = OutBoxMatching::matchedLinesBySplitting(c.index, m, c.all);
    const auto byCandidates = OutBoxMatching::matchedLines(c.index, m, c.all);
    EXPECT_EQ(int(bySplitting.size()), c.matches);
    EXPECT_EQ(byCandidates, bySplitting);
}

// The empty LES accepts any. "<None>" with "Initiated" is what WriteOutLog gives a new message.
// The matcher takes every such line; the oldest comes out only with all set to false, since new
// lines go to the end of the index.
Matcher oldestUnsent()
{
    return OutBoxMatching::entries("", "<None>", "Initiated");
}

// Ignored applies to the reference alone: "out.123" matches "OUT.123", but a status "sending" does
// not match "Sending". An empty status accepts any status.
Matcher transceiverFile(const char* name, const char* status = "Sending")
{
    return OutBoxMatching::entries("", name, status, LetterCase::Ignored);
}

// Rules the counts pin: LES numbers compare by value, so "0102" and " 102" both are 102. A status
// match needs a separator behind the status, so the line of nine fields ending in "Initiated"
// fails while the same line with a semicolon added passes. keyField trims blanks, so " out.123 "
// in field 7 matches, and it needs no field behind its own. A reference "a;b" matches nothing
// although these bytes stand in the line. Case-blind comparing folds plain letters only: bytes C9
// and E9 stay different, so one accented line matches, not two.
INSTANTIATE_TEST_SUITE_P(
    Rows, OutBoxMatchingRule,
    ::testing::Values(
        MatchCase {"TransceiverFileInEitherCase",
                   lines({line("1.out", "102", "out.123", "Sending"), line("2.out", "102", "Out.123", "Sending"),
                          line("3.out", "102", "OUT.1234", "Sending"), line("4.out", "102", "OUT.12", "Sending"),
                          line("5.out", "102", "OUT.123", "sending")}),
                   [] { return transceiverFile("OUT.123"); }, true, 2},
        MatchCase {"TransceiverFileDigitsElsewhereInTheLine",
                   lines({line("123.out", "123", "4711", "Sending", "OUT.123", "OUT.123;Sending"),
                          line("OUT.123", "102", "OUT.124", "Sending")}),
                   [] { return transceiverFile("OUT.123"); }, true, 0},
        MatchCase {"TransceiverFileAnyStatus",
                   lines({line("1.out", "102", "oUt.7", "ConfReq"), line("2.out", "102", "OUT.7", "Delivered")}),
                   [] { return OutBoxMatching::entries("102", "OUT.7", "", LetterCase::Ignored); }, true, 2},
        MatchCase {"StatusTextInAnotherField",
                   lines({line("1.out", "102", "4711", "Delivered", "<None>", "Initiated"),
                          line("2.out", "102", "4712", "Delivered", "x;<None>;Initiated;y")}),
                   oldestUnsent, true, 0},
        MatchCase {"ShortLinesHoldingTheStatusNeverMatch",
                   lines({"x;y;z;<None>;Initiated", "a;b;c;d;e;f;g;<None>;Initiated",
                          "a;b;c;d;e;f;g;<None>;Initiated;", line("1.out", "102", "<None>", "Initiated")}),
                   oldestUnsent, true, 2},
        MatchCase {"OnlyTheFirstUnlessAll",
                   lines({line("1.out", "102", "<None>", "Failed"), line("2.out", "102", "<None>", "Initiated"),
                          line("3.out", "102", "<None>", "Initiated")}),
                   oldestUnsent, false, 1},
        MatchCase {"StatusComparesWithCapitals",
                   lines({line("1.out", "102", "<None>", "initiated"), line("2.out", "102", "<none>", "Initiated")}),
                   oldestUnsent, true, 0},
        MatchCase {"LesComparesByNumber",
                   lines({line("1.out", "0102", "4711", "Delivered"), line("2.out", " 102", "4711", "Delivered"),
                          line("3.out", "1020", "4711", "Delivered"), line("4.out", "102", "47110", "Delivered")}),
                   [] { return OutBoxMatching::entries("102", "4711", ""); }, true, 2},
        MatchCase {"EmptyReferenceMatchesAnEmptyField",
                   lines({line("1.out", "102", "", "Sending"), line("2.out", "102", "<None>", "Sending")}),
                   [] { return OutBoxMatching::entries("", "", "Sending"); }, true, 1},
        MatchCase {"ReferenceWithASeparatorMatchesNothing", lines({line("1.out", "102", "a", "b")}),
                   [] { return OutBoxMatching::entries("", "a;b", ""); }, true, 0},
        MatchCase {"RestartStatusesInTheStatusFieldOnly",
                   lines({line("1.out", "102", "OUT.1", "Sending"), line("2.out", "102", "OUT.2", "sending"),
                          line("3.out", "102", "4711", "ConfReq"), line("4.out", "102", "4712", "Delivered", "Sending"),
                          line("5.out", "102", "<None>", "Initiated"), "a;Initiated;b"}),
                   [] { return OutBoxMatching::statuses({"Initiated", "Sending", "ConfReq"}); }, true, 3},
        MatchCase {"MessageFileExactlyInFieldZero",
                   lines({line("26030501.OUT", "102", "1", "Sending"), line("126030501.out", "102", "2", "Sending"),
                          line("x.out", "102", "3", "Sending", "26030501.out"), line("26030501.out", "102", "4", "Sending")}),
                   [] { return OutBoxMatching::messageFile("26030501.out"); }, true, 1},
        MatchCase {"LookupKeyWithBlanksAndFewFields",
                   lines({"a;b;c;d;e;f;g; out.123 ", "a;b;c;d;e;f;OUT.123", line("1.out", "102", "OUT.1234", "x")}),
                   [] { return OutBoxMatching::keyField(7, Criterion("OUT.123", LetterCase::Ignored)); }, true, 1},
        MatchCase {"LookupOfAnEmptyKey", lines({"a;b;c;d;e;f;g;  ", "a;b;c;d;e;f;g;x"}),
                   [] { return OutBoxMatching::keyField(7, Criterion("")); }, true, 1},
        MatchCase {"LoneLineEndsEmptyLinesAndNoFinalLineEnd",
                   line("1.out", "102", "<None>", "Initiated") + "\n\n" + line("2.out", "102", "<None>", "Initiated")
                       + "\r\r" + line("3.out", "102", "<None>", "Initiated"),
                   oldestUnsent, true, 3},
        MatchCase {"AccentedLettersCaseBlind",
                   lines({line("1.out", "102", "OUT.\xc9" "1", "Sending"), line("2.out", "102", "out.\xe9" "1", "Sending"),
                          line("3.out", "102", "OUT.E1", "Sending")}),
                   [] { return transceiverFile("OUT.\u00c91"); }, true, 1},
        MatchCase {"TextTheFileCannotHoldMatchesNothing", lines({line("1.out", "102", "OUT.1", "Sending")}),
                   [] { return transceiverFile("OUT.\u20ac\u4e00"); }, true, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// Long indexes, so that the search runs through its sixteen-position blocks
// and its last few positions: matches at random lines, among lines that hold
// most of the needle.
TEST(OutBoxMatching, LongIndexesAgreeLineForLine)
{
    // A fixed seed gives the same rounds on each run, so the round number printed on a failure is
    // enough to find the index again.
    QRandomGenerator random(33);
    for (int round = 0; round < 40; ++round) {
        QByteArray index;
        const int count = 1 + int(random.bounded(300));
        for (int i = 0; i < count; ++i) {
            const char* refs[] = {"<None>", "OUT.123", "out.123", "OUT.1234", "4711", "<None> "};
            const char* statuses[] = {"Initiated", "Sending", "sending", "Initiated ", "ConfReq"};
            // About a quarter of the lines carry the searched pair from the alias field on. The
            // number's temporary byte array lives until the whole statement ends, which keeps its
            // constData pointer valid during the call.
            index += line(QByteArray::number(i).constData(), "102", refs[random.bounded(6)],
                          statuses[random.bounded(5)], random.bounded(4) == 0 ? "<None>;Initiated" : "Al");
            index += random.bounded(10) == 0 ? "\n" : "\r\n";
        }
        // Half the indexes lose the last line end, 2 bytes for CR LF and 1 for LF, so that the
        // last line is also met ending with the data.
        if (random.bounded(2) == 0)
            index.chop(index.endsWith("\r\n") ? 2 : 1);
        for (const Matcher& m : {oldestUnsent(), transceiverFile("OUT.123"), transceiverFile("OUT.123", ""),
                                 OutBoxMatching::statuses({"Initiated", "Sending", "ConfReq"})}) {
            for (const bool all : {true, false})
                EXPECT_EQ(OutBoxMatching::matchedLines(index, m, all),
                          OutBoxMatching::matchedLinesBySplitting(index, m, all))
                    << "round " << round;
        }
    }
}

// Lines as the program's own writer makes them (OutBoxLines), their other
// fields holding the bytes of the needles: dates and times of digits, file
// names with ".out", aliases and subjects quoting references and statuses.
// Half the index holds "<None>" with a status other than "Initiated" (failed
// and cleared sends), so that "<None>" alone marks no match.
QByteArray writtenLine(int i, const QString& reference, const QString& status, const QString& alias,
                       const QString& subject)
{
    // A hundred messages a day, one a minute from 08:00: i = 250 is 3 January 2000, 08:50, in
    // 00010351.out. The hundredth is at 09:39, so no day runs past midnight and no file name comes
    // twice.
    const QDateTime sent(QDate(2000, 1, 1).addDays(i / 100), QTime(8, 0).addSecs(60 * (i % 100)));
    OutBoxLines::MessageEntry e;
    e.fileName = sent.date().toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1.out").arg(i % 100 + 1, 2, 10, QLatin1Char('0'));
    e.to = QStringLiteral("someone%1@example.com").arg(i);
    e.les = QStringLiteral("102");
    e.size = 1234;
    e.toAlias = alias;
    e.subject = subject;
    QStringList f = OutBoxLines::messageFields(e, sent);
    // The writer builds a new message's fields; its reference and status are then replaced, so
    // that the index also holds later states while the rest stays as the program writes it.
    f[OutBoxLines::ReferenceField] = reference;
    f[OutBoxLines::StatusField] = status;
    return platform::toWindows1252(OutBoxLines::joinFields(f)) + "\r\n";
}

struct WrittenCase {
    const char* name;
    std::function<Matcher()> matcher;
    friend void PrintTo(const WrittenCase& c, std::ostream* os) { *os << c.name; }
};

class WrittenLines : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenLines, CandidateSearchFindsWhatSplittingEveryLineFinds)
{
    QRandomGenerator random(39);
    const QString refs[] = {"<None>", "OUT.123", "out.123", "OUT.1234", "40123", "123"};
    const QString statuses[] = {"Initiated", "Sending", "PC Cleared", "Failed", "Delivered", "MES Cleared"};
    const QString texts[] = {"Someone", "<None>", "Initiated", "OUT.123;Sending", "00-01-01", "0001010",
                             "26030501.out", "14:30"};
    QByteArray index;
    for (int i = 0; i < 3000; ++i) {
        const bool unsentLike = random.bounded(2) == 0;
        // Half the lines get "<None>" outright and about a sixth of the others by chance, 7 in 12
        // together; about a sixth of these are "Initiated", near 290 of 3000. The draws are
        // arguments of one call, whose order C++ leaves open, so no check may count on exact
        // numbers.
        index += writtenLine(i, unsentLike ? refs[0] : refs[random.bounded(6)], statuses[random.bounded(6)],
                             texts[random.bounded(8)], texts[random.bounded(8)]);
    }
    // Counts the separators of the first line up to its CR. With a field too many or too few the
    // matchers would look at the wrong places.
    ASSERT_EQ(index.left(index.indexOf('\r')).count(';'), OutBoxLines::kFieldCount - 1);
    const Matcher m = GetParam().matcher();
    for (const bool all : {true, false}) {
        const auto bySplitting = OutBoxMatching::matchedLinesBySplitting(index, m, all);
        // Two empty results would be equal as well, so a matcher that finds nothing must fail
        // here.
        EXPECT_FALSE(bySplitting.empty());
        EXPECT_EQ(OutBoxMatching::matchedLines(index, m, all), bySplitting);
    }
}

// Each matcher has lines to find: 00010101.out is the file of i = 0 and of no other line, and
// "123" has to be told from "40123" and "OUT.123", which end in the same digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, WrittenLines,
    ::testing::Values(WrittenCase {"OldestUnsent", oldestUnsent},
                      WrittenCase {"TransceiverFileEitherCase", [] { return transceiverFile("OUT.123"); }},
                      WrittenCase {"TransceiverFileAnyStatus", [] { return transceiverFile("OUT.123", ""); }},
                      WrittenCase {"NumericReferenceOfOneLes",
                                   [] { return OutBoxMatching::entries("102", "123", ""); }},
                      WrittenCase {"RestartStatuses",
                                   [] { return OutBoxMatching::statuses({"Initiated", "Sending", "ConfReq"}); }},
                      WrittenCase {"MessageFile", [] { return OutBoxMatching::messageFile("00010101.out"); }},
                      WrittenCase {"LookupOfTheReference",
                                   [] { return OutBoxMatching::keyField(7, Criterion("OUT.123", LetterCase::Ignored)); }}),
    [](const auto& row) { return std::string(row.param.name); });

// The search itself against a plain search, over generated texts and needles
// of few letters (so that near misses are everywhere), in either case mode.
TEST(IndexSearch, FindsWhatAPlainSearchFinds)
{
    QRandomGenerator random(82);
    // Both cases of two letters, the field separator, both line-end bytes and two bytes above
    // ASCII. sizeof counts the closing NUL, so bounded gets 12 - 1 = 11 and never picks it.
    const char alphabet[] = "aAbB;.1\r\n\xc9\xe9";
    auto randomBytes = [&](int size) {
        QByteArray b;
        for (int i = 0; i < size; ++i)
            b += alphabet[random.bounded(int(sizeof alphabet) - 1)];
        return b;
    };
    for (int round = 0; round < 2000; ++round) {
        const QByteArray text = randomBytes(int(random.bounded(120)));
        const IndexSearch::Needle needle {randomBytes(1 + int(random.bounded(4))), random.bounded(2) == 0};
        // An empty text has no position to draw from, so the search starts at 0 there; otherwise
        // the start lies inside the text.
        const qsizetype from = text.isEmpty() ? 0 : qsizetype(random.bounded(int(text.size())));
        qsizetype expected = -1;
        // A needle holding a line-end byte can lie in no line, so -1 is expected even where the
        // text has these very bytes.
        if (!needle.bytes.contains('\r') && !needle.bytes.contains('\n')) {
            // The bound keeps the slice inside the text: 10 bytes and a needle of 3 give 7 as the
            // last position. Where the needle is longer than the rest, the loop does not run.
            for (qsizetype i = from; i + needle.bytes.size() <= text.size(); ++i) {
                const QByteArrayView at = QByteArrayView(text).sliced(i, needle.bytes.size());
                // Qt folds only the ASCII letters in byte arrays, so "a" equals "A" but byte C9
                // does not equal E9, a rule that find must share.
                if (needle.caseBlind ? at.compare(needle.bytes, Qt::CaseInsensitive) == 0 : at == needle.bytes) {
                    expected = i;
                    break;
                }
            }
        }
        EXPECT_EQ(IndexSearch::find(text, needle, from), expected)
            << "text " << text.toHex().constData() << " needle " << needle.bytes.toHex().constData()
            << (needle.caseBlind ? " case-blind" : "") << " from " << from;
    }
}

} // namespace
