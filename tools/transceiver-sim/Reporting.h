#pragma once
// The transceiver's data reporting: four programs, the position format and
// the stored DNIDs, kept across commands ("pg -c/-i/-s/-o/-p" change the
// programs, "st -d E/D..." switches DNIDs) and listed by "pg -d", "pg -d <n>",
// "se -z " and "st -d".
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sim {

struct ReportingProgram {
    QString type = QStringLiteral("closed"); // closed, local, remote
    QString state = QStringLiteral("none");  // none, started, stopped
    QStringList entries;                     // "LES,DNID,member"
};

struct StoredDnid {
    QString provider;
    int enabled = 1;
    int les = 0;
    qint64 dnid = 0;
    int member = 1;
    int subAdr = 0;
    int channel = 0;
    int random = 0;
};

struct Reporting {
    bool adsFormat = true;   // "se -z " answers POSFORMAT=ADS once asked for it
    bool error120 = false;   // "pg -d" is refused with ERROR 120
    bool spreadLayout = false; // the scenario's "statusLayout": "spread"
    QList<ReportingProgram> programs;
    QList<StoredDnid> dnids;

    // The defaults: Program 1 local and started, 2 and 3 closed, 4 remote and
    // stopped; two DNIDs, one enabled.
    Reporting();
    // Reads the scenario's "reporting" object over the defaults.
    bool read(const QJsonObject& o, QString* error);

    // The body for a reporting command, or nothing when the line is not one.
    std::optional<QByteArray> answer(const QString& line);

private:
    QByteArray programsBody() const;
    QByteArray dnidBody() const;
    QString flavourKey() const { return m_posFormatAds ? QStringLiteral("ADS") : QStringLiteral("PU"); }

    bool m_posFormatAds = false;
    QStringList m_defined; // the entries of the last "pg -o"
};

} // namespace sim
