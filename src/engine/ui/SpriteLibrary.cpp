#include "engine/ui/SpriteLibrary.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Instance() {
    static SpriteLibrary library;
    return library;
}

std::optional<glm::vec2> SpriteLibrary::NativeSize(std::string_view name) const {
    auto it = sizes.find(name);
    if (it == sizes.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace engine
