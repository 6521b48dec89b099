#pragma once
// The EGC receiver set-up: which broadcasts the transceiver takes (receiver
// only, system messages, SafetyNET, extra NAVAREAs, coastal warning areas,
// message types) and up to five fixed positions for area broadcasts. The
// request queues the queries, the replies fill the values the "EGC Setup"
// window shows, and the window's OK writes them back as one batch.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace EgcSetup {

inline const QString kEgcForm = QStringLiteral("EGCForm");

enum class Check { Cleared, Checked, Greyed };

// One fixed-position row: degrees as typed, hemispheres "", "N"/"S", "E"/"W".
struct FixedRow {
    QString latDeg;
    QString latHem;
    QString lonDeg;
    QString lonHem;
    bool isComplete() const
    {
        return !latDeg.isEmpty() && !latHem.isEmpty() && !lonDeg.isEmpty() && !lonHem.isEmpty();
    }
};

// What the window shows.
struct Values {
    Check egcOnly = Check::Cleared;
    bool systemMessages = false;
    bool safetyNet = false;
    bool addNavarea = false;
    std::array<int, 4> navareas {}; // 0 "None", 1 to 99 the area
    QString coastal;
    QString messageTypes;           // the checked letters, in any order
    std::array<FixedRow, 5> fixed;
    bool fixedEnabled = true;
};

// The message types in the order the transceiver takes their letters.
inline const QString kTypeLetters = QStringLiteral("ABCDEFHJKL");

// The values the replies fill and the window shows; a new request starts
// them afresh.
Values& values();

// The registry value (section "Config") of the fixed positions last written:
// each complete row as a blank and "<lat>,<N|S>,<lon>,<E|W>".
inline const QString kFixedPositionsKey = QStringLiteral("Fixed Positions");

// The fixed positions as "fx" carries them and the registry keeps them: a
// blank and the row for every complete row, in order.
QString fixedPositionsText(const std::array<FixedRow, 5>& rows);

// Why OK refuses the window's values: the control to focus, its message.
struct Refusal {
    QString control;
    QString text;
};
inline const QString kValidationCaption = QStringLiteral("Validation error");
// The fixed-position degrees (latitudes first, then longitudes) must be whole
// numbers within 0 to 90 and 0 to 180 (an empty field counts as 0), and the
// coastal areas only the letters A to Z; typed or pasted text is checked alike.
std::optional<Refusal> check(const Values& v);

// The command lines of OK, in order, and the fixed-position text saved with
// them.
QStringList okBatch(const Values& v, bool fixedPositionsSupported);

// OK of the window: refuses values that fail the check (nothing is queued or
// saved); otherwise, while connected, queues the batch and saves the fixed
// positions.
std::optional<Refusal> applyOk(const Values& v);

void reset();

} // namespace EgcSetup

namespace Module1 {

// The transceiver takes "fx"; set by every reply to "fx ".
extern bool gFixedPositionsSupported;

// Resets the window's values and, while connected, shows the busy box and
// queues "fx " with the stored positions, then "se", "se -x" and "se -sn".
// Without a connection the window is shown at once, empty.
void RequestEgcSetup();

void ParseFixedPositionsReply(const QString& reply);
void ParseEgcSetupReply(const QString& reply);
void ParseCoastalAreasReply(const QString& reply);
void ParseSpareNavareasReply(const QString& reply);

} // namespace Module1

namespace EGCHandling {
// The reply to the "se -e" that the main options reply asked for; shows the
// window.
void HandleEgcOnlyReply(const QString& reply);
} // namespace EGCHandling
