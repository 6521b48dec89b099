#pragma once
// The EGC store without a link: replies are handed to CEGC as the dispatch
// would, and the queue, the EGC folder, the settings and the seams are looked
// at afterwards.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "safety/CEGC.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/SeamFakes.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>

namespace testing_support {

// "ls egc.*" with one line per "<number> <size> <date> <time>".
inline QString egcListing(const QStringList& entries, const QString& name = QStringLiteral("EGC"))
{
    QString r = QStringLiteral("ls egc.*\r\n");
    for (const QString& e : entries) {
        const QStringList f = e.split(QLatin1Char(' '));
        r += QStringLiteral("%1      %2 %3  %4 %5\r\n").arg(name, f[0], f[1].rightJustified(9), f[2], f[3]);
    }
    return r + QStringLiteral(": ");
}

// One "st -e" line: LES, service, priority, bits, date, time, size,
// reference, 0, 0, routing, file.
inline QString egcLogLine(const QString& file, int priority = 0, int bits = 7, int size = 4,
                          const QString& routing = QStringLiteral("+M"), int service = 31,
                          const QString& date = QStringLiteral("24-01-31"), const QString& time = QStringLiteral("14:05"))
{
    return QStringLiteral("112 %1 %2 %3 %4 %5 %6   345 0 0 %7 %8\r\n")
        .arg(service)
        .arg(priority)
        .arg(bits)
        .arg(date, time)
        .arg(size, 5)
        .arg(routing.leftJustified(4), file);
}

inline QString egcLog(const QStringList& lines)
{
    return QStringLiteral("st -e\r\n\r\n") + lines.join(QString()) + QStringLiteral(": ");
}

inline QString egcFetch(const QString& file, const QString& text, const QString& options = QStringLiteral(" -b -k"))
{
    return QStringLiteral("ty ") + file + options + QStringLiteral("\r\nEGC ") + file
           + QStringLiteral(" from LES 112\r\nReceived 24-01-31 14:05\r\n") + text + QStringLiteral("\r\n: ");
}

// The PC's date as the stored EGC files are named by it.
inline QString today()
{
    return platform::clock().now().toString(QStringLiteral("yyMMdd"));
}

inline QString errorLog(const TempDataFolder& data)
{
    return QString::fromLatin1(data.read(QStringLiteral("ErrorLog.txt")));
}

class EgcStoreTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
        Module1::gEgcDir = data.path() + QStringLiteral("/EGC");
        QDir().mkpath(Module1::gEgcDir);
    }
    void TearDown() override { Module1::ResetProgramState(); }

    static CEGC& egc() { return *Module1::gEGC; }
    static QStringList queue() { return Module1::gCommandQueue.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    static QString key(const char* name) { return FileHandling::GetIniValue(QString::fromLatin1(name)); }
    QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }
    QByteArray egcFile(const QString& name) const
    {
        QFile f(Module1::gEgcDir + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeIndex(const QByteArray& bytes) const
    {
        QFile f(Module1::gEgcDir + QStringLiteral("/egc.idx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void storedFile(const QString& name) const
    {
        QFile f(Module1::gEgcDir + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
    }
    QStringList egcFolder() const { return QDir(Module1::gEgcDir).entryList(QDir::Files, QDir::Name); }
    // An EGC's entry is taken once two readings of the log agree on it:
    // while the cycle asks "st -e" again, the same log answers it.
    static void readLog(const QString& reply)
    {
        egc().HandleEGCLog(reply);
        for (int i = 0; i < 5 && queue().value(0) == QLatin1String("st -e"); ++i) {
            takeFirst();
            egc().HandleEGCLog(reply);
        }
    }
    // Takes the first queued line, as the pump does when it sends it.
    static QString takeFirst()
    {
        QStringList q = queue();
        const QString first = q.isEmpty() ? QString() : q.takeFirst();
        Module1::gCommandQueue = q.isEmpty() ? QString() : q.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        return first;
    }
    // The poll before listed the same: an EGC a whole log does not name is
    // stored by its listing line only once two listings agree on it.
    static void listingBefore(const QString& listing)
    {
        QString reply = listing;
        egc().DecodeEGCFileList(reply);
    }
    static void listedBefore(const QStringList& entries) { listingBefore(egcListing(entries)); }
    // Listing and log as the dispatch hands them over.
    void cycle(const QStringList& listed, const QStringList& logLines)
    {
        Module1::gSession->setProcessingEgcs(true);
        if (egc().DecodeEGCs(egcListing(listed)))
            readLog(egcLog(logLines));
    }
    void fetch(const QString& file, const QString& text)
    {
        QString reply = egcFetch(file, text);
        egc().Transfer(reply);
    }

    ScriptedMessageBoxes boxes;
    ScopedMemoryRegistry registry;
    RecordingEgcViewRows rows;
    RecordingEgcAlarm alarm;
};

} // namespace testing_support
