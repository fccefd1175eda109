// The engine's JSON reader for texts from outside (a downloaded feed, a settings file). The size
// is checked before parsing, the nesting depth and the number of values while parsing (the
// parser stops the moment one is passed), so a hostile text can exhaust neither the memory nor
// the stack. Objects keep their members in the
// order of the text, so that they can be read by position as well as by name.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 4u << 20;  // the whole text
    int maxDepth = 64;                // arrays and objects inside each other
    std::size_t maxValues = 1u << 20; // every value, member and element counted once
};

class JsonReader {
public:
    using Tree = nlohmann::ordered_json;

    // The tree, or nothing with `error` saying what is wrong and where.
    static std::optional<Tree> Parse(std::string_view text, std::string& error,
                                     const JsonLimits& limits = {});
};

} // namespace engine
