#pragma once
// The communication log never holds the message-reporting password: on an
// "rs" line (sent, or echoed back) the word after "-p " is written "****", and
// so is the value in the reply's "-p (str)  value is " line. Received text
// comes in pieces; a piece that ends inside such a line is held back until
// the line is complete.
#include <QString>

namespace CommLogSecrets {
// One complete line, or several, as they go out.
QString maskSent(const QString& text);
// A piece of received text; returns what may be logged now.
QString maskReceived(const QString& piece);
// Forgets a held-back piece (a fresh start).
void reset();
} // namespace CommLogSecrets
