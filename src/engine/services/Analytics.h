// The analytics SDK the game reports to. Our stand-in appends each event as one JSON line to
// `analytics.jsonl` in the data folder; with no folder, events are only counted.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Analytics {
public:
    Analytics() = default;
    explicit Analytics(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}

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

private:
    std::filesystem::path folder;
    bool initialized = false;
    int events = 0;
    std::vector<Event> recent;
};

} // namespace engine
