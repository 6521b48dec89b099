/*
 * Installs the consumer of remote-configuration packets at start-up and makes the password dialog
 * reachable by name. The consumer sits in a plain QObject child of the owner, so Qt's parent-child
 * deletion ends it with no further call.
 */
#include "remote/ui/RemoteConfigWindows.h"

#include "core/ui/WindowRegistry.h"
#include "remote/RemoteConfigReception.h"
#include "remote/ui/RemotePasswordForm.h"

#include <QObject>
#include <QWidget>

namespace RemoteConfigWindows {
namespace {

const QString kHolderName = QStringLiteral("RemoteConfigReception");

// Lives as the owner's child, so the installation ends with the owner.
class Holder : public QObject {
public:
    Holder(QObject* owner, std::function<void()> rebuildFormsMenu)
        : QObject(owner)
        , m_reception(std::move(rebuildFormsMenu))
    {
        setObjectName(kHolderName);
    }

private:
    RemoteConfigReception m_reception;
    // Declared after m_reception because members are destroyed in reverse order: the installation
    // ends before the consumer it refers to is gone.
    Seam<RemoteConfigPackets>::Installation m_installed {m_reception};
};

} // namespace

void wire(QWidget* owner, std::function<void()> rebuildFormsMenu)
{
    RemotePasswordForm::setOwner(owner);
    WindowRegistry::instance().add(QStringLiteral("RemotePasswordForm"),
                                   [](bool load) -> QWidget* { return RemotePasswordForm::form(load); });
    // A second call with the same owner finds the holder by name and adds none.
    if (owner && !owner->findChild<QObject*>(kHolderName, Qt::FindDirectChildrenOnly))
        new Holder(owner, std::move(rebuildFormsMenu));
}

} // namespace RemoteConfigWindows
