#include "remote/HttpRequestFraming.h"

#include <QList>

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
        const qsizetype end = m_data.indexOf(kHeaderEnd);
        if (end < 0) {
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

QByteArray HttpRequestBuffer::header(const QByteArray& name) const
{
    if (m_headerEnd < 0)
        return {};
    const QByteArray block = m_data.left(m_headerEnd);
    const QList<QByteArray> lines = block.split('\n');
    // The first line is the request line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        if (line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            QByteArray value = line.mid(colon + 1).trimmed();
            if (value.isNull())
                value = QByteArray("");
            return value;
        }
    }
    return {};
}
