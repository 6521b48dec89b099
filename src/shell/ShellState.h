#pragma once
// State of the main window shell that other parts of the program read.
#include <QtGlobal>

namespace Module1 {
// Position 1 to 10 of the busy boxes' bars; 0 before the progress timer's
// first tick.
extern quint8 gProgressStep;
}
