#pragma once
// The inbox transfer without a link: replies are fed to the chain's steps as
// the dispatch would, and the command queue, the inbox folder and the
// notices are looked at afterwards.
#include "core/FileHandling_DataFolders.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "link/LinkTimers.h"
#include "messaging/InboxTransfer.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"

#include "MessagingStoreFixture.h"

#include <QDir>
#include <QFile>

namespace testing_support {

// One "ls in.*" line: offsets 9-11 the number, 13 the mark, 17-21 the size.
inline QString listingLine(int number, int size, QChar mark = QLatin1Char(' '))
{
    return QStringLiteral("IN       %1 %2   %3  26-12-14 09:05\r\n")
        .arg(number, 3, 10, QLatin1Char('0'))
        .arg(mark)
        .arg(size, 5);
}

inline QString listing(const QStringList& lines)
{
    return QStringLiteral("ls in.*\r\n") + lines.join(QString()) + QStringLiteral(": ");
}

// One "st -r" line in the transceiver's columns.
inline QString receiveLogLine(int number, const QString& priority = QStringLiteral("0"),
                              const QString& dateTime = QStringLiteral("26-12-14  09:05"),
                              const QString& les = QStringLiteral("102"),
                              const QString& reference = QStringLiteral("1234567"),
                              const QString& routing = QStringLiteral("ROUTE01"))
{
    return les + QStringLiteral("    ") + priority + QStringLiteral(" 0 ") + dateTime + QString(7, QLatin1Char(' '))
           + reference + QStringLiteral("    ") + routing
           + QStringLiteral("  IN.%1\r\n").arg(number, 3, 10, QLatin1Char('0'));
}

inline QString receiveLog(const QStringList& lines)
{
    return QStringLiteral("st -r\r\n") + lines.join(QString()) + QStringLiteral(": ");
}

inline QString fetchReply(int number, const QString& text, const QString& options = QStringLiteral(" -b -k"))
{
    return QStringLiteral("ty IN.%1%2\r\nFrom LES 102\r\nReceived 26-12-14\r\n")
               .arg(number, 3, 10, QLatin1Char('0'))
               .arg(options)
           + text + QStringLiteral("\r\n: ");
}

class InboxTransferTest : public MessagingStoreTest {
protected:
    void SetUp() override
    {
        MessagingStoreTest::SetUp();
        Module1::gInboxDir = data.path() + QStringLiteral("/Inbox");
        QDir().mkpath(Module1::gInboxDir);
    }

    // What the dispatch does with a listing before the chain sees it. An
    // entry is taken once two listings agree on it: while the chain asks
    // "ls in.*" again, the same listing answers it.
    void list(const QString& reply)
    {
        listOnce(reply);
        for (int i = 0; i < 5 && queue().value(0) == QLatin1String("ls in.*"); ++i) {
            takeFirst();
            listOnce(reply);
        }
    }
    void listOnce(const QString& reply)
    {
        Module1::gSession->setProcessingMsgs(true);
        LinkTimers::StartMessageWatchdog();
        Module1::OnInboxListReply(reply);
    }

    // A new message is fetched once two readings of the log agree on its
    // line: while the chain asks "st -r" again, the same log answers it.
    void readLog(const QString& reply)
    {
        Module1::OnReceiveLogReply(reply);
        for (int i = 0; i < 5 && queue().value(0) == QLatin1String("st -r"); ++i) {
            takeFirst();
            Module1::OnReceiveLogReply(reply);
        }
    }

    static QStringList queue()
    {
        return Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Takes the first queued line, as the pump does when it sends it.
    static QString takeFirst()
    {
        QStringList q = queue();
        const QString first = q.isEmpty() ? QString() : q.takeFirst();
        Module1::gCommandQueue = q.isEmpty() ? QString() : q.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        return first;
    }

    QByteArray inboxFile(const QString& name) const
    {
        QFile f(Module1::gInboxDir + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList inboxFiles() const { return QDir(Module1::gInboxDir).entryList(QDir::Files, QDir::Name); }

    FakeClock clock;
    RecordingReceivedMessageNotices notices;
};

} // namespace testing_support
