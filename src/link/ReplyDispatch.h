#pragma once
// The reply dispatch: every complete reply is offered to the 52 rows of one
// fixed table, in order; every row's test runs for every reply and no row
// stops the others. The tests (echoes, prefixes, guards) live here; each
// row's parser is a handler that its owner plugs in. A row with no handler
// does nothing beyond the dispatch's own actions (transfer flags, watchdogs,
// the upload record, busy boxes and windows), which reach windows and timers
// through the hooks below.
#include <QString>
#include <QtGlobal>

#include <functional>

namespace ReplyDispatch {

using Handler = std::function<void(const QString& reply)>;

constexpr int kRowCount = 52;

// Plugs the parser of `row` (1..52). Rows with two parsers: row 46 takes the
// ADS parser here (report kind 1) and row 52 the "ERROR 250:" handler; their
// second parser goes through setAlternateHandler. A handler plugged into a row
// whose action is the dispatch's own (2, 27, 31, 35, 39, 40) runs first when
// the row's test holds.
void setHandler(int row, Handler handler);
// Row 46: the PU parser (report kind 2). Row 52: the general transmit-error
// handler (a "tx" reply with "ERROR" but not "ERROR 250:").
void setAlternateHandler(int row, Handler handler);
void clearHandlers();
bool hasHandler(int row);

// Runs every row in order on one complete reply. May set Module1::gLinkState
// to 1 (keep collecting: the reply is only an echo) or 3 (upload next).
void Dispatch(const QString& reply);

// Window, timer and sent-items actions of the dispatch's own rows (and of the
// pump), as hooks with no-op defaults so the link runs without windows.
// Window names are the program's form names: "WaitForm", "PleaseWait",
// "ENIDForm", "GPSStatusForm", "PositionForm", "MSG_Transfer",
// "TerminalModeForm".
struct Hooks {
    std::function<bool(const QString& form)> isVisible;
    std::function<void(const QString& form)> show;
    std::function<void(const QString& form)> hide;
    std::function<void(const QString& form, const QString& caption)> setCaption;
    // PositionForm.UpdatePosition
    std::function<void()> updatePosition;
    // The sent-items view (MainForm.OutboxButton_Click).
    std::function<void()> showSentItems;
    // cOutBox.AddDistressAlert with CSession.DistressAlertStatus.
    std::function<void(int status)> addDistressAlert;
    // The one-shot watchdogs MainForm.EGCTimer and MainForm.MessageTimer.
    std::function<void()> startEgcTimer;
    std::function<void()> stopEgcTimer;
    std::function<void()> startMessageTimer;
    std::function<void()> stopMessageTimer;
    // CEGC.DecodeEGCs on the "ls egc.*" listing; true: queue "st -e".
    // Unplugged counts as false (the transfer is closed again at once).
    std::function<bool(const QString& reply)> decodeEgcs;
    // Module1.CheckUploadedFileSize on an "ls <name>" reply. Unplugged: no
    // check is possible and the upload counts as good.
    std::function<bool(const QString& reply, const QString& name, qint32 expected)> checkUploadedFileSize;
    // Module1.QueueDeleteTransceiverFile. Unplugged: queues "del <name>"
    // (duplicates allowed, at the end).
    std::function<void(const QString& name)> queueDeleteTransceiverFile;
};
// The hooks in force; assign members to plug them in.
Hooks& hooks();
// Back to the no-op defaults (tests).
void resetHooks();

// Convenience wrappers over the hooks (false / no-op when unplugged).
bool isFormVisible(const QString& form);
void showForm(const QString& form);
void hideForm(const QString& form);
void hideFormIfVisible(const QString& form);

} // namespace ReplyDispatch
