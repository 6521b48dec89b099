// Builds the real platform objects and starts the main window.
#include "link/LinkPort.h"
#include "platform/MessageBoxes.h"
#include "platform/QtSerialDevice.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/QtMessageBoxes.h"
#include "platform/ui/QtSystemInfo.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setOrganizationName(QStringLiteral("Kestrova"));

    platform::QtMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    platform::QtSystemInfo systemInfo;
    platform::setSystemInfo(&systemInfo);
    // The transceiver's serial line; closed until start-up opens it.
    platform::QtSerialDevice serialLine;
    LinkPort::setDevice(&serialLine);
    platform::QtSoundPlayer sound;
    platform::setSoundPlayer(&sound);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestrova"));
    window.resize(821, 655);
    window.show();
    const int rc = app.exec();

    LinkPort::setDevice(nullptr);

    platform::setSoundPlayer(nullptr);
    platform::setSystemInfo(nullptr);
    platform::setMessageBoxes(nullptr);
    return rc;
}
