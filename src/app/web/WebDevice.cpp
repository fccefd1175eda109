#include "app/web/WebDevice.h"

// WebLibrary.js: a new tab with the address (0 when the browser blocked it); the screen's wake lock.
extern "C" int parkhaven_open_address(const char* address);
extern "C" void parkhaven_keep_awake(int awake);

namespace parkhaven::app {

bool WebDevice::OpenAddress(const std::string& address) {
    return parkhaven_open_address(address.c_str()) != 0;
}

void WebDevice::AllowScreenSleep(bool allowed) {
    parkhaven_keep_awake(allowed ? 0 : 1);
}

} // namespace parkhaven::app
