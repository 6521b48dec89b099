// A request is complete once its header block has ended and its announced
// body has come, in however many pieces; too large ones are refused.
#include "remote/HttpRequestFraming.h"
#include "remote/HttpRequestGuard.h"
#include "support/QtPrinters.h"

#include <QHostAddress>
#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using State = HttpRequestBuffer::State;

struct FramingCase {
    const char* name;
    QList<QByteArray> pieces;
    State state;
    QByteArray request; // when complete
};

class Framing : public testing::TestWithParam<FramingCase> {};

TEST_P(Framing, CompleteOnlyWithHeadersAndBody)
{
    HttpRequestBuffer buffer(64);
    State state = State::Incomplete;
    for (const QByteArray& piece : GetParam().pieces)
        state = buffer.append(piece);
    EXPECT_EQ(state, GetParam().state);
    EXPECT_EQ(buffer.request(), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, Framing,
    testing::Values(
        FramingCase {"GetInOnePiece", {"GET / HTTP/1.1\r\n\r\n"}, State::Complete, "GET / HTTP/1.1\r\n\r\n"},
        FramingCase {"HeadersSplitInTheEmptyLine", {"GET / HTTP/1.1\r\n\r", "\n"}, State::Complete,
                     "GET / HTTP/1.1\r\n\r\n"},
        FramingCase {"HeadersNotEnded", {"GET / HTTP/1.1\r\nHost: x\r\n"}, State::Incomplete, ""},
        FramingCase {"BodyInTwoPieces", {"POST / x\r\nContent-Length: 6\r\n\r\nabc", "def"}, State::Complete,
                     "POST / x\r\nContent-Length: 6\r\n\r\nabcdef"},
        FramingCase {"BodyShort", {"POST / x\r\ncontent-length: 6\r\n\r\nabc"}, State::Incomplete, ""},
        FramingCase {"BytesAfterTheBodyIgnored", {"POST / x\r\nContent-Length: 2\r\n\r\nabcdef"}, State::Complete,
                     "POST / x\r\nContent-Length: 2\r\n\r\nab"},
        FramingCase {"LengthNotANumberMeansNoBody", {"POST / x\r\nContent-Length: ab\r\n\r\nxyz"}, State::Complete,
                     "POST / x\r\nContent-Length: ab\r\n\r\n"},
        FramingCase {"NegativeLengthMeansNoBody", {"POST / x\r\nContent-Length: -5\r\n\r\n"}, State::Complete,
                     "POST / x\r\nContent-Length: -5\r\n\r\n"},
        FramingCase {"AnnouncedBodyTooLarge", {"POST / x\r\nContent-Length: 60\r\n\r\n"}, State::TooLarge, ""},
        FramingCase {"HeadersTooLarge", {QByteArray(65, 'a')}, State::TooLarge, ""},
        FramingCase {"ExactlyAtTheLimit", {"POST / x\r\nContent-Length: 32\r\n\r\n", QByteArray(32, 'b')},
                     State::Complete, "POST / x\r\nContent-Length: 32\r\n\r\n" + QByteArray(32, 'b')},
        FramingCase {"OneOverTheLimit", {"POST / x\r\nContent-Length: 33\r\n\r\n"}, State::TooLarge, ""}),
    [](const testing::TestParamInfo<FramingCase>& row) { return std::string(row.param.name); });

// The search for the empty line goes on from where the last one ended: an
// empty line split over pieces at any byte is still found, and so is one
// whose first byte came long before its last.
TEST(Framing, EmptyLineFoundWhateverPiecesItCameIn)
{
    const QByteArray request = "POST /TXMESSAGE HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc";
    for (qsizetype piece : {1, 2, 3, 5, 7}) {
        HttpRequestBuffer buffer;
        State state = State::Incomplete;
        for (qsizetype at = 0; at < request.size(); at += piece)
            state = buffer.append(request.mid(at, piece));
        EXPECT_EQ(state, State::Complete) << "pieces of " << piece;
        EXPECT_EQ(buffer.request(), request) << "pieces of " << piece;
        EXPECT_EQ(buffer.header("Content-Length"), "3");
    }
    HttpRequestBuffer buffer;
    buffer.append("GET / HTTP/1.1\r");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buffer.append(""), State::Incomplete);
    EXPECT_EQ(buffer.append("\n\r"), State::Incomplete);
    EXPECT_EQ(buffer.append("\n"), State::Complete);
}

