#pragma once
// InfoLog.txt in the data folder: the transceiver's notices and a few of the
// program's own, newest first, at most 500 lines, one entry per line with its
// four fields joined by STX. Every entry rewrites the whole file through the
// side copy InfoLog.tmp.
#include "core/SharedObject.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct InfoLogEntry {
    quint8 EntryType = 0; // 1 INFO, 2 ERROR, 4 the program's own
    qint16 Number = 0;
    QString Text;
    QDateTime Stamp;
};

class cInfoLog {
public:
    static constexpr int kMaxLines = 500;

    // Puts one entry on top of the log. False when it could not be written
    // (reported through the deferred boxes or the error log).
    bool AddInfo(const QDateTime& time, quint8 kind, qint16 number, const QString& text);
    // Every readable entry, newest first; a damaged line is left out.
    QList<InfoLogEntry> ReadInfoLog();
    // Entries returned by the last ReadInfoLog.
    qint32 LineCount() const { return m_lineCount; }

private:
    qint32 m_lineCount = 0;
};

namespace Module1 {
extern SharedObject<cInfoLog> gInfoLog;
}

namespace InfoHandler {
// The text on one line: STX and ETX removed, each CR LF, lone CR and lone LF
// turned into one blank.
QString CleanInfoText(const QString& text);
}
