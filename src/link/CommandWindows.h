#pragma once
// The two developer windows that put command lines into the queue: CommandForm
// sends one typed line, SimInfoForm has the transceiver simulate a numbered
// notice. The windows (link/ui) forward their buttons here.
#include <QString>

#include <optional>

namespace CommandWindows {

// CommandForm's Ok: a non-empty text goes, blanks trimmed at both ends, to the
// front of the queue, duplicates allowed. True when something was queued.
bool SendCommandLine(const QString& text);

// The notice number in SimInfoForm's field: the text read as a decimal number
// (blanks around it allowed) rounded to a whole number, halves to the even
// one; nullopt when it is not a number or does not fit 16 bits.
std::optional<qint16> NoticeNumber(const QString& text);

// What SimInfoForm's OK did.
enum class SimInfoOutcome {
    Queued,     // the lines are queued; the window stays for the next number
    NotANumber, // "Error: not a number" was shown
    Close,      // an empty field: the window closes as Cancel does
};
// Queues "db usrrep <n> 1" followed by "st -l" at the front of the queue (no
// duplicates), or shows the error box, or asks for the window to close.
SimInfoOutcome SimulateNotice(const QString& text);

// The error box of SimulateNotice.
inline const QString kNotANumberText = QStringLiteral("Error: not a number");

} // namespace CommandWindows
