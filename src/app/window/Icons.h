// The game's icons, painted by code from signed distance shapes: coins, stars, gems, hearts,
// padlocks, ticks and crosses, arrows, a gear, a speaker, a note, a visitor, a car, a ticket and
// more. Each is painted into a square of premultiplied RGBA pixels, row 0 at the top. Icons come
// in their own colours, except "coin" and "star", which are white and grey so that the image's
// colour tints them.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace parkhaven {

struct IconImage {
    std::string name;
    int size = 0;
    std::vector<glm::u8vec4> pixels; // size x size, premultiplied alpha
};

class Icons {
public:
    // The icons there are, by their own names.
    static std::vector<std::string> Names();
    // The icon another name stands for ("gem" is "diamond", "settings" is "gear"); else the name.
    static std::string_view Resolve(std::string_view name);
    // Paints the named icon `size` pixels square; an empty image for an unknown name.
    static IconImage Paint(const std::string& name, int size);
};

} // namespace parkhaven
