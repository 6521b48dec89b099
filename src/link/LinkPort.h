#pragma once
// The one serial device of the program (the main window's serial control).
// Only the link pump writes to it; the serial settings code opens and closes
// it. Tests install a fake device.
namespace platform {
class SerialDevice;
}

namespace LinkPort {
// The device in force. Never null: a closed placeholder device until one is
// installed.
platform::SerialDevice& device();
// Installs `device` (not owned); nullptr restores the placeholder.
void setDevice(platform::SerialDevice* device);
} // namespace LinkPort
