// The web page's side of the device layer: an address opens in a new tab of the browser, and the
// screen is kept awake through the browser's wake lock while the game asks for it.
#pragma once

#include "engine/device/DevicePlatform.h"

namespace parkhaven::app {

class WebDevice : public engine::DevicePlatform {
public:
    bool OpenAddress(const std::string& address) override;
    void AllowScreenSleep(bool allowed) override;
};

} // namespace parkhaven::app
