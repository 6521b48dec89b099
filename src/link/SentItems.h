#pragma once
// What the link's notices and replies tell the sent-items store, as intents:
// each call reads the sent-items index once and rewrites it at most once.
// The messaging subsystem implements it; uninstalled, nothing changes and an
// upload's size cannot be checked, so it counts as good.
//
// Transceiver file names ("OUT.123") compare without regard to letter case:
// the transceiver does not keep one spelling.
#include "core/Seam.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class SentItems {
public:
    virtual ~SentItems() = default;
    // A distress alert failed (acknowledged false: its entry "Sending" becomes
    // "Failed") or was acknowledged (every such entry becomes "Conf.Ok").
    // Returns the number of entries changed.
    virtual int distressAlertResult(bool acknowledged)
    {
        Q_UNUSED(acknowledged);
        return 0;
    }
    // Adds a distress alert entry (1 being sent, 2 acknowledged, 3 failed).
    virtual void addDistressAlert(quint8 status) { Q_UNUSED(status); }
    // The transfer of `transceiverFile` failed: its entries still "Sending"
    // become "Failed", or else the oldest one not handed over yet.
    virtual void transferFailed(const QString& transceiverFile) { Q_UNUSED(transceiverFile); }
    // `transceiverFile` was delivered under `reference`: its entries still
    // "Sending" (or else the oldest one not handed over) take the reference and
    // become "ConfReq" when a delivery confirmation was asked for, else
    // "Delivered".
    virtual void delivered(const QString& transceiverFile, const QString& reference)
    {
        Q_UNUSED(transceiverFile);
        Q_UNUSED(reference);
    }
    // The oldest entry not handed over yet went to the transceiver as
    // `transceiverFile` and is "Sending".
    virtual void handedOver(const QString& transceiverFile) { Q_UNUSED(transceiverFile); }
    // A delivery confirmation of LES `les` (any LES when empty): the entries
    // under `reference`, else under `transceiverFile`, else the oldest one not
    // handed over, take the reference and `status`.
    virtual void confirmed(const QString& les, const QString& reference, const QString& transceiverFile,
                           const QString& status)
    {
        Q_UNUSED(les);
        Q_UNUSED(reference);
        Q_UNUSED(transceiverFile);
        Q_UNUSED(status);
    }
    // The transmission of `fileName` (the name the program gave it) was
    // refused: its entries take `reference` and "Failed".
    virtual void transmissionFailed(const QString& fileName, const QString& reference)
    {
        Q_UNUSED(fileName);
        Q_UNUSED(reference);
    }
    // The transceiver echoed the send line of `fileName` (the name the
    // program gave it) as another line, with no error and nothing else:
    // whether it took the send is not known. The entry becomes "Failed"
    // (reference "<None>") and takes no notice another entry can own; a
    // notice no other entry can own later is its own.
    virtual void sendNotConfirmed(const QString& fileName) { Q_UNUSED(fileName); }
    // The send line of `fileName`, not echoed at all when its answer was
    // awaited, was echoed whole later: the transceiver took the send, and
    // the entry follows its notices again.
    virtual void sendEchoedLate(const QString& fileName) { Q_UNUSED(fileName); }
    // The transceiver restarted: every entry "Initiated", "Sending" or
    // "ConfReq" becomes "MES Cleared", but for the "Initiated" entries of the
    // files in `stillToSend` (names the program gave them): their lines go
    // to the transceiver after the restart, which tracks them as any other.
    // Nor are the entries of `sentAfter` cleared, whatever they show: their
    // "tx" line went out after the notice came (the link held it until it
    // knew it the transceiver's), and what they show came after the restart.
    virtual void restarted(const QStringList& stillToSend, const QStringList& sentAfter = {})
    {
        Q_UNUSED(stillToSend);
        Q_UNUSED(sentAfter);
    }
    // The transceiver restarted while it held the transmission of `fileName`
    // (it took the "tx" line before its notice, or lost it): that entry,
    // still "Initiated", becomes "MES Cleared".
    virtual void clearedByRestart(const QString& fileName) { Q_UNUSED(fileName); }
    // The notice naming the send of `fileName` may have been lost on the line
    // and no later notice is taken for it: when its entry is still
    // "Initiated" with "<None>", the operator is told that its status cannot
    // be known.
    virtual void noticesLost(const QString& fileName) { Q_UNUSED(fileName); }
    // The "ls <name>" reply after an upload shows the size it was announced
    // with.
    virtual bool uploadedSizeMatches(const QString& reply, const QString& name, qint32 expected)
    {
        Q_UNUSED(reply);
        Q_UNUSED(name);
        Q_UNUSED(expected);
        return true;
    }
};

inline SentItems& sentItems()
{
    return Seam<SentItems>::get();
}
