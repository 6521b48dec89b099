#pragma once
// Saving a text to a file the operator names, printing a text on the PC
// printer or the transceiver's printer, and the automatic print of fetched
// and sent texts. Every dialog here is non-blocking: the work is done when
// the dialog closes.
#include <QString>

class QWidget;

namespace CommonDialogs {

// The save dialog (owned by `frm`, "Text Files" first, default extension
// "txt", asking before it replaces a file) in `initialDir`, or the saved-files
// folder for "", proposing `defaultName`; then writes `text` and CR LF in
// Windows-1252. A failure is told to the operator and the text stays where it
// came from.
void SaveToFile(QWidget* frm, const QString& text, const QString& defaultName, const QString& title,
                const QString& initialDir);

// Prints `text` on the transceiver's printer (UseMesPrinter set, product type
// not 4) or on the PC printer chosen in the print dialog, which stays the
// current printer for the run. With no printer installed the dialog is still
// offered when it can print to a PDF file; otherwise the operator is told to
// add a printer. `flags` is accepted for every caller.
void PrintText(QWidget* frm, const QString& text, int flags = 0);

} // namespace CommonDialogs

namespace Module1 {
// Prints `text` whole on the current PC printer without a dialog (one empty
// line first, Courier New 10 pt, half an inch in from the top and left).
// The link's "type " reply handler drops the echo line itself.
void Print_Fetched_File(const QString& text);
} // namespace Module1
