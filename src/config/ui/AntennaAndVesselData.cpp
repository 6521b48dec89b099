/*
 * Registers the antenna voltage handlers with the given lock action, and the vessel data window by
 * name with a callback that forwards the load flag.
 */
#include "config/ui/AntennaAndVesselData.h"

#include "config/ui/VesselDataForm.h"
#include "core/ui/WindowRegistry.h"

namespace AntennaAndVesselData {

void wire(const AntennaVoltage::PlugLockAction& plugLockAction)
{
    AntennaVoltage::registerHandlers(plugLockAction);
    WindowRegistry::instance().add(QStringLiteral("VesselDataForm"),
                                   [](bool load) -> QWidget* { return VesselDataForm::window(load); });
}

} // namespace AntennaAndVesselData
