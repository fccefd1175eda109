/*
 * Turns characters into rectangles of a shared coverage texture and gives the measurements needed
 * to lay them out. Init must succeed before Get or Metrics is called, since both pick an opened
 * face and set its size. Get looks in the cache first, and on a miss rasterises the character,
 * finds it a place on the current shelf and uploads it. When a glyph finds no place the atlas is
 * marked full, and BeginFrame empties it before the next text is built.
 */
#include "app/window/TextAtlas.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace parkhaven {

namespace {

constexpr int atlasSize = 2048;
constexpr int padding = 1;

// The code point fills the low 32 bits, the size starts at bit 32 and the bold flag is bit 48, so
// sizes must stay below 65536. Bold 'A' at 16 pixels becomes 0x0001001000000041.
std::uint64_t Key(bool bold, int pixelSize, char32_t codepoint) {
    return (static_cast<std::uint64_t>(bold) << 48) | (static_cast<std::uint64_t>(pixelSize) << 32) |
           codepoint;
}

} // namespace

// Owns one FreeType face; copying is barred so that FT_Done_Face runs once for it.
struct TextAtlas::Face {
    explicit Face(FT_Face f) : face(f) {}
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() { FT_Done_Face(face); }

    FT_Face face;
    int pixelSize = 0; // the size the face is set to now
};

TextAtlas::TextAtlas() = default;

TextAtlas::~TextAtlas() {
    faces.clear(); // before the library they belong to
    if (library) {
        FT_Done_FreeType(static_cast<FT_Library>(library));
    }
}

bool TextAtlas::Init(const std::string& regularPath, const std::string& boldPath) {
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) {
        engine::Log::Error("FreeType did not start");
        return false;
    }
    library = ft;
    // The order fixes the indices FaceAt uses. If one file fails to open, the other sits at index
    // 0 and serves both weights.
    for (const std::string& path : {regularPath, boldPath}) {
        FT_Face face = nullptr;
        if (FT_New_Face(ft, path.c_str(), 0, &face) != 0) {
            engine::Log::Warning("no font at " + path);
            continue;
        }
        faces.push_back(std::make_unique<Face>(face));
    }
    if (faces.empty()) {
        engine::Log::Error("no font to draw text with");
        return false;
    }
    texture.Create(atlasSize, atlasSize, gl::Texture::Format::Red, false);
    return true;
}

// The font metrics stay, because they do not depend on what the texture holds.
void TextAtlas::Clear() {
    glyphs.clear();
    shelfX = shelfY = shelfHeight = 0;
    full = false;
    texture.Create(atlasSize, atlasSize, gl::Texture::Format::Red, false);
}

void TextAtlas::BeginFrame() {
    // Clearing waits for this point because vertices already built in a frame hold texture
    // coordinates into the old layout.
    if (full) {
        Clear();
    }
}

TextAtlas::Face& TextAtlas::FaceAt(bool bold, int pixelSize) {
    Face& face = *faces[bold && faces.size() > 1 ? 1 : 0];
    // A FreeType face has one current size, so the last size is remembered and set again only on a
    // change.
    if (face.pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize));
        face.pixelSize = pixelSize;
    }
    return face;
}

// Fills shelves from left to right. At shelfX 2040 a glyph 20 wide would reach 2061 with its
// padding, past 2048, so a new shelf starts above the tallest glyph of the old one.
bool TextAtlas::Place(int width, int height, int& x, int& y) {
    if (shelfX + width + padding > atlasSize) {
        shelfX = 0;
        shelfY += shelfHeight + padding;
        shelfHeight = 0;
    }
    if (shelfY + height + padding > atlasSize || width + padding > atlasSize) {
        full = true;
        return false;
    }
    x = shelfX;
    y = shelfY;
    shelfX += width + padding;
    shelfHeight = std::max(shelfHeight, height);
    return true;
}

const Glyph& TextAtlas::Get(bool bold, int pixelSize, char32_t codepoint) {
    const std::uint64_t key = Key(bold, pixelSize, codepoint);
    if (auto it = glyphs.find(key); it != glyphs.end()) {
        return it->second;
    }
    // The entry is stored before loading, so a character that fails is remembered as a blank and
    // not tried again until the atlas is cleared. References into an unordered_map survive later
    // insertions.
    Glyph& glyph = glyphs[key];
    FT_Face face = FaceAt(bold, pixelSize).face;
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType gives advances in 64ths of a pixel: 640 means 10. Advance and size are set before
    // placing, so a glyph without room still takes up its width in the line.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
    glyph.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.rows)};
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    int x = 0;
    int y = 0;
    if (width == 0 || height == 0 || !Place(width, height, x, y)) {
        return glyph; // a blank, or no room until the atlas starts over
    }
    scratch.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // Rows in the bitmap lie `pitch` bytes apart, which can differ from the width, so they are
        // copied into a tightly packed buffer.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + width, scratch.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    texture.Update(x, y, width, height, scratch.data());
    // The bitmap's top row is uploaded first, so uvMin is the glyph's top-left corner.
    glyph.uvMin = {static_cast<float>(x) / atlasSize, static_cast<float>(y) / atlasSize};
    glyph.uvMax = {static_cast<float>(x + width) / atlasSize, static_cast<float>(y + height) / atlasSize};
    glyph.drawable = true;
    return glyph;
}

FontMetrics TextAtlas::Metrics(bool bold, int pixelSize) {
    const std::uint64_t key = Key(bold, pixelSize, 0);
    if (auto it = metrics.find(key); it != metrics.end()) {
        return it->second;
    }
    const FT_Size_Metrics& m = FaceAt(bold, pixelSize).face->size->metrics;
    FontMetrics result{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                       static_cast<float>(m.height) / 64.0f};
    metrics[key] = result;
    return result;
}

std::vector<char32_t> TextAtlas::Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. For E2 82 AC it keeps 2, and the two
        // following bytes add six bits each, giving U+20AC.
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = ok && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a bad sequence only one byte is skipped, so a good character behind it survives:
        // C3 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

} // namespace parkhaven
