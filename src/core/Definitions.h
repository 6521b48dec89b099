#pragma once
// Product name, version and the fixed vocabularies: the ocean-region index,
// the land earth station (LES) record and the built-in LES tables.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Ocean region index: 0 AOR-W, 1 AOR-E, 2 POR, 3 IOR, 4 none (not logged in or
// unknown). Values 0 to 3 index every per-region array.
using OceanRegion = quint8;

// One land earth station of an ocean region.
struct LesEntry {
    QString Id;   // three-digit LES id, "001".."364"
    QString Name; // the station's name

    friend bool operator==(const LesEntry&, const LesEntry&) = default;
};

namespace Definitions {

// Number of real ocean regions (0 to 3); the value kNoOcean means none.
constexpr OceanRegion kOceanCount = 4;
constexpr OceanRegion kNoOcean = 4;

// "Kestrova": the application name of the registry settings, the base name of
// the settings file and the caption of several boxes.
extern QString gProductName;
// Major version followed by the two-digit minor version ("113" for 1.13); set
// by start-up.
extern QString gVersionNumber;
// "1.13 " (with its trailing blank); set by start-up.
extern QString gVersionText;

// The vocabularies below are empty until start-up fills them with the Init
// functions (in this order) and are not changed afterwards.
extern QStringList gLesFileNames;         // 4, indexed by ocean region
extern QStringList gOceanNames;           // 5, indexed by ocean region (4 = "No Ocean")
extern QStringList gOceanShortNames;      // 5, as the status reply names them
extern QStringList gDestinationTypeNames; // 8, indexed by destination type
extern QStringList gMobileTypeNames;      // 6, indexed by the session's mobile type
extern QStringList gProductModelNames;    // 12, indexed by the session's product model

void InitLesFileNames();
void InitOceanNames();
void InitOceanShortNames();
void InitDestinationTypeNames();
void InitMobileTypeNames();
void InitProductModelNames();
// All six, in start-up order.
void initVocabularies();

// The built-in LES tables, a new list on each call.
QList<LesEntry> DefaultLesAorW();
QList<LesEntry> DefaultLesAorE();
QList<LesEntry> DefaultLesPor();
QList<LesEntry> DefaultLesIor();
// The built-in table of ocean 0 to 3; an empty list for any other value.
QList<LesEntry> GetDefaultLesTable(qint16 ocean);

} // namespace Definitions
