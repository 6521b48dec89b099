#pragma once
// The transceiver's four data reporting programs as the PU and ADS reporting
// windows show them, and the replies to "pg -d" and "pg -d <n>" that fill
// them. The model below is what the windows draw; it lives as long as its
// window does (closing a window puts its model back to the design-time state).
#include <QString>

#include <array>

namespace Reporting {

enum class Flavour { PU, ADS };

// The window of a flavour: "PUReportingForm" or "ADSReportingForm".
QString formName(Flavour flavour);

// One ocean region's entry of a program: LES id (padded to three digits),
// DNID and member number as the reply gave them.
struct Entry {
    QString les;
    QString dnid;
    QString mem;
};

struct Program {
    QString type = QStringLiteral("Type:");
    QString status = QStringLiteral("Status:");
    bool startShown = true;
    bool stopShown = true;
    bool deleteShown = true;
    bool newShown = true;
    // West, East, Pacific, Indian.
    std::array<Entry, 4> entries;

    // The handlers' tests on the type label (exact case).
    bool isLocal() const { return type.contains(QStringLiteral("Local")); }
    bool isRemote() const { return type.contains(QStringLiteral("Remote")); }
    void setButtons(bool start, bool stop, bool del, bool neu);
};

// Programs 1 to 4 (transceiver numbers 0 to 3).
struct Panel {
    std::array<Program, 4> programs;
    void clearEntries();
};

// The model of a flavour's window.
Panel& panel(Flavour flavour);
// Back to what a freshly created window shows.
void resetPanel(Flavour flavour);

// One program line of the reply read with the flavour's keys: type, status,
// buttons and entries applied to `program` (entries only added, never cleared).
void applyProgramLine(Program& program, const QString& line, Flavour flavour);
// A whole "pg -d" reply applied to `panel`: entries cleared, then the four
// program lines. False (nothing but the entries cleared) without the
// "Connection" header.
bool applyProgramsReply(Panel& panel, const QString& reply, Flavour flavour);

} // namespace Reporting

namespace Module1 {
// Puts `fill` in front of `text` until it is at least `length` long; changes
// `text` and returns it.
QString PadLeft(QString& text, int length, const QString& fill);

// The reply to "pg -d", for the PU and for the ADS window.
void ParsePUProgramsReply(const QString& reply);
void ParseADSProgramsReply(const QString& reply);
// The reply to "pg -d 0" ... "pg -d 3": caption and text of ProgramStatusForm.
void ParseProgramStatusReply(const QString& reply);
} // namespace Module1
