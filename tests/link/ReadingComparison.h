#pragma once
// The grammar's reader beside the link's own reading, on the conversation
// test's conversations: KESTROVA_COMPARE_READING=1 prints, one line a
// conversation, the restarts the transceiver made, those the link acted on
// and those the reader read (and held for a copy fetched again);
// KESTROVA_DEBUG_READING=1 adds the transcript and the reader's restarts.
#include <string>

namespace reading_comparison {

void report(unsigned seed, int made, int acted, bool passed, const std::string& transcript);

} // namespace reading_comparison