// A header block that never ends is refused once it passes the limit, read a
// byte at a time as well as in one piece.
TEST(Framing, EndlessHeaderBlockInSmallPiecesIsTooLarge)
{
    HttpRequestBuffer buffer(4096);
    State state = buffer.append("GET / HTTP/1.1\r\nX: ");
    for (int i = 0; i < 5000 && state == State::Incomplete; ++i)
        state = buffer.append(i % 2 ? "a" : "\r\n");
    EXPECT_EQ(state, State::TooLarge);
    EXPECT_FALSE(buffer.headersComplete());
}

TEST(Framing, HeaderValuesByNameInAnyCase)
{
    HttpRequestBuffer buffer;
    buffer.append("GET / HTTP/1.1\r\nhost:  127.0.0.1:8080 \r\nOrigin:\r\n\r\n");
    EXPECT_EQ(buffer.header("Host"), "127.0.0.1:8080");
    EXPECT_TRUE(buffer.hasHeader("ORIGIN")) << "present though empty";
    EXPECT_FALSE(buffer.hasHeader("Referer"));
    EXPECT_EQ(buffer.headerCount("HOST"), 1);
}

TEST(Framing, EveryHeaderLineOfANameIsCounted)
{
    HttpRequestBuffer buffer;
    buffer.append("GET / HTTP/1.1\r\nHost: a\r\nX-Host: b\r\nhost : c\r\n\r\n");
    EXPECT_EQ(buffer.headerCount("Host"), 2);
    EXPECT_EQ(buffer.header("Host"), "a") << "the first one's value";
    EXPECT_EQ(buffer.headerCount("Origin"), 0);
}

// ---- the announced length -------------------------------------------------

enum class Outcome {
    Body,       // a plain length within the limit: its body is waited for
    TooLarge,   // refused with 413 before any body is read
    BadRequest, // no plain length, or two that differ: refused with 400
};

struct LengthCase {
    const char* name;
    QList<QByteArray> lengths; // the value of each Content-Length line
    Outcome outcome;
};

const QByteArray kListenerHost = "127.0.0.1:8080";

QByteArray headerBlockWith(const QList<QByteArray>& lengths)
{
    QByteArray block = "POST /TXMESSAGE HTTP/1.1\r\nHost: " + kListenerHost + "\r\n";
    for (const QByteArray& length : lengths)
        block += "Content-Length: " + length + "\r\n";
    return block + "\r\n";
}

// "room" and "room+1" stand for the length that fills the request exactly up
// to the limit, and one more.
QList<QByteArray> withRoomFilledIn(QList<QByteArray> lengths)
{
    for (QByteArray& length : lengths) {
        if (length != "room" && length != "room+1")
            continue;
        const qint64 extra = length == "room+1" ? 1 : 0;
        qint64 room = 0;
        for (int digits = 1; digits < 20; ++digits) {
            room = HttpLimits::kMaxRequestBytes - headerBlockWith({QByteArray(digits, '0')}).size();
            if (QByteArray::number(room).size() == digits)
                break;
        }
        length = QByteArray::number(room + extra);
    }
    return lengths;
}

class AnnouncedLength : public testing::TestWithParam<LengthCase> {};

