#include "remote/HttpRequestFraming.h"

#include <cstring>
#include <limits>

namespace {

const QByteArray kHeaderEnd("\r\n\r\n");

// The value of a Content-Length that is one or more decimal digits and
// nothing else; -1 for any other text. A number past what 64 bits hold
// gives the largest one: it is too large all the same.
qint64 decimalLength(const QByteArray& text)
{
    if (text.isEmpty())
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        const int digit = c - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            value = std::numeric_limits<qint64>::max();
        else
            value = value * 10 + digit;
    }
    return value;
}

// Whether `name` is a token: one or more of the characters a header name may
// hold.
bool isToken(const QByteArray& name)
{
    static const char kMarks[] = "!#$%&'*+-.^_`|~";
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || (c != '\0' && std::strchr(kMarks, c) != nullptr);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

HttpRequestBuffer::HttpRequestBuffer(qint64 maxBytes)
    : m_maxBytes(maxBytes)
{
}

HttpRequestBuffer::State HttpRequestBuffer::append(const QByteArray& bytes)
{
    if (m_state != State::Incomplete)
        return m_state;
    m_data += bytes;
    if (m_headerEnd < 0) {
        // The empty line may have begun in an earlier piece: look again at
        // its last three bytes, never further back.
        const qsizetype end = m_data.indexOf(kHeaderEnd, m_searchFrom);
        const qsizetype bare = bareLineEnd(end < 0 ? m_data.size() : end + kHeaderEnd.size());
        if (bare >= 0) {
            // Whatever the client meant as its line ends, the header block is
            // read no further: the request is refused as it stands.
            m_lineEndsValid = false;
            m_headerEnd = bare + 1;
            readHeaderBlock();
        } else if (end < 0) {
            m_searchFrom = qMax<qsizetype>(0, m_data.size() - (kHeaderEnd.size() - 1));
            if (m_data.size() > m_maxBytes)
                m_state = State::TooLarge;
            return m_state;
        } else {
            m_headerEnd = end + kHeaderEnd.size();
            readHeaderBlock();
        }
    }
    // The announced length is weighed against the room the header block left
    // under the limit: adding it to the header block's length could overflow
    // for a length near the largest number, and the request would pass as
    // whole and empty.
    const qint64 room = m_maxBytes - qint64(m_headerEnd);
    if (m_contentLength > room)
        m_state = State::TooLarge;
    else if (qint64(m_data.size()) - qint64(m_headerEnd) >= m_contentLength)
        m_state = State::Complete;
    return m_state;
}

qsizetype HttpRequestBuffer::bareLineEnd(qsizetype end)
{
    const char* const data = m_data.constData();
    qsizetype i = m_lineEndsFrom;
    for (; i < end; ++i) {
        if (data[i] == '\n') {
            if (i == 0 || data[i - 1] != '\r')
                return i;
        } else if (data[i] == '\r') {
            // A CR as the last byte so far is told apart when the next comes.
            if (i + 1 == m_data.size())
                break;
            if (data[i + 1] != '\n')
                return i;
        }
    }
    m_lineEndsFrom = i;
    return -1;
}

void HttpRequestBuffer::readHeaderBlock()
{
    // The first line is the request line.
    const QList<QByteArray> lines = m_data.left(m_headerEnd).split('\n');
    m_namesValid = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue; // the empty line that ends the block
        // A header line is a name of token characters, its colon right
        // behind it, and the value (RFC 9110, 5.1; RFC 9112, 5.1). Nothing
        // else may stand in the name or between it and its colon, no blank
        // and no control character: one reader takes "Content-Length : 5" or
        // "Content-Length\v: 5" as the length, another as some other header,
        // and the two would part on where the body ends. A line without a
        // colon, or one folded onto the line before, is no header either.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            m_namesValid = false;
            continue;
        }
        const QByteArray name = line.left(colon);
        if (!isToken(name))
            m_namesValid = false;
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.isNull())
            value = QByteArray("");
        m_headers.append({name.trimmed(), value});
    }
    // A body framed by a transfer coding ends where its coding says, which
    // this server does not read (RFC 9112, 6.1): with or without a
    // Content-Length beside it, the request is refused whole, and its
    // chunks are never read as a body or as the next request.
    m_transferEncoded = hasHeader("Transfer-Encoding");
    // Every Content-Length line must give the same plain decimal number
    // (RFC 9112, 6.3): a sign, a blank inside, hex or two lengths that differ
    // leave where the body ends open to guesses, so such a request is
    // refused whole (HttpRequestGuard) and no body is waited for.
    m_contentLength = 0;
    m_lengthValid = true;
    bool first = true;
    for (const auto& [key, value] : std::as_const(m_headers)) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        const qint64 length = decimalLength(value);
        if (length < 0 || (!first && length != m_contentLength)) {
            m_lengthValid = false;
            break;
        }
        m_contentLength = length;
        first = false;
    }
    if (!m_lengthValid || !m_namesValid || !m_lineEndsValid || m_transferEncoded)
        m_contentLength = 0;
}

QByteArray HttpRequestBuffer::request() const
{
    if (m_state != State::Complete)
        return {};
    return m_data.left(qsizetype(m_headerEnd + m_contentLength));
}

QByteArray HttpRequestBuffer::headerBlock() const
{
    return m_headerEnd < 0 ? QByteArray() : m_data.left(m_headerEnd);
}

QByteArray HttpRequestBuffer::header(const QByteArray& name) const
{
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QList<QByteArray> HttpRequestBuffer::headerValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

int HttpRequestBuffer::headerCount(const QByteArray& name) const
{
    int count = 0;
    for (const auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}
