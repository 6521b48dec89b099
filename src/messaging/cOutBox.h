#pragma once
// The sent-items index OUT.IDX in the sent-items folder: every transmission
// and every distress alert has one line there (see OutBoxLines.h for the
// fields), and its reference number and status follow the transceiver's
// notices. cOutBox changes entries, adds distress alerts and looks values up;
// Module1::MarkOutboxMesCleared and MarkOutboxPcCleared apply the bulk changes
// for a transceiver restart and for a program start.
//
// The index is read whole and, when an entry changed, written whole again
// through the side copy OUT.BAK, which is renamed over OUT.IDX only once it is
// complete. A missing OUT.IDX holds no entries; when OUT.BAK stands complete
// beside a missing OUT.IDX (a rename that did not happen), it is taken back
// before the index is read or appended to.
#include "core/SharedObject.h"
#include "messaging/OutBoxLines.h"
#include "messaging/SentItemsStartup.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace OutBox {
// What the link knows of the sends a notice naming no entry of its own can be
// about (message files, as the program named them).
struct NoticeOwners {
    // Their lines are still to go to the transceiver: no notice is theirs yet.
    QStringList notTakenYet;
    // Their naming notice may have been lost on the line.
    QStringList uncertain;
    // Uncertain sends a whole answer of notices has passed since: no naming
    // notice ("INFO 82") is theirs any more.
    QStringList setAside;
    // Sends one "st -l" went out after, with nothing lost: the answer being
    // read names them.
    QStringList askedOnce;
    // Sends a whole answer of notices came after, with none lost before it:
    // one whose taking is not known and is still unnamed was not taken.
    QStringList answeredWhole;
    // The naming notices left in the answer being read, this one included;
    // 0 when not known.
    qsizetype namingAhead = 0;
    // The naming notices the answer being read still shows, this one
    // included: it names at least these, more if a restart cut it.
    qsizetype namingAtLeast = 0;
    // The sends followed that an "st -l" went out after, oldest first,
    // grouped by the stretches between two "st -l" lines they went out in.
    QList<QStringList> sentTogether;
    // A notice before this one in the answer being read could not be read:
    // it may have named a send.
    bool unreadBefore = false;
    // One after it cannot be read: it may name a send `namingAhead` missed.
    bool unreadAfter = false;
    // Sends whose naming notice may have been lost other than by a restart
    // held in doubt (an answer lost, a notice that could not be read or went
    // to none).
    QStringList lostOtherwise;
    // Sends asked once with nothing lost, in doubt only for a restart notice
    // held until the link knows it the transceiver's.
    QStringList askedOnceButForHeldRestart;
    // Sends a notice of the answer being read went to none for: a naming
    // notice that did may have been any one's.
    QStringList couldOwnInAnswer;
};
} // namespace OutBox

namespace MailboxPages {
class IndexTable;
class IndexSnapshot;
}

class cOutBox {
public:
    cOutBox();
    ~cOutBox();
    cOutBox(const cOutBox&) = delete;
    cOutBox& operator=(const cOutBox&) = delete;

