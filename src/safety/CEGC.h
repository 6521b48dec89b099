#pragma once
// The EGC store: EGC broadcasts move from the transceiver into the EGC folder.
// The poll's "ls egc.*" listing names the EGC files the transceiver holds;
// those newer than the last one fetched are asked for with "st -e" (the EGC
// log: header data and routing per EGC), fetched one by one with "ty EGC.<n>",
// stored as a dated ".egc" file with one "egc.idx" line and a row on top of
// the EGC view, and deleted on the transceiver. Urgent and distress EGCs raise
// the EGC alarm. A listing or log the transceiver did not finish is not taken,
// and while no whole log has been read an EGC is not stored: it stays on the
// transceiver and is fetched again next cycle. One a whole log does not name
// is stored all the same, its log data unknown, once two listings running
// have given its line alike (its time is what finds the log entry that
// completes it later). One whose log line is never read alike (damaged
// differently at each reading) is stored after a bounded number of
// readings with what they gave alike (EgcLogReadings.h), so that no EGC
// stays on the transceiver for good. Room is made on a full disk by deleting
// the oldest EGCs of the lowest priority first; index lines written without
// log data are completed by the next whole log that names them, and alarm
// then when they turn out urgent or distress.
#include "core/Logs.h"
#include "core/SharedObject.h"
#include "link/LinkServices.h"
#include "messaging/FetchedFiles.h"
#include "safety/EgcConversions.h"
#include "safety/EgcLogReadings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// One EGC file of the "ls egc.*" listing.
struct TEgcFile {
    QString FileName; // "EGC.<n>", however the listing writes "EGC"
    qint16 Number = 0;
    qint32 Size = 0;
    QString Date; // "yy-mm-dd" or "yyyy-mm-dd", as listed
    QString Time; // "hh:mm", or "hh:mm:ss", as listed
};

// One line of the transceiver's EGC log ("st -e"); -1 and "Unknown" when an
// EGC is stored without one.
// The numbers are as wide as the log prints them (a distress EGC's
// reference may pass 32767).
struct TEgcLogEntry {
    qint32 Les = -1;
    qint32 Service = -1;
    qint32 Priority = -1;
    qint32 Bits = -1;
    QString Date; // "yy-mm-dd" or "yyyy-mm-dd", as logged
    QString Time; // "hh:mm"
    qint32 Size = -1;
    qint32 RefNo = -1;
    qint32 Extra1 = -1; // two log columns carried along unread
    qint32 Extra2 = -1;
    QString Routing;
    QString FileName;

    bool operator==(const TEgcLogEntry&) const = default;
};

class CEGC {
public:
    qint16 SequenceNo() const { return m_sequenceNo; }
    void setSequenceNo(qint16 v) { m_sequenceNo = v; }
    QString Les() const { return m_les; }
    void setLes(const QString& v) { m_les = v; }

    // "True" / "False" and decimal text, as the callers compare them.
    QString IsFileListLoaded() const;
    QString IsLogLoaded() const;
    QString CountFiles() const;
    QString CountLog() const;
    // The next "st -e" reply completes the index instead of starting fetches.
    bool UpdateEgcLog() const { return m_updateEgcLog; }

