#include "remote/HttpRequestGuard.h"

#include <QUrl>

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

bool hostIsListener(const QString& host, const QHostAddress& address)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress named(host);
    return !named.isNull() && named.isEqual(address, QHostAddress::StrictConversion);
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
    // A body whose end cannot be told would leave what follows it to be
    // read as the body or as another request, depending on the reader.
    if (!request.headerNamesValid())
        return QString::fromLatin1(kBlankInHeaderName);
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
    const QByteArray origin = request.header("Origin");
    if (!origin.isNull() && !sameOrigin(QString::fromLatin1(origin), hostText, address, port))
        return QStringLiteral("Origin");
    const QByteArray referer = request.header("Referer");
    if (!referer.isNull() && !sameOrigin(QString::fromLatin1(referer), hostText, address, port))
        return QStringLiteral("Referer");
    // "same-site" is another port of this host or another name of it: not
    // this server's own pages either.
    const QByteArray site = request.header("Sec-Fetch-Site").toLower();
    if (site == "cross-site" || site == "same-site")
        return QStringLiteral("Sec-Fetch-Site");
    return {};
}

QByteArray refusalResponse(const QString& reason)
{
    if (reason == QLatin1String(kTransferEncoding))
        return QByteArray(kNotImplemented);
    if (reason == QLatin1String(kSeveralHosts) || reason == QLatin1String(kBadContentLength)
        || reason == QLatin1String(kBlankInHeaderName) || reason == QLatin1String(kTransferEncodingWithLength))
        return QByteArray(kBadRequest);
    return QByteArray(kRefusal);
}

} // namespace HttpRequestGuard
