#include "config/AntennaVoltage.h"

#include "core/MessageQueue.h"
#include "core/Windows.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/ReplyDispatch.h"
#include "platform/MessageBoxes.h"

namespace Module1 {
bool gAntennaVoltageNotSupported = false;
}

namespace {

const char* const kItems[] = {"ZRQ701ABFMenu", "ZRQ702LMenu", "ZRQ705ABMenu", "ZRQ705LMMenu"};
const QString kTitle = QStringLiteral("Antenna Voltage");

// The check marks live only in the menu: nothing is stored. No connection
// test: without one the line waits in the queue.
void select(int item, bool fourteenVolt)
{
    for (int i = 0; i < 4; ++i)
        linkView().setMenuChecked(QString::fromLatin1(kItems[i]), i == item);
    windows().setCaption(QStringLiteral("WaitForm"), QStringLiteral("Setting Antenna Voltage..."));
    windows().show(QStringLiteral("WaitForm"));
    Module1::QueueCommand(fourteenVolt ? QStringLiteral("se -f 1") : QStringLiteral("se -f 0"), true, true);
}

} // namespace

namespace Module1 {

void SelectAntennaQ701AB()
{
    select(0, true);
}

void SelectAntennaQ702L()
{
    select(1, false);
}

void SelectAntennaQ705AB()
{
    select(2, true);
}

void SelectAntennaQ705LM()
{
    select(3, false);
}

void ParseAntennaVoltageReply(const QString& reply)
{
    windows().hideIfVisible(QStringLiteral("WaitForm"));
    const qsizetype echo = reply.indexOf(QStringLiteral("se -f"), 0, Qt::CaseInsensitive);
    if (echo < 0)
        return;
    const int style = platform::MbOkOnly | platform::MbExclamation;
    if (reply.contains(QStringLiteral("Illegal argument (f)"), Qt::CaseInsensitive)) {
        gAntennaVoltageNotSupported = true;
        linkView().setMenuVisible(QStringLiteral("AntennaMenu"), false);
        QueueMessageBox(QStringLiteral("Setting of Antenna Voltage not supported!"), kTitle, style);
        return;
    }
    // The echo alone says nothing about success: a transceiver that refuses
    // the value answers with an error line, which the operator sees instead.
    const qsizetype error = reply.indexOf(QStringLiteral("\r\nERROR"), echo);
    if (error >= 0) {
        const qsizetype from = error + 2;
        qsizetype end = reply.indexOf(QLatin1Char('\r'), from);
        if (end < 0)
            end = reply.size();
        QueueMessageBox(reply.mid(from, end - from).trimmed(), kTitle, style);
        return;
    }
    const QString volt = reply.mid(echo + 6, 1) == QStringLiteral("0") ? QStringLiteral("9") : QStringLiteral("14");
    QueueMessageBox(QStringLiteral("Antenna Voltage set to: ") + volt + QStringLiteral(" Volt!"), kTitle, style);
}

} // namespace Module1

namespace AntennaVoltage {

void registerHandlers(const PlugLockAction& plugLockAction)
{
    ReplyDispatch::setHandler(ReplyDispatch::Row::SeF,
                              [](const QString& reply) { Module1::ParseAntennaVoltageReply(reply); });
    if (!plugLockAction)
        return;
    // The lock codes of the four antenna models, in menu order.
    plugLockAction(9, [] { Module1::SelectAntennaQ701AB(); });
    plugLockAction(10, [] { Module1::SelectAntennaQ702L(); });
    plugLockAction(11, [] { Module1::SelectAntennaQ705AB(); });
    plugLockAction(12, [] { Module1::SelectAntennaQ705LM(); });
}

} // namespace AntennaVoltage
