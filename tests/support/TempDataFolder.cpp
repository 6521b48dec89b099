/*
 * Points XDG_CONFIG_HOME at a .config folder inside a temporary directory for as long as the
 * object lives and puts the former value back in the destructor, while the file helpers resolve
 * relative names below that directory.
 */
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

TempDataFolder::TempDataFolder()
{
    m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(configHome());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
}

TempDataFolder::~TempDataFolder()
{
    // A variable that was unset and one set to nothing both read as empty bytes, so the flag taken
    // in the constructor decides between restoring and unsetting.
    if (m_hadConfigHome)
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempDataFolder::file(const QString& relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

void TempDataFolder::write(const QString& relative, const QByteArray& bytes) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << p.toStdString();
    f.write(bytes);
}

QByteArray TempDataFolder::read(const QString& relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool TempDataFolder::exists(const QString& relative) const
{
    return QFileInfo::exists(file(relative));
}

} // namespace testing_support
