#pragma once
// What the simulated transceiver is and says: its persona (the identity it
// reports), the values of its status replies, pending notices, stored files,
// canned replies and unsolicited text. Loaded from a JSON scenario file; see
// README.md.
#include "Delivery.h"
#include "MessageReporting.h"
#include "Reporting.h"
#include "Setup.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace sim {

// One identity the transceiver can report.
struct Persona {
    QString name;
    QString typeText;         // shown in the identity reply, carries the keywords
    bool q720ab = false;      // its software banner names "Inmarsat-C Software"
    bool distressTestMode = true; // answers "se -q" instead of "NOT implemented"
    bool messageReporting = true; // answers "rs"; otherwise "INFO 999:"
};

// The personas, in the order of the identity table.
const QList<Persona>& personas();
std::optional<Persona> findPersona(const QString& name);

struct StatusValues {
    int signal = 4;                 // 0..5
    QString tdmOrigin = QStringLiteral("312");
    QString protocol = QStringLiteral("Free");
    bool loggedIn = true;
    bool synchronized = true;
    QString channel = QStringLiteral("NCS");
    QString mobileNumber = QStringLiteral("423456789");
    QString serialNumber = QStringLiteral("KS-004217");
    QString preferredOcean = QStringLiteral("I");
    QString version = QStringLiteral("1.43");
    QString gpsStatus = QStringLiteral("OK");
    // Eight blank-separated fields: degrees minutes hundredths N|S, same for E|W.
    QString position = QStringLiteral("55 40 12 N 012 05 30 E");
    QString course = QStringLiteral("123");
    QString speed = QStringLiteral("012");
    bool positionValid = true;
    // The transceiver's clock; the PC's UTC time when not set.
    std::optional<QDateTime> clock;
    // False: no GPS fix, so the status block's clock shows dashes instead
    // of a date and time.
    bool gpsFix = true;
};

// The distress generator and the land-mobile alert settings the transceiver
// holds; the set commands change them for the rest of the run.
struct DistressValues {
    // The generator's LES; empty: the second of the "st -n" list, so that the
    // LES it names lies in the region the status reports.
    QString les;
    QString nature = QStringLiteral("U");
    QString position = QStringLiteral("55 40 12 N 012 05 30 E");
    QString time = QStringLiteral("09:05");
    QString course = QStringLiteral("123");
    QString speed = QStringLiteral("12");
    QStringList alertLes {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("210"), QStringLiteral("305")};
    QString landStation = QStringLiteral("102"); // the land-mobile generator's LES
    QString lesList;              // "st -n": blank-separated ids; by the TDM origin's region when empty
    QString generatorError;       // an "ERROR <n>: ..." line: every bare "se -g" answers with it
    QString latestAlert = QStringLiteral("Accepted");
    QString latestTest = QStringLiteral("Not tested");
};

// Where an answer is interrupted: a pause, and the transceiver restarting in
// the middle of it. Each point is a byte offset into the answer as it goes
// out (echo, body, prompt), or the place right after the first occurrence of
// a text in it; no point when neither is given or the text is not there.
struct Interruption {
    qsizetype pauseAt = -1;
    QByteArray pauseAfter;
    int pauseMs = 0;
    // The answer stops here and the restart notice follows; the rest of it
    // never comes. An offset at or past the answer's end: right after it.
    qsizetype restartAt = -1;
    QByteArray restartAfter;

    bool pauses() const { return pauseMs > 0 && (pauseAt >= 0 || !pauseAfter.isEmpty()); }
    bool restarts() const { return restartAt >= 0 || !restartAfter.isEmpty(); }
};

// What the transceiver prints when it has restarted.
inline const QByteArray kRestartNotice = QByteArrayLiteral("Starting application program.\r\n: ");

struct CannedReply {
    QString command;              // the whole line, or a prefix ending in "*"
    std::optional<QByteArray> body; // nothing: the built-in answer's body
    bool echo = true;
    bool prompt = true;
    bool silent = false;          // no echo, no answer at all
    int delayMs = 0;              // before the answer (the echo comes at once)
    bool lateEcho = false;        // the echo waits for delayMs with the answer
    int pieces = 1;               // the answer split into this many writes
    int gapMs = 0;                // between pieces
    int times = 0;                // 0: every time; n: the first n times only
    int used = 0;
    Interruption interruption;    // a pause or a restart inside the answer

