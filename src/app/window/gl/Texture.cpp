/*
 * Owns one GL texture that is created as zeros and then filled by rectangles. Create comes first,
 * since it sets the format that Update uses to read pixels. Both write only level 0, so a
 * mipmapped texture needs GenerateMipmaps afterwards.
 */
#include "app/window/gl/Texture.h"

#include <vector>

namespace parkhaven::gl {

namespace {
GLenum External(Texture::Format format) {
    return format == Texture::Format::Red ? GL_RED : GL_RGBA;
}
} // namespace

Texture::~Texture() {
    if (id) {
        glDeleteTextures(1, &id);
    }
}

void Texture::Create(int w, int h, Format f, bool mipmapped) {
    if (!id) {
        glGenTextures(1, &id);
    }
    width = w;
    height = h;
    format = f;
    glBindTexture(GL_TEXTURE_2D, id);
    const std::vector<unsigned char> zeros(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                           (f == Format::Red ? 1 : 4));
    // Rows are tightly packed. Under GL's default alignment of 4, a Red row 3 pixels wide would be
    // read as 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, f == Format::Red ? GL_R8 : GL_RGBA8, w, h, 0, External(f),
                 GL_UNSIGNED_BYTE, zeros.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::Update(int x, int y, int w, int h, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, External(format), GL_UNSIGNED_BYTE, pixels);
}

void Texture::GenerateMipmaps() {
    glBindTexture(GL_TEXTURE_2D, id);
    glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::Bind(int unit) const {
    // The unit stays active afterwards, so a later Create, Update or GenerateMipmaps replaces the
    // texture bound there.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
}

} // namespace parkhaven::gl
