#pragma once
// A data folder with a forms folder ("html"), an in-memory registry and a
// fresh program state, for the forms server's tests.
#include "core/CConfiguration.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "remote/cHttpServerProcessing.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>

namespace forms_test {

class FormsFixture : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::resetIniState();
        QDir().mkpath(data.file(QStringLiteral("html")));
    }
    void TearDown() override
    {
        FileHandling::resetIniState();
        Module1::ResetProgramState();
    }

    void page(const QString& name, const QByteArray& text) const { data.write(QStringLiteral("html/") + name, text); }
    QString formsFolder() const { return data.file(QStringLiteral("html")); }
    void setting(const QString& section, const QString& key, const QString& value)
    {
        registry.store.setValue(section, key, value);
    }

    testing_support::ScopedMemoryRegistry registry;
    testing_support::ScriptedMessageBoxes boxes;
};

// Keeps every page thread busy until let go (or until it goes): a page with a
// mailbox list asked for meanwhile waits for its turn, so what happens before
// it is built shows. Waits for the page threads to be done when it goes.
class PageThreadsHeld {
public:
    PageThreadsHeld()
    {
        QThreadPool* pool = cHttpServerProcessing::pageThreads();
        m_count = pool->maxThreadCount();
        for (int i = 0; i < m_count; ++i)
            pool->start([this] {
                m_started.release();
                m_gate.acquire();
            });
        m_started.acquire(m_count);
    }
    ~PageThreadsHeld()
    {
        release();
        cHttpServerProcessing::pageThreads()->waitForDone();
    }
    PageThreadsHeld(const PageThreadsHeld&) = delete;
    PageThreadsHeld& operator=(const PageThreadsHeld&) = delete;
    void release()
    {
        if (!m_released)
            m_gate.release(m_count);
        m_released = true;
    }

private:
    QSemaphore m_started;
    QSemaphore m_gate;
    int m_count = 0;
    bool m_released = false;
};

// The request text of a GET.
inline QString get(const QString& target)
{
    return QStringLiteral("GET ") + target + QStringLiteral(" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

} // namespace forms_test
