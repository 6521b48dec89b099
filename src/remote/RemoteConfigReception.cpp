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

    // The GPS clock as the last status reply that gave it valid left it,
    // kept across a lost link or a cut reply; a reply whose date or time
    // could not be read leaves no valid time.
    const QDateTime known = Module1::gSession->KnownGpsUtc();
    const QDate date = known.isValid() ? known.date() : QDate();
    const QTime time = known.isValid() ? known.time() : QTime();

    cRemoteConfig decoder;
    decoder.setLogging(log);
    decoder.setPassword(RemotePassword::stored());
    decoder.setUTCDate(date);
    decoder.setUTCTime(time);
    const RemoteConfigPacket packet = decoder.DecodePacket(text);

    if (!packet.PasswordOK) {
        log->Log(kPasswordLine);
        announce(kPasswordBox);
        return false;
    }
    // Authenticated beyond the limits: refused, and consumed so that an EGC
    // does not come back with every poll.
    if (packet.OverLimit) {
        announce(kFailureBox);
        return true;
    }

    const QDateTime now(date, time, QTimeZone::utc());
    ReplayStore replays(Module1::gConfiguration->DataPath);
    const QByteArray identity = ReplayStore::identity(text);
    if (replays.seen(identity, now)) {
        log->Log(kReplayLine);
        announce(kFailureBox);
        return true;
    }
    // Noted as begun before anything runs: a packet that cannot be noted
    // could be run again by anyone who heard it, so it does not run at all,
    // and stays an ordinary message so that nothing of it is lost. A packet
    // found begun was cut short (the program ended in the middle of it): it
    // runs again, which completes it.
    if (replays.begun(identity, now)) {
        log->Log(kResumeLine);
    } else if (!replays.begin(identity, now)) {
        log->Log(kFailureLine);
        announce(kFailureBox);
        return false;
    }

    bool completed = false;
    {
        cRemoteConfigProcess process;
        process.SetLogFile(cRemoteConfigProcess::kLogFile);
        completed = process.ProcessConfig(packet);
    }
    // Carried out only now that every command has returned, its files
    // replaced; until then a fetch after a crash runs it again. Only then is
    // it deleted on the transceiver (the caller's "del").
    if (!replays.record(identity, now)) {
        log->Log(kNotRecordedLine);
        completed = false;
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
