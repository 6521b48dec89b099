#pragma once
// Shared pieces of the remote-configuration tests: a data folder with a
// loaded settings file and an in-memory registry, a log that records its
// lines, packets built around a body, and RemoteLog.txt read back without
// its time stamps.
#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "remote/MD5Driver.h"
#include "remote/cRemoteConfig.h"
#include "shell/ProgramState.h"
#include "support/Fakes.h"
#include "support/TempDataFolder.h"

#include <QStringList>

namespace remote_test {

class RecordingLog : public ILog {
public:
    QStringList lines;
    bool Log(const QString& text) override
    {
        lines << text;
        return true;
    }
};

inline const QString kPassword = QStringLiteral("secret");

// The digest a sender makes for the hour of `when` (UTC).
inline QString digestFor(const QDateTime& when, const QString& password = kPassword)
{
    return MD5Driver::MD5Hex(when.toString(QStringLiteral("yyyyMMddhh")) + password);
}

// "$XYWGHJIP$" digest body "$PIJHGWYX$" CR LF data.
inline QString packet(const QString& digest, const QString& body, const QString& data = QString())
{
    return cRemoteConfig::kStartMarker + digest + body + cRemoteConfig::kEndMarker + QStringLiteral("\r\n") + data;
}

class RemoteConfigTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        Definitions::gProductName = QStringLiteral("Kestrova");
        Module1::ResetProgramState();
        Module1::gConfiguration->DataPath = data.path();
        FileHandling::ReadIniFile();
    }
    void TearDown() override { Module1::ResetProgramState(); }

    // RemoteLog.txt, each line without its "yyyy-mm-dd hh:nn:ss  " stamp.
    QStringList remoteLog() const
    {
        QStringList lines;
        const QString text = QString::fromLatin1(data.read(QStringLiteral("RemoteLog.txt")));
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.mid(21);
        return lines;
    }
    // Texts waiting in the deferred message-box queue, oldest first.
    QStringList queuedTexts()
    {
        QStringList texts;
        while (Module1::gErrorQueue->Count() > 0)
            texts << Module1::gErrorQueue->Dequeue().toString();
        return texts;
    }

    testing_support::ScriptedMessageBoxes boxes;
    testing_support::ScopedMemoryRegistry registry;
};

} // namespace remote_test
