// The icons painted at start-up into one mipmapped RGBA texture, found by sprite name.
#pragma once

#include "app/window/gl/Texture.h"

#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace parkhaven {

struct SpriteFrame {
    glm::vec2 uvMin{0.0f}; // the bottom-left corner of the icon
    glm::vec2 uvMax{1.0f};
};

class SpriteAtlas {
public:
    static constexpr int cellSize = 128;

    bool Init();
    std::optional<SpriteFrame> Find(std::string_view name) const;
    const gl::Texture& Texture() const { return texture; }

private:
    gl::Texture texture;
    std::map<std::string, SpriteFrame, std::less<>> frames;
};

} // namespace parkhaven