    // Gives the matching entries (only the first one unless `bUpdateAll`) the
    // status `strNewStatus` and, when `strNewRefNo` is not empty, that
    // reference. An entry (a line of at least 10 fields) matches when its LES
    // has the numeric value of `strLesNo` (any LES when that is empty), its
    // reference equals `strRefNo` and its status equals `strStatus` (any status
    // when that is empty); texts compare exactly, capitals counting. Returns
    // the number of entries matched; the file is rewritten only when that
    // changed its contents. A missing index gives 0 without a message.
    int UpdateOutBox(const QString& strLesNo, const QString& strRefNo, const QString& strStatus,
                     const QString& strNewRefNo, const QString& strNewStatus, bool bUpdateAll);
    // The same for the entries whose file name (field 0) is `strFileName`.
    int UpdateOutBoxFile(const QString& strFileName, const QString& strNewRefNo, const QString& strNewStatus,
                         bool bUpdateAll);
    // Writes `strMsg` as the whole file `DiskFileName` in the sent-items
    // folder. Failures go to the deferred message queue; false then.
    bool SaveMessage(const QString& strMsg, const QString& DiskFileName);
    // Adds a distress-alert entry with its message file for the alert state
    // (1 being sent, 2 acknowledged, 3 failed). -1 when the line was appended,
    // 0 otherwise.
    qint16 AddDistressAlert(quint8 Status);
    // Appends the distress-alert line; false when the folder is not set or the
    // append failed.
    bool AppendDistressAlertIdx(const QString& fileName, int les, const QDateTime& now, quint8 status);
    // Sets `strData` to field `Index` (blanks around it removed) of the first
    // entry of at least 8 fields whose field `RefIndex`, blanks removed, is
    // `RefNo`; "not found" when no entry matches or the matching one has no
    // field `Index`. Leaves `strData` alone when no sent-items folder is set.
    // Returns 0.
    quint8 GetIndexValue(quint8 RefIndex, const QString& RefNo, quint8 Index, QString& strData);

    // What the transceiver's notices tell, each one read of the index and at
    // most one rewrite (see SentItems in link/SentItems.h for what each
    // means). Each returns the number of entries changed.
    // A notice that names no entry of its own goes to the oldest entry not
    // handed over whose send line the transceiver has taken (the files of
    // `owners.notTakenYet` have their lines still to go, so no notice can be
    // theirs yet), unless that entry may have lost its naming notice and
    // another entry could own the notice too: then it goes to none, is
    // logged, and the operator is told. A naming notice ("INFO 82") is never
    // taken for a set-aside entry. A notice about a file the transceiver
    // gave an entry since its last restart goes to no other entry: where it
    // fits that entry's name and reference no more, it goes to none, is
    // logged, and the operator is told.
    int DistressAlertResult(bool acknowledged);
    int TransferFailed(const QString& transceiverFile, const OutBox::NoticeOwners& owners = {});
    int Delivered(const QString& transceiverFile, const QString& reference, const OutBox::NoticeOwners& owners = {});
    int HandedOver(const QString& transceiverFile, const OutBox::NoticeOwners& owners = {});
    int Confirmed(const QString& les, const QString& reference, const QString& transceiverFile, const QString& status,
                  const OutBox::NoticeOwners& owners = {});
    // The notice naming the send of `fileName` may have been lost: when its
    // entry is still "Initiated" with "<None>", the error log and the
    // operator are told that its status cannot be known. Returns whether so.
    bool NoticesLost(const QString& fileName);
    // The message file of the entry a naming notice for `transceiverFile`
    // would go to by `owners`, changing nothing; empty when none.
    QString OwnerOfNaming(const QString& transceiverFile, const OutBox::NoticeOwners& owners);
    // The naming notice for `transceiverFile` is the entry of `messageFile`'s
    // after all (it went to none while a restart was in doubt): the entry,
    // still without a reference, takes the name and becomes "Sending".
    // Returns the number of entries changed.
    int TakeNaming(const QString& transceiverFile, const QString& messageFile);
    // The message files of the entries the last notice could have been about
    // when it went to none of them; empty when it went to one or named its own.
    QStringList CouldOwnLastNotice() const { return m_couldOwn; }
    // The transceiver echoed the send line of `fileName` as some other line
    // and said no more: whether it took the send is not known. The entry,
    // still "Initiated" with "<None>", becomes "Failed", so that it takes
    // no notice another entry can own; it is remembered for the run, and a
    // notice that no other entry can own is its own (it was taken after
    // all). Returns the number of entries changed.
    int SendNotConfirmed(const QString& fileName);
    // The send line of `fileName`, shown "Failed" because no echo came, was
    // echoed whole after all, late: the transceiver took the send. The
    // entry, still "Failed" with "<None>", is "Initiated" again and waits
    // for the notice naming it as any other; so is one the last restart
    // marked "MES Cleared" while it was "Failed" so (the echo came behind
    // that restart's notice: the transceiver took it afterwards). Returns
    // the number of entries changed.
    int SendEchoedLate(const QString& fileName);