TEST_P(AnnouncedLength, IsAPlainNumberWithinTheLimit)
{
    const QList<QByteArray> lengths = withRoomFilledIn(GetParam().lengths);
    const QByteArray head = headerBlockWith(lengths);
    HttpRequestBuffer buffer;
    const State state = buffer.append(head);
    const QString reason = HttpRequestGuard::refusalReason(buffer, true, QHostAddress::LocalHost, 8080);
    switch (GetParam().outcome) {
    case Outcome::Body: {
        EXPECT_TRUE(buffer.contentLengthValid());
        EXPECT_EQ(reason, QString());
        const qint64 length = lengths.first().toLongLong();
        EXPECT_EQ(state, length == 0 ? State::Complete : State::Incomplete);
        EXPECT_EQ(buffer.append(QByteArray(length, 'b') + "next"), State::Complete);
        EXPECT_EQ(buffer.request().size(), head.size() + length) << "the body, nothing after it";
        EXPECT_LE(buffer.request().size(), HttpLimits::kMaxRequestBytes);
        break;
    }
    case Outcome::TooLarge:
        EXPECT_EQ(state, State::TooLarge);
        EXPECT_EQ(buffer.request(), QByteArray());
        break;
    case Outcome::BadRequest:
        EXPECT_FALSE(buffer.contentLengthValid());
        EXPECT_EQ(HttpRequestGuard::refusalResponse(reason), "HTTP/1.1 400 Bad Request\r\n\r\n");
        EXPECT_EQ(buffer.append("abc"), State::Complete) << "no body is waited for";
        EXPECT_EQ(buffer.request(), head) << "what follows is read as no body";
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, AnnouncedLength,
    testing::Values(
        LengthCase {"LargestSignedOverflowedIntoACompleteRequest", {"9223372036854775807"}, Outcome::TooLarge},
        LengthCase {"OneBelowTheLargest", {"9223372036854775806"}, Outcome::TooLarge},
        LengthCase {"NearTheLargestOverflowedToo", {"9223372036854775770"}, Outcome::TooLarge},
        LengthCase {"TwentyDigits", {"99999999999999999999"}, Outcome::TooLarge},
        LengthCase {"TwoMillion", {"2000000"}, Outcome::TooLarge},
        LengthCase {"UpToTheLimit", {"room"}, Outcome::Body},
        LengthCase {"OneOverTheLimit", {"room+1"}, Outcome::TooLarge},
        LengthCase {"Zero", {"0"}, Outcome::Body},
        LengthCase {"LeadingZeros", {"007"}, Outcome::Body},
        // Blanks around a header value are not part of it.
        LengthCase {"BlankBefore", {" 5"}, Outcome::Body},
        LengthCase {"TwoEqual", {"5", "5"}, Outcome::Body},
        LengthCase {"Negative", {"-5"}, Outcome::BadRequest},
        LengthCase {"PlusSign", {"+5"}, Outcome::BadRequest},
        LengthCase {"BlankInside", {"5 5"}, Outcome::BadRequest},
        LengthCase {"Hex", {"0x10"}, Outcome::BadRequest},
        LengthCase {"Empty", {""}, Outcome::BadRequest},
        LengthCase {"NotANumber", {"ab"}, Outcome::BadRequest},
        LengthCase {"CommaList", {"5, 5"}, Outcome::BadRequest},
        LengthCase {"TwoDifferent", {"5", "6"}, Outcome::BadRequest},
        LengthCase {"TwoDifferentTheFirstHuge", {"9223372036854775807", "5"}, Outcome::BadRequest}),
    [](const testing::TestParamInfo<LengthCase>& row) { return std::string(row.param.name); });

// ---- where the body ends ------------------------------------------------------

// A header block that leaves where the body ends to guesses (a transfer
// coding, with or without a length beside it; a blank before a header's
// colon) is refused as it stands: nothing after it, chunk framing included,
// is read as its body. The server's own answer to each refusal.
struct BodyEndCase {
    const char* name;
    const char* lines;    // header lines after Host, each ended by CR LF
    const char* response; // "" when served
};

class BodyEnd : public testing::TestWithParam<BodyEndCase> {};

TEST_P(BodyEnd, UnclearEndIsRefusedAndNothingAfterTheHeadersIsRead)
{
    const QByteArray head =
        "POST /TXMESSAGE HTTP/1.1\r\nHost: " + kListenerHost + "\r\n" + GetParam().lines + "\r\n";
    HttpRequestBuffer buffer;
    buffer.append(head);
    ASSERT_TRUE(buffer.headersComplete());
    const QString reason = HttpRequestGuard::refusalReason(buffer, true, QHostAddress::LocalHost, 8080);
    const QByteArray response(GetParam().response);
    if (response.isEmpty())
        EXPECT_EQ(reason, QString());
    else
        EXPECT_EQ(HttpRequestGuard::refusalResponse(reason), response) << reason.toStdString();
    EXPECT_EQ(buffer.append("5\r\nabcde\r\n0\r\n\r\n"), State::Complete) << "no body is waited for";
    EXPECT_EQ(buffer.request(), head) << "the chunks are no body";
}

const char kNotImplemented[] = "HTTP/1.1 501 Not Implemented\r\n\r\n";
const char kBadRequest[] = "HTTP/1.1 400 Bad Request\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Framings, BodyEnd,
    testing::Values(
        BodyEndCase {"ChunkedWasServedEmpty", "Transfer-Encoding: chunked\r\n", kNotImplemented},
        BodyEndCase {"ChunkedInAnyCase", "transfer-encoding: CHUNKED\r\n", kNotImplemented},
        BodyEndCase {"GzipChunked", "Transfer-Encoding: gzip, chunked\r\n", kNotImplemented},
        BodyEndCase {"Identity", "Transfer-Encoding: identity\r\n", kNotImplemented},
        BodyEndCase {"EmptyCoding", "Transfer-Encoding:\r\n", kNotImplemented},
        BodyEndCase {"ChunkedBesideALengthWasReadAsFormData",
                     "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", kBadRequest},
        BodyEndCase {"LengthBeforeChunked", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", kBadRequest},
        BodyEndCase {"GzipChunkedBesideALength", "Content-Length: 5\r\nTransfer-Encoding: gzip, chunked\r\n",
                     kBadRequest},
        BodyEndCase {"ChunkedBesideALengthOverTheLimit",
                     "Transfer-Encoding: chunked\r\nContent-Length: 2000000\r\n", kBadRequest},
        BodyEndCase {"BlankBeforeColonWasTakenAsTheLength", "Content-Length : 5\r\n", kBadRequest},
        BodyEndCase {"TabBeforeColon", "Content-Length\t: 5\r\n", kBadRequest},
        BodyEndCase {"VerticalTabBeforeColonWasTakenAsTheLength", "Content-Length\v: 5\r\n", kBadRequest},
        BodyEndCase {"FormFeedBeforeColonWasTakenAsTheLength", "Content-Length\f: 5\r\n", kBadRequest},
        BodyEndCase {"ControlCharacterBeforeColon", "Content-Length\x1b: 5\r\n", kBadRequest},
        BodyEndCase {"LengthFoldedOntoTheLineBefore", "X-Note: a\r\n Content-Length: 5\r\n", kBadRequest},
        BodyEndCase {"BlankBeforeTheCodingsColon", "Transfer-Encoding : chunked\r\n", kBadRequest},
        BodyEndCase {"BlankBeforeAnotherHeadersColon", "X-Note : a\r\nContent-Length: 0\r\n", kBadRequest},
        BodyEndCase {"BlankInsideAName", "X Note: a\r\nContent-Length: 0\r\n", kBadRequest},
        BodyEndCase {"CodingNamedOnlyInAValue", "X-Note: Transfer-Encoding: chunked\r\nContent-Length: 0\r\n", ""},
        BodyEndCase {"BlanksAroundTheValue", "Content-Length:\t 0 \r\n", ""}),
    [](const testing::TestParamInfo<BodyEndCase>& row) { return std::string(row.param.name); });

// ---- line ends ---------------------------------------------------------------

// Lines end in CR LF. A bare LF (or a CR inside a line) ends the header block
// where it stands, the request counts as complete and is refused at once,
// never left waiting for an empty line of CR LF that will not come. An LF in
// the body is the body's.
struct LineEndCase {
    const char* name;
    QList<QByteArray> pieces;
    bool valid;
    QByteArray request; // what counts as the request once complete
};

class LineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, OnlyCrLfEndsALine)
{
    HttpRequestBuffer buffer;
    State state = State::Incomplete;
    for (const QByteArray& piece : GetParam().pieces)
        state = buffer.append(piece);
    EXPECT_EQ(state, State::Complete);
    EXPECT_EQ(buffer.lineEndsValid(), GetParam().valid);
    EXPECT_EQ(buffer.request(), GetParam().request);
    const QString reason = HttpRequestGuard::refusalReason(buffer, false, QHostAddress::LocalHost, 8080);
    if (GetParam().valid)
        EXPECT_EQ(reason, QString());
    else
        EXPECT_EQ(HttpRequestGuard::refusalResponse(reason), kBadRequest) << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LineEnds,
    testing::Values(
        LineEndCase {"BareLfWasNeverAnswered", {"GET / HTTP/1.1\nHost: 127.0.0.1:8080\n\n"}, false, "GET / HTTP/1.1\n"},
        LineEndCase {"BareLfAfterTheHeaders", {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\n\n"}, false,
                     "GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\n"},
        LineEndCase {"BareLfEndingTheBlock", {"GET / HTTP/1.1\r\n\n"}, false, "GET / HTTP/1.1\r\n\n"},
        // Refused with the LF: the rest of the request is not waited for.
        LineEndCase {"BareLfRefusedBeforeTheRestComes", {"GET / HTTP/1.1\r", "\nHost: a\n"}, false,
                     "GET / HTTP/1.1\r\nHost: a\n"},
        LineEndCase {"BareCrInsideALine", {"GET / HTTP/1.1\r\nX-Note: a\rb\r\n\r\n"}, false,
                     "GET / HTTP/1.1\r\nX-Note: a\r"},
        LineEndCase {"CrAtTheEndOfAPieceThenNoLf", {"GET / HTTP/1.1\r", "X"}, false, "GET / HTTP/1.1\r"},
        LineEndCase {"CrLfSplitAtEveryLine", {"GET / HTTP/1.1\r", "\nHost: localhost:8080\r", "\n\r", "\n"}, true,
                     "GET / HTTP/1.1\r\nHost: localhost:8080\r\n\r\n"},
        LineEndCase {"LfInTheBody", {"POST / x\r\nContent-Length: 4\r\n\r\na\nb\r"}, true,
                     "POST / x\r\nContent-Length: 4\r\n\r\na\nb\r"}),
    [](const testing::TestParamInfo<LineEndCase>& row) { return std::string(row.param.name); });

// Byte by byte too: the bare LF is refused as it arrives.
TEST(Framing, BareLfRefusedAsItArrives)
{
    const QByteArray request = "POST /TXMESSAGE HTTP/1.1\r\nHost: a\r\nContent-Length: 3\nX: b\r\n\r\nabc";
    HttpRequestBuffer buffer;
    qsizetype at = 0;
    for (; at < request.size(); ++at) {
        if (buffer.append(request.mid(at, 1)) != State::Incomplete)
            break;
    }
    EXPECT_EQ(at, request.indexOf("3\n") + 1);
    EXPECT_FALSE(buffer.lineEndsValid());
}

// Lengths of every size and shape, each header block in random pieces: a
// request is complete only with its whole announced body and never past
// the limit, however near the largest number the length is.
TEST(Framing, GeneratedLengthsNeverCompleteShortOrPastTheLimit)
{
    QRandomGenerator random(20261215);
    const QByteArray alphabet = "0123456789999999 +-x,";
    for (int round = 0; round < 2000; ++round) {
        QByteArray length;
        const int size = int(random.bounded(26));
        for (int i = 0; i < size; ++i)
            length += alphabet.at(qsizetype(random.bounded(int(alphabet.size()))));
        if (round % 3 == 0) // a plain number close to a power of two
            length = QByteArray::number(qint64((quint64(1) << random.bounded(64)) - random.bounded(64)));
        const qint64 cap = 16 + qint64(random.bounded(200));
        const QByteArray head = "POST / x\r\nContent-Length: " + length + "\r\n\r\n";
        const QByteArray body(qsizetype(random.bounded(300)), 'b');
        const QByteArray request = head + body;
        HttpRequestBuffer buffer(cap);
        State state = State::Incomplete;
        for (qsizetype at = 0; at < request.size() && state == State::Incomplete;) {
            const qsizetype piece = 1 + qsizetype(random.bounded(40));
            state = buffer.append(request.mid(at, piece));
            at += piece;
        }
        if (state != State::Complete)
            continue;
        const QByteArray taken = buffer.request();
        ASSERT_LE(taken.size(), cap) << length.constData();
        if (buffer.contentLengthValid()) {
            ASSERT_EQ(taken.size() - head.size(), length.trimmed().toLongLong()) << length.constData();
        } else {
            ASSERT_EQ(taken, head) << length.constData();
        }
    }
}

TEST(Framing, LimitsAreOneMebibyteAndThirtySeconds)
{
    EXPECT_EQ(HttpLimits::kMaxRequestBytes, 1048576);
    EXPECT_EQ(HttpLimits::kIdleTimeoutMs, 30000);
}

} // namespace
