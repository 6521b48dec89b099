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

TEST(Framing, HeaderValuesByNameInAnyCase)
{
    HttpRequestBuffer buffer;
    buffer.append("GET / HTTP/1.1\r\nhost:  127.0.0.1:8080 \r\nOrigin:\r\n\r\n");
    EXPECT_EQ(buffer.header("Host"), "127.0.0.1:8080");
    EXPECT_TRUE(buffer.hasHeader("ORIGIN")) << "present though empty";
    EXPECT_FALSE(buffer.hasHeader("Referer"));
}

TEST(Framing, LimitsAreOneMebibyteAndThirtySeconds)
{
    EXPECT_EQ(HttpLimits::kMaxRequestBytes, 1048576);
    EXPECT_EQ(HttpLimits::kIdleTimeoutMs, 30000);
}

} // namespace
