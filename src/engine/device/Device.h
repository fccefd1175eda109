// The device the game runs on: opening an address in the system's browser, the screen's sleep
// setting and this app's package id. Addresses are checked (http and https only) and handed to the
// front end's platform directly, never through a shell; every request is recorded for the dump.
#pragma once

#include "engine/device/DevicePlatform.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Device {
public:
    // Sleep time-out values besides a number of seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // Opens `address` in the system's browser. Refused (logged, recorded, nothing opened) unless it
    // is an http or https address. With no platform (headless), it is only recorded.
    bool OpenAddress(const std::string& address);
    const std::vector<std::string>& OpenedAddresses() const { return opened; }
    const std::vector<std::string>& RefusedAddresses() const { return refused; }

    // Seconds without input before the screen may sleep, `NeverSleep` or `SystemSetting`.
    void SetSleepTimeout(int value);
    int SleepTimeout() const { return sleepTimeout; }

    // This app's own package id (for the store page, and to tell its own row in a feed).
    const std::string& PackageId() const { return packageId; }
    // False (and unchanged) when `id` is not a package id.
    bool SetPackageId(std::string id);

    // Reverse-domain package ids: two or more parts split by dots, each a letter followed by
    // letters, digits or underscores, 255 characters at most ("com.example.app").
    static bool IsValidPackageId(std::string_view id);
    // `storePage` (an address that ends where the id goes, "...details?id=") followed by `id`;
    // empty when either is not what it should be.
    static std::string StorePageAddress(std::string_view storePage, std::string_view id);

    // Set by a front end; null for headless runs. The platform must outlive its use here.
    void SetPlatform(DevicePlatform* frontEnd);

private:
    DevicePlatform* platform = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> refused;
    int sleepTimeout = SystemSetting;
    std::string packageId = "com.parkhaven.game";
};

} // namespace engine
