/*
 * Connects the EGC store to the alarm window and the listing handler through one child object of
 * the owner, which keeps both installations alive.
 */
#include "safety/ui/EgcWindows.h"

#include "safety/CEGC.h"
#include "safety/EgcAlarm.h"
#include "safety/ui/AlarmWindows.h"

#include <QObject>

namespace EgcWindows {
namespace {

class AlarmWindow : public EgcAlarm {
public:
    void raise(qint16 priority) override { EGC_DistressMsgForm::start(priority); }
};

// Lives as the owner's child, so the installations end with the owner.
class Holder : public QObject {
public:
    explicit Holder(QObject* owner)
        : QObject(owner)
    {
        setObjectName(QStringLiteral("EgcStoreSeams"));
    }

private:
    EgcStore::ListingInstallation m_listing;
    AlarmWindow m_alarm;
    // Declared after m_alarm because it refers to it: members are destroyed in reverse order, so
    // the installation goes before its target.
    Seam<EgcAlarm>::Installation m_alarmInstalled {m_alarm};
};

} // namespace

void wire(QObject* owner)
{
    if (owner && !owner->findChild<QObject*>(QStringLiteral("EgcStoreSeams"), Qt::FindDirectChildrenOnly))
        new Holder(owner);
}

} // namespace EgcWindows
