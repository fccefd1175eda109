/*
 * Repairs each message before storing it, so the kept entries, the echo and searches all work on
 * the same well-formed text. The repair walks the bytes from the front, measuring one character at
 * a time and either copying it or replacing a single byte.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// The length of the well-formed UTF-8 character at the start of `text`, or 0 when none starts
// there (the ranges of the second byte keep out overlong forms, surrogates and code points past
// U+10FFFF).
std::size_t CharacterLength(std::string_view text) {
    // Reads the first byte unchecked, so `text` must not be empty; the loop in ValidUtf8 sees to
    // that.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off at the end is never read past. E0 80 80
    // fails here: after E0 the second byte must be at least A0.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}
} // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = CharacterLength(text);
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            // Skips one byte, not the length the lead promised, so that a good character after a
            // broken one survives: E2 82 41 becomes two U+FFFD and "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

Log& Log::Instance() {
    static Log log;
    return log;
}

void Log::Write(LogLevel level, std::string_view message) {
    if (entries.size() >= capacity && !entries.empty()) {
        // Dropping half at once makes the costly shift rare: at 100000 entries, 50000 go.
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2));
    }
    entries.push_back({level, ValidUtf8(message)});
    if (echo && level >= echoFrom) {
        // Indexed by the level's value, so the order must match LogLevel.
        static constexpr const char* names[] = {"info", "warning", "error"};
        const std::string& text = entries.back().message;
        std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(text.size()),
                     text.data());
    }
}

// Matches that exact level, not those above it; an empty `text` matches any entry there.
bool Log::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries) {
        if (e.level == level && e.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
