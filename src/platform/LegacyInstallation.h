#pragma once
// Where an installation of the older mail product is looked for.
//
// Its files sat at fixed places on the system drive ("c:\Program Files\...")
// and its settings in the per-user registry store of its own application name.
// A Linux machine has neither, so the drive is a folder the operator names:
// the environment variable KESTROVA_LEGACY_ROOT. It is absent by default, and
// then nothing is ever taken over.
#include <QString>

namespace platform {

// The folder that stands for the older installation's system drive; "" when
// KESTROVA_LEGACY_ROOT is unset or empty.
QString legacyInstallationRoot();

// The per-user registry file another application would use on this machine,
// laid out as this program's own store: $XDG_CONFIG_HOME/<app>/<app>.conf
// (~/.config when XDG_CONFIG_HOME is unset).
QString applicationRegistryPath(const QString& application);

} // namespace platform
