#pragma once
// The texts of the codes an EGC or a received message carries in its index
// line: the EGC service, the priority and the presentation (bits). One place
// for all three, so every view and page names a code the same way.
#include <QString>

namespace EgcCodeTexts {

// 0 "Routine", 1 "Safety", 2 "Urgent", 3 "Distress", else "Unknown".
QString priorityText(long long code);
// 0 "7 Bit IA5", 6 "5 Bit TELEX", 7 "8 Bit Data", else "Unknown".
QString languageText(long long code);
// The EGC service names (0 "General Call" ... 72 and 73 "Chart Correction"),
// else "Unknown".
QString serviceText(long long code);

} // namespace EgcCodeTexts
