#pragma once
// Start-up wiring of the antenna voltage and the vessel data: the "se -f"
// reply parser, the four antenna selections on the configuration lock and
// the window "VesselDataForm".
#include "config/AntennaVoltage.h"

namespace AntennaAndVesselData {
void wire(const AntennaVoltage::PlugLockAction& plugLockAction);
} // namespace AntennaAndVesselData
