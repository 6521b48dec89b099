/*
 * Plays the part of the network behind the simulated transceiver: it takes messages for sending
 * and later reports what became of them. Delivery::read loads the plans of a scenario, accept
 * queues a message for each "tx" line with its own copy of a plan, and poll moves the queued
 * messages through their stages and returns the notices due. Plans are handed out by the count of
 * accepted messages, so they should be read before the first one is accepted. A message leaves the
 * queue after its last notice, while one whose outcome is withheld stays in it.
 */
#include "Delivery.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace sim {
namespace {

const QByteArray kCrLf("\r\n");
constexpr char kEtx = '\x03';

// Returns false in every case, so a caller can report and leave in one statement. The error
// pointer may be null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool readPlan(const QJsonObject& o, DeliveryPlan& plan, QString* error)
{
    // A value that is missing or is not a string counts as "delivered". Any other text is refused.
    const QString outcome = o.value(QLatin1String("outcome")).toString(QStringLiteral("delivered"));
    if (outcome == QLatin1String("delivered"))
        plan.outcome = DeliveryPlan::Outcome::Delivered;
    else if (outcome == QLatin1String("failed"))
        plan.outcome = DeliveryPlan::Outcome::Failed;
    else if (outcome == QLatin1String("withheld"))
        plan.outcome = DeliveryPlan::Outcome::Withheld;
    else
        return fail(error, QStringLiteral("delivery.outcome \"%1\" is not delivered, failed or withheld").arg(outcome));
    // A missing or non-integer value keeps the default of the plan.
    plan.afterPolls = o.value(QLatin1String("afterPolls")).toInt(plan.afterPolls);
    if (plan.afterPolls < 0)
        return fail(error, QStringLiteral("delivery.afterPolls is negative"));
    // Going through a variant lets the scenario write the reference as a number or as a string. If
    // it is missing, the text is empty and accept makes up a number.
    plan.reference = o.value(QLatin1String("reference")).toVariant().toString();
    // The notice's reference line ends at its line break.
    if (plan.reference.contains(QLatin1Char('\r')) || plan.reference.contains(QLatin1Char('\n')))
        return fail(error, QStringLiteral("delivery.reference holds a line break"));
    const QString confirmation = o.value(QLatin1String("confirmation")).toString(QStringLiteral("positive"));
    if (confirmation == QLatin1String("positive"))
        plan.confirmation = DeliveryPlan::Confirmation::Positive;
    else if (confirmation == QLatin1String("negative"))
        plan.confirmation = DeliveryPlan::Confirmation::Negative;
    else if (confirmation == QLatin1String("withheld"))
        plan.confirmation = DeliveryPlan::Confirmation::Withheld;
    else
        return fail(error,
                    QStringLiteral("delivery.confirmation \"%1\" is not positive, negative or withheld").arg(confirmation));
    return true;
}

// The send-later moment of "-y yy-mm-dd" and "-h hh:mm" (hour 24 is the next
// day's midnight); a date alone is that day's midnight, a time alone today's.
// Nothing for values that do not read.
std::optional<QDateTime> sendLater(const QString& date, const QString& time, const QDateTime& clock)
{
    // The result is empty both for no options and for unreadable ones, so in either case the
    // message is not held back.
    if (date.isEmpty() && time.isEmpty())
        return std::nullopt;
    QDate day = clock.date();
    if (!date.isEmpty()) {
        // Qt reads "27" as 1927, so the hundred years added below make it 2027.
        day = QDate::fromString(date, QStringLiteral("yy-MM-dd"));
        if (!day.isValid())
            return std::nullopt;
        // Two-digit years are this century's.
        if (day.year() < 2000)
            day = day.addYears(100);
    }
    int hour = 0;
    int minute = 0;
    if (!time.isEmpty()) {
        const QStringList hm = time.split(QLatin1Char(':'));
        bool hourOk = false;
        bool minuteOk = false;
        hour = hm.value(0).toInt(&hourOk);
        minute = hm.value(1).toInt(&minuteOk);
        // A missing minute part fails here through the count and the conversion. Hour 24 may have
        // minutes as well: "24:30" is half past midnight on the next day.
        if (hm.size() != 2 || !hourOk || !minuteOk || hour < 0 || hour > 24 || minute < 0 || minute > 59)
            return std::nullopt;
    }
    // Seconds are added to midnight because QTime has no hour 24. UTC has no clock changes, so
    // "07:30" is always 27000 seconds after midnight.
    return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(hour * 3600 + minute * 60);
}

// The clock read as it shows, whatever its zone.
QDateTime shown(const QDateTime& clock)
{
    // QDateTime compares moments, not clock faces. Giving the clock and the send-later time the
    // same zone makes 07:30 equal to 07:30, wherever the clock was taken.
    return QDateTime(clock.date(), clock.time(), Qt::UTC);
}

} // namespace

bool Delivery::read(const QJsonValue& value, QString* error)
{
    // The old plans go first, so a failed read does not bring them back. Entries read before the
    // faulty one remain.
    m_plans.clear();
    if (value.isUndefined() || value.isNull())
        return true;
    QJsonArray plans;
    // A single object is treated as a list of one, and its plan then applies to all messages.
    if (value.isObject())
        plans.append(value);
    else if (value.isArray())
        plans = value.toArray();
    else
        return fail(error, QStringLiteral("delivery is neither an object nor a list"));
    for (const QJsonValue& v : plans) {
        if (!v.isObject())
            return fail(error, QStringLiteral("a delivery entry is not an object"));
        DeliveryPlan plan;
        if (!readPlan(v.toObject(), plan, error))
            return false;
        m_plans.append(plan);
    }
    return true;
}

