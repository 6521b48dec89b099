#pragma once
// The latest distress alert and the latest distress test as the transceiver
// reports them in its reply to "st -a", shown in "Latest distress info".
#include <QString>

namespace CmdLatestDistress {

struct Values {
    QString alert; // "received by MRCC" for "accepted" in any case
    QString test;  // "successful" for "accepted" in any case
};

// The two values of a reply; a label without an ETX behind it gives "".
Values read(const QString& reply);

// Fills the window with the reply's values, takes the busy box down and
// shows the window.
void HandleReply(const QString& reply);

} // namespace CmdLatestDistress
