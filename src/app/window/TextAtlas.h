// Glyphs of the game's two fonts (regular and bold) rasterised by FreeType at the exact pixel
// sizes they are drawn at, packed on demand into one single-channel texture. When the texture is
// full it starts over on the next frame.
#pragma once

#include "app/window/gl/Texture.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace parkhaven {

struct Glyph {
    glm::vec2 bearing{0.0f}; // from the pen on the baseline to the bitmap's top-left, y up
    glm::vec2 size{0.0f};    // bitmap size in pixels
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;
    bool drawable = false; // false for blanks and glyphs that found no room
};

struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f; // negative: below the baseline
    float lineHeight = 0.0f;
};

class TextAtlas {
public:
    static constexpr const char* regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;
    ~TextAtlas();

    // Opens the fonts (a missing bold face falls back to the regular one) and makes the texture.
    bool Init(const std::string& regularPath = regularFont, const std::string& boldPath = boldFont);
    // Called before a frame's text: starts the texture over if it filled up last frame.
    void BeginFrame();

    // A glyph at a pixel size, rasterised and packed the first time it is asked for. The
    // reference stays good until the next BeginFrame.
    const Glyph& Get(bool bold, int pixelSize, char32_t codepoint);
    FontMetrics Metrics(bool bold, int pixelSize);
    const gl::Texture& Texture() const { return texture; }

    // The code points of UTF-8 text; malformed bytes read as U+FFFD.
    static std::vector<char32_t> Decode(std::string_view text);

private:
    struct Face;
    Face& FaceAt(bool bold, int pixelSize);
    bool Place(int width, int height, int& x, int& y);
    void Clear();

    void* library = nullptr;                  // FT_Library
    std::vector<std::unique_ptr<Face>> faces; // regular, then bold
    gl::Texture texture;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::unordered_map<std::uint64_t, FontMetrics> metrics;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool full = false;
    std::vector<unsigned char> scratch;
};

} // namespace parkhaven
