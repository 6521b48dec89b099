/*
 * Holds the warranty text and the stored answer to it. Start-up code calls acceptanceNeeded, shows
 * disclaimerText if it returns true, and calls storeAcceptance once the operator agrees;
 * kAcceptedKey links the check and the store.
 */
#include "shell/Disclaimer.h"

#include "core/FileHandling.h"

#include <QStringList>

namespace Disclaimer {

QString disclaimerText()
{
    // Adjacent literals inside one QStringLiteral merge into a single element, so a source line
    // break adds none to the text; only a new list element starts a new line.
    const QStringList lines = {
        QStringLiteral("Disclaimer of Warranty!"),
        QStringLiteral("Kestrova and all of the accompanying files are delivered as is and without warranties as to "
                       "performance or merchantability or any other warranties whether expressed or implied."),
        QStringLiteral("Because of the various hardware and software environments into which Kestrova may be put, "
                       "no warranty of fitness for a particular purpose is offered."),
        QStringLiteral("Dravelund cannot be held responsible for any problems during installation or operation of "
                       "Kestrova. This includes, but is not limited to: reception and transmission of routine, "
                       "safety, urgent or distress priority messages, messages not sent or not received, FleetNET "
                       "and SafetyNET EGCs, information in messages, the distress editor, the distress generator, "
                       "alarm reset, latest distress information, distress test mode, system information, the "
                       "inbox, sent items, EGC and info logs, and the options and configuration settings."),
        QStringLiteral("When software problems are reported, Dravelund alone decides whether or not a software "
                       "update is issued."),
    };
    return lines.join(QStringLiteral("\r\n"));
}

bool acceptanceNeeded()
{
    // "yes" and "Yes" count as accepted. Blanks are not trimmed, so "YES " asks again, as do "NO"
    // and "".
    return FileHandling::GetIniValue(kAcceptedKey).toUpper() != QStringLiteral("YES");
}

bool storeAcceptance()
{
    // The final true asks for the immediate write; a result other than 1 counts as not written.
    return FileHandling::SetIniValue(kAcceptedKey, QStringLiteral("YES"), true) == 1;
}

} // namespace Disclaimer
