#pragma once
// The transceiver's set-up, kept across commands: the EGC receiver's options
// ("se", "se -e", "se -x", "se -sn" read them, the "se -<option> <value>"
// commands and "fx" write them), the EGC network IDs ("st -g", switched by
// "st -g e<n>" and "st -g d<n>"), the antenna supply ("se -f 0|1") and the
// LES listing of "stat -n" / "status -n", which waits for a LES number and
// answers with that LES's services until it gets an empty line.
#include "Configuration.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace sim {

struct StoredEnid {
    QString provider;
    qint32 enid = 0;
    bool enabled = true;
};

struct Setup {
    // What the transceiver knows: "fx" refused with ERROR 120 when false,
    // "se -f" refused with "Illegal argument (f)" when false.
    bool fixedPositions = true;
    bool antennaVoltage = true;

    // The EGC receiver.
    bool egcOnly = false;                 // -e
    bool systemMessages = true;           // -a
    bool safetyNet = true;                // -w
    std::array<int, 4> navareas {16, 0, 0, 0}; // -sn; the first is -s, 0 for none
    bool coastalWarnings = true;          // -n
    QString coastalAreas = QStringLiteral("AB"); // -x
    QString messageTypes = QStringLiteral("ABDL"); // -y
    QString fixed;                        // "fx": rows "55,N,12,E" joined by blanks
    bool fourteenVolt = true;             // "se -f 1"
    QList<StoredEnid> enids;
    // Printer, time zone, routing and local time ("localTime": false answers
    // "ti l" with ERROR 120).
    Configuration configuration;

    // The defaults: three ENIDs, the second disabled.
    Setup();
    // Reads the scenario's "setup" object over the defaults.
    bool read(const QJsonObject& o, QString* error);

    struct Answer {
        QByteArray body;
        bool ownPrompt = false; // the body ends in a prompt of its own: no ": " after it
    };
    // The answer to a set-up command, or nothing when the line is not one.
    // `tdmOrigin` names the ocean region the LES listing is of.
    std::optional<Answer> answer(const QString& line, const QString& tdmOrigin);

    // The LES ids the listing shows for a TDM origin ("312": Indian Ocean);
    // none while on no ocean region ("000").
    static QList<int> lesIdsFor(const QString& tdmOrigin);

private:
    QByteArray optionsBody() const;
    QByteArray enidBody() const;
    QByteArray lesListing(const QString& tdmOrigin) const;
    QByteArray servicesBody(int les) const;
    std::optional<Answer> setOption(const QString& option, const QString& value);

    bool m_inLesListing = false; // "stat -n"/"status -n" waits for a LES number
};

} // namespace sim
