#pragma once
// The transceiver's configuration settings, kept across commands: the
// "se -z" settings (printer, page layout, time zone), the routing of received
// files ("ro" opens an interactive menu that waits for a file number; "0"
// leaves it; "ro <file> <mask>" sets one class) and the local time "ti l",
// which a transceiver without the command refuses with ERROR 120.
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace sim {

struct Configuration {
    // "ti l" is offered at the user's level; false answers "ERROR 120".
    bool localTime = true;
    // The scenario's "statusLayout": "spread" (a heading, blanks behind values).
    bool spreadLayout = false;
    // "se -z" settings by name, in the order they are listed.
    QList<QPair<QString, QString>> settings {{QStringLiteral("PRINTER"), QStringLiteral("YES")},
                                             {QStringLiteral("FFEED"), QStringLiteral("NO")},
                                             {QStringLiteral("PLINES"), QStringLiteral("53")},
                                             {QStringLiteral("PRTYPEMAX"), QStringLiteral("70")},
                                             {QStringLiteral("PRTYPEREM"), QStringLiteral("3")},
                                             {QStringLiteral("TZ"), QStringLiteral("UTC-1:00")}};
    // The routing mask of each file class.
    QMap<int, int> routing {{10, 1}, {30, 0}, {31, 0}, {32, 1}, {33, 3}};

    struct Answer {
        QByteArray body;
        bool ownPrompt = false;
        QString note; // a line for the simulator's log, "" for none
    };
    // The answer to a configuration command, or nothing when the line is not one.
    std::optional<Answer> answer(const QString& line, const QDateTime& utcNow);

    QString setting(const QString& name) const;

private:
    QByteArray settingsBody() const;
    QByteArray routingMenu() const;
    bool m_inRoutingMenu = false;
};

} // namespace sim
