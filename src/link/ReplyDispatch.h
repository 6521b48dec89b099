#pragma once
// The reply dispatch: every complete reply is offered to the 52 rows of one
// fixed table, in order; every row's test runs for every reply and no row
// stops the others. The tests (echoes, prefixes, guards) live here; each
// row's parser is a handler that its owner plugs in. A row with no handler
// does nothing beyond the dispatch's own actions (transfer flags, watchdogs,
// the upload record, busy boxes and windows), which reach the windows through
// Windows and LinkView and the sent items through SentItems.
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

} // namespace ReplyDispatch
