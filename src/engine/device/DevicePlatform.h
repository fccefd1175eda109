// What a front end does for the device layer: open an address in the system's browser (or its
// store), and let the screen sleep or keep it awake. The window implements it; a headless run has
// none, so nothing is opened and the device only records the addresses.
#pragma once

#include <string>

namespace engine {

class DevicePlatform {
public:
    virtual ~DevicePlatform() = default;
    // Hands a checked http or https address to the system; false when the system refused it.
    virtual bool OpenAddress(const std::string& address) = 0;
    // True: the screen may sleep after the system's own time-out; false: it stays awake.
    virtual void AllowScreenSleep(bool allowed) = 0;
};

} // namespace engine
