#include "engine/net/WebAddress.h"

#include <cctype>
#include <string>

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Characters that never appear unescaped in an address (RFC 3986), and every byte outside
// printable ASCII: an address with them is refused rather than guessed at.
bool Allowed(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) {
        return false;
    }
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

} // namespace

bool WebAddress::IsWebAddress(std::string_view address) {
    if (address.size() > maxLength) {
        return false;
    }
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "http://")) {
        rest = 7;
    } else if (StartsWithNoCase(address, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    for (char c : address) {
        if (!Allowed(c)) {
            return false;
        }
    }
    // The authority runs to the first '/', '?' or '#'; its host part (after any user info, before
    // any port) must not be empty.
    const std::string_view tail = address.substr(rest);
    std::string_view authority = tail.substr(0, tail.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        return close != std::string_view::npos && close > 1;
    }
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

bool WebAddress::IsSecure(std::string_view address) {
    return StartsWithNoCase(address, "https://");
}

} // namespace engine
