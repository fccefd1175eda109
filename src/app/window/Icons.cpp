/*
 * Paints icons by evaluating signed distance functions at each pixel, with no image files
 * involved. A requested name passes through an alias table to a table of painting functions, and
 * the one found lays its shapes, back to front, on a fresh square canvas. The canvas turns each
 * distance into edge coverage, blends the colour over what is already there and at the end rounds
 * the result to bytes. Both tables are built on first use and not changed afterwards, so a
 * painting call shares no other state with the next. Because later fills cover earlier ones, the
 * order of calls inside a painting function is part of the picture.
 */
#include "app/window/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <numbers>

namespace parkhaven {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
constexpr float pi = std::numbers::pi_v<float>;

// Distances in icon space: the square runs from -1 to 1 on both axes, y up.
float Circle(vec2 p, vec2 c, float r) {
    // The result is negative inside, zero on the edge and positive outside. The other shapes keep
    // this sign, and Fill, Ring and Cut depend on it. It also makes std::min of two distances
    // their union and std::max their overlap.
    return glm::length(p - c) - r;
}
// `half` is the half extent with the rounding included: the lock's body, half {0.7, 0.5} and
// radius 0.14, still ends at x = 0.7, where q.x is 0.14 and the radius takes it back to 0. The
// length term measures points outside the inset box and the std::min term those inside it. Keep
// the radius no larger than the smaller half extent, or the sides draw inwards.
float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f) {
    const vec2 q = glm::abs(p - c) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// h is how far along a to b the nearest point lies, clamped so that the ends come out round.
// `width` is measured from the centre line, so 0.11 gives a stroke 0.22 thick. The points a and b
// must differ, since the projection divides by their squared distance.
float Segment(vec2 p, vec2 a, vec2 b, float width) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width;
}
// The exact distance to a polygon (any shape, no self crossings).
float Polygon(vec2 p, const std::vector<vec2>& v) {
    // Squared distances are compared in the loop and the root is taken once at the end. The list
    // must not be empty, because v[0] is read here, and neighbouring points must differ, because
    // each edge is divided by its squared length.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // The sign flips for each edge that a horizontal ray from p crosses, so an odd number of
        // crossings means inside, whichever way round the points are listed. One comparison
        // includes equality and the other doesn't, so a corner level with p isn't counted twice.
        // For the "play" triangle at (0, 0), whose tip is at height 0, only the upper slanted edge
        // flips the sign, and the result is about -0.4 before rounding.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}
// Gives 2 * points corners, outer and inner in turn, in steps of pi / points. Starting at pi / 2
// puts the first tip straight up; five points make ten corners 36 degrees apart.
std::vector<vec2> StarPoints(vec2 c, float outer, float inner, int points, float turn = 0.0f) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = pi / 2 + turn + pi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}
// `inner` is a fraction of `outer`, not a radius: the coin's star has outer 0.42 and the default
// 0.42, so its inner corners lie at about 0.176. The corner list is built again on each call,
// which means for each pixel.
float Star(vec2 p, vec2 c, float outer, float inner = 0.42f) {
    return Polygon(p, StarPoints(c, outer, outer * inner, 5));
}
float Heart(vec2 p, vec2 c, float size) {
    // Two discs and a point below them.
    const vec2 q = (p - c) / size;
    // The shape is worked out at unit size, so the result is multiplied by `size` on return.
    // Without that the distance would no longer be in icon units, and Fill would make the edge too
    // soft or too hard.
    const float lobes = std::min(Circle(q, {-0.45f, 0.25f}, 0.5f), Circle(q, {0.45f, 0.25f}, 0.5f));
    const float point = Polygon(q, {{-0.9f, 0.05f}, {0.0f, -0.95f}, {0.9f, 0.05f}, {0.0f, 0.5f}});
    return std::min(lobes, point) * size;
}
// Turns a filled shape into a band along its outline, reaching `width` to either side: a circle of
// radius 0.6 with width 0.03 covers radii 0.57 to 0.63.
float Ring(float d, float width) {
    return std::abs(d) - width;
}
// Negating the hole swaps its inside and outside, and the maximum keeps what lies in both. A point
// 0.3 deep in the shape and 0.1 deep in the hole gives max(-0.3, 0.1) = 0.1, which is outside.
float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}

