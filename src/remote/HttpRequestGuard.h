#pragma once
// Which requests the forms server refuses before it looks at them.
//
// The server sends messages through the transceiver for whoever asks, so a
// web page of another site must not be able to make the operator's own
// browser ask: a Host header naming another name (DNS rebinding) is refused
// for every request, and the four commands are refused when the browser
// tells that another origin sent them (Origin, Referer, Sec-Fetch-Site).
// Clients that send none of these headers (scripts, curl) are served.
#include "remote/HttpRequestFraming.h"

#include <QHostAddress>
#include <QString>

namespace HttpRequestGuard {

// The refusal: status line, empty line, text.
inline constexpr char kRefusal[] = "HTTP/1.1 403 Forbidden\r\n\r\nRequest refused.";
// The answer to a request that is not well-formed HTTP (more than one Host
// header: which of them would the checks have to believe? A Content-Length
// that is no plain number, or two that differ, or one beside a
// Transfer-Encoding, or a header name with a blank or a control character
// before its colon, or a line end other than CR LF: where does the body
// end?).
inline constexpr char kBadRequest[] = "HTTP/1.1 400 Bad Request\r\n\r\n";
// The answer to a request whose body comes in a transfer coding (chunked or
// any other), which the server does not read.
inline constexpr char kNotImplemented[] = "HTTP/1.1 501 Not Implemented\r\n\r\n";
// The reasons refusalReason() gives for such requests.
inline constexpr char kSeveralHosts[] = "Several Host headers";
inline constexpr char kBadContentLength[] = "Content-Length";
inline constexpr char kBadHeaderName[] = "Bad header name";
inline constexpr char kBareLineEnd[] = "Line end other than CR LF";
inline constexpr char kTransferEncodingWithLength[] = "Transfer-Encoding beside Content-Length";
inline constexpr char kTransferEncoding[] = "Transfer-Encoding";

// Whether a Host value ("host", "host:port", "[v6]:port") names the listener:
// its address or "localhost", with the listener's port (no port: 80). A
// listener on every address (0.0.0.0, ::) is named by every address of this
// machine as well: its loopback addresses and those of its network
// interfaces.
bool hostNamesListener(const QString& host, const QHostAddress& address, quint16 port);

// Whether an Origin or Referer value is of the server's own origin: "http",
// a host the Host check accepts and, when the request named its Host, that
// same host and port.
bool sameOrigin(const QString& url, const QString& requestHost, const QHostAddress& address, quint16 port);

// Why the request is refused ("" when it is not). `isCommand`: the path names
// one of the four commands; then every Origin, Referer and Sec-Fetch-Site
// line is checked, however many there are. Needs only the header block.
QString refusalReason(const HttpRequestBuffer& request, bool isCommand, const QHostAddress& address, quint16 port);
// The response that goes with a reason refusalReason() gave.
QByteArray refusalResponse(const QString& reason);

} // namespace HttpRequestGuard