    // Appends the "Initiated" line of a transmission and refreshes the
    // sent-items grid. False when the folder is not set or the append failed.
    bool AppendMessageLine(const OutBoxLines::MessageEntry& entry);
    // Entries not yet handed to the transceiver ("<None>", "Initiated"),
    // counted without writing anything; and the same marked "PC Cleared".
    int CountUnsentEntries();
    int MarkUnsentEntriesPcCleared();
    // The transceiver restart: every "Initiated", "Sending" and "ConfReq"
    // entry becomes "MES Cleared", except the "Initiated" entries whose
    // message file is one of `spared` (capitals ignored): those go to the
    // transceiver after the restart. Returns the number changed.
    // The entries of `sentAfter` stay as they are whatever they show: the
    // transceiver took their "tx" line after the restart.
    int MarkMesCleared(const QStringList& spared = {}, const QStringList& sentAfter = {});
    // The "Initiated" entries of `fileName` (capitals ignored) become "MES
    // Cleared": the transceiver restarted while it held that transmission.
    int MarkFileMesCleared(const QString& fileName);

    // Start-up's pair for the entries an earlier run left unsent. The first
    // finds them (only the lines holding ";<None>;Initiated;" are read into
    // fields, nothing is written) and keeps their message files; it returns
    // how many. The second marks those entries "PC Cleared": the new index is
    // built and flushed to disk off the window's thread, then put in place on
    // it, as one rename, only when OUT.IDX is still the file it was built
    // from or has only grown by appended lines since (which it then gets
    // too); after any other change meanwhile it is built again from the new
    // index. So the mark lands whole or not at all and never undoes a change
    // made while it was on its way. Every other rewrite of the index through
    // this class waits for a mark on its way first (an INFO 82 must never
    // hand over an entry of the last run).
    //
    // StartFindUnsentOfLastRun() begins that search off the window's thread,
    // over OUT.IDX as it stands now (the file opened here, and only the bytes
    // it holds now): lines appended later, by this run's sends, are never
    // among the entries found. FindUnsentOfLastRun() then takes its result;
    // without `wait`, a search of a large index still on its way gives
    // kUnsentNotKnownYet instead of holding up the window, and a mark asked
    // for meanwhile starts when the result comes in.
    static constexpr int kUnsentNotKnownYet = -1;
    void StartFindUnsentOfLastRun();
    int FindUnsentOfLastRun(bool wait = true);
    void MarkUnsentOfLastRunPcCleared();
    // Waits for a mark on its way and puts it in place (at once when the
    // index changed meanwhile). Nothing when none is on its way.
    void FinishPcClearedMark();
    bool PcClearedMarkPending() const;

    // The forms server's pages: the sent-items list as an HTML fragment, and
    // one sent message (`strFileName` becomes its full path). The same
    // contract as CInbox's pair, without the unread filter.
    QString LoadIndexHTML(qint16 Items, qint16 SortBy, bool SortOrderAscending);
    // The same list in two steps, so that a long index is read off the
    // window's thread: the index opened now (created when missing), and the
    // list of it built from what it held then, on any thread.
    static MailboxPages::IndexSnapshot indexSnapshot();
    // The index of that folder (the mailbox's folder as read on the window's
    // thread), opened on any thread.
    static MailboxPages::IndexSnapshot indexSnapshot(const QString& folder);
    static QString indexHtml(const MailboxPages::IndexSnapshot& index, qint16 Items, qint16 SortBy,
                             bool SortOrderAscending);
    bool GetOutBoxMessage(QString& strFileName, QString& strMessage);
    // The sent-items list of those rows, in their order: the style block, the
    // heading and one shaded or plain row per entry, every field escaped and
    // each file name a link to its message.
    static QString BuildIndexTable(const MailboxPages::IndexTable& table);

private:
    struct Mark;
    struct Search;
    void startMark();
    void landMark(bool waitForChanges);
    // Joins the search on its way, keeps what it found and starts the mark
    // when one was asked for meanwhile.
    void takeSearch();

