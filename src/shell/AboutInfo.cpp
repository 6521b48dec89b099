/*
 * Puts together the about box and system summary texts anew on each call and keeps no state: two
 * come from the product constants, three from the shared platform::systemInfo() object.
 */
#include "shell/AboutInfo.h"

#include "core/Definitions.h"
#include "core/Definitions_Version.h"
#include "platform/SystemInfo.h"

namespace AboutInfo {

QString aboutCaption()
{
    return QStringLiteral("About Dravelund ") + Definitions::gProductName;
}

// The padding is a minimum width, so revision 16 gives "0016" but 12345 would stay whole. arg()
// acts on the "%1" literal alone, so a percent sign in the version text is left as it is.
QString versionLine()
{
    // The build date is that of the released build, not of this compilation.
    return Definitions::gProductName + QLatin1Char(' ') + Definitions::gVersionText + QStringLiteral(" Build:")
        + QStringLiteral("%1").arg(Definitions::kVersionRevision, 4, 10, QLatin1Char('0'))
        + QStringLiteral(" 03/28/2006");
}

QString osLine()
{
    return QStringLiteral("Operating system: ") + platform::systemInfo().osDescription();
}

QString screenLine()
{
    const platform::SystemInfo& info = platform::systemInfo();
    return QStringLiteral("Screen: %1 x %2 pixels").arg(info.screenWidthPx()).arg(info.screenHeightPx());
}

QString colourLine()
{
    return QStringLiteral("Colour depth: %1 bits").arg(platform::systemInfo().colorDepthBits());
}

} // namespace AboutInfo
