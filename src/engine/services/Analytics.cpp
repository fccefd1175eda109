#include "engine/services/Analytics.h"

#include "engine/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {

void Analytics::LogEvent(std::string_view name, const std::map<std::string, std::string>& parameters,
                         double time) {
    ++events;
    if (recent.size() == keptEvents) {
        recent.erase(recent.begin());
    }
    recent.emplace_back(std::string(name), parameters);
    if (folder.empty()) {
        return;
    }
    nlohmann::json line;
    line["event"] = name;
    line["time"] = time;
    line["parameters"] = parameters;
    // Bytes that are not UTF-8 (a name typed in another encoding) are replaced, never thrown on.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';

    if (!fileBytes) {
        // An earlier run's file counts towards the limit; a missing one is empty.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(FilePath(), error);
        fileBytes = error ? 0 : size;
    }
    if (*fileBytes > 0 && *fileBytes + text.size() > limit) {
        StartFreshFile();
    }
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    if (!out) {
        Log::Warning("analytics: cannot write " + FilePath().string());
        return;
    }
    out << text;
    out.flush();
    if (out) {
        *fileBytes += text.size();
    }
}

void Analytics::StartFreshFile() {
    fileBytes = 0;
    ++rotations;
    std::error_code error;
    std::filesystem::rename(FilePath(), PreviousFilePath(), error);
    if (!error) {
        return;
    }
    Log::Warning("analytics: cannot move " + FilePath().string() + " to " + PreviousFilePath().string() +
                 " (" + error.message() + "); it starts afresh");
    std::ofstream emptied(FilePath(), std::ios::trunc | std::ios::binary);
}

} // namespace engine
