#pragma once
// Setting up a new reporting program: the set-up windows "DNIDPUProgramForm"
// and "DNIDADSProgramForm" are filled from the DNID block, one list of DNID
// rows per ocean region, and their OK turns the choice into "pg -o" and
// "pg -p" (and "pg -i" for PU) lines.
#include "reporting/ReportingPrograms.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Module1 {
// Fill the set-up window from the "st -d" block, name the lowest closed
// program in its caption and show it.
void FillPUProgramDnidLists(const QString& block);
void FillADSProgramDnidLists(const QString& block);
} // namespace Module1

namespace ProgramSetup {

// The window of a flavour.
QString formName(Reporting::Flavour flavour);
// Its ocean lists, West, East, Pacific, Indian.
extern const std::array<const char*, 4> kOceanCombos;
// The fixed texts of an ocean list.
inline const QString kChooseText = QStringLiteral("Choose DNID from list");
inline const QString kNoDnidText = QStringLiteral("No DNID for this ocean");

// The 39-character row of a DNID line (provider in 25 columns, LES, DNID and
// member zero-padded), and the ocean it belongs to (0 to 3), or nothing when
// its LES is in no ocean or its numbers do not fit the row.
struct SetupRow {
    QString text;
    int ocean = -1;
};
std::optional<SetupRow> setupRowOf(const QString& dnidLine);
// The program entry "LLL,DDDDD,MMM" of a row, or nothing when the text is
// not a row of that form.
std::optional<QString> entryOf(const QString& rowText);

// Units of 8.64 seconds for hours and minutes, halves to the even neighbour.
int reportUnits(int hours, int minutes);

// What the operator chose in a set-up window.
struct Choice {
    QString caption;
    std::array<QString, 4> oceans; // the lists' current texts
    QString startHour;
    QString startMinute;
    bool immediately = false;
    QString intervalHour;
    QString intervalMinute;
};

// What OK does with a choice.
struct Outcome {
    // The operator must be told and nothing is sent; with keepOpen the window
    // stays so the choice can be put right.
    QString refusal;
    bool keepOpen = false;
    // The lines to queue, each queued alone (PU), or one batch (ADS).
    QStringList lines;
    QString batch;
    // 1 to 4: the program set up.
    int program = 0;
};
Outcome evaluate(Reporting::Flavour flavour, const Choice& choice);

// Carries out an outcome without a refusal: queues its lines, shows the ADS
// batch in debug mode, and for ADS writes the new program into the ADS
// reporting window.
void queueOutcome(Reporting::Flavour flavour, const Choice& choice, const Outcome& outcome);

// The message when the caption names no program (no closed program was free
// when the DNID list came).
inline const QString kNoClosedProgramText =
    QStringLiteral("No closed program is free to set up. Delete a program first, then choose New again.");

} // namespace ProgramSetup
