// Decodes a downloaded picture (PNG, JPEG, GIF, BMP, TGA) into a texture. The size is read from
// the header first, so a picture larger than the cap is refused before any pixel is unpacked.
#pragma once

#include "engine/render/Texture.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ImageDecoder {
public:
    static constexpr int defaultMaxSide = 2048;

    // The texture, or nothing with `error` saying why (not a picture, damaged, too large).
    static std::optional<Texture> Decode(std::string_view bytes, std::string& error,
                                         int maxSide = defaultMaxSide);
};

} // namespace engine
