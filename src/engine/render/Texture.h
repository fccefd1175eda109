// A picture in memory: RGBA pixels, 8 bits a channel, rows from the top, and its size.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
};

} // namespace engine
