#pragma once
// The EGC alarm as the EGC store raises it: an urgent or distress EGC starts
// the blinking, sounding EGC alarm window as soon as its priority is known.
// Installed by the safety windows; uninstalled, nothing is raised.
#include "core/Seam.h"

#include <QtGlobal>

class EgcAlarm {
public:
    virtual ~EgcAlarm() = default;
    // Priority 2 (urgent) or 3 (distress).
    virtual void raise(qint16 priority) { Q_UNUSED(priority); }
};

inline EgcAlarm& egcAlarm()
{
    return Seam<EgcAlarm>::get();
}
