#pragma once
// The sent-items index as the link's notices and replies see it: each intent
// of SentItems becomes one change of OUT.IDX through cOutBox, its failure
// reports going to the deferred queue (they arrive inside the link's reply
// handling, where no modal box may open). A notice that names no entry of
// its own never goes to an entry whose send line is still to go to the
// transceiver. Start-up installs one for the run.
#include "link/SentItems.h"

class SentItemsStore : public SentItems {
public:
    int distressAlertResult(bool acknowledged) override;
    void addDistressAlert(quint8 status) override;
    void transferFailed(const QString& transceiverFile) override;
    void delivered(const QString& transceiverFile, const QString& reference) override;
    void handedOver(const QString& transceiverFile) override;
    void noticesLost(const QString& fileName) override;
    void confirmed(const QString& les, const QString& reference, const QString& transceiverFile,
                   const QString& status) override;
    void transmissionFailed(const QString& fileName, const QString& reference) override;
    void sendNotConfirmed(const QString& fileName) override;
    void sendEchoedLate(const QString& fileName) override;
    void restarted(const QStringList& stillToSend, const QStringList& sentAfter = {}) override;
    void clearedByRestart(const QString& fileName) override;
    bool uploadedSizeMatches(const QString& reply, const QString& name, qint32 expected) override;
};
