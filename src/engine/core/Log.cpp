/*
 * Keeps entries in the order they were written in one process-wide list, discarding the oldest in
 * bulk when it is full.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

Log& Log::Instance() {
    static Log log;
    return log;
}

void Log::Write(LogLevel level, std::string_view message) {
    // Dropping half at once keeps the costly shifting rare: at the default 100000, one erase makes
    // room for 50000 writes.
    if (entries.size() >= capacity && !entries.empty()) {
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2));
    }
    entries.push_back({level, std::string(message)});
    if (echo && level >= echoFrom) {
        static constexpr const char* names[] = {"info", "warning", "error"};
        std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()),
                     message.data());
    }
}

bool Log::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries) {
        if (e.level == level && e.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
