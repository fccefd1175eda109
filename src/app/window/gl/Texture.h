// A 2D texture: one channel (glyph coverage) or RGBA (sprites), filled in parts.
#pragma once

#include "app/window/gl/Gl.h"

namespace parkhaven::gl {

class Texture {
public:
    enum class Format { Red, Rgba };

    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // Makes the texture, cleared to zero; mipmapped textures filter across sizes.
    void Create(int width, int height, Format format, bool mipmapped);
    void Update(int x, int y, int width, int height, const void* pixels);
    void GenerateMipmaps();
    void Bind(int unit) const;
    int Width() const { return width; }
    int Height() const { return height; }

private:
    GLuint id = 0;
    int width = 0;
    int height = 0;
    Format format = Format::Rgba;
};

} // namespace parkhaven::gl
