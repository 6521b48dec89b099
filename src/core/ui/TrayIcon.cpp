/*
 * Both ways of adding the icon end in the overload that takes a picture, which alone sets the
 * flag.
 */
#include "core/ui/TrayIcon.h"

#include "platform/ui/TrayIconService.h"

#include <QApplication>
#include <QStyle>

namespace UsefullRoutines {

void AddTrayIcon()
{
    QIcon picture = QApplication::windowIcon();
    // Without an application icon the style's information picture stands in, so the tray entry is
    // not blank.
    if (picture.isNull())
        picture = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    AddTrayIcon(picture);
}

void AddTrayIcon(const QIcon& picture)
{
    if (platform::TrayIcon* icon = platform::trayIcon())
        icon->show(picture, QStringLiteral("New messages in Kestrova inbox"));
    Module1::gTrayIconShown = true;
}

void RemoveTrayIcon()
{
    if (platform::TrayIcon* icon = platform::trayIcon())
        icon->hide();
    Module1::gTrayIconShown = false;
}

} // namespace UsefullRoutines
