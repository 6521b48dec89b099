#pragma once
// A link on a fake serial line and a fake clock: the program's state starts
// from scratch, and every window the link reaches records what it was asked
// to do.
#include "core/CConfiguration.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkPort.h"
#include "link/LinkPump.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "link/ReplyDispatch.h"
#include "link/TerminalMode.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/QtPrinters.h"
#include "support/ResyncLines.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace link_testing {

using testing_support::isResyncLine;
using testing_support::resyncsNamed;

// The program's windows by name, with what was done to them in order:
// "show F", "hide F", "F: caption", "refresh F".
class WindowLog : public testing_support::RecordingWindows {
public:
    QStringList log;

    void show(const QString& form) override
    {
        RecordingWindows::show(form);
        log << QStringLiteral("show ") + form;
    }
    void hide(const QString& form) override
    {
        RecordingWindows::hide(form);
        log << QStringLiteral("hide ") + form;
    }
    void setCaption(const QString& form, const QString& caption) override
    {
        RecordingWindows::setCaption(form, caption);
        log << form + QStringLiteral(": ") + caption;
    }
    void refresh(const QString& form) override
    {
        RecordingWindows::refresh(form);
        log << QStringLiteral("refresh ") + form;
    }
};

// The line, the clock and the pump; which windows the link reaches is the
// test's own choice.
class LinkLineTest : public testing_support::DataFolderTest {
protected:
    static constexpr qint64 kTickMs = 60;

    void SetUp() override
    {
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        Module1::gSentItemsDir = data.path() + QStringLiteral("/Sent items");
        port.open(1, QStringLiteral("4800,n,8,1"));
        LinkPort::setDevice(&port);
    }

    void TearDown() override
    {
        LinkPort::setDevice(nullptr);
        Module1::ResetProgramState();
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
    // Answers the resync line the link has just written ("ls" and a name of
    // 8 random letters and digits, sent before a line that needs the link in
    // step) as the transceiver does: its echo, an empty listing, the prompt.
    // False when `line` is no resync line.
    bool answerResync(const QString& line)
    {
        if (!isResyncLine(line))
            return false;
        port.inject(line + QStringLiteral(": "));
        return true;
    }
    // Sends the line queued, answering the resync in front of it. The line
    // itself is written, unanswered; false when anything else was written.
    bool sendInStep(const QString& line)
    {
        Module1::gCommandQueue += line;
        step();
        QString out = written();
        if (isResyncLine(out)) {
            answerResync(out);
            steps(2);
            out = written();
        }
        return out == line;
    }

    testing_support::FakeClock clock;
    testing_support::FakeSerialDevice port;
};

// The link with the main window and the other windows recording.
class LinkTest : public LinkLineTest {
protected:
    // How often the link took the transceiver for lost (the real supervision
    // shows the disconnected status once each time).
    int disconnects() const { return int(view.events.count(QStringLiteral("disconnectedStatus"))); }

    testing_support::RecordingLinkView view;
    WindowLog forms;
    QStringList& visible = forms.visible;
    QStringList& windowLog = forms.log;
    QList<QPair<int, int>>& progress = view.progress;
};

} // namespace link_testing
