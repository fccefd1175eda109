// Saves what the current framebuffer shows as a PNG file.
#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace parkhaven {

class Screenshot {
public:
    // Reads the `size` pixels of the framebuffer being drawn and writes them, top row first, as
    // an RGB PNG; false (with a log entry) when the file cannot be written.
    static bool Save(const std::string& path, glm::ivec2 size);
};

} // namespace parkhaven
