#include "engine/services/Analytics.h"

#include "engine/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>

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
    std::ofstream out(FilePath(), std::ios::app);
    if (!out) {
        Log::Warning("analytics: cannot write " + FilePath().string());
        return;
    }
    // Bytes that are not UTF-8 (a name typed in another encoding) are replaced, never thrown on.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

} // namespace engine
