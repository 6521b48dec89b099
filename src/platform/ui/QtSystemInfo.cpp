/*
 * Answers from Qt's primary screen, looked up afresh on each call, and falls back to 1024 by 768,
 * 24 bits and 96 dpi while there is none.
 */
#include "platform/ui/QtSystemInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace platform {
namespace {
QScreen* screen()
{
    return QGuiApplication::primaryScreen();
}
// 1440 twips make an inch, so 96 dpi gives 15 and 144 dpi gives 10; the floor of 1 keeps very high
// resolutions from rounding to 0.
int twips(double dpi)
{
    return dpi > 0 ? qMax(1, qRound(1440.0 / dpi)) : 15;
}
} // namespace

int QtSystemInfo::screenWidthPx() const { return screen() ? screen()->size().width() : 1024; }
int QtSystemInfo::screenHeightPx() const { return screen() ? screen()->size().height() : 768; }
int QtSystemInfo::colorDepthBits() const { return screen() ? screen()->depth() : 24; }
int QtSystemInfo::twipsPerPixelX() const { return twips(screen() ? screen()->logicalDotsPerInchX() : 96); }
int QtSystemInfo::twipsPerPixelY() const { return twips(screen() ? screen()->logicalDotsPerInchY() : 96); }

QString QtSystemInfo::osDescription() const
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ')
           + QSysInfo::kernelVersion() + QLatin1Char(')');
}

} // namespace platform