DeliveryPlan Delivery::planFor(int index) const
{
    // Must come before the lookup, since constLast is evaluated even when the index is valid and
    // needs a list that is not empty.
    if (m_plans.isEmpty())
        return DeliveryPlan();
    // Past the end the last plan is repeated: with two plans, the third message and all later ones
    // get the second.
    return m_plans.value(index, m_plans.constLast());
}

QString Delivery::accept(const QString& line, const QDateTime& clock)
{
    // "tx <file> -c <LES> [-h hh:mm] [-y yy-mm-dd] -s <n> -t <n> -l <n>
    // [-e <extension>] [-a] [-n] [-v]": the options with a value take the
    // next word.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Transmission t;
    QString date;
    QString time;
    // Starts behind the command and the file name. Words that are not known, such as "-a" and
    // "-n", are passed over.
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("-v")) {
            t.confirm = true;
        } else if (w == QLatin1String("-c")) {
            // An option at the end of the line without its value gives an empty string here and
            // does not fail.
            t.les = words.value(++i);
        } else if (w == QLatin1String("-h")) {
            time = words.value(++i);
        } else if (w == QLatin1String("-y")) {
            date = words.value(++i);
        } else if (w == QLatin1String("-s") || w == QLatin1String("-t") || w == QLatin1String("-l")
                   || w == QLatin1String("-e")) {
            // Steps over the value so that it is not taken for an option itself.
            ++i;
        }
    }
    t.sendAt = sendLater(date, time, shown(clock));
    // The count before the increase is the index of the plan, starting at 0. The increased count
    // makes the reference, so the first message without one gets 4001.
    t.plan = planFor(m_accepted);
    ++m_accepted;
    if (t.plan.reference.isEmpty())
        t.plan.reference = QString::number(4000 + m_accepted);
    // The transceiver numbers its outgoing files 001 to 999, then again from 001.
    t.file = QStringLiteral("OUT.%1").arg((m_accepted - 1) % 999 + 1, 3, 10, QLatin1Char('0'));
    m_queue.append(t);
    QString note = QStringLiteral("%1 queued as %2").arg(words.value(1), t.file);
    if (t.sendAt)
        note += QStringLiteral(", to go at %1").arg(t.sendAt->toString(QStringLiteral("yy-MM-dd hh:mm")));
    return note;
}

QByteArray Delivery::poll(const QDateTime& clock)
{
    const QDateTime now = shown(clock);
    QByteArray notices;
    // The index is moved on at the end of the body, and just for messages that stay: after a
    // removal the next message has taken the same position.
    for (qsizetype i = 0; i < m_queue.size();) {
        Transmission& t = m_queue[i];
        bool done = false;
        switch (t.stage) {
        case Stage::Accepted:
            notices += "INFO 82: Message stored as " + t.file.toLatin1() + " for transmission" + kCrLf;
            t.stage = Stage::TakenOver;
            t.pollsLeft = t.plan.afterPolls;
            // With afterPolls 0 the message falls through and may be delivered in the same poll.
            // With 2, the first poll reports it stored, the second counts down to 1, and the third
            // reaches 0 and delivers.
            if (t.pollsLeft > 0)
                break;
            [[fallthrough]];
        case Stage::TakenOver:
            if (t.pollsLeft > 0)
                --t.pollsLeft;
            // The send-later time counts as reached when the clock shows exactly that minute. The
            // countdown goes on while the message waits for it. A withheld outcome stops here in
            // every poll.
            if (t.pollsLeft > 0 || (t.sendAt && now < *t.sendAt)
                || t.plan.outcome == DeliveryPlan::Outcome::Withheld)
                break;
            // A failed message is finished at once, so no confirmation follows even if "-v" asked
            // for one.
            if (t.plan.outcome == DeliveryPlan::Outcome::Failed) {
                // The file name is read up to the end of text.
                notices += "INFO 80: Transfer failed" + kCrLf + "File " + t.file.toLatin1() + kEtx + kCrLf;
                done = true;
                break;
            }
            notices += "INFO 81: Delivered" + kCrLf + "File " + t.file.toLatin1() + kCrLf
                       + "Reference number:" + t.plan.reference.toLatin1() + kCrLf;
            t.stage = Stage::Delivered;
            // The message stays for one more stage just when "-v" was given and a confirmation is
            // planned. It then comes with the next poll, not with this one.
            done = !t.confirm || t.plan.confirmation == DeliveryPlan::Confirmation::Withheld;
            break;
        // A withheld confirmation has already been removed at the stage before, so whatever is not
        // positive here is negative.
        case Stage::Delivered:
            // The LES number is followed by a blank: it is read up to there.
            if (t.plan.confirmation == DeliveryPlan::Confirmation::Positive)
                notices += "INFO 141: Confirmation from LES " + t.les.toLatin1() + " positive" + kCrLf + "File "
                           + t.file.toLatin1() + kCrLf + "Reference number:" + t.plan.reference.toLatin1() + kCrLf;
            else
                notices += "INFO 140: Confirmation from LES " + t.les.toLatin1() + " negative" + kCrLf + "File "
                           + t.file.toLatin1() + kCrLf + "Reference number:" + t.plan.reference.toLatin1() + kCrLf
                           + "Failure code: NC" + kCrLf;
            done = true;
            break;
        }
        if (done)
            m_queue.removeAt(i);
        else
            ++i;
    }
    return notices;
}

} // namespace sim
