/*
 * Checks requests before they reach the front end's platform and remembers them whether or not one
 * is attached. Addresses end up in one of two bounded records, opened or refused. The sleep
 * setting is stored here too, so it can be replayed to a platform that arrives later.
 */
#include "engine/device/Device.h"

#include "engine/core/Log.h"
#include "engine/net/WebAddress.h"

#include <cctype>

namespace engine {

namespace {
// A long run must not grow the record without end.
constexpr std::size_t maxRecorded = 1000;

// A full list loses its oldest address, so the latest 1000 remain.
void Record(std::vector<std::string>& list, std::string address) {
    if (list.size() >= maxRecorded) {
        list.erase(list.begin());
    }
    list.push_back(std::move(address));
}
} // namespace

bool Device::OpenAddress(const std::string& address) {
    if (!WebAddress::IsWebAddress(address)) {
        Log::Warning("not opened, not an http or https address: " + address.substr(0, 200));
        Record(refused, address.substr(0, WebAddress::maxLength));
        return false;
    }
    // Recorded before the platform is asked, so headless runs and failed openings leave the same
    // trace.
    Record(opened, address);
    if (!platform) {
        Log::Info("open address (headless, not opened): " + address);
        return true;
    }
    if (!platform->OpenAddress(address)) {
        Log::Warning("the system could not open " + address);
        return false;
    }
    return true;
}

void Device::SetSleepTimeout(int value) {
    // Anything below -2 counts as SystemSetting; -5 is stored as -2.
    if (value < SystemSetting) {
        value = SystemSetting;
    }
    sleepTimeout = value;
    if (platform) {
        // The platform only learns whether sleep is allowed; the number of seconds stays here.
        platform->AllowScreenSleep(value != NeverSleep);
    }
}

bool Device::SetPackageId(std::string id) {
    if (!IsValidPackageId(id)) {
        return false;
    }
    packageId = std::move(id);
    return true;
}

bool Device::IsValidPackageId(std::string_view id) {
    if (id.empty() || id.size() > 255) {
        return false;
    }
    int parts = 0;
    // True until the current part has its first letter. "com.example" ends with two parts and
    // false, so it passes; "com" has one part, and "com.example." ends with true, so both fail.
    bool partStart = true;
    for (char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (partStart) {
                return false; // an empty part
            }
            partStart = true;
            continue;
        }
        if (u >= 0x80) {
            return false;
        }
        if (partStart) {
            if (!std::isalpha(u)) {
                return false;
            }
            partStart = false;
            ++parts;
        } else if (!std::isalnum(u) && c != '_') {
            return false;
        }
    }
    return !partStart && parts >= 2;
}

std::string Device::StorePageAddress(std::string_view storePage, std::string_view id) {
    if (!IsValidPackageId(id) || !WebAddress::IsWebAddress(storePage)) {
        return {};
    }
    return std::string(storePage) + std::string(id);
}

void Device::SetPlatform(DevicePlatform* frontEnd) {
    platform = frontEnd;
    // Hands over a choice made before the platform was attached; SystemSetting asks for nothing,
    // so it is not sent.
    if (platform && sleepTimeout != SystemSetting) {
        platform->AllowScreenSleep(sleepTimeout != NeverSleep);
    }
}

} // namespace engine
