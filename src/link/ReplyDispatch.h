#pragma once
// The reply dispatch: every complete reply is offered to the 52 rows of one
// fixed table, in order; every row's test runs for every reply and no row
// stops the others. The tests (echoes, prefixes, guards) live here; each
// row's parser is a handler that its owner plugs in. A row with no handler
// does nothing beyond the dispatch's own actions (transfer flags, watchdogs,
// the upload record, busy boxes and windows), which reach the windows through
// Windows and LinkView and the sent items through SentItems.
#include <QString>
#include <QStringList>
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

// Text the link took apart from a command's reply (what came before the
// echo of the line in flight, a late answer): only the rows that act on text
// wherever it stands (AtFrequency, StartingApplicationProgram) see it, never
// a command's own rows. True when one of them took it.
bool DispatchUnasked(const QString& text);

// Whether the line reader (LineReader.h), rather than the rows' own test of
// the text, says when the transceiver restarted. Off by default; on with
// KESTROVA_READER_ACTS=restarts in the environment (see the README).
void setReaderActsOnRestarts(bool on);
bool readerActsOnRestarts();
// The transceiver restarted (the reader read its notice): the row's action.
// `sentAfter`: the files whose send line went out after the notice came.
void ActOnRestart(const QString& notice, const QStringList& sentAfter);

} // namespace ReplyDispatch
