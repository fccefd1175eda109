// Pictures decode into RGBA textures; oversized, damaged and foreign data are refused with a reason.
#include "engine/net/ImageDecoder.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

// A 24-bit BMP of `width` x `height` (bottom-up rows) whose pixel (x, y) from the top-left is
// (x * 40, y * 40, 200); the header may claim other sizes than the pixels it carries.
std::string Bmp(int width, int height, int claimedWidth = 0, int claimedHeight = 0) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string s(54 + static_cast<std::size_t>(rowBytes * height), '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<std::uint32_t>(s.size()));
    Put32(s, 10, 54);
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<std::uint32_t>(claimedWidth ? claimedWidth : width));
    Put32(s, 22, static_cast<std::uint32_t>(claimedHeight ? claimedHeight : height));
    s[26] = 1;
    s[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>((height - 1 - y) * rowBytes + x * 3);
            s[at] = static_cast<char>(200);        // blue
            s[at + 1] = static_cast<char>(y * 40); // green
            s[at + 2] = static_cast<char>(x * 40); // red
        }
    }
    return s;
}

TEST(ImageDecoder, DecodesAPictureIntoRgbaRowsFromTheTop) {
    std::string error;
    const auto texture = engine::ImageDecoder::Decode(Bmp(3, 2), error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    ASSERT_EQ(texture->pixels.size(), 3u * 2u * 4u);
    const auto pixel = [&](int x, int y) {
        const auto* p = &texture->pixels[static_cast<std::size_t>((y * 3 + x) * 4)];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 200, 255}));
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{80, 40, 200, 255}));
}

TEST(ImageDecoder, RefusesOversizedDamagedAndForeignData) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* errorHas;
    };
    const Case cases[] = {
        {"wider than the cap", Bmp(4, 1, 5000, 1), "5000 x 1, over the limit of 2048"},
        {"a header claiming a huge picture", Bmp(1, 1, 60000, 60000), "over the limit"},
        {"not a picture", "<html>hello</html>", "not a picture"},
        {"empty", "", "empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ImageDecoder::Decode(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
