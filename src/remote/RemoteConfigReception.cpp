#include "remote/RemoteConfigReception.h"

#include "config/ProgramSettings.h"
#include "core/CConfiguration.h"
#include "core/Logs.h"
#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "remote/RemotePassword.h"
#include "remote/ReplayStore.h"
#include "remote/cRemoteConfig.h"
#include "remote/cRemoteConfigProcess.h"

#include <QTimeZone>

namespace {

bool remoteConfigAllowed()
{
    // Taken as a number: anything that does not read as one counts as 0.
    const std::optional<qint16> value =
        cRemoteConfigProcess::leadingNumber16(ProgramSettings::read(ProgramSettings::kAllowRemoteConfig));
    return !value || *value != 0;
}

void announce(const QString& box)
{
    Module1::QueueMessageBox(box, QStringLiteral("Info"), 0);
}

} // namespace

RemoteConfigReception::RemoteConfigReception(std::function<void()> rebuildFormsMenu)
    : m_rebuildFormsMenu(std::move(rebuildFormsMenu))
{
}

bool RemoteConfigReception::consume(const QString& text, const QString& transceiverFile, Source source)
{
    Q_UNUSED(transceiverFile);
    Q_UNUSED(source);
    if (!cRemoteConfig::ExistConfig(text) || !remoteConfigAllowed())
        return false;

    auto log = std::make_shared<cLog>();
    log->ILog_SetLogFile(cRemoteConfigProcess::kLogFile);

    // The GPS clock as the last status reply gave it; a text it could not
    // read leaves no valid time.
    const CSession& session = *Module1::gSession;
    const QDate date = session.strGPSDate().isEmpty() ? QDate() : session.GPSDate();
    const QTime time = session.strGPSTime().isEmpty() ? QTime() : session.GPSTime();

    cRemoteConfig decoder;
    decoder.setLogging(log);
    decoder.setPassword(RemotePassword::stored());
    decoder.setUTCDate(date);
    decoder.setUTCTime(time);
    const RemoteConfigPacket packet = decoder.DecodePacket(text);

    if (packet.OverLimit) {
        announce(kFailureBox);
        return true;
    }
    if (!packet.PasswordOK) {
        log->Log(kPasswordLine);
        announce(kPasswordBox);
        return false;
    }

    const QDateTime now(date, time, QTimeZone::utc());
    ReplayStore replays(Module1::gConfiguration->DataPath);
    const QByteArray identity = ReplayStore::identity(text);
    if (replays.seen(identity, now)) {
        log->Log(kReplayLine);
        announce(kFailureBox);
        return true;
    }
    // Recorded before anything runs: a packet that cannot be recorded could
    // be run again by anyone who heard it, so it does not run at all.
    if (!replays.record(identity, now)) {
        log->Log(kFailureLine);
        announce(kFailureBox);
        return true;
    }

    bool completed = false;
    {
        cRemoteConfigProcess process;
        process.SetLogFile(cRemoteConfigProcess::kLogFile);
        completed = process.ProcessConfig(packet);
    }
    if (completed) {
        log->Log(kSuccessLine);
        announce(kSuccessBox);
    } else {
        log->Log(kFailureLine);
        announce(kFailureBox);
    }
    if (m_rebuildFormsMenu)
        m_rebuildFormsMenu();
    return true;
}
