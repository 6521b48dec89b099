/*
 * Writes each piece of traffic or note as one marked line to a file, to stderr, to both or to
 * neither. Traffic is escaped before it is written, so line breaks inside it do not split a
 * record.
 */
#include "Recorder.h"

#include <cstdio>

namespace sim {

bool Recorder::open(const QString& path, bool trace, QString* error)
{
    m_trace = trace;
    // Without a path the file stays closed, which write() takes as tracing at most.
    if (path.isEmpty())
        return true;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

QByteArray Recorder::escape(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 16);
    for (const char c : bytes) {
        // Plain char may be signed; unsigned, byte 0xE9 compares above 0x7f and prints as \xe9.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u >= 0x7f)
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

void Recorder::write(char direction, const QByteArray& text)
{
    const QByteArray line = QByteArray(1, direction) + ' ' + text + '\n';
    if (m_file.isOpen()) {
        m_file.write(line);
        m_file.flush();
    }
    if (m_trace) {
        std::fwrite(line.constData(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

} // namespace sim
