#pragma once
// The resync line the link sends before a line that needs it in step with
// the transceiver: "ls" and a file name of 8 random letters and digits, which
// the transceiver answers with its echo, an empty listing and the prompt.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace testing_support {

inline bool isResyncLine(const QString& written)
{
    static const QRegularExpression resync(QStringLiteral("^ls [A-Z0-9]{8}\\r\\n$"));
    return resync.match(written).hasMatch();
}

// Each resync line in `text` with its random name written "<resync>", so that
// a transcript can be compared.
inline QString resyncsNamed(QString text)
{
    static const QRegularExpression resync(QStringLiteral("ls [A-Z0-9]{8}\\r\\n"));
    return text.replace(resync, QStringLiteral("ls <resync>\r\n"));
}

inline QByteArray resyncsNamed(const QByteArray& text)
{
    return resyncsNamed(QString::fromLatin1(text)).toLatin1();
}

} // namespace testing_support
