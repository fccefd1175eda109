/*
 * Reads the framebuffer into memory, drops the alpha, turns the rows over and hands them to stb's
 * PNG writer, so it needs a current GL context and has to run before the picture is replaced.
 */
#include "app/window/Screenshot.h"

#include "app/window/gl/Gl.h"
#include "engine/core/Log.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace parkhaven {

bool Screenshot::Save(const std::string& path, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        return false;
    }
    const auto width = static_cast<std::size_t>(size.x);
    const auto height = static_cast<std::size_t>(size.y);
    std::vector<unsigned char> rgba(width * height * 4);
    // Without padding each row is exactly width * 4 bytes, as the buffer's size and the loop below
    // assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom; a PNG's at the top.
    std::vector<unsigned char> rgb(width * height * 3);
    for (std::size_t y = 0; y < height; ++y) {
        // For a height of 3, row 0 of the picture comes from GL's row 2.
        const unsigned char* source = &rgba[(height - 1 - y) * width * 4];
        unsigned char* target = &rgb[y * width * 3];
        for (std::size_t x = 0; x < width; ++x) {
            target[x * 3 + 0] = source[x * 4 + 0];
            target[x * 3 + 1] = source[x * 4 + 1];
            target[x * 3 + 2] = source[x * 4 + 2];
        }
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
        engine::Log::Error("could not write the screenshot " + path);
        return false;
    }
    engine::Log::Info("screenshot written to " + path);
    return true;
}

} // namespace parkhaven
