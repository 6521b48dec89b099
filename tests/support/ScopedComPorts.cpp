#include "support/ScopedComPorts.h"

#include <QFile>

namespace testing_support {
namespace {
QByteArray variable(int port)
{
    return "KESTROVA_COM" + QByteArray::number(port);
}
} // namespace

ScopedComPorts::ScopedComPorts()
{
    for (int port = 1; port <= kPorts; ++port) {
        if (qEnvironmentVariableIsSet(variable(port).constData()))
            m_saved[port] = qgetenv(variable(port).constData());
        qputenv(variable(port).constData(), QFile::encodeName(m_dir.filePath(QStringLiteral("com%1").arg(port))));
    }
}

ScopedComPorts::~ScopedComPorts()
{
    for (int port = 1; port <= kPorts; ++port) {
        if (m_saved[port])
            qputenv(variable(port).constData(), *m_saved[port]);
        else
            qunsetenv(variable(port).constData());
    }
}

void ScopedComPorts::makePresent(int port)
{
    QFile node(m_dir.filePath(QStringLiteral("com%1").arg(port)));
    if (node.open(QIODevice::WriteOnly))
        node.close();
    map(port, node.fileName());
}

void ScopedComPorts::map(int port, const QString& device)
{
    qputenv(variable(port).constData(), QFile::encodeName(device));
}

QString ScopedComPorts::device(int port) const
{
    return qEnvironmentVariable(variable(port).constData());
}

} // namespace testing_support