    // Parses a listing into the file list, sorted by date, time and number.
    // Consumes the text: `reply` is left holding the unparsed rest. Lines are
    // read as AnswerLayouts::readEgcListingLine reads them: an EGC's line
    // is taken, titles, totals and other lines are the transceiver's own,
    // and a damaged line is skipped with a line in the error log (once per
    // line) and keeps the new-file marks where they are.
    void DecodeEGCFileList(QString& reply);
    // Parses the listing and keeps the files not fetched yet (and those whose
    // store failed or that wait for a whole log); true when any remain. A
    // listing cut short keeps nothing and leaves the new-file marks alone.
    bool DecodeEGCs(const QString& reply);
    // Parses an "st -e" reply into the log; consumes its argument likewise.
    // Lines are read as AnswerLayouts::readEgcLogLine reads them: entries
    // are taken, titles, headings and totals skipped unread, and a damaged
    // line (meant as an entry but out of shape) is skipped with a line in
    // the error log; the rest of the reply is read, but an EGC it does not
    // name then waits for a later log. A reply cut short is not read at all.
    void DecodeEgcLog(QString& reply);
    // The "st -e" reply: completes the index lines the log names, then
    // queues the fetch of every listed EGC marked for saving (one the log
    // does not name among them); the others are only logged. A log cut short
    // starts no fetch and ends the cycle. An EGC's entry is taken only when
    // two readings of the log agree on it: the log is asked for again at
    // once (three readings in a cycle at most) while a listed EGC's entry is
    // new or differs from the last reading; an EGC whose readings never
    // agreed is left for the next cycle's. After EgcLogReadings::kBound
    // readings that leave an EGC undecided (they disagree, or a damaged log
    // does not name it) it is fetched all the same, and no more readings
    // are asked for it.
    void HandleEGCLog(const QString& reply);
    // The reply to one "ty EGC." command; `reply` is left holding the stored
    // text. Only an EGC of the listing is taken, and kept (then deleted on
    // the transceiver) at its listed size; a wrong size is read again, ten
    // times at most, and then the copy two of the readings gave alike is
    // kept (none when no two agreed: the EGC waits for the next cycle). While no whole log
    // has been read it is not kept: the log is asked for and the EGC waits
    // for the next cycle. One a whole log does not name is kept with unknown
    // log data, and the log asked for again to complete it, once two
    // listings running have given its line alike (until then it waits for
    // the next cycle). One whose entry the last two readings of the log do
    // not agree on is not kept either, until its readings run out: it is
    // then kept with the fields two readings gave alike (the rest unknown,
    // as for one the log does not name), alarms by the highest priority any
    // reading gave, and the operator is told, once, in a box and the error
    // log.
    void Transfer(QString& reply);

    static QString ConvertEGCLanguage(qint32 code) { return EgcConversions::ConvertEGCLanguage(code); }
    static QString ConvertEGCPriorityNo(qint32 code) { return EgcConversions::ConvertEGCPriorityNo(code); }
    static QString ConvertEGCServiceNo(qint32 code) { return EgcConversions::ConvertEGCServiceNo(code); }
    static QString ConvertEGCData(qint32 value) { return EgcConversions::ConvertEGCData(value); }

    // The stored file of the oldest index line of that priority (only lines
    // read by the operator when `readOnly`), or "".
    QString FindOldestEGC(quint8 priority, bool readOnly) const;
    // Removes the index line of the stored file, then the file (a file
    // without its line is harmless, a line without its file is not); true
    // when a line was removed.
    bool DeleteEGC(const QString& storedFile);
    // Deletes the oldest EGC of that priority; true when one was deleted.
    bool Clean(quint8 priority, bool readOnly);
    // Completes the index lines written without log data ("Unk" LES) from
    // the log last read; an urgent or distress EGC so completed raises its
    // alarm. Runs on every whole log, not only the one a store asked for.
    void RepairEgcLog();
    // Completes the first "Unk" line of the entry's file (of the entry's date
    // and time, when the line has the listed one: the transceiver reuses its
    // numbers); 1 when a line was rewritten, 0 otherwise.
    int UpdateIndexFile(const TEgcLogEntry& entry);

    QList<TEgcFile> FileList() const { return m_files; }
    QList<TEgcLogEntry> EgcLog() const { return m_log; }
    // Transceiver files whose store failed: fetched again whatever the
    // new-file marks say, until stored.
    QStringList RetryList() const { return m_unstored.retryList(); }

    // Marks the time a reply is being handled: error boxes then wait for the
    // message-box timer instead of opening inside the link's tick.
    class ReplyScope {
    public:
        explicit ReplyScope(CEGC& egc);
        ~ReplyScope();
        ReplyScope(const ReplyScope&) = delete;
        ReplyScope& operator=(const ReplyScope&) = delete;

