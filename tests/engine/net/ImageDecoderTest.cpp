// Pictures decode into RGBA textures; oversized, damaged and foreign data are refused with a reason.
#include "engine/net/ImageDecoder.h"
#include "support/net/TestPictures.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

using parkhaven::testing::Bmp;

TEST(ImageDecoder, DecodesAPictureIntoRgbaRowsFromTheTop) {
    std::string error;
    const auto texture = engine::ImageDecoder::Decode(Bmp(3, 2), error);
    // Every check below dereferences the texture, so a refused picture ends the test here and
    // prints the decoder's reason.
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    // Also an ASSERT, because the lambda below indexes the bytes without a range check. Pixel (2,
    // 1) starts at (1 * 3 + 2) * 4 = 20, the last four of the 24 bytes.
    ASSERT_EQ(texture->pixels.size(), 3u * 2u * 4u);
    const auto pixel = [&](int x, int y) {
        const auto* p = &texture->pixels[static_cast<std::size_t>((y * 3 + x) * 4)];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // Opposite corners with unequal channels pin the layout: with red and blue swapped this would
    // read 200, 0, 0.
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 200, 255}));
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{80, 40, 200, 255}));
}

TEST(ImageDecoder, RefusesOversizedDamagedAndForeignData) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* errorHas;
    };
    // The last two arguments of Bmp set the size the header claims. At 60000 x 60000, RGBA would
    // take 14.4 billion bytes.
    const Case cases[] = {
        {"wider than the cap", Bmp(4, 1, 5000, 1), "5000 x 1, over the limit of 2048"},
        {"a header claiming a huge picture", Bmp(1, 1, 60000, 60000), "over the limit"},
        {"not a picture", "<html>hello</html>", "not a picture"},
        {"empty", "", "empty"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(engine::ImageDecoder::Decode(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
