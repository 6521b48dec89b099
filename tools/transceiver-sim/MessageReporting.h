#pragma once
// The transceiver's message position reporting: "rs" lists the set-up as an
// "Illegal argument" block of options closed by "Operation <0|1>:", and
// "rs -<option> <value> ..." lines change it.
#include <QByteArray>
#include <QString>

#include <optional>

namespace sim {

struct MessageReporting {
    bool supported = true; // false: "rs" answers "INFO 999:"
    QString month = QStringLiteral("*");
    QString dayOfMonth = QStringLiteral("*");
    QString dayOfWeek = QStringLiteral("*");
    QString hour = QStringLiteral("12");
    QString minute = QStringLiteral("0");
    QString noPrintCopy = QStringLiteral("0");
    QString confirmation = QStringLiteral("0");
    QString pin;
    QString destination;
    bool enabled = false;
    bool spreadLayout = false; // the scenario's "statusLayout": "spread"

    // The body for an "rs" line, or nothing when the line is not one.
    std::optional<QByteArray> answer(const QString& line);

private:
    QByteArray listing() const;
};

} // namespace sim
