// The analytics SDK the game reports to. Our stand-in appends each event as one JSON line to
// `analytics.jsonl` in the data folder; with no folder, events are only counted. The file is kept
// under a size limit: the line that would take it past starts a fresh file, and the full one is
// kept as `analytics.1.jsonl` (replacing the one kept before), so the two never hold more than
// twice the limit. A full file that cannot be moved aside is kept as it is, and a folder or a link
// where the file should be is left alone: the events are then only counted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Analytics {
public:
    // Some 450 hours of play (a game writes about 2.3 kB an hour).
    static constexpr std::uintmax_t defaultFileLimit = 1024 * 1024;

    Analytics() = default;
    explicit Analytics(std::filesystem::path dataFolder, std::uintmax_t fileLimit = defaultFileLimit)
        : folder(std::move(dataFolder)), limit(fileLimit) {}

    void Initialize() { initialized = true; }
    bool Initialized() const { return initialized; }
    // Logs a named app event with its parameters, stamped with the game time `time`.
    void LogEvent(std::string_view name, const std::map<std::string, std::string>& parameters,
                  double time = 0.0);
    int EventCount() const { return events; }
    // The last events logged (at most `keptEvents`), oldest first: name and parameters.
    using Event = std::pair<std::string, std::map<std::string, std::string>>;
    const std::vector<Event>& RecentEvents() const { return recent; }
    static constexpr std::size_t keptEvents = 32;
    std::filesystem::path FilePath() const { return folder.empty() ? folder : folder / "analytics.jsonl"; }
    // Where the full file goes when a fresh one starts.
    std::filesystem::path PreviousFilePath() const {
        return folder.empty() ? folder : folder / "analytics.1.jsonl";
    }
    std::uintmax_t FileLimit() const { return limit; }
    // How many times this run started a fresh file.
    int Rotations() const { return rotations; }
    // The file's size as this run counts it, once the first event has read it.
    std::optional<std::uintmax_t> FileBytes() const { return fileBytes; }
    // Events of this run that did not go to the file (it could not be written, or it was full and
    // could not be moved aside).
    int Dropped() const { return dropped; }

private:
    // Moves the full file aside; false (said once until it works again) when it cannot be moved.
    bool StartFreshFile();
    // False, said once, when something other than a plain file (a folder, a link) has the file's name.
    bool FileIsPlain();

    std::filesystem::path folder;
    std::uintmax_t limit = defaultFileLimit;
    std::optional<std::uintmax_t> fileBytes; // the file's size, read at the first event
    bool initialized = false;
    int events = 0;
    int rotations = 0;
    int dropped = 0;
    bool toldNotPlain = false;
    bool toldCannotMove = false;
    std::vector<Event> recent;
};

} // namespace engine