    // The sends whose line the transceiver echoed garbled, this run.
    QStringList m_unconfirmedSends;
    // Those of them the last restart marked "MES Cleared": a late echo of
    // one behind that restart's notice tells it was taken after the restart.
    QStringList m_unconfirmedEndedByRestart;
    // Set while a notice's change is planned: the message files of the
    // entries it could be about, which cannot be told apart.
    QStringList m_couldOwn;
    int afterOwnerless(int changed, const QString& transceiverFile);
    // The transceiver's file names ("OUT.nnn", in capitals) it gave entries
    // since it last restarted, with each entry's message file: a later
    // notice naming one is about that entry, whose reference may have taken
    // the name's place, never about a send still waiting for its name.
    QHash<QString, QString> m_named;
    QString namedEntry(const QString& transceiverFile) const;
    int afterNamedNotice(int changed, const QString& transceiverFile);
    // The file names (in capitals) whose naming notice the transceiver gave,
    // since it last restarted, for none of the entries still waiting for
    // one (their sends were cleared or given up): a later notice naming one
    // is about that send, never about another entry.
    QSet<QString> m_namedNone;
    bool namedNone(const QString& transceiverFile) const;
    // Sends a restart of the transceiver cleared ("MES Cleared") that it has
    // not named since: a transceiver may keep what it held through its
    // restart and go on with it, so a file it names for no waiting send is
    // first taken for one of these, nothing lost on the line.
    int m_clearedByRestart = 0;
    // The files of m_namedNone so taken.
    QSet<QString> m_namedCleared;
    // What a notice about such a file changed; when nothing, the operator is
    // told.
    int afterNamedNone(int changed, const QString& transceiverFile);
    // The message files of the unsent entries FindUnsentOfLastRun() found.
    QSet<QByteArray> m_unsentOfLastRun;
    // What the index is read into on the window's thread, kept from one read
    // to the next as large as the largest (start-up's search leaves its own
    // here): a notice then fills memory already in use rather than asking the
    // system for megabytes of fresh memory.
    std::vector<char> m_indexMemory;
    std::shared_ptr<Mark> m_mark;
    std::shared_ptr<Search> m_search;
};

namespace Module1 {
extern SharedObject<cOutBox> gOutBox;

// Called when a reply tells that the transceiver restarted.
void MarkOutboxMesCleared();
// Every entry left "Initiated" with "<None>" becomes "PC Cleared", at once
// on this thread. Returns how many. (The start-up marks only the entries of
// the last run, off the window's thread: cOutBox::FindUnsentOfLastRun.)
int MarkOutboxPcCleared();
} // namespace Module1

namespace OutBox {

// The index and its side copy in the sent-items folder ("" when no folder
// is set). The index is found in any letter case of its name.
QString indexPath();
QString sideCopyPath();

// While one of these lives, the index's own failure reports go through the
// deferred message queue instead of a box at once: the link's reply handling
// must never stop on a modal box. Nested scopes are fine.
class DeferredReports {
public:
    DeferredReports();
    ~DeferredReports();
    DeferredReports(const DeferredReports&) = delete;
    DeferredReports& operator=(const DeferredReports&) = delete;
};

// How often the index was read and rewritten since the last reset (the
// measure of what one notice costs).
struct IndexAccess {
    int reads = 0;
    int rewrites = 0;
};
IndexAccess indexAccess();
void resetIndexAccess();

} // namespace OutBox
