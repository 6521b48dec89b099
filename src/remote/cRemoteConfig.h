#pragma once
// The remote-configuration packet carried inside a received message or EGC:
// how a text is recognised as one, its grammar, and the digest that proves
// the sender knows the remote password at the present UTC hour.
//
//   $XYWGHJIP$<digest>$NAME#p1&p2$NAME$...$PIJHGWYX$ CR LF <data block>
//
// Inside a command, "$", "&" and "#" that belong to a parameter are written
// with a "\" in front; a "\" before one of them, or at a parameter's end, is
// doubled. The digest field and the names are compared as written.
#include "core/Logs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <memory>

struct RemoteConfigCommand {
    QString Name;                 // as written, escapes kept
    std::array<QString, 6> Param; // unescaped; slots past ParamCount empty
    quint8 ParamCount = 0;
    bool Valid = false;           // one of the seven names (set once the digest passed)
};

struct RemoteConfigPacket {
    QString SOCID;
    QString Password;             // the digest field
    bool PasswordOK = false;
    QList<RemoteConfigCommand> Commands;
    QString EOCIDLine;
    QString Data;
    // Beyond the limits (kMaxCommands commands, six parameters a command):
    // none of its commands was kept and none may run. The digest field is
    // kept and checked as for any packet.
    bool OverLimit = false;
};

class cRemoteConfig {
public:
    static constexpr int kMaxCommands = 255;
    static constexpr int kMaxParams = 6;
    static const QString kStartMarker; // "$XYWGHJIP$"
    static const QString kEndMarker;   // "$PIJHGWYX$"

    cRemoteConfig();

    // The remote password in plain text. Never logged.
    void setPassword(const QString& password) { m_password = password; }
    // The transceiver's GPS clock. An invalid time or date, or the no-fix
    // date 1980-01-01, is no valid UTC time: every digest is refused.
    void setUTCTime(const QTime& time) { m_time = time; }
    void setUTCDate(const QDate& date) { m_date = date; }
    // Where the decoding lines go; a plain ILog (silent) until set.
    void setLogging(std::shared_ptr<ILog> log);

    // The start marker, and at or after it the end marker followed by CR LF.
    static bool ExistConfig(const QString& text);
    // Recognises, parses and authenticates the packet; logs every step.
    RemoteConfigPacket DecodePacket(const QString& text);

    // ---- the steps, open to the tests -------------------------------------
    RemoteConfigPacket ParsePacket(const QString& text);
    bool CheckPassword(const QString& field);
    static bool IsKnownCommand(const QString& name);
    // 0-based: the first `delimiter` at or after `start` that is not escaped
    // by an odd run of "\" right before it (looking no further back than the
    // text's start); -1 when none.
    static qsizetype FindUnescaped(qsizetype start, const QString& text, QChar delimiter);
    // "\$", "\#", "\&", "\\" in that order, each everywhere.
    static QString Unescape(const QString& text);
    // "yyyymmddhh" of the hour `hoursBack` before the GPS clock's hour.
    static QString HourStamp(const QDate& date, const QTime& time, int hoursBack);
    static bool IsValidUtc(const QDate& date, const QTime& time);

private:
    void log(const QString& text);

    QString m_password;
    QTime m_time;
    QDate m_date;
    std::shared_ptr<ILog> m_log;
};
