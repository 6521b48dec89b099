#pragma once
// What the send pipeline and the transmit replies reach outside themselves:
// the sent-items folder, the sent-items index and the main window. Every hook
// may stay empty; the defaults below say what an empty hook means.
#include <QString>
#include <QtGlobal>

#include <functional>

class CTransmission;

namespace MessagingHooks {

struct Hooks {
    // The sent-items folder (Module1.gSentItemsDir). Empty: the settings-file
    // key "[outbox]".
    std::function<QString()> sentItemsDir;
    // Appends the transmission's "Initiated" line to the sent-items index
    // (cOutBox's append, CTransmission.WriteOutLog); true when written.
    // Empty: nothing is written and the step counts as done.
    std::function<bool(const CTransmission& transmission, quint8 destination, quint8 format, const QString& toAlias,
                       const QString& ccAlias, const QString& bccAlias)>
        appendToOutBox;
    // cOutBox.UpdateOutBoxFile: sets reference and status of the entries of
    // one file; the number changed. Empty: nothing changes.
    std::function<int(const QString& fileName, const QString& newReference, const QString& newStatus, bool updateAll)>
        updateOutBoxFile;
    // Switches the main window to the composer (MainForm.EditorButton_Click).
    std::function<void()> showComposer;
};

Hooks& hooks();
void resetHooks();

// The sent-items folder through the hook, else "[outbox]".
QString sentItemsDir();

} // namespace MessagingHooks
