#pragma once
// What the program buttons of the PU and ADS reporting windows do. Program
// numbers are 1 to 4 as shown; the commands carry 0 to 3. Confirmations and
// refusals are shown at once through the message-box presenter.
#include "reporting/ReportingPrograms.h"

namespace ReportingActions {
void deleteProgram(Reporting::Flavour flavour, int program);
// Any New button: the DNID list for a set-up window.
void newProgram(Reporting::Flavour flavour);
void startProgram(Reporting::Flavour flavour, int program);
void stopProgram(Reporting::Flavour flavour, int program);
void programStatus(Reporting::Flavour flavour, int program);
// The close button: the window's programs back to the design-time state.
void close(Reporting::Flavour flavour);
} // namespace ReportingActions
