#include "engine/net/JsonReader.h"

namespace engine {

namespace {

// Thrown from the parser's callback to stop it the moment a limit is passed.
struct LimitPassed {
    std::string what;
};

std::string Reason(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    const auto colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

std::optional<JsonReader::Tree> JsonReader::Parse(std::string_view text, std::string& error,
                                                  const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "the text has " + std::to_string(text.size()) + " bytes, over the limit of " +
                std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    // nlohmann's parser keeps its own stack rather than recursing, and the callback sees every
    // container as it opens and every value as it comes, before the tree grows past a limit.
    std::size_t values = 0;
    const auto check = [&](int depth, Tree::parse_event_t event, Tree&) {
        const bool opens =
            event == Tree::parse_event_t::object_start || event == Tree::parse_event_t::array_start;
        if (opens && depth + 1 > limits.maxDepth) {
            throw LimitPassed{"nested deeper than " + std::to_string(limits.maxDepth) + " levels"};
        }
        const bool counts = opens || event == Tree::parse_event_t::key || event == Tree::parse_event_t::value;
        if (counts && ++values > limits.maxValues) {
            throw LimitPassed{"more than " + std::to_string(limits.maxValues) + " values"};
        }
        return true;
    };
    try {
        return Tree::parse(text, check, true, false);
    } catch (const LimitPassed& passed) {
        error = passed.what;
    } catch (const nlohmann::json::parse_error& e) {
        error = "not valid JSON at byte " + std::to_string(e.byte) + ": " + Reason(e.what());
    } catch (const nlohmann::json::exception& e) {
        error = "not valid JSON: " + Reason(e.what());
    }
    return std::nullopt;
}

} // namespace engine
