#pragma once
// Recording fakes of the platform seams, installed for one test and removed
// again when they go out of scope.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PcClock.h"
#include "platform/RegistryStore.h"
#include "platform/SerialDevice.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Desktop.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace testing_support {

// A clock that moves only when told. Installs itself while alive.
class FakeClock : public platform::Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2026, 12, 14), QTime(12, 0, 0)));
    ~FakeClock() override;
    qint64 monotonicMs() const override { return m_ms; }
    QDateTime now() const override { return m_start.addMSecs(m_ms); }
    void advance(qint64 ms) { m_ms += ms; }
    void setNow(const QDateTime& wall) { m_start = wall.addMSecs(-m_ms); }

private:
    QDateTime m_start;
    qint64 m_ms = 0;
};

// Records every box and answers from a script (first-button answers once the
// script is used up). Installs itself while alive.
class ScriptedMessageBoxes : public platform::MessageBoxPresenter {
public:
    struct Shown {
        QString text;
        int style = 0;
        QString caption;
    };
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    int show(const QString& text, int style, const QString& caption) override;
    void answer(int result) { m_answers.push_back(result); }
    QList<Shown> shown;
    QStringList texts() const;

private:
    std::deque<int> m_answers;
};

// In-memory registry store, installed while alive.
class ScopedMemoryRegistry {
public:
    ScopedMemoryRegistry();
    ~ScopedMemoryRegistry();
    platform::MemoryRegistryStore store;
};

// Fixed screen and OS values, installed while alive.
class ScopedSystemInfo {
public:
    ScopedSystemInfo();
    ~ScopedSystemInfo();
    platform::FixedSystemInfo info;
};

// A serial device that records what the program writes and gives back what
// the test injects as the transceiver's answer.
class FakeSerialDevice : public platform::SerialDevice {
public:
    int open(int comPort, const QString& settings) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    qint64 bytesAvailable() override { return m_input.size(); }
    QByteArray readAll() override;
    bool write(const QByteArray& bytes) override;
    bool carrierDetect() override { return carrier; }
    QString errorText() const override { return QString(); }

    // Queues bytes for the program to read (Windows-1252 text).
    void inject(const QByteArray& bytes) { m_input += bytes; }
    void inject(const QString& text);
    // Everything written since the last take.
    QByteArray takeWritten();

    QByteArray written;
    int openResult = platform::SerialOk;
    int openCount = 0;
    int openedPort = 0;
    QString openedSettings;
    bool carrier = false;
    bool writeFails = false;

private:
    bool m_open = false;
    QByteArray m_input;
};

class FakeSoundPlayer : public platform::SoundPlayer {
public:
    void play(const QString& wavPath) override { played.append(wavPath); }
    void stop() override { ++stops; }
    QStringList played;
    int stops = 0;
};

class FakeTrayIcon : public platform::TrayIcon {
public:
    bool trayAvailable() const override { return available; }
    void show(const QIcon&, const QString& tip) override { visible = true; lastTip = tip; }
    void hide() override { visible = false; }
    bool isVisible() const override { return visible; }
    bool available = true;
    bool visible = false;
    QString lastTip;
};

class FakeScreenSaver : public platform::ScreenSaver {
public:
    bool available() override { return present; }
    bool isActive() override { return active; }
    void simulateUserActivity() override { ++pokes; active = false; }
    bool present = true;
    bool active = false;
    int pokes = 0;
};

// Records each setting of the PC clock instead of setting it; `refuseWith`
// makes it refuse as a system without the privilege does. Installs itself
// while alive.
class RecordingPcClock : public platform::PcClock {
public:
    RecordingPcClock() { platform::setPcClock(this); }
    ~RecordingPcClock() override { platform::setPcClock(nullptr); }
    void setLocalDateTime(const QDate& date, const QTime& time) override
    {
        set << QDateTime(date, time);
        if (!refuseWith.isEmpty() && onRefused)
            onRefused(refuseWith);
    }
    QList<QDateTime> set;
    QString refuseWith;
};

} // namespace testing_support