    private:
        CEGC& m_egc;
        bool m_previous;
    };

private:
    void endCycleIfIdle() const;
    void forgetRetry(const QString& name);
    // Leaves the EGC on the transceiver, on the retry list, until a whole
    // log has been read (said once in the error log).
    void waitForWholeLog(const QString& name);
    // Leaves the EGC on the transceiver, on the retry list, until two
    // readings of the log agree on its entry (said once in the error log).
    void waitForAgreeingLog(const QString& name);
    // The entry the last two whole readings of the log agree on for `name`
    // ("agreed"), that both lack ("unnamed"), or neither.
    enum class LogReadings { Agreed, Unnamed, Disagree };
    LogReadings readingsOf(const QString& name, const TEgcLogEntry** entry) const;
    void reportStoreError(const QString& name, int number, const QString& storedPath);
    // The log leaves the EGC undecided: its last two readings disagree on
    // it, or neither names it and the last one holds a damaged line.
    bool logUndecided(const QString& name) const;
    // Its readings ran out undecided: it is fetched, and stored with the
    // fields two readings gave alike.
    bool storedByReadings(const QString& name) const;
    // Adds this reading of the log to each undecided EGC's readings, and
    // drops those of the EGCs it decides.
    void noteReadings();
    // The steps of Transfer (EgcTransfer.cpp).
    std::optional<TEgcFile> listedAs(const QString& name) const;
    // What an EGC is stored with: its log entry, the fields its readings
    // gave alike, or what the listing tells.
    enum class RecordSource { Log, Readings, Listing };
    // False when the EGC waits on the transceiver instead.
    bool recordOf(const QString& name, const TEgcFile& listed, TEgcLogEntry* record, RecordSource* source);
    // The priority the EGC alarms by: for one stored by its readings, the
    // highest any reading gave.
    qint32 alarmPriority(const TEgcLogEntry& record, RecordSource source) const;
    // The typed copy against the listed size: right (the reply may then be
    // an earlier copy two readings gave alike), read again, or left waiting.
    enum class TypedSize { Right, ReadAgain, Wait };
    TypedSize checkTypedSize(qint32 loggedSize, bool fromLog, const TEgcFile& listed, const QString& number,
                             const QString& body, QString& reply);
    bool isIndexed(const TEgcLogEntry& record, const QString& name) const;
    void storeTyped(const TEgcLogEntry& record, const TEgcFile& listed, const QString& number, RecordSource source,
                    QString& reply);
    // One line of the listing: an EGC's line read into the file list, a
    // damaged one skipped, any other passed by.
    void takeListingLine(const QString& line, bool seconds, const QStringList& minuteOnlyBefore);
    // A listing line that carries an EGC's line but cannot be read: said
    // once, and the EGC it names kept for a later listing.
    void skipListingLine(const QString& line);

