#pragma once
// Recording fakes of the platform seams, installed for one test and removed
// again when they go out of scope.
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PcClock.h"
#include "platform/ParallelPort.h"
#include "platform/RegistryStore.h"
#include "platform/SerialDevice.h"
#include "platform/SystemInfo.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/PcPrinter.h"
#include "platform/ui/WindowManager.h"

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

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
//
// A box can be held open as a real one is: its show() runs a nested event
// loop until closeOpenBoxes() closes it (the process told to end), so what
// the event loop brings meanwhile (a signal, a timer) reaches the program
// with the box open.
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
    void closeOpenBoxes() override;
    void answer(int result) { m_answers.push_back(result); }
    // The next box whose text starts with `textStart` stays open; `whileOpen`
    // runs once it is open (raises a signal, say). A box still open after the
    // hang guard (10 s) closes with its first button and counts in
    // heldTooLong.
    void holdOpen(const QString& textStart, std::function<void()> whileOpen = {});
    QList<Shown> shown;
    QStringList texts() const;
    // Boxes closeOpenBoxes() closed, and held boxes nothing closed.
    int closedByEnd = 0;
    int heldTooLong = 0;

private:
    std::deque<int> m_answers;
    QString m_holdText;
    std::function<void()> m_whileOpen;
    QList<QEventLoop*> m_open;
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
    // The line fails as the real port reports a device gone: the port closes
    // itself and raises CommEventPortGone.
    void loseLine();

    QByteArray written;
    int openResult = platform::SerialOk;
    int openCount = 0;
    int openedPort = 0;
    QString openedSettings;
    bool carrier = false;
    bool writeFails = false;
    // The next write fails and loses the line inside the write.
    bool loseLineOnWrite = false;

private:
    bool m_open = false;
    QByteArray m_input;
};

class FakeSoundPlayer : public platform::SoundPlayer {
public:
    void play(const QString& wavPath) override { played.append(wavPath); }
    void stop() override { ++stops; }
    // Keeps the end of the sound for the test to call (endSound()).
    void play(const QString& wavPath, std::function<void()> done) override
    {
        play(wavPath);
        finished = std::move(done);
    }
    void endSound()
    {
        auto done = std::move(finished);
        finished = nullptr;
        if (done)
            done();
    }
    QStringList played;
    int stops = 0;
    std::function<void()> finished;
};

// Records every value written to the parallel port's data register; installs
// itself while alive.
class FakeParallelPort : public platform::ParallelPort {
public:
    FakeParallelPort() { platform::setParallelPort(this); }
    ~FakeParallelPort() override { platform::setParallelPort(nullptr); }
    bool writeData(quint8 value) override
    {
        written.append(value);
        return !fails;
    }
    QList<int> written;
    bool fails = false; // the device cannot be opened or written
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

// Records what is asked of the window manager; installs itself while alive.
// `desktopShown` is its show-desktop state, which a request to stop ends
// only while `obeys`; while it shows the desktop it keeps every window out
// of sight unless `leavesWindowsUp`. `onStop` runs at each request to stop.
class FakeWindowManager : public platform::WindowManager {
public:
    struct Request {
        QWindow* window;
        // Whether the window was mapped when asked.
        bool shown;
    };
    FakeWindowManager() { platform::setWindowManager(this); }
    ~FakeWindowManager() override { platform::setWindowManager(nullptr); }
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;
    void showOnEveryDesktop(QWindow* window) override;
    bool showingDesktop() override { return desktopShown; }
    bool keepsHidden(QWindow*) override { return desktopShown && !leavesWindowsUp; }
    void stopShowingDesktop() override
    {
        ++stopRequests;
        if (onStop)
            onStop();
        if (obeys)
            desktopShown = false;
    }
    QList<Request> everyDesktop;
    bool desktopShown = false;
    bool leavesWindowsUp = false;
    bool obeys = true;
    int stopRequests = 0;
    std::function<void()> onStop;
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

// A PC printer that records its jobs and answers the print dialog from a
// script (accept with the printer and settings given, or cancel). Installs
// itself while alive.
class FakePcPrinter : public platform::PcPrinter {
public:
    FakePcPrinter();
    ~FakePcPrinter() override;
    QStringList installedPrinters() const override { return installed; }
    bool offersFilePrinter() const override { return filePrinter; }
    QString currentPrinter() const override { return current; }
    bool setCurrentPrinter(const QString& name) override;
    platform::PrintSettings settings() const override { return applied; }
    void applySettings(const platform::PrintSettings& s) override { applied = s; }
    void askSettings(QWidget* owner, DialogDone done) override;
    bool print(const platform::PrintJob& job, QString* error = nullptr) override;

    // The next dialog: accepted with this printer (empty: the current one)
    // and these settings, or cancelled.
    void acceptDialog(const QString& printer, const platform::PrintSettings& s)
    {
        m_accept = true;
        m_dialogPrinter = printer;
        m_dialogSettings = s;
    }
    void cancelDialog() { m_accept = false; }

    QStringList installed {QStringLiteral("Office Laser")};
    QString current {QStringLiteral("Office Laser")};
    // The dialog offers a PDF file as a printer.
    bool filePrinter = true;
    platform::PrintSettings applied;
    QList<platform::PrintJob> jobs;
    int dialogsShown = 0;
    bool fail = false;

private:
    bool m_accept = true;
    QString m_dialogPrinter;
    platform::PrintSettings m_dialogSettings;
};

} // namespace testing_support
