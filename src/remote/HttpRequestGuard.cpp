#include "remote/HttpRequestGuard.h"

#include <QNetworkInterface>
#include <QUrl>

#include <algorithm>

namespace HttpRequestGuard {
namespace {

constexpr quint16 kDefaultHttpPort = 80;

struct Authority {
    QString host;
    int port = -1; // -1: none given
    bool valid = false;
};

Authority parseAuthority(const QString& text)
{
    Authority a;
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return a;
    QString portText;
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return a;
        a.host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':')))
                return a;
            portText = after.mid(1);
        }
    } else {
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            a.host = rest.left(colon);
            portText = rest.mid(colon + 1);
        } else {
            a.host = rest;
        }
    }
    if (a.host.isEmpty())
        return a;
    if (!portText.isNull()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port > 65535 || portText.startsWith(QLatin1Char('+')))
            return a;
        a.port = int(port);
    }
    a.valid = true;
    return a;
}

bool listensEverywhere(const QHostAddress& address)
{
    return address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6 || address == QHostAddress::Any;
}

// Whether `named` is an address of this machine. A loopback address is
// answered at once; any other lists the network interfaces, which only a
// listener on every address asks for.
bool isOwnAddress(QHostAddress named)
{
    if (named.isLoopback())
        return true;
    named.setScopeId(QString());
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return std::any_of(own.cbegin(), own.cend(), [&named](QHostAddress address) {
        address.setScopeId(QString());
        return address.isEqual(named);
    });
}

bool hostIsListener(const QString& host, const QHostAddress& address)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress named(host);
    if (named.isNull())
        return false;
    if (named.isEqual(address, QHostAddress::StrictConversion))
        return true;
    // A client reaches a listener on every address by any address of this
    // machine, and names the one it used. A name (a DNS name another site
    // may point here) is still refused.
    return listensEverywhere(address) && isOwnAddress(named);
}

bool authorityNamesListener(const Authority& a, const QHostAddress& address, quint16 port)
{
    if (!a.valid || !hostIsListener(a.host, address))
        return false;
    const int given = a.port < 0 ? kDefaultHttpPort : a.port;
    return given == port;
}

} // namespace

bool hostNamesListener(const QString& host, const QHostAddress& address, quint16 port)
{
    return authorityNamesListener(parseAuthority(host), address, port);
}

bool sameOrigin(const QString& url, const QString& requestHost, const QHostAddress& address, quint16 port)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || u.host().isEmpty())
        return false;
    Authority origin;
    origin.host = u.host();
    origin.port = u.port(-1);
    origin.valid = true;
    if (!authorityNamesListener(origin, address, port))
        return false;
    if (requestHost.isNull())
        return true;
    const Authority own = parseAuthority(requestHost);
    return own.valid && own.host.compare(origin.host, Qt::CaseInsensitive) == 0
        && (own.port < 0 ? kDefaultHttpPort : own.port) == (origin.port < 0 ? kDefaultHttpPort : origin.port);
}

QString refusalReason(const HttpRequestBuffer& request, bool isCommand, const QHostAddress& address, quint16 port)
{
    // A header block read to a line end the server does not read as one
    // holds who knows what after it.
    if (!request.lineEndsValid())
        return QString::fromLatin1(kBareLineEnd);
    // A body whose end cannot be told would leave what follows it to be
    // read as the body or as another request, depending on the reader.
    if (!request.headerNamesValid())
        return QString::fromLatin1(kBadHeaderName);
    // Both framings at once are how one reader is made to see a request
    // another reader takes for a body (RFC 9112, 6.1): a bad request. A
    // transfer coding alone is only one this server does not read.
    if (request.transferEncoded())
        return QString::fromLatin1(request.hasHeader("Content-Length") ? kTransferEncodingWithLength
                                                                        : kTransferEncoding);
    if (!request.contentLengthValid())
        return QString::fromLatin1(kBadContentLength);
    // Only one Host header may stand (RFC 9112, 3.2): with two, a check of the
    // first says nothing about the one another reader would take.
    if (request.headerCount("Host") > 1)
        return QString::fromLatin1(kSeveralHosts);
    const QByteArray host = request.header("Host");
    const QString hostText = host.isNull() ? QString() : QString::fromLatin1(host);
    if (!host.isNull() && !hostNamesListener(hostText, address, port))
        return QStringLiteral("Host");
    if (!isCommand)
        return {};
    // Every line of these is checked: a browser sends one of each, and a
    // second line that names another site is a page of that site as well,
    // whichever line another reader would have believed.
    for (const QByteArray& origin : request.headerValues("Origin")) {
        if (!sameOrigin(QString::fromLatin1(origin), hostText, address, port))
            return QStringLiteral("Origin");
    }
    for (const QByteArray& referer : request.headerValues("Referer")) {
        if (!sameOrigin(QString::fromLatin1(referer), hostText, address, port))
            return QStringLiteral("Referer");
    }
    // "same-site" is another port of this host or another name of it: not
    // this server's own pages either.
    for (const QByteArray& value : request.headerValues("Sec-Fetch-Site")) {
        const QByteArray site = value.toLower();
        if (site == "cross-site" || site == "same-site")
            return QStringLiteral("Sec-Fetch-Site");
    }
    return {};
}

QByteArray refusalResponse(const QString& reason)
{
    if (reason == QLatin1String(kTransferEncoding))
        return QByteArray(kNotImplemented);
    if (reason == QLatin1String(kSeveralHosts) || reason == QLatin1String(kBadContentLength)
        || reason == QLatin1String(kBadHeaderName) || reason == QLatin1String(kBareLineEnd)
        || reason == QLatin1String(kTransferEncodingWithLength))
        return QByteArray(kBadRequest);
    return QByteArray(kRefusal);
}

} // namespace HttpRequestGuard
