#pragma once
// ErrorLog.txt, DebugLog.txt and the time-stamped log files.
//
// Every log lives in the data folder, is appended to one entry at a time
// (opened, written, closed, so another process may read or delete it between
// entries), is created readable by its owner only, and holds Windows-1252
// text with CR LF line ends. A log writer never shows a box: a failed entry
// is lost and the caller goes on.
#include "core/SharedObject.h"

#include <QDateTime>
#include <QSet>
#include <QString>

class cErrorLog {
public:
    // Appends one stamped line to ErrorLog.txt in the data folder; never fails
    // visibly.
    void AddLine(const QString& text);
};

namespace Module1 {
extern SharedObject<cErrorLog> gErrorLog;
}

// The error-log line of a line of a transceiver reply that cannot be read and
// is skipped: "Line of the <reply> that cannot be read, skipped: <line>".
// The transceiver lists such a line again at every poll, so each is written
// once for as long as the object lives (the last thousand are remembered).
class UnreadableLines {
public:
    // `reply` names the reply ("EGC log", "inbox listing"). `sameLine`, when
    // given, is the part of the line that tells it apart (without a time
    // stamp that moves with the transceiver's clock); else the whole line.
    void skipped(const QString& reply, const QString& line, const QString& sameLine = QString());
    void clear() { m_logged.clear(); }

private:
    QSet<QString> m_logged;
};

// A logger that logs nothing: objects that may be asked to log hold one and
// swap in a cLog when a log file is wanted.
class ILog {
public:
    virtual ~ILog() = default;
    virtual void SetLogFile(const QString& fileName);
    // False: a plain ILog writes nothing.
    virtual bool Log(const QString& text);
};

// Appends "yyyy-mm-dd hh:nn:ss", two blanks and the text to a file named
// relative to the data folder.
class cLog : public ILog {
public:
    void SetLogFile(const QString& fileName) override { ILog_SetLogFile(fileName); }
    bool Log(const QString& text) override { return ILog_Log(text); }

    // Stores the name only; the file is touched by the first Log.
    void ILog_SetLogFile(const QString& fileName);
    // True when the entry was written; false when no file is set or the write
    // failed.
    bool ILog_Log(const QString& text);

private:
    QString m_fileName;
};

namespace logfile {
// "2005-3-3 9:5:7": no leading zeros (ErrorLog.txt entries of cErrorLog).
QString shortStamp(const QDateTime& when);
// "2005-03-03 09:05:07" (cLog and the debug log).
QString fixedStamp(const QDateTime& when);
// The same form for a local wall-clock time given as milliseconds from
// 1970-01-01 00:00 on that clock (platform::Clock::localWallMs).
QString fixedStamp(qint64 localWallMs);
// fixedStamp of the clock's time now, read the cheap way.
QString fixedStampNow();
// Appends `line` and CR LF to `fileName` (relative to the data folder, found
// without regard to letter case). A missing file is created owner-only when
// `createWhenMissing`, else nothing is written. True when all of it was
// written.
bool appendLine(const QString& fileName, const QString& line, bool createWhenMissing = true);
} // namespace logfile
