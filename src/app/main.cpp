// Builds the real platform objects and starts the main window.
//
//   kestrova [-log] [--screenshot <file.png> [--window <name>] [--send-dialog-screenshot <file.png>]
//            [--forms-screenshot <file.png>]]
// --screenshot saves a picture of the main window once the first poll has
// filled it (mobile number and GPS time shown), at most 15 s after start-up,
// then exits; a start that stops at the disclaimer exits without one. With
// --window the picture is of that registered window ("AddressBookForm",
// "EMailServicesForm", "FunctionKeyForm", ...), opened as its command opens
// it, or of the main window in the distress editor ("DistressEditor"). With
// --send-dialog-screenshot <file.png> it then fills the composer, opens the
// send dialog over it and saves a picture of the screen around both. With
// --forms-screenshot <file.png> it then opens the first form of the Forms
// menu and saves a picture of the main window once the form has loaded.
#include "link/LinkPort.h"
#include "link/LinkTimers.h"
#include "platform/Descriptors.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/MessageBoxes.h"
#include "platform/QtSerialDevice.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "platform/TerminationSignals.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/QtMessageBoxes.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/QtSystemInfo.h"
#include "platform/ui/ScreenSaverService.h"
#include "platform/ui/TimedatePcClock.h"
#include "platform/ui/TrayIconService.h"
#include "core/FileHandling_DataFolders.h"
#include "core/ui/ModalWindows.h"
#include "core/ui/WindowRegistry.h"
#include "shell/ui/MainForm.h"

#include "safety/ui/DistressPrompts.h"
#include "shell/StatusPanel.h"
#include "views/ui/Composer.h"
#include "views/ui/FunctionKeyForm.h"
#include "views/MailboxViewer.h"
#include "views/ui/SendingForm.h"

#include "shell/ui/MainMenu.h"
#include "shell/ui/WebViewLibrary.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// The value after an option (--screenshot, --window), or "".
QString optionValue(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// A composed message with the send dialog open over the main window; the
// picture of the screen around both is saved, then the program exits.
void saveSendDialogPicture(MainForm& form, const QString& file)
{
    const auto set = [&form](const char* name, const QString& text) {
        if (auto* row = form.findChild<QLineEdit*>(QString::fromLatin1(name)))
            row->setText(text);
    };
    set("ToFieldText", QStringLiteral("Harbour office;Agent;"));
    set("SubjectFieldText", QStringLiteral("Arrival"));
    if (auto* editor = form.findChild<QPlainTextEdit*>(QStringLiteral("Editor")))
        editor->setPlainText(QStringLiteral("ETA at the pilot station 0800 local time.\nPlease arrange berth 4."));
    if (SendingForm* dialog = SendingForm::form())
        dialog->presetLaterSending(QDateTime::currentDateTime());
    Module1::ShowSendingForm();
    if (SendingForm* dialog = SendingForm::form(false))
        dialog->move(form.frameGeometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    QTimer::singleShot(700, &form, [&form, file] {
        // Boxes the start-up queued (the environment notice) would cover the dialog.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qobject_cast<QMessageBox*>(w))
                w->hide();
        }
        QRect area = form.frameGeometry();
        if (SendingForm* dialog = SendingForm::form(false))
            area = area.united(dialog->frameGeometry());
        QApplication::processEvents();
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                          area.height());
        QApplication::exit(screen.save(file, "PNG") ? 0 : 1);
    });
}

// The main window in the distress message editor, entered as its button
// enters it, with "Yes" and "OK" in its two prompts. Nothing here waits on
// the event loop: the start-up's deferred boxes would block it.
QWidget* distressEditorShown(MainForm& form)
{
    auto* composer = form.findChild<Composer*>();
    if (!composer)
        return nullptr;
    composer->DistressEditorButton_Click();
    auto* first = form.findChild<DistressEditorInfo1*>();
    if (!first)
        return nullptr;
    first->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    auto* second = form.findChild<DistressEditorInfo2*>();
    if (!second)
        return nullptr;
    second->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    return &form;
}

// The first form opened from the Forms menu; the main window is saved once
// the form's page has loaded (at most 15 s), then the program exits.
void saveFormsViewPicture(MainForm& form, const QString& file)
{
    QAction* entry = form.mainMenu()->formEntry(0);
    if (!entry || !entry->isVisible()) {
        std::fprintf(stderr, "kestrova: the Forms menu lists no form\n");
        QApplication::exit(1);
        return;
    }
    entry->trigger();
    QWidget* view = form.browserView();
    if (!view) {
        QApplication::exit(1);
        return;
    }
    auto save = [&form, file] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qobject_cast<QMessageBox*>(w))
                w->hide();
        }
        QApplication::exit(form.grab().save(file, "PNG") ? 0 : 1);
    };
    // Without the web view library the pane says why; that is the picture.
    if (!WebViewLibrary::onLoadFinished(view, &form, WebViewLibrary::Watch::EveryLoad, [view, save](bool) {
            if (view->property("url").toUrl().scheme() == QLatin1String("http"))
                QTimer::singleShot(700, view, save);
        })) {
        QTimer::singleShot(700, view, save);
        return;
    }
    QTimer::singleShot(15000, &form, [save] {
        std::fprintf(stderr, "kestrova: the form did not load in time\n");
        save();
    });
}

