#include "app/web/WebDevice.h"

#include <emscripten.h>

namespace parkhaven::app {

namespace {
// A new tab, which cannot reach back into the game's page. Browsers open one only while a tap is
// being answered; otherwise they block it, and that is reported as a refusal.
EM_JS(int, parkhaven_open_address, (const char* address), {
    const opened = window.open(UTF8ToString(address), "_blank");
    if (!opened) {
        return 0;
    }
    opened.opener = null;
    return 1;
});

EM_JS(void, parkhaven_keep_awake, (int awake), {
    if (!navigator.wakeLock) {
        return;
    }
    if (awake) {
        if (!Module.parkhavenWakeLock) {
            navigator.wakeLock.request("screen")
                .then((lock) = > { Module.parkhavenWakeLock = lock; })
                .catch(() = > {});
        }
    } else if (Module.parkhavenWakeLock) {
        Module.parkhavenWakeLock.release();
        Module.parkhavenWakeLock = null;
    }
});
} // namespace

bool WebDevice::OpenAddress(const std::string& address) {
    return parkhaven_open_address(address.c_str()) != 0;
}

void WebDevice::AllowScreenSleep(bool allowed) {
    parkhaven_keep_awake(allowed ? 0 : 1);
}

} // namespace parkhaven::app