    QList<TEgcFile> m_files;
    bool m_fileListLoaded = false;
    // "EGC.<n>" of the listing lines that could not be read.
    QStringList m_unreadableListed;
    // EGCs done with (stored or passed over) whose "del" went out, as they
    // were listed. One the transceiver still lists lost its "del" on the way
    // (the new-file marks no longer let it be fetched, where the repeat
    // would be recognised): it is deleted again, a few times at most.
    struct DeleteSent {
        QString name;
        QString date;
        QString time;
        int times = 1;
    };
    QList<DeleteSent> m_deletesSent;
    void deleteSent(const TEgcFile& listed);
    // The new-file marks move on to this EGC (unless the listing may hide
    // an older one).
    void moveMarks(const QString& number, const QString& dateTime) const;
    // The last listing held a line that lost its EGC's name.
    bool m_listingHidesAFile = false;
    // The transceiver's listing gives the seconds of its times; the lines
    // of the last listing skipped for a time without them.
    bool m_listedSeconds = false;
    QStringList m_minuteOnlyLines;
    // Every EGC line read from the last listing and from the one before it
    // (kept across cycles). An EGC a whole log does not name is stored by
    // its listing line, which may have lost bytes of its time ("10:01:11"
    // less "10:" reads "01:11") and would then never be matched by the log
    // entry that completes it: that line is taken only when two listings
    // running print it alike.
    QList<TEgcFile> m_lastListing;
    QList<TEgcFile> m_previousListing;
    bool listedTwice(const TEgcFile& listed) const;
    // Leaves the EGC on the transceiver, on the retry list, until two
    // listings agree on its line (said once in the error log).
    void waitForAgreeingListing(const QString& name);
    // Whole logs still to be asked for by the polls, for lines stored
    // without log data.
    int m_repairLogsOwed = 0;
    QList<TEgcLogEntry> m_log;
    bool m_logLoaded = false;
    // The last "st -e" reply was read whole, every line of it: an EGC it
    // does not name has no line in the log, rather than one lost behind a
    // cut or garbled by bytes lost on the line.
    bool m_logWhole = false;
    bool m_updateEgcLog = false;
    // The entries of the last whole reading of the log and of the one before
    // it (kept across cycles), and the readings this cycle has had. Lost
    // bytes can leave a line whole in every column yet holding another EGC's
    // fields (one that lost just one line's length runs into the next); no
    // two readings lose the same bytes.
    QList<TEgcLogEntry> m_wholeLog;
    QList<TEgcLogEntry> m_previousLog;
    int m_logReadings = 0;
    // Each undecided EGC's readings of the log, across cycles.
    EgcLogReadings m_entryReadings;
    // The EGCs stored "Unk" by their readings that alarmed then, by name
    // and listed date-time, with the priority they alarmed by: the log that
    // completes their line later alarms only for a higher one.
    QMap<QString, qint32> m_alarmedUnk;
    static QString alarmKey(const QString& name, const QString& date, const QString& time);
    // The entry completes a line that alarmed when stored, at that priority
    // or a higher one (said once).
    bool alarmedWhenStored(const TEgcLogEntry& entry);
    qint16 m_sequenceNo = 0;
    QString m_les;
    // Read but not stored yet: the retry list, the alarms raised and the
    // failures reported.
    FetchedFiles::UnstoredFiles m_unstored;
    bool m_inReply = false;
    // The copies of each EGC read at a size other than the listed one, as
    // typed (whole replies), while it is read again: once the readings run
    // out, the copy kept is one that two readings gave alike.
    struct WrongSizeCopy {
        QString name;
        QString body;
        QString reply;
    };
    QList<WrongSizeCopy> m_wrongSizeCopies;
    void forgetWrongSizeCopies(const QString& name);
    // Lines of the EGC log and listing skipped, each logged once.
    UnreadableLines m_unreadableLines;
};

namespace Module1 {
extern SharedObject<CEGC> gEGC;
// The transceiver file name of the EGC being typed ("EGC.<n>").
extern QString gFetchedEgcName;
} // namespace Module1

namespace DiskCleanUp {
// Deletes the oldest EGC of the lowest priority present, up to `level`
// (0 routine .. 3 distress); true when one was deleted. At most one per call.
bool CleanUp(quint8 level);
} // namespace DiskCleanUp

namespace EgcStore {
// The EGC store as the link's listing handler, for as long as it lives.
class ListingInstallation : public EgcListing {
public:
    bool takeListing(const QString& reply) override;

private:
    Seam<EgcListing>::Installation m_installed {*this};
};

// The century of a two-digit year: 81 to 99 are 1981 to 1999, 00 to 80 are
// 2000 to 2080. "yy-mm-dd hh:mm" (or with a four-digit year) as a date-time;
// invalid when it is none.
QDateTime indexDateTime(const QString& text);
// Drops the in-memory state of a run (the retry list among it).
void reset();
} // namespace EgcStore