using Distance = std::function<float(vec2)>;
using Colour = std::function<vec4(vec2)>;

Colour Flat(vec4 c) {
    return [c](vec2) { return c; };
}
// Lighter at the top, darker at the bottom.
Colour Shaded(vec3 top, vec3 bottom) {
    // The blend runs over the height of the whole square, not of the shape: a shape from y = -0.5
    // to 0.5 shows only the mix from 0.25 to 0.75.
    return [top, bottom](vec2 p) {
        return vec4(glm::mix(bottom, top, std::clamp(p.y * 0.5f + 0.5f, 0.0f, 1.0f)), 1.0f);
    };
}
// Takes 0xRRGGBB: 0x3CB371 is 60, 179, 113, or about 0.24, 0.70, 0.44. The colour isn't
// premultiplied here; Fill does that.
vec4 Rgb(int hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}
vec3 Rgb3(int hex) {
    return vec3(Rgb(hex));
}

// A square of premultiplied colour that shapes are laid on one over another.
class Painter {
public:
    // The canvas starts fully transparent, so whatever no shape covers stays at alpha 0.
    explicit Painter(int n)
        : size(n), pixels(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), vec4(0.0f)) {}

    void Fill(const Distance& shape, const Colour& colour) {
        // The width of one pixel in icon units, as the square is 2 across: 0.03125 at 64 pixels.
        const float pixel = 2.0f / static_cast<float>(size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Samples are taken at pixel centres, and y is turned over because row 0 is the
                // top while icon space has y up. At size 4 the first pixel is at (-0.75, 0.75).
                const vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                             1.0f - (static_cast<float>(y) + 0.5f) * pixel};
                // Coverage falls from 1 to 0 over one pixel across the edge: half a pixel inside
                // is 1, on the edge 0.5, half a pixel outside 0. This is what smooths the
                // outlines, and it needs the shape's value to grow at about the rate of real
                // distance.
                const float cover = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
                if (cover <= 0.0f) {
                    continue;
                }
                vec4 c = colour(p);
                c.a *= cover;
                vec4& dst = pixels[static_cast<std::size_t>(y * size + x)];
                // The colour is multiplied by its alpha here and laid over a pixel that is already
                // premultiplied. White at half coverage over opaque black gives 0.5 in each
                // channel, with alpha 0.5 + 1 * 0.5 = 1.
                dst = vec4(vec3(c) * c.a, c.a) + dst * (1.0f - c.a);
            }
        }
    }
    void Fill(const Distance& shape, vec4 colour) { Fill(shape, Flat(colour)); }
    // A soft dark shadow of a shape, a little below it.
    void Shadow(const Distance& shape, float alpha = 0.28f) {
        // Looking up the shape 0.07 higher moves its picture 0.07 down, and taking off 0.02 makes
        // it that much larger all round. It has to be called before the shape is filled, or it
        // darkens the shape itself. Holding `shape` by reference is enough, as Fill is done with
        // it before this returns.
        Fill([&](vec2 p) { return shape(p + vec2(0.0f, 0.07f)) - 0.02f; }, vec4(0.0f, 0.0f, 0.0f, alpha));
    }

    IconImage Finish(const std::string& name) const {
        IconImage image{name, size, {}};
        image.pixels.reserve(pixels.size());
        for (const vec4& c : pixels) {
            // Adding 0.5 before the conversion cuts off the fraction rounds to the nearest byte:
            // 0.74 becomes 189.2 and so 189. The clamp keeps the largest value at 255.5, which
            // still fits as 255.
            image.pixels.emplace_back(glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f));
        }
        return image;
    }

private:
    int size;
    // Stored row by row from the top, at y * size + x. Floats are kept until Finish so that
    // stacked layers don't add up rounding errors.
    std::vector<vec4> pixels;
};

// A round badge in a colour with a white symbol on it.
void Badge(Painter& p, int hex, const Distance& symbol) {
    const Distance disc = [](vec2 q) { return Circle(q, {0, 0}, 0.86f); };
    p.Shadow(disc);
    // The gradient comes from the one colour: a quarter of the way to white at the top, 85 percent
    // of its strength at the bottom. The symbol laid on it isn't clipped to the disc, so its
    // strokes have to stay within 0.86 of the centre.
    p.Fill(disc, Shaded(glm::mix(Rgb3(hex), vec3(1.0f), 0.25f), Rgb3(hex) * 0.85f));
    p.Fill(symbol, vec4(1.0f));
}

