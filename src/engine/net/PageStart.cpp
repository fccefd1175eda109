/*
 * Fetches a page's start under a tightened copy of the client's limits, then cuts and pads the
 * body by characters rather than bytes.
 */
#include "engine/net/PageStart.h"

#include "engine/net/HttpClient.h"
#include "engine/net/Utf8.h"

#include <algorithm>

namespace engine {

std::string FirstCharacters(std::string_view body, std::size_t count) {
    std::string result;
    std::size_t at = 0;
    std::size_t characters = 0;
    while (characters < count && at < body.size()) {
        const std::size_t length = CharacterLength(body, at, false);
        if (length == SequenceLength(static_cast<unsigned char>(body[at]))) {
            result.append(body.substr(at, length));
        } else {
            result.append("\xEF\xBF\xBD"); // U+FFFD for a broken sequence
        }
        at += length;
        ++characters;
    }
    // Padding makes up missing characters, not bytes: "é" (2 bytes) with a `count` of 3 gets 2
    // NULs, 4 bytes in all.
    result.append(count - characters, '\0');
    return result;
}

std::string PageStart(HttpClient& http, const std::string& address, std::size_t count) {
    HttpLimits bounds = http.Limits();
    bounds.totalTimeout = std::min(bounds.totalTimeout, pageStartTimeout);
    // Measured against the total just lowered, so connecting is never allowed longer than the
    // whole request.
    bounds.connectTimeout = std::min(bounds.connectTimeout, bounds.totalTimeout);
    bounds.firstCharacters = count;
    const HttpResponse response = http.Get(address, bounds);
    if (!response.Ok() || response.status < 200 || response.status > 298) {
        return {};
    }
    return FirstCharacters(response.body, count);
}

} // namespace engine
