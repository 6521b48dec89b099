#pragma once
// The warranty disclaimer the operator accepts on first use, and the
// settings-file value that records the acceptance.
#include <QString>

namespace Disclaimer {

// "[AS IS Accepted?]": "NO" in a new settings file, "YES" once accepted.
inline const QString kAcceptedKey = QStringLiteral("[AS IS Accepted?]");

// Five lines joined by CR LF, without a line break at the end. The disclaimer
// window and the about box show the same text.
QString disclaimerText();

// Start-up asks for the disclaimer while the stored value, upper-cased, is not
// "YES" (a missing key reads as "").
bool acceptanceNeeded();

// Stores "YES" and writes the settings file at once, so the acceptance is on
// disk before the rest of start-up runs. A failed write is reported by the
// settings-file code; the change stays in memory. True when it was written.
bool storeAcceptance();

} // namespace Disclaimer
