// Addresses handed to the HTTP client or the browser: http and https with a host, nothing that
// an address never carries unescaped.
#include "engine/net/WebAddress.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

using engine::WebAddress;

namespace {

TEST(WebAddress, AcceptsHttpAndHttpsAddressesOnly) {
    const std::pair<std::string, bool> cases[] = {
        {"http://example.com", true},
        {"HTTPS://example.com/store/apps/details?id=com.a.b", true},
        {"http://127.0.0.1:8080/x#top", true},
        {"http://user@host/", true},
        {"http://[::1]:80/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"example.com", false},
        {"http://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://[]/", false},
        {"http://a b.com/", false},
        {"http://a.com/\"; rm -rf ~", false},
        {"http://a.com/`id`", false},
        {"http://a.com/\n", false},
        {"http://a.com/\xC3\xA9", false},
        {"http://a.com/" + std::string(WebAddress::maxLength, 'x'), false},
    };
    for (const auto& [address, ok] : cases) {
        EXPECT_EQ(WebAddress::IsWebAddress(address), ok) << address;
    }
}

} // namespace