// The keys are the icons' own names, and a new icon needs only an entry here. std::less<> lets
// Paint search with a string_view without building a string.
const std::map<std::string, std::function<void(Painter&)>, std::less<>>& Painters() {
    static const std::map<std::string, std::function<void(Painter&)>, std::less<>> painters = {
        {"coin",
         [](Painter& p) {
             // White and greys: the image's colour makes it gold (or silver, or anything).
             const Distance rim = [](vec2 q) { return Circle(q, {0, 0}, 0.9f); };
             p.Shadow(rim);
             p.Fill(rim, Shaded(vec3(0.86f), vec3(0.66f)));
             p.Fill([](vec2 q) { return Circle(q, {0, 0.02f}, 0.72f); }, Shaded(vec3(1.0f), vec3(0.9f)));
             p.Fill(
                 [](vec2 q) {
                     return Ring(Circle(q, {0, 0.02f}, 0.6f), 0.03f);
                 },
                 vec4(0.74f, 0.74f, 0.74f, 0.9f));
             p.Fill([](vec2 q) { return Star(q, {0, 0.0f}, 0.42f); }, vec4(0.76f, 0.76f, 0.76f, 1.0f));
             p.Fill(
                 [](vec2 q) {
                     // Cutting out a circle shifted down and to the right leaves a crescent at the
                     // upper left, about 0.23 wide at its thickest, as a gleam.
                     return Cut(Circle(q, {-0.2f, 0.25f}, 0.62f), Circle(q, {-0.05f, 0.1f}, 0.6f));
                 },
                 vec4(1, 1, 1, 0.6f));
         }},
        {"star",
         [](Painter& p) {
             // White and greys, like the coin, to take the image's colour.
             const Distance star = [](vec2 q) { return Star(q, {0, -0.05f}, 0.98f, 0.45f); };
             p.Shadow(star);
             // The grey star is the border: the lighter one on top has the same centre but a
             // radius of 0.8 instead of 0.98.
             p.Fill(star, vec4(0.74f, 0.74f, 0.74f, 1.0f));
             p.Fill([](vec2 q) { return Star(q, {0, -0.05f}, 0.8f, 0.45f); }, Shaded(vec3(1.0f), vec3(0.9f)));
         }},
        {"diamond",
         [](Painter& p) {
             const std::vector<vec2> gem = {
                 {-0.5f, 0.6f}, {0.5f, 0.6f}, {0.92f, 0.15f}, {0.0f, -0.85f}, {-0.92f, 0.15f}};
             const Distance shape = [gem](vec2 q) { return Polygon(q, gem); };
             p.Shadow(shape);
             // The whole stone goes down in this blue first. The three facets laid over it reuse
             // its corners, so the blue stays visible only at the two lower sides.
             p.Fill(shape, Rgb(0x1E9BD7));
             p.Fill(
                 [](vec2 q) {
                     return Polygon(q, {{-0.5f, 0.6f}, {0.5f, 0.6f}, {0.92f, 0.15f}, {-0.92f, 0.15f}});
                 },
                 Rgb(0x7FDBFF));
             p.Fill(
                 [](vec2 q) {
                     return Polygon(q, {{-0.3f, 0.15f}, {0.3f, 0.15f}, {0.0f, -0.85f}});
                 },
                 Rgb(0x45C0F0));
             p.Fill(
                 [](vec2 q) {
                     return Polygon(q, {{-0.2f, 0.6f}, {0.2f, 0.6f}, {0.3f, 0.15f}, {-0.3f, 0.15f}});
                 },
                 Rgb(0xC8F1FF));
         }},
        {"heart",
         [](Painter& p) {
             const Distance heart = [](vec2 q) { return Heart(q, {0, 0.02f}, 0.92f); };
             p.Shadow(heart);
             p.Fill(heart, Shaded(Rgb3(0xFF6B81), Rgb3(0xD7263D)));
             p.Fill([](vec2 q) { return Circle(q, {-0.42f, 0.38f}, 0.16f); }, vec4(1, 1, 1, 0.5f));
         }},
        {"lock",
         [](Painter& p) {
             const Distance shackle = [](vec2 q) {
                 const float arch = Ring(Circle(q, {0, 0.25f}, 0.42f), 0.1f);
                 return std::max(arch, -(q.y - 0.2f)); // the upper half only
             };
             // The legs carry on the arch, which is cut off at y = 0.2: both span 0.32 to 0.52
             // from the middle. They run down to y = -0.04, below the body's top at 0.15, so the
             // body must be filled after them to hide their ends.
             const Distance legs = [](vec2 q) {
                 return std::min(Box(q, {-0.42f, 0.12f}, {0.1f, 0.16f}),
                                 Box(q, {0.42f, 0.12f}, {0.1f, 0.16f}));
             };
             const Distance body = [](vec2 q) { return Box(q, {0, -0.35f}, {0.7f, 0.5f}, 0.14f); };
             p.Shadow(body);
             p.Fill(shackle, Rgb(0x9AA3AD));
             p.Fill(legs, Rgb(0x9AA3AD));
             p.Fill(body, Shaded(Rgb3(0xFFC93C), Rgb3(0xE89B0C)));
             p.Fill(
                 [](vec2 q) {
                     return std::min(Circle(q, {0, -0.25f}, 0.13f), Box(q, {0, -0.47f}, {0.05f, 0.17f}));
                 },
                 Rgb(0x7A4A00));
         }},
        {"check",
         [](Painter& p) {
             Badge(p, 0x3CB371, [](vec2 q) {
                 // The two strokes share the point (-0.12, -0.3), where their round ends join
                 // without a gap.
                 return std::min(Segment(q, {-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.11f),
                                 Segment(q, {-0.12f, -0.3f}, {0.45f, 0.33f}, 0.11f));
             });
         }},
        {"close",
         [](Painter& p) {
             Badge(p, 0xE5484D, [](vec2 q) {
                 return std::min(Segment(q, {-0.35f, -0.35f}, {0.35f, 0.35f}, 0.11f),
                                 Segment(q, {-0.35f, 0.35f}, {0.35f, -0.35f}, 0.11f));
             });
         }},
        {"plus",
         [](Painter& p) {
             Badge(p, 0x3CB371, [](vec2 q) {
                 return std::min(Segment(q, {-0.42f, 0}, {0.42f, 0}, 0.11f),
                                 Segment(q, {0, -0.42f}, {0, 0.42f}, 0.11f));
             });
         }},
        {"info",
         [](Painter& p) {
             Badge(p, 0x3B82F6, [](vec2 q) {
                 return std::min(Circle(q, {0, 0.38f}, 0.11f), Box(q, {0, -0.15f}, {0.085f, 0.3f}, 0.05f));
             });
         }},
        {"arrow",
         [](Painter& p) {
             const Distance arrow = [](vec2 q) {
                 return Polygon(q, {{-0.8f, 0.2f},
                                    {0.1f, 0.2f},
                                    {0.1f, 0.6f},
                                    {0.85f, 0.0f},
                                    {0.1f, -0.6f},
                                    {0.1f, -0.2f},
                                    {-0.8f, -0.2f}});
             };
             p.Shadow(arrow);
             p.Fill(arrow, vec4(1.0f));
         }},
        {"play",
         [](Painter& p) {
             const Distance triangle = [](vec2 q) {
                 // Taking 0.08 off the distance grows the triangle by that much and rounds its
                 // corners, so the tip at x = 0.8 reaches 0.88.
                 return Polygon(q, {{-0.5f, 0.75f}, {0.8f, 0.0f}, {-0.5f, -0.75f}}) - 0.08f;
             };
             p.Shadow(triangle);
             p.Fill(triangle, vec4(1.0f));
         }},
        {"video",
         [](Painter& p) {
             const Distance body = [](vec2 q) { return Box(q, {0, 0}, {0.88f, 0.62f}, 0.16f); };
             p.Shadow(body);
             p.Fill(body, Shaded(Rgb3(0xA78BFA), Rgb3(0x7C3AED)));
             p.Fill(
                 [](vec2 q) {
                     return Polygon(q, {{-0.25f, 0.35f}, {0.4f, 0.0f}, {-0.25f, -0.35f}}) - 0.04f;
                 },
                 vec4(1.0f));
         }},
        {"gear",
         [](Painter& p) {
             const Distance gear = [](vec2 q) {
                 const float a = std::atan2(q.y, q.x);
                 // cos(a * 8) peaks eight times a turn, giving eight teeth. Scaling by 3 and
                 // clamping flattens the peaks and valleys, so the radius is 0.86 on a tooth and
                 // 0.58 between two, with steep flanks. At a = 0 the cosine is 1, clamped from 3
                 // to 1, and the radius is 0.72 + 0.14.
                 const float teeth = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f); // squared-off teeth
                 const float radius = 0.72f + 0.14f * teeth;
                 return Cut(glm::length(q) - radius, Circle(q, {0, 0}, 0.3f));
             };
             p.Shadow(gear);
             p.Fill(gear, Shaded(Rgb3(0xB8C2CC), Rgb3(0x7D8A96)));
         }},
        {"sound",
         [](Painter& p) {
             const Distance speaker = [](vec2 q) {
                 return std::min(
                     Box(q, {-0.55f, 0}, {0.18f, 0.22f}, 0.04f),
                     Polygon(q, {{-0.45f, 0.22f}, {0.0f, 0.6f}, {0.0f, -0.6f}, {-0.45f, -0.22f}}));
             };
             const Distance waves = [](vec2 q) {
                 const float arcs = std::min(Ring(Circle(q, {-0.1f, 0}, 0.42f), 0.07f),
                                             Ring(Circle(q, {-0.1f, 0}, 0.7f), 0.07f));
                 // Only the part of the rings right of x = 0.12 and inside a wedge opening to the
                 // right from their centre at (-0.1, 0) is kept. At (0.32, 0) the three values are
                 // -0.07, -0.2 and about -0.46, so the point is drawn.
                 return std::max(arcs, std::max(0.12f - q.x, std::abs(q.y) - (q.x + 0.1f) * 1.1f));
             };
             // One shadow is cast for both shapes joined; two separate ones would darken twice
             // wherever they overlap.
             p.Shadow([&](vec2 q) { return std::min(speaker(q), waves(q)); });
             p.Fill(speaker, vec4(1.0f));
             p.Fill(waves, vec4(1.0f));
         }},
        {"music",
         [](Painter& p) {
             const Distance note = [](vec2 q) {
                 const float heads =
                     std::min(Circle(q, {-0.42f, -0.52f}, 0.22f), Circle(q, {0.48f, -0.38f}, 0.22f));
                 const float stems = std::min(Box(q, {-0.25f, 0.05f}, {0.06f, 0.58f}),
                                              Box(q, {0.65f, 0.19f}, {0.06f, 0.58f}));
                 const float beam =
                     Polygon(q, {{-0.31f, 0.5f}, {0.71f, 0.78f}, {0.71f, 0.55f}, {-0.31f, 0.27f}});
                 return std::min({heads, stems, beam});
             };
             p.Shadow(note);
             p.Fill(note, vec4(1.0f));
         }},
        {"person",
         [](Painter& p) {
             const Distance head = [](vec2 q) { return Circle(q, {0, 0.42f}, 0.3f); };
             const Distance body = [](vec2 q) {
                 // The rounded box reaches down to y = -0.93, and the second term cuts it off flat
                 // at -0.82.
                 return std::max(Box(q, {0, -0.45f}, {0.62f, 0.48f}, 0.45f), -(q.y + 0.82f));
             };
             p.Shadow([&](vec2 q) { return std::min(head(q), body(q)); });
             p.Fill(body, Shaded(Rgb3(0x4F9DFF), Rgb3(0x2F6FD0)));
             p.Fill(head, Shaded(Rgb3(0xFFD9B3), Rgb3(0xF0B88A)));
         }},
        {"car",
         [](Painter& p) {
             const Distance body = [](vec2 q) { return Box(q, {0, -0.15f}, {0.9f, 0.25f}, 0.14f); };
             const Distance cabin = [](vec2 q) {
                 return Polygon(q, {{-0.5f, 0.05f}, {-0.3f, 0.5f}, {0.35f, 0.5f}, {0.6f, 0.05f}}) - 0.04f;
             };
             const Distance wheels = [](vec2 q) {
                 return std::min(Circle(q, {-0.52f, -0.42f}, 0.22f), Circle(q, {0.52f, -0.42f}, 0.22f));
             };
             p.Shadow([&](vec2 q) { return std::min(body(q), cabin(q)); });
             // The cabin and its window come before the body, whose top at y = 0.1 covers their
             // lower edges. The wheels and then their hubs follow, so that they lie over the body.
             p.Fill(cabin, Rgb(0xD9363E));
             p.Fill(
                 [](vec2 q) {
                     return Polygon(q, {{-0.36f, 0.08f}, {-0.22f, 0.4f}, {0.3f, 0.4f}, {0.46f, 0.08f}});
                 },
                 Rgb(0xBFE6FF));
             p.Fill(body, Shaded(Rgb3(0xFF5A5F), Rgb3(0xC9252C)));
             p.Fill(wheels, Rgb(0x2B2B2B));
             p.Fill(
                 [](vec2 q) {
                     return std::min(Circle(q, {-0.52f, -0.42f}, 0.09f), Circle(q, {0.52f, -0.42f}, 0.09f));
                 },
                 Rgb(0xBBBBBB));
         }},
        {"ticket",
         [](Painter& p) {
             const Distance ticket = [](vec2 q) {
                 const float body = Box(q, {0, 0}, {0.9f, 0.52f}, 0.08f);
                 const float notches = std::min(Circle(q, {-0.9f, 0}, 0.17f), Circle(q, {0.9f, 0}, 0.17f));
                 return Cut(body, notches);
             };
             p.Shadow(ticket);
             p.Fill(ticket, Shaded(Rgb3(0xFFB347), Rgb3(0xF08A24)));
             p.Fill(
                 [](vec2 q) {
                     // Draws dashes 0.1 long with gaps of 0.1: the value is negative while the
                     // remainder is between 0.05 and 0.15. Adding 2 keeps the dividend positive
                     // over the whole square, since std::fmod takes its sign and the pattern would
                     // break below y = 0. At y = 0.1 the remainder is 0.1 and the result -0.05,
                     // inside a dash.
                     const float dashes = std::abs(std::fmod(q.y + 2.0f, 0.2f) - 0.1f) - 0.05f;
                     return std::max(Box(q, {0.45f, 0}, {0.03f, 0.42f}), dashes);
                 },
                 vec4(1, 1, 1, 0.8f));
             p.Fill([](vec2 q) { return Star(q, {-0.18f, 0}, 0.3f); }, vec4(1.0f));
         }},
        {"home",
         [](Painter& p) {
             const Distance house = [](vec2 q) {
                 return std::min(Polygon(q, {{-0.9f, 0.05f}, {0.0f, 0.85f}, {0.9f, 0.05f}}),
                                 Box(q, {0, -0.35f}, {0.62f, 0.45f}, 0.05f));
             };
             p.Shadow(house);
             p.Fill(house, vec4(1.0f));
             p.Fill([](vec2 q) { return Box(q, {0, -0.5f}, {0.17f, 0.3f}, 0.05f); }, Rgb(0x8B5E3C));
         }},
        {"trophy",
         [](Painter& p) {
             const Distance cup = [](vec2 q) {
                 // The bowl is a disc with everything above y = 0.75 taken off, which gives the
                 // cup its flat rim.
                 const float bowl = std::max(Circle(q, {0, 0.35f}, 0.55f), q.y - 0.75f);
                 const float handles = std::max(std::min(Ring(Circle(q, {-0.55f, 0.42f}, 0.22f), 0.07f),
                                                         Ring(Circle(q, {0.55f, 0.42f}, 0.22f), 0.07f)),
                                                -(q.y - 0.1f) - 0.4f);
                 const float stem = Box(q, {0, -0.35f}, {0.1f, 0.25f});
                 const float base = Box(q, {0, -0.72f}, {0.42f, 0.12f}, 0.04f);
                 return std::min({bowl, handles, stem, base});
             };
             p.Shadow(cup);
             p.Fill(cup, Shaded(Rgb3(0xFFD54A), Rgb3(0xE0A100)));
             p.Fill([](vec2 q) { return Star(q, {0, 0.38f}, 0.26f); }, vec4(1, 1, 1, 0.85f));
         }},
        {"clock",
         [](Painter& p) {
             const Distance face = [](vec2 q) { return Circle(q, {0, 0}, 0.86f); };
             p.Shadow(face);
             p.Fill(face, Rgb(0x3B82F6));
             p.Fill([](vec2 q) { return Circle(q, {0, 0}, 0.68f); }, vec4(1.0f));
             p.Fill(
                 [](vec2 q) {
                     return std::min(Segment(q, {0, 0}, {0, 0.48f}, 0.07f),
                                     Segment(q, {0, 0}, {0.34f, -0.12f}, 0.07f));
                 },
                 Rgb(0x334155));
         }},
        {"cart",
         [](Painter& p) {
             const Distance basket = [](vec2 q) {
                 return std::min(
                     {Polygon(q, {{-0.62f, 0.45f}, {0.85f, 0.45f}, {0.62f, -0.2f}, {-0.45f, -0.2f}}),
                      Segment(q, {-0.62f, 0.45f}, {-0.8f, 0.72f}, 0.07f),
                      Segment(q, {-0.8f, 0.72f}, {-1.0f, 0.72f}, 0.07f),
                      Segment(q, {-0.45f, -0.2f}, {-0.5f, -0.4f}, 0.06f),
                      Segment(q, {-0.5f, -0.4f}, {0.62f, -0.4f}, 0.06f)});
             };
             p.Shadow(basket);
             p.Fill(basket, vec4(1.0f));
             p.Fill(
                 [](vec2 q) {
                     return std::min(Circle(q, {-0.35f, -0.65f}, 0.13f), Circle(q, {0.5f, -0.65f}, 0.13f));
                 },
                 vec4(1.0f));
         }},
        {"hand",
         [](Painter& p) {
             const Distance hand = [](vec2 q) {
                 const float palm = Box(q, {0.05f, -0.38f}, {0.42f, 0.38f}, 0.2f);
                 // A corner radius equal to the half width of 0.13 makes the fingertip a full half
                 // circle.
                 const float finger = Box(q, {-0.22f, 0.25f}, {0.13f, 0.5f}, 0.13f);
                 const float thumb = Segment(q, {-0.35f, -0.3f}, {-0.7f, -0.05f}, 0.12f);
                 return std::min({palm, finger, thumb});
             };
             p.Shadow(hand);
             p.Fill(hand, vec4(1.0f));
         }},
    };
    return painters;
}

