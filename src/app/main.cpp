// Builds the real platform objects and starts the main window.
//
//   kestrova [-log] [--screenshot <file.png> [--window <name>]]
// --screenshot saves a picture of the main window once the first poll has
// filled it (mobile number and GPS time shown), at most 15 s after start-up,
// then exits; a start that stops at the disclaimer exits without one. With
// --window the picture is of that registered window ("AddressBookForm",
// "EMailServicesForm", ...), opened as its command opens it.
#include "link/LinkPort.h"
#include "link/LinkTimers.h"
#include "platform/MessageBoxes.h"
#include "platform/QtSerialDevice.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/QtMessageBoxes.h"
#include "platform/ui/QtSystemInfo.h"
#include "platform/ui/ScreenSaverService.h"
#include "platform/ui/TimedatePcClock.h"
#include "platform/ui/TrayIconService.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/MainForm.h"

#include "shell/StatusPanel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

// The value after an option (--screenshot, --window), or "".
QString optionValue(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// The window to picture: the main window, or the named window opened the way
// the operator opens it.
QWidget* windowToPicture(MainForm& form, const QString& name)
{
    if (name.isEmpty())
        return &form;
    if (name == QLatin1String("AddressBookForm"))
        form.ShowAddressPicker(QStringLiteral("TO"));
    else
        WindowRegistry::instance().show(name);
    QWidget* window = WindowRegistry::instance().window(name, false);
    if (window)
        QApplication::processEvents();
    return window;
}

// The window shows what the transceiver's first answers bring: its mobile
// number and the GPS time.
bool firstPollShown(const MainForm& form)
{
    const auto* number = form.findChild<QLabel*>(QStringLiteral("MobileNumberLabel"));
    const auto* gps = form.findChild<QLabel*>(QStringLiteral("StatusBarPanel1"));
    return number && gps && number->text() != StatusPanel::mobileNumberText(0)
           && gps->text() != StatusPanel::gpsPanel(QString(), QString()).text;
}

} // namespace

int main(int argc, char** argv)
{
    // The forms browser's web engine shares the window's OpenGL contexts; this
    // must be said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
    platform::DBusScreenSaver screenSaver;
    platform::setScreenSaver(&screenSaver);
    platform::TimedatePcClock pcClock;
    platform::setPcClock(&pcClock);
    platform::QtTrayIcon trayIcon;
    platform::setTrayIcon(&trayIcon);

    int rc = 0;
    {
        MainForm form;
        // The whole start-up; the window shows once it is through (after the
        // disclaimer on first use). Another running instance ends this one.
        form.Form_Load();

        const QString screenshot = optionValue(QApplication::arguments(), QStringLiteral("--screenshot"));
        const QString pictured = optionValue(QApplication::arguments(), QStringLiteral("--window"));
        if (!screenshot.isEmpty()) {
            // Polled rather than waited for blindly: a slow start still gets
            // its picture, a fast one is not kept waiting.
            auto* poll = new QTimer(&form);
            poll->setInterval(100);
            const QDeadlineTimer deadline(15000);
            QObject::connect(poll, &QTimer::timeout, &form, [&form, poll, deadline, screenshot, pictured] {
                // Start-up stopped at the disclaimer (a first start): the
                // window stays hidden until the operator answers.
                if (!form.isVisible()) {
                    poll->stop();
                    std::fprintf(stderr, "kestrova: start-up waits for the disclaimer; no picture taken\n");
                    QApplication::exit(1);
                    return;
                }
                form.GUITimer_Timer();
                const bool filled = firstPollShown(form);
                if (!filled && !deadline.hasExpired())
                    return;
                poll->stop();
                if (!filled)
                    std::fprintf(stderr, "kestrova: the first poll did not fill the window in time\n");
                QWidget* window = windowToPicture(form, pictured);
                if (!window)
                    std::fprintf(stderr, "kestrova: no window named %s\n", qPrintable(pictured));
                const bool saved = window && window->grab().save(screenshot, "PNG");
                QApplication::exit(saved ? 0 : 1);
            });
            poll->start();
        }
        // A loop ended by other means than the unload (the screenshot, the
        // end of the desktop session) still unloads: see aboutToQuit.
        rc = app.exec();
    }

    platform::setTrayIcon(nullptr);
    platform::setScreenSaver(nullptr);
    platform::setPcClock(nullptr);
    LinkPort::setDevice(nullptr);
    platform::setSoundPlayer(nullptr);
    platform::setSystemInfo(nullptr);
    platform::setMessageBoxes(nullptr);
    return rc;
}
