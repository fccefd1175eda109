// The window's side of the device layer: addresses go to the system's URL opener (no shell
// involved), and the screen saver follows the game's sleep setting.
#pragma once

#include "engine/device/DevicePlatform.h"

namespace parkhaven::app {

class WindowDevice : public engine::DevicePlatform {
public:
    bool OpenAddress(const std::string& address) override;
    void AllowScreenSleep(bool allowed) override;
};

} // namespace parkhaven::app
