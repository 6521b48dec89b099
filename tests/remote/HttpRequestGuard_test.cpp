// Requests from another site, or naming another host, are refused.
#include "remote/HttpRequestGuard.h"

#include <QNetworkInterface>

#include <gtest/gtest.h>

namespace {

// One row is one request: the test puts its header lines into an otherwise fixed POST and compares
// the guard's answer with the expected refusal.
struct GuardCase {
    // Becomes the last part of the test's name, so googletest needs it to be unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    // Read up to its first zero byte, so a row cannot carry a NUL inside a header.
    const char* headers; // header lines, each ended by CR LF
    // Handed to the guard as it stands; the request line is the same POST either way. A foreign
    // Origin or a cross-site Sec-Fetch-Site is refused with true and served with false, while a
    // foreign Host is refused with false too.
    bool command;
    // Compared as a whole, so "Transfer-Encoding" and "Transfer-Encoding beside Content-Length"
    // are two different outcomes.
    const char* refusal; // "" when served
};

// The rows run under the suite name Headers/Guard. The plain TEST(Guard, ...) cases further down
// form a suite of their own and do not use this fixture.
class Guard : public testing::TestWithParam<GuardCase> {};

TEST_P(Guard, RefusesForeignHostsAndCrossSiteCommands)
{
    HttpRequestBuffer request;
    // The last CR LF is the empty line that ends the header block. A row with no headers thus
    // gives the request line followed directly by the empty line.
    request.append(QByteArray("POST /TXMESSAGE HTTP/1.1\r\n") + GetParam().headers + "\r\n");
    // Malformed rows must come out Complete as well, even those that announce a length of 5 with
    // no body behind it. Otherwise the refusal would not be the guard's to give, and the
    // comparison below would say nothing about it.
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
        GuardCase {"BlankBeforeColonOfAHost", "Host : rebind.example\r\n", false, "Bad header name"},
        GuardCase {"TabBeforeColon", "Host: 127.0.0.1:8080\r\nContent-Length\t: 5\r\n", false, "Bad header name"},
        GuardCase {"VerticalTabBeforeColonWasTakenAsTheLength", "Host: 127.0.0.1:8080\r\nContent-Length\v: 5\r\n",
                   false, "Bad header name"},
        GuardCase {"FormFeedBeforeColon", "Host: 127.0.0.1:8080\r\nContent-Length\f: 5\r\n", false,
                   "Bad header name"},
        GuardCase {"ControlCharacterInAName", "Host: 127.0.0.1:8080\r\nX-\x01Note: a\r\n", false, "Bad header name"},
        GuardCase {"DelInAName", "Host: 127.0.0.1:8080\r\nX-Note\x7f: a\r\n", false, "Bad header name"},
        GuardCase {"LineWithoutAColon", "Host: 127.0.0.1:8080\r\nno colon here\r\n", false, "Bad header name"},
        GuardCase {"EmptyName", "Host: 127.0.0.1:8080\r\n: a\r\n", false, "Bad header name"},
        GuardCase {"LineFoldedOntoTheOneBefore", "Host: 127.0.0.1:8080\r\nX-Note: a\r\n b\r\n", false,
                   "Bad header name"},
        GuardCase {"MarksAllowedInAName", "Host: 127.0.0.1:8080\r\nX-!#$%&'*+.^_`|~9: a\r\n", true, ""},
        // Before the Origin check: a refusal of its own, whatever else the request holds.
        GuardCase {"BlankBeforeColonAndOtherSite", "Origin: http://evil.example\r\nX-A : b\r\n", true,
                   "Bad header name"},
        GuardCase {"BareLfEndingALine", "Host: 127.0.0.1:8080\nX-Note: a\r\n", false, "Line end other than CR LF"},
        GuardCase {"BareCrInsideALine", "Host: 127.0.0.1:8080\r\nX-Note: a\rb\r\n", false,
                   "Line end other than CR LF"},
        // Every line of the headers that tell another site is checked.
        GuardCase {"SecondOriginOtherSiteWasServed",
                   "Host: 127.0.0.1:8080\r\nOrigin: http://127.0.0.1:8080\r\nOrigin: http://evil.example\r\n", true,
                   "Origin"},
        GuardCase {"TwoOriginsBothOwn",
                   "Host: 127.0.0.1:8080\r\nOrigin: http://127.0.0.1:8080\r\norigin: http://127.0.0.1:8080\r\n", true,
                   ""},
        GuardCase {"SecondRefererOtherSite",
                   "Host: 127.0.0.1:8080\r\nReferer: http://127.0.0.1:8080/a.htm\r\nReferer: http://evil.example/\r\n",
                   true, "Referer"},
        GuardCase {"SecondFetchSiteCrossSite",
                   "Host: 127.0.0.1:8080\r\nSec-Fetch-Site: same-origin\r\nSec-Fetch-Site: cross-site\r\n", true,
                   "Sec-Fetch-Site"}),
    [](const testing::TestParamInfo<GuardCase>& row) { return std::string(row.param.name); });

