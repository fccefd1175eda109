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

    if (!FileIsPlain()) {
        ++dropped;
        return;
    }
    if (!fileBytes) {
        // An earlier run's file counts towards the limit; a missing one is empty.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(FilePath(), error);
        fileBytes = error ? 0 : size;
    }
    if (*fileBytes > 0 && *fileBytes + text.size() > limit && !StartFreshFile()) {
        ++dropped;
        return;
    }
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    if (!out) {
        Log::Warning("analytics: cannot write " + FilePath().string());
        ++dropped;
        return;
    }
    out << text;
    out.flush();
    if (out) {
        *fileBytes += text.size();
    } else {
        ++dropped;
    }
}

bool Analytics::FileIsPlain() {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(FilePath(), error);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
        toldNotPlain = false;
        return true;
    }
    if (!toldNotPlain) {
        toldNotPlain = true;
        Log::Warning(
            "analytics: " + FilePath().string() +
            " is not a plain file (a folder or a link); it is left alone and events are only counted");
    }
    return false;
}

bool Analytics::StartFreshFile() {
    std::error_code error;
    std::filesystem::rename(FilePath(), PreviousFilePath(), error);
    if (error == std::errc::no_such_file_or_directory) {
        fileBytes = 0; // gone since it was counted: the next line starts it again
        return true;
    }
    if (error) {
        // Emptying it instead would lose what it holds: it stays full until it can be moved.
        if (!toldCannotMove) {
            toldCannotMove = true;
            Log::Warning("analytics: cannot move the full " + FilePath().string() + " to " +
                         PreviousFilePath().string() + " (" + error.message() +
                         "); it is kept as it is and new events are only counted");
        }
        return false;
    }
    toldCannotMove = false;
    fileBytes = 0;
    ++rotations;
    return true;
}

} // namespace engine
