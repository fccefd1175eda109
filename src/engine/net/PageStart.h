// The start of a web page, as the game's connectivity check reads it: one blocking GET that reads
// the body only until it holds `count` characters (UTF-8) and then stops the transfer, waiting at
// most `pageStartTimeout` in all; for a status of 200 to 298, those characters padded with NUL
// characters to exactly `count`. Anything else (a failure, another status) gives the empty text.
//
// An answer that stalls or drops after part of its body came is read as far as it came, like one
// read of a text reader that returns fewer characters than asked for.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class HttpClient;

// The longest the check waits, from the request to its last character (the client's own total
// time-out when that is shorter).
inline constexpr std::chrono::milliseconds pageStartTimeout{3000};

std::string PageStart(HttpClient& http, const std::string& address, std::size_t count = 80);
// The same cut of a body already fetched.
std::string FirstCharacters(std::string_view body, std::size_t count);

} // namespace engine
