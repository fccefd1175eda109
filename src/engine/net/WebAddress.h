// Checks that a text is an http or https address that is safe to hand to the HTTP client or to the
// system's browser: an explicit scheme, a host, no spaces, control characters or characters that
// an address never carries unescaped.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class WebAddress {
public:
    static constexpr std::size_t maxLength = 2048;

    // True for "http://host..." and "https://host..." (scheme in any case) within `maxLength`.
    static bool IsWebAddress(std::string_view address);
    // True when the scheme is https (any case); false for anything else.
    static bool IsSecure(std::string_view address);
};

} // namespace engine