// The window to picture: the main window, or the named window opened the way
// the operator opens it ("DistressEditor": the main window in the distress
// message editor).
QWidget* windowToPicture(MainForm& form, const QString& name)
{
    if (name.isEmpty())
        return &form;
    // The main window with one of its mailbox views shown.
    if (name == QLatin1String("InboxView") || name == QLatin1String("SentItemsView")) {
        const char* button = name == QLatin1String("InboxView") ? "InboxButton" : "OutboxButton";
        if (auto* b = form.findChild<QPushButton*>(QString::fromLatin1(button)))
            b->click();
        QApplication::processEvents();
        return &form;
    }
    if (name == QLatin1String("DistressEditor"))
        return distressEditorShown(form);
    if (name == QLatin1String("FunctionKeyForm")) {
        // As F1 opens it, over the messages already set up.
        FunctionKeyForm::showForKey(&form, 1);
        QApplication::processEvents();
        return FunctionKeyForm::form();
    }
    if (name == QLatin1String("AddressBookForm")) {
        form.ShowAddressPicker(QStringLiteral("TO"));
    } else if (name == QLatin1String("MessageForm")) {
        // The newest received message, opened as the inbox view opens it.
        const QStringList files = QDir(platform::resolveCaseInsensitive(Module1::gInboxDir))
                                      .entryList({QStringLiteral("*.in")}, QDir::Files, QDir::Name);
        if (!files.isEmpty())
            messageViewer().loadText(Module1::gInboxDir, files.last(), false, files.size() > 1,
                                     MailboxMessageType::Inbox);
    } else {
        WindowRegistry::instance().show(name);
    }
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
    // No Qt::AA_ShareOpenGLContexts here: it would make Qt map the OpenGL
    // driver at start in every run. The forms view's web engine, loaded when
    // the forms are first opened, gets its share context then
    // (WebViewLibrary).
    // All the descriptors the session allows, before Qt takes its first ones.
    platform::raiseDescriptorLimit();
    platform::returnLargeBlocksAtOnce();
    QApplication app(argc, argv);
    // The painter hands parts of large fills to Qt's own pool; its threads,
    // started now and kept, spare a paint the thread start that a lack of
    // descriptors would turn into the end of the program.
    platform::keepThreadsStarted(*QThreadPool::globalInstance());
    QApplication::setApplicationName(QStringLiteral("Kestrova"));
    QApplication::setOrganizationName(QStringLiteral("Kestrova"));

    // From here on SIGTERM, SIGHUP and SIGINT wait for the event loop instead
    // of killing the process where it stands.
    platform::TerminationSignals terminationSignals;

    // Keeps every window that waits for an answer answerable: above the
    // alarms, given the keyboard back, brought back when minimised.
    ModalWindows::watch();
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
    // What the alarms ask of the window manager beyond Qt's flags: every
    // desktop, and an end to a shown desktop.
    platform::X11WindowManager windowManager;
    platform::setWindowManager(&windowManager);
    platform::TimedatePcClock pcClock;
    platform::setPcClock(&pcClock);
    platform::QtTrayIcon trayIcon;
    platform::setTrayIcon(&trayIcon);

    int rc = 0;
    {
        MainForm form;
        boxes.setOwner(&form);
        // Told to end (shutdown, logout, kill, Ctrl+C): closed as the end of
        // the desktop session closes it, settings written and the running
        // marker put back, from whatever box or start-up step is open.
        QObject::connect(&terminationSignals, &platform::TerminationSignals::requested, &form,
                         [&form](int) { form.endOnSignal(); });
        // The whole start-up; the window shows once it is through (after the
        // disclaimer on first use). Another running instance ends this one.
        form.Form_Load();

        const QString screenshot = optionValue(QApplication::arguments(), QStringLiteral("--screenshot"));
        const QString pictured = optionValue(QApplication::arguments(), QStringLiteral("--window"));
        const QString sendDialog = optionValue(QApplication::arguments(), QStringLiteral("--send-dialog-screenshot"));
        const QString formsView = optionValue(QApplication::arguments(), QStringLiteral("--forms-screenshot"));
        if (!screenshot.isEmpty()) {
            // Polled rather than waited for blindly: a slow start still gets
            // its picture, a fast one is not kept waiting.
            auto* poll = new QTimer(&form);
            poll->setInterval(100);
            const QDeadlineTimer deadline(15000);
            QObject::connect(poll, &QTimer::timeout, &form, [&form, poll, deadline, screenshot, pictured, sendDialog,
                                                           formsView] {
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
                if (saved && pictured.isEmpty() && !sendDialog.isEmpty()) {
                    saveSendDialogPicture(form, sendDialog);
                    return;
                }
                if (saved && pictured.isEmpty() && !formsView.isEmpty()) {
                    saveFormsViewPicture(form, formsView);
                    return;
                }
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
    platform::setWindowManager(nullptr);
    platform::setPcClock(nullptr);
    LinkPort::setDevice(nullptr);
    platform::setSoundPlayer(nullptr);
    platform::setSystemInfo(nullptr);
    platform::setMessageBoxes(nullptr);
    return rc;
}
