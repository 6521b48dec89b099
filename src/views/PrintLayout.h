#pragma once
// What printing decides before anything reaches a printer: whether the
// transceiver's printer is used, the settings block and print lines it is
// sent, and the lines a PC printer gets. CommonDialogs (views/ui) runs them.
#include <QString>
#include <QStringList>

namespace Module1 {
// The transceiver printer's settings went out since start-up or since the
// transceiver was last lost (the link clears it through LinkView).
extern bool gPrinterSetupSent;
} // namespace Module1

namespace PrintLayout {

// Registry settings of section "Settings" and their defaults.
inline const QString kUseMesPrinter = QStringLiteral("UseMesPrinter");
inline const QString kPageLines = QStringLiteral("PageLines");
inline const QString kLineWidth = QStringLiteral("LineWidth");
inline const QString kWrapMargin = QStringLiteral("WrapMargin");
inline const QString kTopMargin = QStringLiteral("PCPrnTopMargin");
inline const QString kLeftMargin = QStringLiteral("PCPrnLeftMargin");

// UseMesPrinter read as a Boolean ("True", "False" or a number, not zero
// meaning True), and never for a product of type 4.
bool useTransceiverPrinter();

// A stored printer setting as it is sent: a whole number in [low, high] as
// stored, outside it the nearer bound, anything else `fallback`.
QString clampSetting(const QString& stored, int low, int high, const QString& fallback);

// The lines queued for printing `text` on the transceiver's printer, joined
// by CR LF: with `withSetup` the twelve-line block (settings, then "tr" and
// "print", each line ended by CR LF), else the "tr" and "print" lines alone.
QString transceiverPrintCommand(const QString& text, bool withSetup);

// Queues the print of `text` on the transceiver's printer, with its own upload
// text: at the front of the queue, or behind a print still waiting, sending
// the settings first when they have not gone out yet. False when the queue
// refused it.
bool queueTransceiverPrint(const QString& text);

// A margin setting as a whole number (halves to the even neighbour); a text
// that is not a number counts as 0, a negative one as 0.
int marginValue(const QString& stored);

// The lines a PC printer gets for `text`: one empty line, `top` empty lines,
// then every line of the text with `left` blanks in front.
QStringList pcPrintLines(const QString& text, int top, int left);

// The lines of an automatic print: one empty line, then the text's lines.
QStringList fetchedPrintLines(const QString& text);

// `text` without its first line (everything up to and including the first
// CR LF); the text unchanged when it has none.
QString withoutFirstLine(const QString& text);

} // namespace PrintLayout
