// A request is complete once its header block has ended and its announced
// body has come, in however many pieces; too large ones are refused.
#include "remote/HttpRequestFraming.h"
#include "support/QtPrinters.h"

#include <QList>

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

TEST(Framing, LimitsAreOneMebibyteAndThirtySeconds)
{
    EXPECT_EQ(HttpLimits::kMaxRequestBytes, 1048576);
    EXPECT_EQ(HttpLimits::kIdleTimeoutMs, 30000);
}

} // namespace
