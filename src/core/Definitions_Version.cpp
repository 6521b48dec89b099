#include "core/Definitions_Version.h"

#include "core/Definitions.h"

namespace Definitions {

void SetVersionFromResource()
{
    const QString minor = QStringLiteral("%1").arg(kVersionMinor, 2, 10, QLatin1Char('0'));
    gVersionNumber = QString::number(kVersionMajor) + minor;
    // The trailing blank is part of the text: callers put it straight in front
    // of what follows ("Kestrova 1.13  Build:0016").
    gVersionText = QString::number(kVersionMajor) + QLatin1Char('.') + minor + QLatin1Char(' ');
}

} // namespace Definitions
