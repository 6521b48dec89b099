#include "safety/LatestDistress.h"

#include "core/Windows.h"
#include "safety/DistressGenerator.h"

namespace CmdLatestDistress {
namespace {

// The value begins 23 characters after the first character of its label and
// runs to the next ETX.
QString valueAfter(const QString& reply, const QString& label)
{
    const qsizetype at = reply.indexOf(label, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype start = at + 23;
    const qsizetype etx = reply.indexOf(QChar(3), at);
    if (etx < start)
        return QString();
    return reply.mid(start, etx - start).trimmed();
}

QString shown(const QString& value, const QString& accepted)
{
    return value.toLower() == QLatin1String("accepted") ? accepted : value;
}

} // namespace

// "st -a". Demands the labels "Latest Distress  " and "Latest Distress
// test", each value from 23 characters after its label's start to the next
// ETX; blanks around a value and anything after its ETX are open.
Values read(const QString& reply)
{
    return {shown(valueAfter(reply, QStringLiteral("Latest Distress  ")), QStringLiteral("received by MRCC")),
            shown(valueAfter(reply, QStringLiteral("Latest Distress test")), QStringLiteral("successful"))};
}

void HandleReply(const QString& reply)
{
    const Values v = read(reply);
    Windows& w = windows();
    w.setControlText(Distress::kLatestForm, QStringLiteral("LatestDistressField"), v.alert);
    w.setControlText(Distress::kLatestForm, QStringLiteral("LatestDistressTestField"), v.test);
    w.hideIfVisible(QStringLiteral("WaitForm"));
    w.show(Distress::kLatestForm);
}

} // namespace CmdLatestDistress
