#include "link/CommandWindows.h"

#include "link/LinkState.h"
#include "platform/MessageBoxes.h"

#include <cmath>
#include <limits>

namespace CommandWindows {

bool SendCommandLine(const QString& text)
{
    if (text.isEmpty())
        return false;
    return Module1::QueueCommand(text.trimmed(), true, true);
}

std::optional<qint16> NoticeNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // A 16-bit conversion rounds halves to the even number.
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(rounded);
}

SimInfoOutcome SimulateNotice(const QString& text)
{
    if (const std::optional<qint16> n = NoticeNumber(text)) {
        // One call, so the two lines keep their order at the front: the
        // transceiver reports the simulated notice in its answer to "st -l".
        Module1::QueueCommand(QStringLiteral("db usrrep %1 1\r\nst -l").arg(*n), false, true);
        return SimInfoOutcome::Queued;
    }
    if (!text.trimmed().isEmpty()) {
        platform::msgBox(kNotANumberText, platform::MbOkOnly, QStringLiteral("Error"));
        return SimInfoOutcome::NotANumber;
    }
    return SimInfoOutcome::Close;
}

} // namespace CommandWindows
