// The sprites the game knows by name, with their native sizes. Front ends draw them; the engine
// only needs their sizes.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SpriteLibrary {
public:
    static SpriteLibrary& Instance();

    void Register(std::string name, glm::vec2 nativeSize) { sizes[std::move(name)] = nativeSize; }
    std::optional<glm::vec2> NativeSize(std::string_view name) const;

private:
    std::map<std::string, glm::vec2, std::less<>> sizes;
};

} // namespace engine
