// Small pictures for tests, made in code: 24-bit BMP files.
#pragma once

#include <cstdint>
#include <string>

namespace parkhaven::testing {

inline void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

// A 24-bit BMP of `width` x `height` (bottom-up rows) whose pixel (x, y) from the top-left is
// (x * 40, y * 40, 200); the header may claim other sizes than the pixels it carries.
inline std::string Bmp(int width, int height, int claimedWidth = 0, int claimedHeight = 0) {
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

} // namespace parkhaven::testing
