#pragma once
// The transmissions the transceiver has accepted, on their way out. A "tx"
// line that is not refused is queued as the transceiver's own file OUT.<n>;
// the notices of the next "st -l" report it taken over (INFO 82), a poll or
// more later delivered with the LES reference number (INFO 81) or failed
// (INFO 80), and, when the line asked for a delivery confirmation ("-v"),
// the LES's confirmation one poll after the delivery (INFO 141, or INFO 140
// with a failure code). A message sent later ("-h", "-y") stays taken over
// until the transceiver's clock reaches its time. The scenario can delay,
// fail or withhold each transmission.
#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace sim {

// What becomes of one accepted transmission.
struct DeliveryPlan {
    enum class Outcome { Delivered, Failed, Withheld };
    enum class Confirmation { Positive, Negative, Withheld };

    Outcome outcome = Outcome::Delivered;
    // "st -l" replies after the one reporting INFO 82 until the one with the
    // outcome; 0 puts both in the same reply.
    int afterPolls = 1;
    // The LES reference number; "" numbers the deliveries from 4001 on.
    QString reference;
    // The answer to "-v", one poll after the delivery.
    Confirmation confirmation = Confirmation::Positive;
};

class Delivery {
public:
    // The scenario's "delivery": one plan for every transmission, or a list
    // whose n-th entry is the n-th transmission's (the last one for the
    // rest). False with *error for a value that cannot be used.
    bool read(const QJsonValue& value, QString* error);

    // Queues the transmission of an accepted "tx" line; `clock` is the
    // transceiver's time, by which a send-later date and time is completed.
    // Returns a line for the simulator's log.
    QString accept(const QString& line, const QDateTime& clock);
    // The notices due in this "st -l" reply (each ended by CR LF), advancing
    // every transmission by one poll.
    QByteArray poll(const QDateTime& clock);

private:
    enum class Stage { Accepted, TakenOver, Delivered };
    struct Transmission {
        QString file;              // the transceiver's name, OUT.<nnn>
        QString les;
        bool confirm = false;
        std::optional<QDateTime> sendAt;
        DeliveryPlan plan;
        Stage stage = Stage::Accepted;
        int pollsLeft = 0;
    };

    DeliveryPlan planFor(int index) const;

    QList<DeliveryPlan> m_plans;
    QList<Transmission> m_queue;
    int m_accepted = 0;
};

} // namespace sim
