// Opening addresses: only http and https reach the system, every request is recorded; package
// ids are checked before a store page is built from them.
#include "engine/device/Device.h"

#include <gtest/gtest.h>

using engine::Device;

namespace {

// Checks what Device passes on to the system and what it keeps for itself. FakePlatform takes the
// system's place: it logs each call and returns a preset answer, so a test can compare what
// reached it with Device's own lists of opened and refused addresses. Device also works with no
// platform attached, and SetPlatform can come later.
class FakePlatform : public engine::DevicePlatform {
public:
    std::vector<std::string> opened;
    std::vector<bool> sleep;
    bool answer = true;
    bool OpenAddress(const std::string& address) override {
        opened.push_back(address);
        return answer;
    }
    void AllowScreenSleep(bool allowed) override { sleep.push_back(allowed); }
};

TEST(Device, PackageIdsFollowTheReverseDomainRules) {
    // The last row is well formed but 128 + 1 + 127 = 256 characters long, so only its length can
    // refuse it.
    const std::pair<std::string, bool> cases[] = {
        {"com.example.app", true},
        {"com.Example_2.app3", true},
        {"a.b", true},
        {"com", false},
        {"", false},
        {".com.app", false},
        {"com..app", false},
        {"com.app.", false},
        {"com.1app", false},
        {"com._app", false},
        {"com.ex-ample", false},
        {"com.app&x=1", false},
        {"com.app/../x", false},
        {"com.\xC3\xA9t\xC3\xA9", false},
        {std::string(128, 'a') + "." + std::string(127, 'b'), false},
    };
    for (const auto& [id, ok] : cases) {
        EXPECT_EQ(Device::IsValidPackageId(id), ok) << id;
    }
    EXPECT_EQ(Device::StorePageAddress("https://store.example/details?id=", "com.example.app"),
              "https://store.example/details?id=com.example.app");
    EXPECT_EQ(Device::StorePageAddress("https://store.example/details?id=", "com.app&evil=1"), "");
    // The id is valid here; the base address is refused because it is not http or https. Either
    // fault gives an empty string.
    EXPECT_EQ(Device::StorePageAddress("market://details?id=", "com.example.app"), "");
}

TEST(Device, OpensOnlyWebAddressesAndRecordsEveryRequest) {
    Device device;
    FakePlatform platform;
    EXPECT_TRUE(device.OpenAddress("https://example.com/a")); // headless: recorded, nothing opened
    device.SetPlatform(&platform);
    EXPECT_TRUE(device.OpenAddress("http://example.com/b"));
    EXPECT_FALSE(device.OpenAddress("file:///etc/passwd"));
    EXPECT_FALSE(device.OpenAddress("sh -c reboot"));
    platform.answer = false;
    EXPECT_FALSE(device.OpenAddress("http://example.com/c")); // the system said no

    EXPECT_EQ(platform.opened, (std::vector<std::string>{"http://example.com/b", "http://example.com/c"}));
    // Being listed means the address passed the scheme check, not that a page opened: /a had no
    // platform and /c was turned down by it.
    EXPECT_EQ(
        device.OpenedAddresses(),
        (std::vector<std::string>{"https://example.com/a", "http://example.com/b", "http://example.com/c"}));
    EXPECT_EQ(device.RefusedAddresses(), (std::vector<std::string>{"file:///etc/passwd", "sh -c reboot"}));
}

TEST(Device, SleepTimeoutReachesThePlatformAndPackageIdIsChecked) {
    Device device;
    FakePlatform platform;
    device.SetSleepTimeout(Device::NeverSleep); // before a platform: applied when one comes
    device.SetPlatform(&platform);
    device.SetSleepTimeout(Device::SystemSetting);
    device.SetSleepTimeout(-40); // nonsense reads as the system's setting
    // The false is the earlier NeverSleep, delivered on attaching. The second true shows that a
    // timeout reaches the platform even when it changes nothing.
    EXPECT_EQ(platform.sleep, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(device.SleepTimeout(), Device::SystemSetting);

    EXPECT_TRUE(device.SetPackageId("org.example.park"));
    EXPECT_FALSE(device.SetPackageId("not a package"));
    // A refused id leaves the earlier one in place.
    EXPECT_EQ(device.PackageId(), "org.example.park");
}

} // namespace
