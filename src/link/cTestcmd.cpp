#include "link/cTestcmd.h"

#include "core/CConfiguration.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"

#include <QFile>

QString cTestcmd::LoadDistressGenValue() const
{
    return LoadDebugFile(QStringLiteral("simcmd_se_g.txt"));
}

QString cTestcmd::LoadDistressGenValueAllOceans() const
{
    return LoadDebugFile(QStringLiteral("simcmd_se_m_alloceans.txt"));
}

QString cTestcmd::LoadEGCLog() const
{
    return LoadDebugFile(QStringLiteral("simcmd_st_e.txt"));
}

QString cTestcmd::LoadDebugFile(const QString& fileName)
{
    const QString folder = platform::dataFile(Module1::gConfiguration->DataPath, QStringLiteral("debug"));
    QFile file(platform::dataFile(folder, fileName));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return platform::fromWindows1252(file.readAll());
}
