#include "support/Fakes.h"

#include "platform/TextCodec.h"

#include <QTimer>
#include <QWindow>

#include <utility>

namespace testing_support {

void FakeWindowManager::showOnEveryDesktop(QWindow* window)
{
    everyDesktop.append({window, window && window->isVisible()});
}

FakeClock::FakeClock(const QDateTime& start)
    : m_start(start)
{
    platform::setClock(this);
}

FakeClock::~FakeClock()
{
    platform::setClock(nullptr);
}

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    platform::setMessageBoxes(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    platform::setMessageBoxes(nullptr);
}

int ScriptedMessageBoxes::show(const QString& text, int style, const QString& caption)
{
    shown.append({text, style, caption});
    if (!m_holdText.isNull() && text.startsWith(m_holdText)) {
        m_holdText = QString();
        QEventLoop loop;
        m_open.append(&loop);
        // A hang guard only: the box should have closed long before.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, [this, &loop] {
            ++heldTooLong;
            loop.exit(platform::MbResultOk);
        });
        guard.start(10000);
        if (const std::function<void()> whileOpen = std::exchange(m_whileOpen, {}))
            QTimer::singleShot(0, &loop, whileOpen);
        const int result = loop.exec();
        m_open.removeOne(&loop);
        return result == 0 ? platform::closedAnswer(style) : platform::firstButtonOf(style);
    }
    if (m_answers.empty())
        return platform::firstButtonOf(style);
    const int a = m_answers.front();
    m_answers.pop_front();
    return a;
}

void ScriptedMessageBoxes::closeOpenBoxes()
{
    for (QEventLoop* loop : m_open) {
        ++closedByEnd;
        loop->exit(0);
    }
}

void ScriptedMessageBoxes::holdOpen(const QString& textStart, std::function<void()> whileOpen)
{
    m_holdText = textStart.isNull() ? QStringLiteral("") : textStart;
    m_whileOpen = std::move(whileOpen);
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList out;
    for (const auto& s : shown)
        out.append(s.text);
    return out;
}

ScopedMemoryRegistry::ScopedMemoryRegistry()
{
    platform::setRegistry(&store);
}

ScopedMemoryRegistry::~ScopedMemoryRegistry()
{
    platform::setRegistry(nullptr);
}

ScopedSystemInfo::ScopedSystemInfo()
{
    platform::setSystemInfo(&info);
}

ScopedSystemInfo::~ScopedSystemInfo()
{
    platform::setSystemInfo(nullptr);
}

int FakeSerialDevice::open(int comPort, const QString& settings)
{
    ++openCount;
    openedPort = comPort;
    openedSettings = settings;
    if (openResult != platform::SerialOk)
        return openResult;
    m_open = true;
    return platform::SerialOk;
}

void FakeSerialDevice::close()
{
    m_open = false;
}

QByteArray FakeSerialDevice::readAll()
{
    QByteArray out;
    out.swap(m_input);
    return out;
}

bool FakeSerialDevice::write(const QByteArray& bytes)
{
    if (loseLineOnWrite && m_open) {
        loseLineOnWrite = false;
        loseLine();
        return false;
    }
    if (writeFails || !m_open)
        return false;
    written += bytes;
    return true;
}

void FakeSerialDevice::loseLine()
{
    m_open = false;
    m_input.clear();
    if (onEvent)
        onEvent(platform::CommEventPortGone);
}

void FakeSerialDevice::inject(const QString& text)
{
    m_input += platform::toWindows1252(text);
}

QByteArray FakeSerialDevice::takeWritten()
{
    QByteArray out;
    out.swap(written);
    return out;
}

FakePcPrinter::FakePcPrinter()
{
    platform::setPcPrinter(this);
}

FakePcPrinter::~FakePcPrinter()
{
    platform::setPcPrinter(nullptr);
}

bool FakePcPrinter::setCurrentPrinter(const QString& name)
{
    if (!installed.contains(name))
        return false;
    current = name;
    return true;
}

void FakePcPrinter::askSettings(QWidget*, DialogDone done)
{
    ++dialogsShown;
    if (done)
        done(m_accept, m_dialogPrinter.isEmpty() ? current : m_dialogPrinter, m_dialogSettings);
}

bool FakePcPrinter::print(const platform::PrintJob& job, QString* error)
{
    if (fail) {
        if (error)
            *error = QStringLiteral("Printer jammed");
        return false;
    }
    jobs.append(job);
    return true;
}

} // namespace testing_support
