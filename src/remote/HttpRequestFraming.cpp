#include "remote/HttpRequestFraming.h"

namespace {

const QByteArray kHeaderEnd("\r\n\r\n");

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
        if (end < 0) {
            m_searchFrom = qMax<qsizetype>(0, m_data.size() - (kHeaderEnd.size() - 1));
            if (m_data.size() > m_maxBytes)
                m_state = State::TooLarge;
            return m_state;
        }
        m_headerEnd = end + kHeaderEnd.size();
        readHeaderBlock();
    }
    if (qint64(m_headerEnd) + m_contentLength > m_maxBytes)
        m_state = State::TooLarge;
    else if (qint64(m_data.size()) >= qint64(m_headerEnd) + m_contentLength)
        m_state = State::Complete;
    return m_state;
}

void HttpRequestBuffer::readHeaderBlock()
{
    // The first line is the request line.
    const QList<QByteArray> lines = m_data.left(m_headerEnd).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.isNull())
            value = QByteArray("");
        m_headers.append({line.left(colon).trimmed(), value});
    }
    // A length that is not a plain number announces no body: the request
    // ends with its header block.
    bool ok = false;
    const qint64 length = header("Content-Length").toLongLong(&ok);
    m_contentLength = (ok && length > 0) ? length : 0;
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

int HttpRequestBuffer::headerCount(const QByteArray& name) const
{
    int count = 0;
    for (const auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}
