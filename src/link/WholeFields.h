#pragma once
// What a reader of the transceiver's replies may take as finished. The
// transceiver ends every reply with its prompt on a line of its own; a reply
// that a restart, a pause or a reopened port cut short stops inside a line or
// field, and a restart prints its notice where it cut. A value read from such
// a reply is a guess ("Q726S" for "Q726SD Maritime", course 3 for 321), so
// the readers here take a value only from a field the transceiver closed: up
// to its ETX, or up to its line end, in a reply it ended.
//
// Only for the transceiver's own replies (status, identity, settings,
// listings, logs): a typed file holds whatever its sender wrote, the notice
// text among it.
//
// What a reader may demand of a reply is what every transceiver of the
// family prints the same way, because the program's readers have always
// found their values by it: the labels with their blanks, a value's offset
// behind its label, STX and ETX around a field, the line end named where a
// value runs to it, and the prompt alone at the start of the reply's last
// line. The rest (where a labelled line stands, the other lines, their
// columns, blanks and further words behind a value) differs from one
// transceiver to the next and is never a sign of damage: damage shows as a
// field left open (no ETX, no line end, no prompt) or a fixed field out of
// its shape.
#include <QString>
#include <QStringView>

#include <optional>

namespace WholeFields {

// What the transceiver prints when it has restarted (the sent items in
// transit are lost then).
inline constexpr QLatin1String kRestartNotice("Starting application program.");

// The transceiver's restart notice stands somewhere in `text`.
bool holdsRestartNotice(QStringView text);

// `reply` ends with the prompt on a line of its own (": ", "> " or " >"
// after its last line end) and holds no restart notice.
bool isWhole(QStringView reply);

// `text` up to and including its last line end: the lines it finished.
QStringView finishedLines(QStringView text);

// The value of the field that opens with STX right behind `label` (searched
// from the start of `text`, letter case as given) and closes with ETX before
// the end of that line. Nothing when the label, the STX or the closing ETX
// is missing, or the line has no line end.
std::optional<QString> stxField(const QString& text, const QString& label,
                                Qt::CaseSensitivity cs = Qt::CaseInsensitive);

} // namespace WholeFields
