#include "app/window/SpriteAtlas.h"

#include "app/window/Icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace parkhaven {

bool SpriteAtlas::Init() {
    const std::vector<std::string> names = Icons::Names();
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(names.size()))));
    int side = 1;
    while (side < columns * cellSize) {
        side *= 2;
    }
    const int perRow = side / cellSize;
    texture.Create(side, side, gl::Texture::Format::Rgba, true);
    int index = 0;
    std::vector<glm::u8vec4> flipped(static_cast<std::size_t>(cellSize) * cellSize);
    for (const std::string& name : names) {
        IconImage image = Icons::Paint(name, cellSize);
        if (image.size != cellSize) {
            continue;
        }
        // Icons are painted top row first; textures start at the bottom.
        for (int row = 0; row < cellSize; ++row) {
            std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(row) * cellSize, cellSize,
                        flipped.begin() + static_cast<std::ptrdiff_t>(cellSize - 1 - row) * cellSize);
        }
        const int x = (index % perRow) * cellSize;
        const int y = (index / perRow) * cellSize;
        texture.Update(x, y, cellSize, cellSize, flipped.data());
        const float s = static_cast<float>(side);
        frames[name] = {{static_cast<float>(x) / s, static_cast<float>(y) / s},
                        {static_cast<float>(x + cellSize) / s, static_cast<float>(y + cellSize) / s}};
        ++index;
    }
    texture.GenerateMipmaps();
    return true;
}

std::optional<SpriteFrame> SpriteAtlas::Find(std::string_view name) const {
    auto it = frames.find(Icons::Resolve(name));
    if (it == frames.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace parkhaven
