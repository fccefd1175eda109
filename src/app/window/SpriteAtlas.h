// The icons painted at start-up into one mipmapped RGBA texture, found by sprite name, and the
// pictures the game makes at run time (downloaded ones), each fitted into a cell of its own.
#pragma once

#include "app/window/gl/Texture.h"
#include "engine/ui/SpriteLibrary.h"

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
    static constexpr int pictureCells = 8; // cells kept free for run-time pictures

    bool Init();
    // Uploads the library's pictures that are new or replaced since the last call.
    void Refresh(const engine::SpriteLibrary& library);
    std::optional<SpriteFrame> Find(std::string_view name) const;
    const gl::Texture& Texture() const { return texture; }
    // The library's pictures as last uploaded: a new number when one came or was replaced.
    std::uint64_t PicturesRevision() const { return seenRevision; }

private:
    struct PictureCell {
        int index = -1;
        std::uint64_t revision = 0;
    };
    glm::vec2 CellOrigin(int index) const;

    gl::Texture texture;
    std::map<std::string, SpriteFrame, std::less<>> frames;
    std::map<std::string, PictureCell, std::less<>> pictures;
    int side = 0;
    int nextCell = 0;
    int cellCount = 0;
    std::uint64_t seenRevision = 0;
};

} // namespace parkhaven
