#pragma once
// The program's own version (what the version resource of the executable
// carries) and start-up's setting of the version globals from it.
namespace Definitions {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 13;
// The build counter, the third part of the version; the about box shows it.
inline constexpr int kVersionRevision = 16;

// Sets gVersionNumber ("113") and gVersionText ("1.13 ", trailing blank
// included) from the version above. gProductName keeps "Kestrova".
void SetVersionFromResource();

} // namespace Definitions
