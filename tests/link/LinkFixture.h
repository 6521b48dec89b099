#pragma once
// A link on a fake serial line and a fake clock: the pump, the queue and the
// dispatch start from scratch, every hook records what it was asked to do.
#include "core/CConfiguration.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/ReplyDispatch.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/TempDataFolder.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace link_testing {

inline void resetLinkGlobals()
{
    Module1::gCommandQueue.clear();
    Module1::gCommandQueueBusy = false;
    Module1::gClosingDown = false;
    Module1::gTerminalModeActive = false;
    Module1::gDebugMode = false;
    Module1::gCommLogging = false;
    Module1::gShowTransceiverStatus = false;
    Module1::gShowGpsStatus = false;
    Module1::gPositionInfoRequested = false;
    Module1::gLatestDistressRequested = false;
    Module1::gSetPcTimeMode = 0;
    Module1::gPosReportKind = 0;
    Module1::gLesServicesRequested = false;
    Module1::gUploadFromMemory = false;
    Module1::gUploadText.clear();
    Module1::ClearPendingUploads();
    Module1::gSession.reset();
    Module1::gErrorQueue.reset();
    ReplyDispatch::clearHandlers();
    ReplyDispatch::resetHooks();
    LinkPump::resetHooks();
    LinkPump::reset();
}

class LinkTest : public testing_support::DataFolderTest {
protected:
    static constexpr qint64 kTickMs = 60;

    void SetUp() override
    {
        resetLinkGlobals();
        Module1::gConfiguration->DataPath = data.path();
        port.open(1, QStringLiteral("4800,n,8,1"));
        LinkPort::setDevice(&port);

        ReplyDispatch::Hooks& d = ReplyDispatch::hooks();
        d.isVisible = [this](const QString& f) { return visible.contains(f); };
        d.show = [this](const QString& f) {
            visible.insert(f);
            windowLog << QStringLiteral("show ") + f;
        };
        d.hide = [this](const QString& f) {
            visible.remove(f);
            windowLog << QStringLiteral("hide ") + f;
        };
        d.setCaption = [this](const QString& f, const QString& c) { windowLog << f + QStringLiteral(" caption ") + c; };
        d.startEgcTimer = [this] { timerLog << QStringLiteral("start EGC"); };
        d.stopEgcTimer = [this] { timerLog << QStringLiteral("stop EGC"); };
        d.startMessageTimer = [this] { timerLog << QStringLiteral("start Message"); };
        d.stopMessageTimer = [this] { timerLog << QStringLiteral("stop Message"); };

        LinkPump::Hooks& p = LinkPump::hooks();
        p.onMobileDisconnected = [this] {
            ++disconnects;
            // What the supervision does on a lost transceiver, as far as the
            // pump can see it.
            Module1::gSession->Reset();
            Module1::ClearPendingUploads();
            Module1::gLinkState = Module1::LinkIdle;
        };
        p.checkNotices = [this](const QString& reply) { noticeReplies << reply; };
        p.appendToTerminal = [this](const QString& text) { terminalText << text; };
        p.setTransferProgress = [this](int value, int maximum) { progress << qMakePair(value, maximum); };
        p.sentItemsDir = [this] { return data.path() + QStringLiteral("/Sent items"); };
    }

    void TearDown() override
    {
        LinkPort::setDevice(nullptr);
        resetLinkGlobals();
    }

    // One 60 ms tick of the main window's timer.
    void step()
    {
        clock.advance(kTickMs);
        LinkPump::tick();
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            step();
    }
    // Ticks until the pump is idle with nothing queued, at most `limit` ticks.
    bool runUntilIdle(int limit = 1000)
    {
        for (int i = 0; i < limit; ++i) {
            step();
            if (Module1::gLinkState == Module1::LinkIdle && Module1::gCommandQueue.isEmpty()
                && port.bytesAvailable() == 0)
                return true;
        }
        return false;
    }
    // After the echo of a "tr" line: ticks until the pump starts the upload,
    // at most 50 ticks.
    void stepUntilUploading()
    {
        for (int i = 0; i < 50 && Module1::gLinkState != Module1::LinkUploading; ++i)
            step();
    }
    // Ticks while the pump uploads, at most `limit` ticks.
    void stepWhileUploading(int limit = 50)
    {
        for (int i = 0; i < limit && Module1::gLinkState == Module1::LinkUploading; ++i)
            step();
    }
    // The whole upload an echo announced: its start, then every piece.
    void runUpload(int limit = 50)
    {
        stepUntilUploading();
        stepWhileUploading(limit);
    }
    QString written() { return QString::fromLatin1(port.takeWritten()); }

    testing_support::FakeClock clock;
    testing_support::FakeSerialDevice port;
    QSet<QString> visible;
    QStringList windowLog;
    QStringList timerLog;
    QStringList noticeReplies;
    QStringList terminalText;
    QList<QPair<int, int>> progress;
    int disconnects = 0;
};

} // namespace link_testing
