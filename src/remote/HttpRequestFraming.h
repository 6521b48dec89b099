#pragma once
// One HTTP request as it arrives over a connection, in as many reads as the
// network splits it into: complete once the header block has ended (an empty
// line) and as many body bytes as its Content-Length announces have come.
// The forms server answers exactly one request per connection, so whatever
// follows the announced body is ignored. A body whose end the header block
// does not tell by a plain Content-Length (a Transfer-Encoding, a length
// that is no plain number, a header line that is no plain "name: value") is
// never waited for: the request ends with its header block and the server
// refuses it. So is a header block with a line end other than CR LF, at the
// first such byte: the server would otherwise wait for an empty line that
// never comes.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtGlobal>

namespace HttpLimits {
// A request (header block and body) larger than this is refused with 413 and
// its connection closed; forms post a few kilobytes.
inline constexpr qint64 kMaxRequestBytes = 1024 * 1024;
// A connection that sends nothing for this long is closed unanswered.
inline constexpr int kIdleTimeoutMs = 30000;
// A request must have arrived whole this long after its connection opened,
// however steadily its bytes come: the idle limit alone lets a client that
// sends a byte now and then hold a connection (and the server's attention)
// for ever. Refused with 408.
inline constexpr int kRequestTimeoutMs = 60000;
// An answer must be taken at least this fast: in every window of
// kTakeWindowMs in which the client takes some of it, it takes
// kMinTakenPerWindow bytes (or all that is left), else its connection is
// reset (a window with nothing taken is the idle limit's to judge). A client
// that reads a byte now and then would otherwise hold its answer's memory,
// and a connection, for ever.
inline constexpr qint64 kMinTakenPerWindow = 10 * 1024;
inline constexpr int kTakeWindowMs = 10000;
// A page that waits this long for room (see HttpServer::kMaxHeldBytes) is
// answered 503 with a Retry-After of kRetryAfterSeconds instead.
inline constexpr int kPageWaitMs = 10000;
inline constexpr int kRetryAfterSeconds = 10;
} // namespace HttpLimits

class HttpRequestBuffer {
public:
    enum class State { Incomplete, Complete, TooLarge };

    explicit HttpRequestBuffer(qint64 maxBytes = HttpLimits::kMaxRequestBytes);

    // Adds what arrived; once the state is Complete or TooLarge, further bytes
    // change nothing. Each byte is looked at once in the search for the end
    // of the header block, however small the pieces.
    State append(const QByteArray& bytes);
    State state() const { return m_state; }
    // The header block has ended (the request line and headers can be read,
    // the body may still be on its way).
    bool headersComplete() const { return m_headerEnd >= 0; }
    // False once the header block has ended with a Content-Length that is not
    // a plain decimal number, or with two that differ: where its body ends
    // cannot be told, and the request counts as ending with its header
    // block (for the server to refuse it, HttpRequestGuard).
    bool contentLengthValid() const { return m_lengthValid; }
    // False once the header block has ended with a header line that is not a
    // name of token characters (letters, digits and !#$%&'*+-.^_`|~) right
    // before its colon: a blank, a tab, a vertical tab or another control
    // character in the name or before the colon, or no colon at all. Readers
    // disagree on whether "Content-Length : 5" or "Content-Length\v: 5" is
    // the length, so such a request counts as ending with its header block
    // too, and is refused.
    bool headerNamesValid() const { return m_namesValid; }
    // False once a CR or an LF stood in the header block other than as the
    // two bytes of a CR LF line end (a bare LF ending a line, a CR inside
    // one). The header block counts as ended right there, the request as
    // complete without a body, and it is refused at once: the server reads
    // only CR LF line ends, and a client ending its lines in LF alone would
    // otherwise wait for an answer until the idle limit closes the
    // connection.
    bool lineEndsValid() const { return m_lineEndsValid; }
    // A Transfer-Encoding header stands (this server reads no chunked or
    // otherwise encoded body): the request counts as ending with its header
    // block, and is refused.
    bool transferEncoded() const { return m_transferEncoded; }

    // The request: the header block with its empty line and the announced
    // body, nothing after it. Empty until complete.
    QByteArray request() const;
    // The header block: the request line, the header lines and the empty
    // line. Empty until the block has ended.
    QByteArray headerBlock() const;
    // The value of the first header line of that name (compared without
    // regard to case), blanks around it removed; null when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const { return !header(name).isNull(); }
    // How many header lines have that name.
    int headerCount(const QByteArray& name) const;
    // The values of every header line of that name, in the order they came.
    QList<QByteArray> headerValues(const QByteArray& name) const;

private:
    void readHeaderBlock();
    // Where the first CR or LF that is not part of a CR LF stands in the
    // header block, looking from where the last look ended up to `end`; -1
    // when there is none.
    qsizetype bareLineEnd(qsizetype end);

    qint64 m_maxBytes;
    QByteArray m_data;
    qsizetype m_searchFrom = 0; // where the next search for the empty line starts
    qsizetype m_lineEndsFrom = 0; // where the next look for a bare CR or LF starts
    qsizetype m_headerEnd = -1; // index just past the empty line
    qint64 m_contentLength = 0;
    bool m_lengthValid = true;
    bool m_namesValid = true;
    bool m_lineEndsValid = true;
    bool m_transferEncoded = false;
    // Name and value (blanks around both removed) of each header line, in
    // the order they came.
    QList<QPair<QByteArray, QByteArray>> m_headers;
    State m_state = State::Incomplete;
};
