#pragma once
// The send dialog's loop: one outgoing message from the composer's rows and
// text, sent group by group (one destination type and format each) through
// the transmission pipeline and entered in the sent items. The dialog
// gathers the choices; this runs them without a window, showing its boxes
// through the message-box presenter.
#include <QString>
#include <QStringList>

namespace SendLoop {

struct Request {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    QString text; // the editor's text, or the chosen file's content
    bool confirmation = true;
    bool print = false;
    bool sendLater = false;
    QString month; // "January" .. "December"
    QString day;   // "01" .. "31"
    QString hour;  // "00" .. "24"
    QString minute;
    bool desEncrypted = false;
};

struct Result {
    // Every group was queued and entered in the sent items.
    bool completed = false;
    // Nothing was queued because names are missing from the address book.
    bool refused = false;
    // "<file> (<destination type>)" of each group queued, in order.
    QStringList queued;
};

// The names of the rows (";"-separated, blanks trimmed, empty items left out)
// that the address book does not hold; "" rows give none.
QStringList missingNames(const QString& to, const QString& cc, const QString& bcc);

// Runs the loop. Before anything is queued, a normal message whose rows name
// someone the address book does not hold is refused with a box naming them.
// A failing step shows its box and ends the loop with the failure ending,
// whose box also names the groups already queued (they are not to be sent
// again). A file that could not be saved ends the loop before its group is
// queued.
Result run(const Request& request);

} // namespace SendLoop
