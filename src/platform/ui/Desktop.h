#pragma once
// The desktop services the program uses beside its windows: sound, the tray
// icon and the screen saver. Each has a real implementation and, for
// tests, a recording fake in tests/support. The printer is PcPrinter.h.
#include "platform/Sound.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSoundEffect;
class QSystemTrayIcon;

namespace platform {

class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    using SoundPlayer::play;
    void play(const QString& wavPath) override;
    void stop() override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    virtual bool trayAvailable() const = 0;
    virtual void show(const QIcon& icon, const QString& tip) = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    std::function<void()> onActivated;
};

// QSystemTrayIcon where the desktop has a tray; elsewhere only remembers
// whether it would be shown.
class QtTrayIcon : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;
    bool trayAvailable() const override;
    void show(const QIcon& icon, const QString& tip) override;
    void hide() override;
    bool isVisible() const override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_visible = false;
};

class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    // False where the desktop offers no screen-saver service.
    virtual bool available() = 0;
    virtual bool isActive() = 0;
    // Reports user activity, which ends a running screen saver. Never touches
    // another program's window or the user's screen-saver settings.
    virtual void simulateUserActivity() = 0;
    // Starts the screen saver now, at the operator's request; false when the
    // service refused or there is none.
    virtual bool activate() { return false; }
};

// The freedesktop ScreenSaver service on the session bus.
class DBusScreenSaver : public ScreenSaver {
public:
    bool available() override;
    bool isActive() override;
    void simulateUserActivity() override;
    bool activate() override;
};

} // namespace platform