// The reason text alone selects the status line, so these strings must match the ones
// refusalReason returns in the table above, letter for letter.
TEST(Guard, SeveralHostsAreABadRequestOtherRefusalsForbidden)
{
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Several Host headers")),
              "HTTP/1.1 400 Bad Request\r\n\r\n");
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Bad header name")),
              "HTTP/1.1 400 Bad Request\r\n\r\n");
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Line end other than CR LF")),
              "HTTP/1.1 400 Bad Request\r\n\r\n");
    // Begins with the whole text of the next reason but needs a different status, so matching on
    // the prefix "Transfer-Encoding" would wrongly give 501 here.
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Transfer-Encoding beside Content-Length")),
              "HTTP/1.1 400 Bad Request\r\n\r\n");
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Transfer-Encoding")),
              "HTTP/1.1 501 Not Implemented\r\n\r\n");
    // Unlike the answers above, this one carries a body after the empty line.
    EXPECT_EQ(HttpRequestGuard::refusalResponse(QStringLiteral("Origin")), "HTTP/1.1 403 Forbidden\r\n\r\nRequest refused.");
}

// A listener on every address is reached by any address of this machine,
// and a browser names the one it used; names and other machines' addresses
// are still refused. "{own}" stands for an address of one of this machine's
// network interfaces (not a loopback one).
struct WildcardCase {
    const char* name;
    const char* bind;
    // Host and port as a browser would send them, with an IPv6 address in brackets. The same text
    // is used for the Host and the Origin header.
    const char* host;
    const char* refusal; // "" when served
};

class WildcardBind : public testing::TestWithParam<WildcardCase> {};

// Gives the first IPv4 address that is not a loopback one, or an empty string when the machine has
// none; callers must check for that.
QString ownInterfaceAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // IPv4 only, because the text goes straight in front of ":8080"; an IPv6 address would
        // need brackets there.
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return {};
}

TEST_P(WildcardBind, ServesEveryAddressOfThisMachine)
{
    QString host = QString::fromLatin1(GetParam().host);
    if (host.contains(QLatin1String("{own}"))) {
        const QString own = ownInterfaceAddress();
        // Without such an address the row has nothing to test, so it is skipped instead of failing
        // on a machine that is offline.
        if (own.isEmpty())
            GTEST_SKIP() << "this machine has no network interface address";
        host.replace(QLatin1String("{own}"), own);
    }
    // An address of the documentation ranges may be this machine's own all the same.
    const QString named = host.left(host.lastIndexOf(QLatin1Char(':')));
    // A name such as rebind.example does not parse and leaves a null address, which is no
    // interface's address, so rows with names are not skipped below.
    const QHostAddress address(named);
    if (*GetParam().refusal && !QByteArray(GetParam().host).contains("{own}") && !address.isLoopback()
        && QNetworkInterface::allAddresses().contains(address))
        GTEST_SKIP() << named.toStdString() << " is an address of this machine";
    HttpRequestBuffer request;
    // Origin repeats Host exactly, so the two agree and the row's outcome rests on whether Host
    // names the listener.
    request.append("POST /TXMESSAGE HTTP/1.1\r\nHost: " + host.toLatin1() + "\r\nOrigin: http://" + host.toLatin1()
                   + "\r\n\r\n");
    ASSERT_EQ(request.state(), HttpRequestBuffer::State::Complete);
    // Passed as a command, so the Origin check applies as well: an address accepted as Host but
    // not as Origin would show up here as "Origin".
    EXPECT_EQ(HttpRequestGuard::refusalReason(request, true, QHostAddress(QString::fromLatin1(GetParam().bind)), 8080),
              QString::fromLatin1(GetParam().refusal));
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, WildcardBind,
    testing::Values(WildcardCase {"LoopbackWasRefused", "0.0.0.0", "127.0.0.1:8080", ""},
                    WildcardCase {"OtherLoopbackAddress", "0.0.0.0", "127.0.0.2:8080", ""},
                    WildcardCase {"InterfaceAddressWasRefused", "0.0.0.0", "{own}:8080", ""},
                    WildcardCase {"Localhost", "0.0.0.0", "localhost:8080", ""},
                    WildcardCase {"TheBindAddressItself", "0.0.0.0", "0.0.0.0:8080", ""},
                    WildcardCase {"Ipv6Loopback", "0.0.0.0", "[::1]:8080", ""},
                    WildcardCase {"OtherPort", "0.0.0.0", "127.0.0.1:9090", "Host"},
                    WildcardCase {"OtherMachine", "0.0.0.0", "203.0.113.254:8080", "Host"},
                    WildcardCase {"Name", "0.0.0.0", "rebind.example:8080", "Host"},
                    WildcardCase {"Ipv6AnyLoopback", "::", "127.0.0.1:8080", ""},
                    WildcardCase {"Ipv6AnyInterfaceAddress", "::", "{own}:8080", ""},
                    WildcardCase {"Ipv6AnyName", "::", "rebind.example:8080", "Host"},
                    WildcardCase {"OneAddressOnlyThatAddress", "127.0.0.1", "{own}:8080", "Host"}),
    [](const testing::TestParamInfo<WildcardCase>& row) { return std::string(row.param.name); });

// Asks the host check directly, without a request, where the colons inside the brackets must not
// be taken for the one before the port.
TEST(Guard, BracketedIpv6Host)
{
    EXPECT_TRUE(HttpRequestGuard::hostNamesListener(QStringLiteral("[::1]:8080"), QHostAddress::LocalHostIPv6, 8080));
    EXPECT_FALSE(HttpRequestGuard::hostNamesListener(QStringLiteral("[::1]:8080"), QHostAddress::LocalHost, 8080));
}

} // namespace
