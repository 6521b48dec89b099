#include "platform/ui/Desktop.h"

#include "platform/Descriptors.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QUrl>

namespace platform {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

namespace {
// What the audio output may open when it starts (its server connection, its
// threads' wake-ups, shared buffers), with room to spare.
constexpr int kSoundDescriptors = 32;
} // namespace

void QtSoundPlayer::play(const QString& wavPath)
{
    // The audio output starts threads of its own, and a thread started
    // without a free descriptor ends the program. Short of descriptors the
    // sound is left out; the alarm window shows all the same.
    if (!descriptorsFree(kSoundDescriptors))
        return;
    if (QMediaDevices::audioOutputs().isEmpty() || !QFileInfo::exists(wavPath))
        return;
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(wavPath));
    m_effect->play();
}

void QtSoundPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
}

QtTrayIcon::QtTrayIcon() = default;
QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::trayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::show(const QIcon& icon, const QString& tip)
{
    m_visible = true;
    if (!trayAvailable())
        return;
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason why) {
            // Only a click or double click of the left or right button acts.
            if (why == QSystemTrayIcon::Unknown || why == QSystemTrayIcon::MiddleClick)
                return;
            if (onActivated)
                onActivated();
        });
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
}

void QtTrayIcon::hide()
{
    m_visible = false;
    if (m_icon)
        m_icon->hide();
}

bool QtTrayIcon::isVisible() const
{
    return m_visible;
}

namespace {
const char* kService = "org.freedesktop.ScreenSaver";
const char* kPath = "/org/freedesktop/ScreenSaver";
// The queries run on the interface thread: a screen saver service that does
// not answer must not freeze the program for D-Bus's default 25 seconds.
constexpr int kCallTimeoutMs = 500;

// Whether the session bus has a screen saver service to talk to.
bool serviceRegistered(QDBusConnection& bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    bus.interface()->setTimeout(kCallTimeoutMs);
    return bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
}

// Calls a method of the screen saver; an empty message when it did not answer.
QDBusMessage callScreenSaver(const QString& method, const QVariantList& arguments = {},
                             QDBus::CallMode mode = QDBus::Block)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!serviceRegistered(bus))
        return {};
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                          QString::fromLatin1(kService), method);
    message.setArguments(arguments);
    if (mode == QDBus::NoBlock) {
        bus.send(message);
        return {};
    }
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

bool trueReply(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}
} // namespace

bool DBusScreenSaver::available()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return serviceRegistered(bus);
}

bool DBusScreenSaver::isActive()
{
    return trueReply(callScreenSaver(QStringLiteral("GetActive")));
}

void DBusScreenSaver::simulateUserActivity()
{
    callScreenSaver(QStringLiteral("SimulateUserActivity"), {}, QDBus::NoBlock);
}

bool DBusScreenSaver::activate()
{
    return trueReply(callScreenSaver(QStringLiteral("SetActive"), {true}));
}

} // namespace platform
