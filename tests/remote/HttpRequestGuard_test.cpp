// Requests from another site, or naming another host, are refused.
#include "remote/HttpRequestGuard.h"

#include <gtest/gtest.h>

namespace {

struct GuardCase {
    const char* name;
    const char* headers; // header lines, each ended by CR LF
    bool command;
    const char* refusal; // "" when served
};

class Guard : public testing::TestWithParam<GuardCase> {};

TEST_P(Guard, RefusesForeignHostsAndCrossSiteCommands)
{
    HttpRequestBuffer request;
    request.append(QByteArray("POST /TXMESSAGE HTTP/1.1\r\n") + GetParam().headers + "\r\n");
    ASSERT_EQ(request.state(), HttpRequestBuffer::State::Complete);
    EXPECT_EQ(HttpRequestGuard::refusalReason(request, GetParam().command, QHostAddress(QStringLiteral("127.0.0.1")),
                                              8080),
              QString::fromLatin1(GetParam().refusal));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, Guard,
    testing::Values(
        GuardCase {"NoHeadersAtAll", "", true, ""},
        GuardCase {"HostIsTheListener", "Host: 127.0.0.1:8080\r\n", true, ""},
        GuardCase {"HostIsLocalhost", "Host: LocalHost:8080\r\n", true, ""},
        GuardCase {"HostOtherName", "Host: attacker.example:8080\r\n", false, "Host"},
        GuardCase {"HostOtherNameForAPage", "Host: rebind.example\r\n", false, "Host"},
        GuardCase {"HostOtherPort", "Host: 127.0.0.1:9090\r\n", false, "Host"},
        GuardCase {"HostWithoutPortMeans80", "Host: 127.0.0.1\r\n", false, "Host"},
        GuardCase {"HostOtherAddress", "Host: 127.0.0.2:8080\r\n", false, "Host"},
        GuardCase {"HostEmpty", "Host:\r\n", false, "Host"},
        GuardCase {"HostPortNotANumber", "Host: 127.0.0.1:80x\r\n", false, "Host"},
        GuardCase {"SecondHostNamesAnotherSiteWasNotChecked", "Host: 127.0.0.1:8080\r\nHost: rebind.example\r\n", false,
                   "Several Host headers"},
        GuardCase {"TwoHostsBothTheListener", "Host: 127.0.0.1:8080\r\nhost: localhost:8080\r\n", true,
                   "Several Host headers"},
        GuardCase {"SameOrigin", "Host: 127.0.0.1:8080\r\nOrigin: http://127.0.0.1:8080\r\n", true, ""},
        GuardCase {"OriginWithoutHost", "Origin: http://localhost:8080\r\n", true, ""},
        GuardCase {"OriginOtherSite", "Host: 127.0.0.1:8080\r\nOrigin: http://evil.example\r\n", true, "Origin"},
        GuardCase {"OriginOtherPort", "Host: 127.0.0.1:8080\r\nOrigin: http://127.0.0.1:9000\r\n", true, "Origin"},
        GuardCase {"OriginOtherNameOfThisHost", "Host: 127.0.0.1:8080\r\nOrigin: http://localhost:8080\r\n", true,
                   "Origin"},
        GuardCase {"OriginNull", "Host: 127.0.0.1:8080\r\nOrigin: null\r\n", true, "Origin"},
        GuardCase {"OriginHttps", "Host: 127.0.0.1:8080\r\nOrigin: https://127.0.0.1:8080\r\n", true, "Origin"},
        GuardCase {"OriginOtherSiteForAPage", "Host: 127.0.0.1:8080\r\nOrigin: http://evil.example\r\n", false, ""},
        GuardCase {"RefererSameOrigin", "Host: 127.0.0.1:8080\r\nReferer: http://127.0.0.1:8080/catch.htm\r\n", true,
                   ""},
        GuardCase {"RefererOtherSite", "Host: 127.0.0.1:8080\r\nReferer: http://evil.example/page.html\r\n", true,
                   "Referer"},
        GuardCase {"RefererFile", "Referer: file:///home/op/form.htm\r\n", true, "Referer"},
        GuardCase {"FetchSiteCrossSite", "Host: 127.0.0.1:8080\r\nSec-Fetch-Site: cross-site\r\n", true,
                   "Sec-Fetch-Site"},
        GuardCase {"FetchSiteSameSite", "Host: 127.0.0.1:8080\r\nSec-Fetch-Site: same-site\r\n", true,
                   "Sec-Fetch-Site"},
        GuardCase {"FetchSiteSameOrigin", "Host: 127.0.0.1:8080\r\nSec-Fetch-Site: same-origin\r\n", true, ""},
        GuardCase {"FetchSiteNone", "Host: 127.0.0.1:8080\r\nSec-Fetch-Site: none\r\n", true, ""},
        GuardCase {"FetchSiteCrossSiteForAPage", "Host: 127.0.0.1:8080\r\nSec-Fetch-Site: cross-site\r\n", false, ""},
        // A body the server cannot tell the end of is refused for pages too.
        GuardCase {"ChunkedPage", "Host: 127.0.0.1:8080\r\nTransfer-Encoding: chunked\r\n", false,
                   "Transfer-Encoding"},
        GuardCase {"ChunkedBesideALength", "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", true,
                   "Transfer-Encoding beside Content-Length"},
        GuardCase {"ChunkedBesideALengthThatIsNoNumber", "Transfer-Encoding: chunked\r\nContent-Length: x\r\n", true,
                   "Transfer-Encoding beside Content-Length"},
        GuardCase {"BlankBeforeColonOfAHost", "Host : rebind.example\r\n", false, "Blank in a header name"},
        GuardCase {"TabBeforeColon", "Host: 127.0.0.1:8080\r\nContent-Length\t: 5\r\n", false,
                   "Blank in a header name"},
        // Before the Origin check: a refusal of its own, whatever else the request holds.
        GuardCase {"BlankBeforeColonAndOtherSite", "Origin: http://evil.example\r\nX-A : b\r\n", true,
                   "Blank in a header name"}),
    [](const testing::TestParamInfo<GuardCase>& row) { return std::string(row.param.name); });

TEST(Guard, SeveralHostsAreABadRequestOtherRefusalsForbidden)
{
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Several Host headers")),
              "HTTP/1.1 400 Bad Request\r\n\r\n");
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Blank in a header name")),
              "HTTP/1.1 400 Bad Request\r\n\r\n");
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Transfer-Encoding beside Content-Length")),
              "HTTP/1.1 400 Bad Request\r\n\r\n");
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Transfer-Encoding")),
              "HTTP/1.1 501 Not Implemented\r\n\r\n");
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Origin")), "HTTP/1.1 403 Forbidden\r\n\r\nRequest refused.");
}

TEST(Guard, BracketedIpv6Host)
{
    EXPECT_TRUE(HttpRequestGuard::hostNamesListener(QStringLiteral("[::1]:8080"), QHostAddress::LocalHostIPv6, 8080));
    EXPECT_FALSE(HttpRequestGuard::hostNamesListener(QStringLiteral("[::1]:8080"), QHostAddress::LocalHost, 8080));
}

} // namespace