// Resolve looks here just once, so each value must be a key of Painters and not another alias. A
// key that is also an icon's own name would hide that icon, because Paint resolves first.
const std::map<std::string, std::string, std::less<>>& Aliases() {
    static const std::map<std::string, std::string, std::less<>> aliases = {
        {"coins", "coin"},    {"gem", "diamond"}, {"gems", "diamond"},   {"x", "close"},
        {"settings", "gear"}, {"tick", "check"},  {"visitor", "person"}, {"shop", "cart"},
        {"ad", "video"},      {"next", "arrow"},  {"timer", "clock"},    {"tap", "hand"},
    };
    return aliases;
}

} // namespace

std::vector<std::string> Icons::Names() {
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted; aliases aren't among them.
    for (const auto& [name, painter] : Painters()) {
        names.push_back(name);
    }
    return names;
}

std::string_view Icons::Resolve(std::string_view name) {
    auto alias = Aliases().find(name);
    // The view returned points either into the alias table, which lasts for the whole run, or at
    // the caller's own characters, which must then outlive it.
    return alias == Aliases().end() ? name : std::string_view(alias->second);
}

IconImage Icons::Paint(const std::string& name, int size) {
    auto it = Painters().find(Resolve(name));
    if (it == Painters().end()) {
        // The size of 0 and the lack of pixels are how a caller can tell that the name is unknown.
        return {name, 0, {}};
    }
    Painter painter(size);
    it->second(painter);
    // The image carries the name that was asked for, not the resolved one: Paint("gem", 64) gives
    // the diamond's pixels under the name "gem". Nothing is cached, so each call paints afresh.
    return painter.Finish(name);
}

} // namespace parkhaven
