/*
 * Builds paths from the environment at each call, without checking that they exist.
 */
#include "platform/LegacyInstallation.h"

#include <QDir>

namespace platform {

QString legacyInstallationRoot()
{
    return qEnvironmentVariable("KESTROVA_LEGACY_ROOT");
}

QString applicationRegistryPath(const QString& application)
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Set but empty counts as unset, or the path would start at "/".
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QLatin1Char('/') + application + QLatin1Char('/') + application + QStringLiteral(".conf");
}

} // namespace platform
