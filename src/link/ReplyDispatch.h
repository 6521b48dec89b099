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

// The rows of the table, in the order they run, each named for the echo
// (or the text) it answers to. "Echo of x": the reply begins with x and CR LF;
// "begins with x": letter case matters; "holds x": any letter case.
enum class Row {
    Fx = 1,                     // begins with "fx "
    PrintKestprnt,              // echo of "print kestprnt.txt -d"
    StA,                        // echo of "st -a", when the latest distress was asked for
    StW,                        // echo of "st -w"
    StM,                        // echo of "st -m"
    StS,                        // echo of "st -s"
    StI,                        // echo of "st -i"
    StN,                        // echo of "st -n"
    StD,                        // echo of "st -d" with more than the echo
    StG,                        // echo of "st -g"
    StatusN,                    // echo of "status -n"
    AtFrequency,                // holds "at Frequency", when the LES services were asked for
    StV,                        // echo of "st -v"
    RuG,                        // echo of "ru -g"
    TiU,                        // echo of "ti u"
    TiL,                        // echo of "ti l" followed by an empty line, when setting the PC clock
    SeG,                        // echo of "se -g"
    SeP,                        // echo of "se -p"
    SeQ,                        // begins with "se -q"
    SeE,                        // echo of "se -e"
    Se,                         // echo of "se"
    SeX,                        // echo of "se -x"
    SeSn,                       // echo of "se -sn"
    SeZ,                        // echo of "se -z"
    SetZ,                       // echo of "set -z"
    SeZBlank,                   // echo of "se -z " (with the blank)
    SePWithValues,              // begins with "se -p ": a position was set
    SeGWithValues,              // begins with "se -g ": the generator was set
    SeF,                        // begins with "se -f "
    Ro,                         // echo of "ro"
    Tr,                         // begins with "tr "
    LsEgc,                      // echo of "ls egc.*", when no EGC transfer runs
    StE,                        // echo of "st -e"
    TyEgc,                      // begins with "ty EGC."
    DelEgc,                     // begins with "del egc." in any letter case
    LsIn,                       // echo of "ls in.*", when no inbox transfer runs
    StR,                        // echo of "st -r"
    TyIn,                       // begins with "ty IN."
    DelIn,                      // begins with "del in." in any letter case
    LsUpload,                   // echo of "ls <name>" of a pending upload
    Type,                       // begins with "type "
    PgD0,                       // echo of "pg -d 0"
    PgD1,                       // echo of "pg -d 1"
    PgD2,                       // echo of "pg -d 2"
    PgD3,                       // echo of "pg -d 3"
    PgD,                        // echo of "pg -d" with more than the echo
    Rs,                         // echo of "rs"
    StatN,                      // echo of "stat -n"
    StartingApplicationProgram, // holds "Starting application program."
    SeMQuery,                   // echo of "se -m?"
    SeMAllOceans,               // echo of "se -m ALL_OCEANS"
    Tx,                         // begins with "tx" and holds "ERROR"
};

constexpr int kRowCount = 52;
static_assert(static_cast<int>(Row::Tx) == kRowCount);

// The row's place in the table, 1 to kRowCount (the error log names it).
constexpr int rowNumber(Row row)
{
    return static_cast<int>(row);
}

// Plugs the parser of `row`. Rows with two parsers: PgD takes the ADS parser
// here (report kind 1) and Tx the "ERROR 250:" handler; their second parser
// goes through setAlternateHandler. A handler plugged into a row whose action
// is the dispatch's own (PrintKestprnt, SePWithValues, Tr, DelEgc, DelIn,
// LsUpload) runs first when the row's test holds.
void setHandler(Row row, Handler handler);
// PgD: the PU parser (report kind 2). Tx: the general transmit-error handler
// (a "tx" reply with "ERROR" but not "ERROR 250:").
void setAlternateHandler(Row row, Handler handler);
void clearHandlers();
bool hasHandler(Row row);

// Runs every row in order on one complete reply. May set Module1::gLinkState
// to 1 (keep collecting: the reply is only an echo) or 3 (upload next).
void Dispatch(const QString& reply);

// Window, timer and sent-items actions of the dispatch's own rows (and of the
// pump), as hooks; unplugged window hooks do nothing, so the link runs
// without windows.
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
    // Stand-ins for the transfer watchdogs (MainForm.EGCTimer and
    // MainForm.MessageTimer); unplugged, the link's own watchdogs run.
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
