/*
 * Turns an encoded picture held in memory into a Texture with four bytes a pixel, using stb_image,
 * whose implementation is compiled privately into this translation unit with only the listed
 * formats enabled. Decode goes through the cheap refusals first, then unpacks the pixels, then
 * copies them into the Texture. Each refusal returns nothing and fills `error`; on success `error`
 * is left as it was.
 */
#include "engine/net/ImageDecoder.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::optional<Texture> ImageDecoder::Decode(std::string_view bytes, std::string& error, int maxSide) {
    if (bytes.empty()) {
        error = "the picture is empty";
        return std::nullopt;
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the picture is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = "not a picture that can be read (" + std::string(stbi_failure_reason()) + ")";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                ", over the limit of " + std::to_string(maxSide) + " a side";
        return std::nullopt;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = "the picture is damaged (" + std::string(stbi_failure_reason()) + ")";
        return std::nullopt;
    }
    Texture texture;
    texture.width = width;
    texture.height = height;
    // The 4 passed to the load forces four channels whatever the file holds, so `channels` plays
    // no part here: 100 x 50 gives 20000 bytes. Widening before multiplying keeps the product out
    // of int.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    texture.pixels.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return texture;
}

} // namespace engine
