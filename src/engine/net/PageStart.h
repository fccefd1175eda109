// The start of a web page, as the game's connectivity check reads it: one blocking GET, and for a
// status of 200 to 298 the body's first `count` characters (UTF-8), padded with NUL characters to
// exactly `count`. Anything else (a failure, another status) gives the empty text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class HttpClient;

std::string PageStart(HttpClient& http, const std::string& address, std::size_t count = 80);
// The same cut of a body already fetched.
std::string FirstCharacters(std::string_view body, std::size_t count);

} // namespace engine
