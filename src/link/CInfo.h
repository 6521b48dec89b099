#pragma once
// The transceiver's numbered notices ("INFO <n>: <text>", "ERROR <n>: <text>"
// with continuation lines) found in the reply to "st -l": each is shown on the
// status bar, written to the info log, may raise a deferred box, and some
// numbers act on the session, the sent items or the main window.
#include "core/SharedObject.h"

#include <QDateTime>
#include <QString>

#include <functional>

class CInfo {
public:
    // Handles every INFO notice of a reply, in order. Returns true.
    bool CheckInfos(const QString& reply);
    // Handles every ERROR notice of a reply, in order. Returns true.
    bool CheckErrors(const QString& reply);

    // The last valid notice handled.
    qint16 Number() const { return m_number; }
    QString Text() const { return m_text; }

private:
    struct Failure {
        int number = 0;
        QString description;
    };
    void handleInfo(const QString& block);
    void handleError(const QString& block);
    void HandleInfo20_21_22(int n, const QString& block);
    bool HandleInfo80(const QString& block, Failure& failure);
    bool HandleInfo81(const QString& block, Failure& failure);
    bool HandleInfo82(const QString& block, Failure& failure);
    bool HandleInfo140_141(const QString& block, bool positive, Failure& failure);
    void HandleError253(const QString& block);
    void balanceInfo552();

    qint16 m_number = 0;
    QString m_text;
};

namespace Module1 {
extern SharedObject<CInfo> gInfo;
// The box of INFO 116 has been queued in this run.
extern bool gInfo116Shown;
// INFO 552 notices not yet balanced by an INFO 80 or 81.
extern qint16 gInfo552Count;
} // namespace Module1

// What the notices reach outside the link: the main window and the sent items.
// Every hook may stay empty: an empty hook does nothing, updateOutBox then
// changes no entry and getIndexValue finds nothing.
namespace NoticeHooks {
struct Hooks {
    // One row of the info-log view, with the same values as the info log.
    std::function<void(const QDateTime& time, quint8 kind, qint16 number, const QString& text)> addMessageGridInfoEntry;
    // The test-mode banner above the composer (window laid out again after).
    std::function<void(const QString& caption)> showInfoBanner;
    std::function<void()> hideInfoBanner;
    // Status field red with white text (true) or back to its normal colours.
    std::function<void(bool alarm)> setMobileStatusAlarm;
    // Sent items: status change of index entries, returns the number changed.
    std::function<int(const QString& les, const QString& reference, const QString& status,
                      const QString& newReference, const QString& newStatus, bool updateAll)>
        updateOutBox;
    // Sent items: adds a distress alert entry (1 sending, 2 acknowledged, 3 failed).
    std::function<void(quint8 status)> addDistressAlert;
    // Sent items: a field of the first entry whose field `referenceField` equals
    // `referenceValue` ("not found" when none).
    std::function<QString(int referenceField, const QString& referenceValue, int wantedField)> getIndexValue;
    // Switches the main window to the sent-items view.
    std::function<void()> showSentItems;
    // Prints a fetched text on the PC printer (its first line dropped).
    std::function<void(const QString& text)> printFetchedFile;
};
Hooks& hooks();
void resetHooks();
} // namespace NoticeHooks
