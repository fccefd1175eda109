// How stored values read in log lines.
#include "engine/store/KeyValueStore.h"

#include <charconv>

namespace engine {

std::string Describe(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        char buffer[32];
        // to_chars writes the shortest digits that read back as the same float, so 0.1f shows as
        // 0.1; it adds no terminator, hence the explicit end.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *f).ptr;
        return std::string(buffer, end);
    }
    const auto& text = std::get<std::string>(value);
    constexpr std::size_t shown = 40;
    // The cut counts bytes: 40 are shown whole, 41 become 40 and an ellipsis.
    return "\"" + text.substr(0, shown) + (text.size() > shown ? "...\"" : "\"");
}

const char* KindName(ValueType type) {
    switch (type) {
    case ValueType::Int:
        return "an integer";
    case ValueType::Float:
        return "a float";
    case ValueType::String:
        return "a text";
    }
    // Reached only by a number cast from outside the enum.
    return "a value";
}

} // namespace engine