    bool matches(const QString& line) const;
};

struct Unsolicited {
    int afterMs = -1;             // after start, or
    QString afterCommand;         // after the answer to this command (first time)
    QByteArray text;
    bool done = false;
};

// The receive log's columns of one received file ("st -r").
struct ReceivedFile {
    QString les = QStringLiteral("102");
    QString priority = QStringLiteral("0");
    QString presentation = QStringLiteral("0");
    QString time = QStringLiteral("26-12-14  09:05"); // "yy-mm-dd  hh:mm"
    QString reference = QStringLiteral("1234567");
    QString routing = QStringLiteral("ROUTE01");
};

// The EGC log's columns of one EGC file ("st -e"); also its listed date and
// time and the two header lines of "ty".
struct EgcRecord {
    QString les = QStringLiteral("112");
    QString service = QStringLiteral("31");
    QString priority = QStringLiteral("0");
    QString bits = QStringLiteral("7");
    QString date = QStringLiteral("26-12-14"); // "yy-mm-dd"
    QString time = QStringLiteral("09:05");    // "hh:mm"
    QString reference = QStringLiteral("345");
    QString routing = QStringLiteral("+M");    // one word; "+M" or "Mem" marks it for saving
    bool inLog = true;                         // false: "st -e" leaves it out
};

// How the EGC listing, the EGC log and a typed EGC's header lines are laid
// out, in what the transceiver is not bound to: blanks, titles, totals,
// column headings, the case of "EGC", seconds in the listing's times, the
// header lines' words. The columns and their order stay.
enum class EgcLayout {
    Plain,  // as the simulator always printed them
    Wide,   // wide columns, "egc", times with seconds, the name far from the routing
    Titled, // titles, column headings, totals, blanks after the name
};

struct Scenario {
    Persona persona;
    StatusValues status;
    DistressValues distress;
    QList<QByteArray> notices;    // each "INFO <n>: ..." or "ERROR <n>: ..." block
    bool repeatNotices = false;   // every "st -l" reports them, not only the first
    QMap<QString, QByteArray> files; // name (upper case) -> content
    QSet<QString> markedFiles;    // listed with the mark "#" (not to be fetched)
    QMap<QString, ReceivedFile> receivedFiles; // "st -r" columns by IN file name (defaults otherwise)
    // Where "st -r" puts what its columns leave open: "nameLast" (the name
    // in column 54), "nameAfterTime" (the name in columns 28-33, text in
    // columns 4-7, no trailing blanks) or "nameAfterTab" (a tab before the
    // name and a field after it).
    QString receiveLogLayout = QStringLiteral("nameLast");
    QMap<QString, int> listedSizes; // sizes "ls" shows instead of the true ones
    QMap<QString, EgcRecord> egcLog; // "st -e" columns by EGC file name (defaults otherwise)
    EgcLayout egcLayout = EgcLayout::Plain;
    QList<CannedReply> replies;
    QList<Unsolicited> unsolicited;
    int uploadTimeoutMs = 10000;
    // The data reporting programs and the stored DNIDs.
    Reporting reporting;
    // The EGC receiver's options, the ENIDs, the antenna supply, the LES listing.
    Setup setup;
    // Message position reporting, as "rs" lists it.
    MessageReporting messageReporting;
    // The accepted transmissions and what becomes of them.
    Delivery delivery;
    // "statusLayout": how the status, identity, position and setting answers
    // print what the transceiver leaves open. "standard" (false) as always;
    // "spread" (true): other columns and labels for the lines the program
    // does not read, lines in another order, blanks and further words behind
    // values, extra lines. What the program reads stays where it must be.
    bool spreadStatusLayout = false;

    // The default scenario with the given persona.
    static Scenario withPersona(const Persona& persona);
    // Reads a JSON scenario; nothing and *error when it cannot be used.
    static std::optional<Scenario> load(const QString& path, QString* error);
};

// Text from the scenario goes on the line one character per byte.
QByteArray toLine(const QString& text);

} // namespace sim
