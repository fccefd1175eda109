// Reading a whole input of the player's (a script, a settings file) with a bound on its size,
// whatever the path names: a regular file, or standard input ("-", or a name of it such as
// /dev/stdin). Anything else (a folder, a named pipe, a device, a socket) is refused at once,
// never waited on or read without end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads `file` whole into `text`. False with `error` when it cannot be read, is neither a regular
// file nor standard input, or holds more than `maxBytes`; `what` names the input in the message
// ("the script" gives "the script /dev/zero is a device, ...").
bool ReadInputFile(const std::filesystem::path& file, std::string_view what, std::size_t maxBytes,
                   std::string& text, std::string& error);

// "64 KiB", "16 MiB": a size limit for messages.
std::string SizeText(std::size_t bytes);

} // namespace engine
