// Pictures made at run time become sprites with their own size; a replaced picture is seen as new.
#include "engine/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

namespace {

// Registers small solid-colour pictures in a sprite library and reads back their sizes, pixels and
// revision. The red value marks which picture is which, so a replacement under the same name can
// be told from the one before it.
engine::Texture Picture(int width, int height, std::uint8_t red) {
    engine::Texture t;
    t.width = width;
    t.height = height;
    for (int i = 0; i < width * height; ++i) {
        t.pixels.insert(t.pixels.end(), {red, 0, 0, 255});
    }
    return t;
}

TEST(SpriteLibrary, PicturesBecomeSpritesAndAReplacementIsANewRevision) {
    engine::SpriteLibrary library;
    library.RegisterPicture("promo1", Picture(3, 2, 10));
    const auto first = library.PicturesRevision();
    library.RegisterPicture("promo1", Picture(4, 5, 20));
    EXPECT_GT(library.PicturesRevision(), first);
    EXPECT_EQ(library.NativeSize("promo1"), glm::vec2(4.0f, 5.0f));

    engine::Texture broken = Picture(4, 4, 30);
    // A 4 by 4 picture at four bytes a pixel needs 64 bytes. With 10 it must be refused, as must
    // the empty texture below.
    broken.pixels.resize(10); // fewer pixels than its size says
    library.RegisterPicture("promo2", broken);
    library.RegisterPicture("promo3", engine::Texture{});
    EXPECT_FALSE(library.NativeSize("promo2"));
    EXPECT_FALSE(library.NativeSize("promo3"));

    std::vector<std::pair<std::string, int>> seen;
    library.ForEachPicture([&](const std::string& name, const engine::Texture& t, std::uint64_t revision) {
        seen.emplace_back(name, t.pixels[0]);
        // The revision handed over with the surviving picture must equal the library's current
        // one.
        EXPECT_EQ(revision, library.PicturesRevision());
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"promo1", 20}}));
}

} // namespace
