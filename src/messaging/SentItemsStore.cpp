/*
 * Link events are passed on to Module1::gOutBox, and the notices that need matching to an entry
 * carry a fresh snapshot from owners(). After such a call the entries the notice could have meant
 * are handed to SendNotices. A failed transfer, a delivery or a confirmation that changed nothing
 * is also offered to SendNotices with a closure that repeats the whole call. That closure goes
 * back through sentItems(), so a repeat takes a new snapshot instead of reusing the old one.
 */
#include "messaging/SentItemsStore.h"

#include "link/SendNotices.h"
#include "link/UnsentUploads.h"

#include "messaging/NoticeOwnership.h"
#include "messaging/TransmitReplies.h"
#include "messaging/cOutBox.h"

using OutBox::DeferredReports;

namespace {

// What the link knows now of the sends a notice may be about.
OutBox::NoticeOwners owners()
{
    // The values are positional and fill NoticeOwners in the order of its members, so a new or
    // moved member there needs the same change here.
    return {UnsentUploads::stillToSend(), SendNotices::uncertain(), SendNotices::setAside(),
            SendNotices::askedOnce(), SendNotices::answeredWhole(), SendNotices::namingAhead(),
            SendNotices::namingAtLeast(), SendNotices::sentTogether(),
            SendNotices::unreadInAnswer(), SendNotices::unreadAhead(), SendNotices::lostOtherwise(),
            SendNotices::askedOnceButForHeldRestart(), SendNotices::couldOwnInAnswer()};
}

// The entries the notice just read could have been about, when it went to
// none of them: each may have lost its own naming notice.
void entriesItCouldBeAbout()
{
    // CouldOwnLastNotice() speaks of the latest notice only, so this runs after the call that read
    // it and before another notice is handled.
    SendNotices::mayHaveLost(Module1::gOutBox->CouldOwnLastNotice());
}

} // namespace

int SentItemsStore::distressAlertResult(bool acknowledged)
{
    // A named local, so that it is in force before the outbox call and lasts until the result has
    // been computed.
    DeferredReports deferred;
    return Module1::gOutBox->DistressAlertResult(acknowledged);
}

void SentItemsStore::addDistressAlert(quint8 status)
{
    DeferredReports deferred;
    Module1::gOutBox->AddDistressAlert(status);
}

void SentItemsStore::transferFailed(const QString& transceiverFile)
{
    DeferredReports deferred;
    const int changed = Module1::gOutBox->TransferFailed(transceiverFile, owners());
    entriesItCouldBeAbout();
    // A count of 0 means that no entry was changed. The closure captures the name by value because
    // it may run after this call has returned.
    if (changed == 0)
        SendNotices::laterNoticeHeld(transceiverFile,
                                     [transceiverFile] { sentItems().transferFailed(transceiverFile); });
}

void SentItemsStore::delivered(const QString& transceiverFile, const QString& reference)
{
    DeferredReports deferred;
    const int changed = Module1::gOutBox->Delivered(transceiverFile, reference, owners());
    entriesItCouldBeAbout();
    if (changed == 0)
        SendNotices::laterNoticeHeld(transceiverFile, [transceiverFile, reference] {
            sentItems().delivered(transceiverFile, reference);
        });
}

void SentItemsStore::handedOver(const QString& transceiverFile)
{
    DeferredReports deferred;
    Module1::gOutBox->HandedOver(transceiverFile, owners());
    // Gone to none while a restart notice is held in doubt: were that
    // notice the message's words, the answer may tell the send; the whole
    // copy fetched again shows which.
    if (!Module1::gOutBox->CouldOwnLastNotice().isEmpty() && OutBox::detail::readsAsTransceiverFile(transceiverFile)
        && SendNotices::restartHeld()) {
        QString owner;
        {
            // The block keeps this object's life to the one lookup: owners() is asked again inside
            // it, so the snapshot is taken with the held restart left out of account, unlike the
            // one passed to HandedOver() above.
            SendNotices::IgnoringHeldRestart ignoring;
            owner = Module1::gOutBox->OwnerOfNaming(transceiverFile, owners());
        }
        // Without an owner even then, the restart makes no difference to this notice and nothing
        // is held for it.
        if (!owner.isEmpty()) {
            SendNotices::namingHeldForRestart(transceiverFile, [transceiverFile, owner] {
                // The closure may run when the outer DeferredReports is gone, so it brings its
                // own. It returns true only when TakeNaming() changed an entry.
                DeferredReports later;
                return Module1::gOutBox->TakeNaming(transceiverFile, owner) > 0;
            });
        }
    }
    entriesItCouldBeAbout();
}

void SentItemsStore::confirmed(const QString& les, const QString& reference, const QString& transceiverFile,
                               const QString& status)
{
    DeferredReports deferred;
    const int changed = Module1::gOutBox->Confirmed(les, reference, transceiverFile, status, owners());
    entriesItCouldBeAbout();
    if (changed == 0)
        SendNotices::laterNoticeHeld(transceiverFile, [les, reference, transceiverFile, status] {
            sentItems().confirmed(les, reference, transceiverFile, status);
        });
}

void SentItemsStore::transmissionFailed(const QString& fileName, const QString& reference)
{
    DeferredReports deferred;
    Module1::gOutBox->UpdateOutBoxFile(fileName, reference, QStringLiteral("Failed"), true);
}

void SentItemsStore::sendNotConfirmed(const QString& fileName)
{
    DeferredReports deferred;
    Module1::gOutBox->SendNotConfirmed(fileName);
}

void SentItemsStore::sendEchoedLate(const QString& fileName)
{
    DeferredReports deferred;
    Module1::gOutBox->SendEchoedLate(fileName);
}

void SentItemsStore::noticesLost(const QString& fileName)
{
    DeferredReports deferred;
    Module1::gOutBox->NoticesLost(fileName);
}

void SentItemsStore::restarted(const QStringList& stillToSend, const QStringList& sentAfter)
{
    DeferredReports deferred;
    Module1::gOutBox->MarkMesCleared(stillToSend, sentAfter);
}

void SentItemsStore::clearedByRestart(const QString& fileName)
{
    DeferredReports deferred;
    Module1::gOutBox->MarkFileMesCleared(fileName);
}

bool SentItemsStore::uploadedSizeMatches(const QString& reply, const QString& name, qint32 expected)
{
    return Module1::CheckUploadedFileSize(reply, name, expected);
}
