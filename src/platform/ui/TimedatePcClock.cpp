#include "platform/ui/TimedatePcClock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

void TimedatePcClock::setLocalDateTime(const QDate& date, const QTime& time)
{
    // The date and time are the PC's local ones: the system zone turns them
    // into the absolute time the service takes.
    const QDateTime local(date, time, Qt::LocalTime);
    const auto refused = onRefused;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!local.isValid() || !bus.isConnected()) {
        if (refused)
            refused(local.isValid() ? QStringLiteral("no system bus") : QStringLiteral("invalid date or time"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    // Absolute time, not interactive: no password prompt pops up behind the
    // operator's back.
    call << qlonglong(local.toMSecsSinceEpoch()) * 1000 << false << false;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [refused](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<> reply = *w;
        if (reply.isError() && refused)
            refused(reply.error().message());
        w->deleteLater();
    });
}

} // namespace platform
