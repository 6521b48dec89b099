#pragma once
// The ready-made texts the editor's insert commands put at the caret, and the
// length rule a loaded or merged file must keep to.
#include <QDateTime>
#include <QString>

#include <functional>

namespace EditorText {

// "Local Time: 07. March 2005 14:22" CR LF, the month named in `locale`'s language.
QString localTimeLine(const QDateTime& when, const QLocale& locale);
// "Mobile No.: " and the number in decimal, CR LF.
QString mobileNumberLine(qint32 mobileNumber);

// A vessel setting read by its key ("VesselName", ...), "" when unset.
using VesselSetting = std::function<QString(const QString& key)>;
// "Vessel name: <name>" CR LF, or "" when the name is unset.
QString vesselNameLine(const VesselSetting& setting);
// One labelled line for each vessel setting that is set, in the fixed order.
QString vesselDataLines(const VesselSetting& setting);

// Characters `text` takes in the message file, each line end counted as CR LF.
int fileLength(const QString& text);
// Whether the editor, holding `editorLength` characters with `selectionLength`
// of them selected, can take `added` in place of the selection (or in place
// of everything when `replaceAll`).
bool fits(int editorLength, int selectionLength, int added, bool replaceAll);

} // namespace EditorText
