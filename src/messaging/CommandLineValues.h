#pragma once
// Checks for values that end up on a transceiver command line ("tx", "tr",
// address headers): numbers, prefixes, member numbers, special access codes,
// X.25 addresses and LES ids taken from "isp.dat" and "address.dat". The
// transceiver reads a command line as blank-separated words ended by CR, so a
// blank, CR or LF inside a value would start a new word or a new command, and
// a leading "-" would be taken for an option. The stores check what they read
// and add with these functions, and the send pipeline checks again with the
// same ones before it builds a command.
#include <QString>

namespace CommandLineValues {

// One or more of the characters '0' to '9' and nothing else.
bool isDigits(const QString& value);
// Empty, or digits only: an optional number (a prefix, a member number, an
// LES id a provider does not have in a region).
bool isOptionalDigits(const QString& value);
// A non-empty word that is safe as one command-line argument: no blank, no
// control character (CR, LF, tab ...), no leading '-'.
bool isSafeToken(const QString& value);
// Empty or isSafeToken().
bool isOptionalSafeToken(const QString& value);
// Free text that must stay on one line of a stored file or of a message
// header: no CR, no LF, no NUL.
bool isSingleLine(const QString& value);

} // namespace CommandLineValues
