/*
 * Turns canvases, world images and labels into one list of triangles and draws it with a single
 * call. Build empties the list, readies the glyph and sprite atlases, and walks the frame's
 * contents; the Draw methods break each item down into Emit calls, which append vertices in screen
 * pixels. Every vertex carries its own fill mode, so shapes, glyphs, icons and shadows share one
 * shader and buffer, and the order of the list is the order of painting. Init has to succeed
 * first, and Draw shows whatever the last Build left in the list.
 */
#include "app/window/UiPass.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineBreaker.h"
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <typeinfo>

namespace parkhaven {

namespace {

using engine::Rect;
constexpr float pi = std::numbers::pi_v<float>;

// How the fragment shader fills a vertex's triangle.
constexpr float ShapeMode = 0.0f;  // a rounded rectangle
constexpr float GlyphMode = 1.0f;  // coverage from the glyph atlas
constexpr float SpriteMode = 2.0f; // colour from the sprite atlas
constexpr float ShadowMode = 3.0f; // a blurred rounded rectangle

// Positions arrive in pixels with the origin at the bottom left and y up. On a screen 400 wide, x
// = 100 becomes 100 / 400 * 2 - 1 = -0.5.
constexpr const char* uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vShape;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vShape = aShape;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The thresholds 0.5, 1.5 and 2.5 separate the mode constants above, so the two must change
// together. Dividing the distance by its screen-space derivative turns it into pixels, which gives
// a one pixel soft edge at any scale: exactly on the outline the coverage is 0.5. In shadow mode
// vUv.x holds the blur, and the shade fades from full at that distance inside the outline to
// nothing at the same distance outside. Each branch outputs premultiplied colour, which Draw's
// blend function relies on.
constexpr const char* uiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vColor;
uniform sampler2D uGlyphs;
uniform sampler2D uSprites;
out vec4 fragColor;
// Distance to a rounded rectangle around the origin: negative inside.
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    // Every input is looked at outside the branches, where derivatives are well defined.
    float glyph = texture(uGlyphs, vUv).r;
    vec4 sprite = texture(uSprites, vUv);
    float d = RoundedBox(vLocal, vShape.xy, vShape.z);
    float edge = max(fwidth(d), 1e-4);
    vec4 color = vColor;
    float mode = vShape.w;
    if (mode < 0.5) {
        color.a *= clamp(0.5 - d / edge, 0.0, 1.0);
    } else if (mode < 1.5) {
        color.a *= glyph;
    } else if (mode < 2.5) {
        fragColor = sprite * vec4(color.rgb, 1.0) * color.a; // the atlas is premultiplied
        return;
    } else {
        color.a *= 1.0 - smoothstep(-vUv.x, vUv.x, d);
    }
    fragColor = vec4(color.rgb * color.a, color.a);
}
)";

// Pixel sizes for text: exact when small, in coarser steps when large, so that zooming labels
// and punching widgets do not fill the atlas with sizes that differ by a pixel.
int QuantizeSize(float pixels) {
    int size = static_cast<int>(std::lround(pixels));
    // Adding half a step before the integer division rounds to the nearest multiple: 101 becomes
    // 103 / 4 * 4 = 100, while 103 becomes 105 / 4 * 4 = 104.
    if (size > 128) {
        size = (size + 4) / 8 * 8;
    } else if (size > 64) {
        size = (size + 2) / 4 * 4;
    } else if (size > 32) {
        size = (size + 1) / 2 * 2;
    }
    // Larger text still comes out at its full size, since DrawText stretches the 320 pixel glyphs
    // by its factor k.
    return std::min(size, 320);
}

// Scales a placement about the centre of its rect (the children follow).
engine::WidgetPlacement ScaledAboutCentre(engine::WidgetPlacement placement, float scale) {
    const glm::vec2 centre{placement.rect.x + placement.rect.width * 0.5f,
                           placement.rect.y + placement.rect.height * 0.5f};
    glm::mat3 m(1.0f);
    m[0][0] = m[1][1] = scale;
    // The offset holds the centre still: with the centre at 100 and a scale of 0.94, 100 * 0.94 +
    // 6 = 100. Multiplying on the right applies the scale in the widget's own units, before the
    // existing transform.
    m[2] = glm::vec3(centre * (1.0f - scale), 1.0f);
    placement.toScreen = placement.toScreen * m;
    return placement;
}

Rect Centred(const Rect& r, float width, float height) {
    return {r.x + (r.width - width) * 0.5f, r.y + (r.height - height) * 0.5f, width, height};
}

} // namespace

// The vertex array and the buffer are made together in Init, so one test covers both. The GL
// context must still be current here.
UiPass::~UiPass() {
    if (vao) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &buffer);
    }
}

bool UiPass::Init(gl::Api api) {
    if (!shader.Build(api, "ui", uiVertex, uiFragment) || !text.Init() || !sprites.Init()) {
        return false;
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer is
    // bound before this is used. Locations and component counts have to match the inputs of
    // uiVertex; the offsets follow the struct by themselves.
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 2, offsetof(Vertex, local));
    attribute(3, 4, offsetof(Vertex, shape));
    attribute(4, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
    shader.Use();
    // Samplers keep their unit numbers in the program, so setting them once is enough as long as
    // Draw binds the glyphs to unit 0 and the sprites to unit 1.
    glUniform1i(shader.Uniform("uGlyphs"), 0);
    glUniform1i(shader.Uniform("uSprites"), 1);
    return true;
}

// Applies the style's tint, greying and alpha to a colour, and leaves it unpremultiplied because
// the shader does that step. Greying keeps a fifth of the colour and then darkens it: pure red has
// a luminance of 0.3, so its red becomes (0.3 * 0.8 + 0.2) * 0.85 = 0.374 and its green and blue
// 0.204.
glm::vec4 UiPass::Shade(glm::vec4 color, const Style& style) const {
    glm::vec3 rgb = glm::vec3(color) * style.tint;
    if (style.greyed) {
        const float luminance = glm::dot(rgb, glm::vec3(0.3f, 0.59f, 0.11f));
        rgb = glm::mix(glm::vec3(luminance), rgb, 0.2f) * 0.85f;
    }
    return {rgb, color.a * style.alpha};
}

// Appends one triangle given in widget units. Only the position goes through toScreen; `local`
// stays in widget units around the centre of fill.shape, so the shader can measure the rounded
// outline under any scale or rotation. The triangle need not match the shape: it decides which
// part of the shape gets painted.
void UiPass::EmitTriangle(const glm::mat3& toScreen, const glm::vec2 (&points)[3], const Fill& fill) {
    const glm::vec2 half{fill.shape.width * 0.5f, fill.shape.height * 0.5f};
    const glm::vec2 centre = glm::vec2(fill.shape.x, fill.shape.y) + half;
    // A radius above half the shorter side would break the shader's distance formula, so callers
    // may pass one that is too large.
    const float radius = std::clamp(fill.radius, 0.0f, std::min(half.x, half.y));
    for (const glm::vec2& p : points) {
        Vertex v;
        v.position = glm::vec2(toScreen * glm::vec3(p, 1.0f));
        v.local = p - centre;
        // A shadow samples no texture, so its uv is free to carry the blur. All three corners get
        // the same value, which keeps it constant across the triangle.
        if (fill.mode == ShadowMode) {
            v.uv = {fill.blur, 0.0f};
        } else {
            // Texture coordinates follow the point's place within the whole shape, so a partly
            // filled icon is cropped rather than squeezed. The lower bound avoids dividing by zero
            // for a shape without width or height.
            const glm::vec2 t =
                (p - glm::vec2(fill.shape.x, fill.shape.y)) / glm::max(half * 2.0f, glm::vec2(1e-6f));
            v.uv = fill.uvMin + (fill.uvMax - fill.uvMin) * t;
        }
        v.shape = {half, radius, fill.mode};
        v.color = fill.color;
        vertices.push_back(v);
    }
}

// Paints the part of fill.shape that lies in `area`. The area may be smaller than the shape, as
// for a partial fill, or larger, as for a shadow that spreads past its outline; an empty one adds
// nothing.
void UiPass::Emit(const glm::mat3& toScreen, const Rect& area, const Fill& fill) {
    if (area.width <= 0.0f || area.height <= 0.0f) {
        return;
    }
    const glm::vec2 a{area.x, area.y};
    const glm::vec2 b{area.x + area.width, area.y};
    const glm::vec2 c{area.x + area.width, area.y + area.height};
    const glm::vec2 d{area.x, area.y + area.height};
    EmitTriangle(toScreen, {a, b, c}, fill);
    EmitTriangle(toScreen, {a, c, d}, fill);
}

// Fills the share `amount` of the shape clockwise from twelve o'clock, as a fan of triangles
// around the centre. The stops are the start, each corner the sweep has passed, and the end. On a
// square with amount 0.5 they are 0, pi/4, 3pi/4 and pi, which makes three triangles.
void UiPass::EmitPie(const glm::mat3& toScreen, float amount, const Fill& fill) {
    const glm::vec2 half{fill.shape.width * 0.5f, fill.shape.height * 0.5f};
    const glm::vec2 centre = glm::vec2(fill.shape.x, fill.shape.y) + half;
    const float sweep = 2.0f * pi * std::clamp(amount, 0.0f, 1.0f);
    // Where the edge of the rect is, `s` radians clockwise from twelve o'clock.
    const auto edge = [&](float s) {
        const glm::vec2 dir{std::sin(s), std::cos(s)};
        // These are the distances along the ray to the vertical and the horizontal sides; the
        // nearer one is where it leaves the rect. A ray parallel to a side never meets it, hence
        // the huge stand-by value.
        const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
        const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
        return centre + dir * std::min(tx, ty);
    };
    // The straight sides between corners are exact, so the corners are all the pie needs.
    const float corner = std::atan2(half.x, half.y); // from twelve o'clock to the top-right corner
    std::vector<float> stops = {0.0f};
    for (float s : {corner, pi - corner, pi + corner, 2.0f * pi - corner}) {
        if (s < sweep) {
            stops.push_back(s);
        }
    }
    stops.push_back(sweep);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        EmitTriangle(toScreen, {centre, edge(stops[i]), edge(stops[i + 1])}, fill);
    }
}

// Works on a copy of the face's fill, so the caller's stays as it was and its colour does not
// matter. Callers emit the shadow before the face, because later triangles cover earlier ones.
void UiPass::EmitShadow(const glm::mat3& toScreen, const Fill& of, float blur, float drop, float alpha) {
    Fill shadow = of;
    shadow.mode = ShadowMode;
    shadow.blur = blur;
    shadow.shape.y -= drop;
    shadow.color = {0.0f, 0.0f, 0.0f, alpha};
    const Rect& r = shadow.shape;
    // The shader's fade ends `blur` units outside the outline, so the quad grows by that much on
    // each side to hold all of it.
    Emit(toScreen, {r.x - blur, r.y - blur, r.width + blur * 2.0f, r.height + blur * 2.0f}, shadow);
}

// The sprite name picks the fill. "rounded" and "circle" are shapes the shader computes, an empty
// name gives a rectangle with the image's own corner radius, and other names are looked up in the
// atlas. A name that is not found keeps the plain rectangle.
void UiPass::DrawImage(const engine::Image& image, const engine::WidgetPlacement& placement,
                       const Style& style, bool raised, bool pressed) {
    const glm::vec4 color = Shade(image.color, style);
    const Rect& rect = placement.rect;
    if (color.a <= 0.001f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    Fill fill;
    fill.shape = rect;
    fill.color = color;
    fill.radius = image.cornerRadius;
    const float shortSide = std::min(rect.width, rect.height);
    if (image.sprite == "rounded") {
        // Without a radius of its own the corner follows the size: a 100 x 40 panel gets 40 * 0.22
        // = 8.8.
        fill.radius = image.cornerRadius > 0.0f ? image.cornerRadius : shortSide * 0.22f;
    } else if (image.sprite == "circle") {
        fill.radius = shortSide * 0.5f;
    } else if (!image.sprite.empty()) {
        if (auto frame = sprites.Find(image.sprite)) {
            // Icons keep their square shape inside the widget's rect.
            fill.mode = SpriteMode;
            fill.shape = Centred(rect, shortSide, shortSide);
            fill.uvMin = frame->uvMin;
            fill.uvMax = frame->uvMax;
        } else if (unknownSprites.insert(image.sprite).second) {
            // Drawing happens frame after frame; the insert succeeds only the first time a name
            // turns up, so each one is logged once.
            engine::Log::Warning("no sprite named " + image.sprite + ": drawn as a plain panel");
        }
    }

    // Icons are left out because the shadow is computed from a rounded rectangle and would not
    // follow their outline.
    if (raised && fill.mode == ShapeMode && color.a > 0.5f) {
        // A soft shadow under a button's face lifts it off the panel; less of it while held.
        EmitShadow(placement.toScreen, fill, std::clamp(shortSide * 0.08f, 4.0f, 16.0f),
                   std::clamp(shortSide * 0.05f, 3.0f, 10.0f) * (pressed ? 0.4f : 1.0f), 0.3f * color.a);
    }

    const Rect& s = fill.shape;
    if (image.type != engine::ImageType::Filled) {
        Emit(placement.toScreen, s, fill);
        return;
    }
    // Only the painted area shrinks while the shape stays whole, so corners and icons do not move
    // as the amount changes. A bar 200 wide at 0.25 paints its left 50 units, with the left
    // corners rounded and a straight cut on the right.
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
    case engine::FillMethod::Horizontal:
        Emit(placement.toScreen, {s.x, s.y, s.width * amount, s.height}, fill);
        break;
    case engine::FillMethod::Vertical:
        Emit(placement.toScreen, {s.x, s.y, s.width, s.height * amount}, fill);
        break;
    case engine::FillMethod::Radial:
        EmitPie(placement.toScreen, amount, fill);
        break;
    }
}

// DrawWidget passes withTrack as false when the object also has an image, which then takes the
// place of the track.
void UiPass::DrawSlider(const engine::Slider& slider, const engine::WidgetPlacement& placement,
                        const Style& given, bool withTrack) {
    Style style = given;
    if (!slider.interactable) {
        style.greyed = true;
    }
    const Rect& r = placement.rect;
    if (r.width <= 0.0f || r.height <= 0.0f) {
        return;
    }
    const float span = slider.maxValue - slider.minValue;
    // Equal minimum and maximum would divide by zero, so the knob then rests at the left end.
    const float t = span != 0.0f ? std::clamp((slider.Value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float knob = std::min(r.height, r.width) * 0.9f;
    const float trackHeight = r.height * 0.36f;
    // The knob's centre travels only as far as keeps the whole knob inside the rect: with a width
    // of 200 and a knob of 36 it runs from 18 to 182.
    const float knobX = r.x + knob * 0.5f + t * (r.width - knob);
    const Rect track = Centred(r, r.width, trackHeight);

    Fill fill;
    fill.shape = track;
    fill.radius = trackHeight * 0.5f;
    if (withTrack) {
        fill.color = Shade({0.0f, 0.0f, 0.0f, 0.28f}, style);
        Emit(placement.toScreen, track, fill);
    }
    // The filled part ends at the knob's centre, so the knob drawn later hides its rounded end.
    fill.shape = {track.x, track.y, knobX - track.x, trackHeight};
    fill.color = Shade({0.33f, 0.78f, 0.46f, 1.0f}, style);
    Emit(placement.toScreen, fill.shape, fill);

    Fill handle;
    handle.shape = {knobX - knob * 0.5f, r.y + (r.height - knob) * 0.5f, knob, knob};
    handle.radius = knob * 0.5f;
    EmitShadow(placement.toScreen, handle, knob * 0.12f, knob * 0.06f, 0.3f * style.alpha);
    handle.color = Shade({1.0f, 1.0f, 1.0f, 1.0f}, style);
    Emit(placement.toScreen, handle.shape, handle);
}

// Lays out text centred vertically in the rect and aligned sideways, adding one quad per visible
// glyph. Layout runs in widget units while the atlas works in whole pixel sizes, and k converts
// between them. Nothing is clipped: text that is too tall or too wide runs past the rect.
void UiPass::DrawText(std::string_view content, float fontSize, bool bold, engine::TextAlign align,
                      glm::vec4 color, const engine::WidgetPlacement& placement, bool wrap) {
    if (content.empty() || color.a <= 0.001f || fontSize <= 0.0f) {
        return;
    }
    const glm::mat3& m = placement.toScreen;
    // The length of the matrix's y column is its scale even when the widget is rotated. A font
    // size of 20 under a scale of 2 asks for 40 pixel glyphs, and k becomes 0.5.
    const float pixelsPerUnit = glm::length(glm::vec2(m[1]));
    const int pixelSize = QuantizeSize(fontSize * pixelsPerUnit);
    if (pixelSize < 3) {
        return;
    }
    const float k = fontSize / static_cast<float>(pixelSize); // widget units per glyph pixel
    const FontMetrics metrics = text.Metrics(bold, pixelSize);
    const Rect& r = placement.rect;

    // Lines: broken at newlines, and between words where a line would run past the rect.
    const std::vector<char32_t> chars = TextAtlas::Decode(content);
    // Advances come in glyph pixels, so the rect's width is divided by k to match. Without
    // wrapping the limit is out of reach, which leaves newlines as the only breaks.
    const std::vector<engine::LineBreaker::Line> lines = engine::LineBreaker::Break(
        chars, wrap ? r.width / k : 1e30f, [&](char32_t c) { return text.Get(bold, pixelSize, c).advance; });

    const bool upright = std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f;
    // The descender is negative, so subtracting it adds the part below the last baseline.
    const float blockHeight =
        (static_cast<float>(lines.size() - 1) * metrics.lineHeight + metrics.ascender - metrics.descender) *
        k;
    // y points up, so this starts from the top of the centred block and goes down by the ascender.
    // In a rect 40 high at y = 0, a block 20 high has its top at 30, and an ascender of 15 puts
    // the first baseline at 15.
    float baseline = r.y + (r.height + blockHeight) * 0.5f - metrics.ascender * k;
    for (const engine::LineBreaker::Line& line : lines) {
        float lineWidth = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            lineWidth += text.Get(bold, pixelSize, chars[i]).advance * k;
        }
        float pen = r.x;
        if (align == engine::TextAlign::Center) {
            pen += (r.width - lineWidth) * 0.5f;
        } else if (align == engine::TextAlign::Right) {
            pen += r.width - lineWidth;
        }
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = text.Get(bold, pixelSize, chars[i]);
            // Blanks and glyphs without room in the atlas add no quad but still move the pen
            // below, so the rest of the line keeps its place.
            if (g.drawable) {
                const float x0 = pen + g.bearing.x * k;
                const float y1 = baseline + g.bearing.y * k;
                const float x1 = x0 + g.size.x * k;
                const float y0 = y1 - g.size.y * k;
                glm::vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
                for (glm::vec2& c : corners) {
                    c = glm::vec2(m * glm::vec3(c, 1.0f));
                }
                // One offset moves all four corners, so the glyph keeps its size. Rotated or
                // skewed text is not snapped, since its edges do not line up with the pixel grid
                // anyway.
                if (upright) {
                    // Whole pixels keep small text sharp.
                    const glm::vec2 snap = glm::round(corners[0]) - corners[0];
                    for (glm::vec2& c : corners) {
                        c += snap;
                    }
                }
                const glm::vec2 uvs[4] = {{g.uvMin.x, g.uvMin.y},
                                          {g.uvMax.x, g.uvMin.y},
                                          {g.uvMax.x, g.uvMax.y},
                                          {g.uvMin.x, g.uvMax.y}};
                for (int index : {0, 1, 2, 0, 2, 3}) {
                    Vertex v;
                    v.position = corners[index];
                    v.uv = uvs[index];
                    v.local = glm::vec2(0.0f);
                    v.shape = {0.0f, 0.0f, 0.0f, GlyphMode};
                    v.color = color;
                    vertices.push_back(v);
                }
            }
            pen += g.advance * k;
        }
        baseline -= metrics.lineHeight * k;
    }
}

// Draws an object and then its children, so children cover their parent and later siblings cover
// earlier ones. Placement and style are copies: what this object changes reaches its whole subtree
// but not its siblings. An inactive or destroyed object hides everything below it.
void UiPass::DrawWidget(const engine::Object& object, engine::WidgetPlacement placement, Style style,
                        double now) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const engine::Image* image = nullptr;
    const engine::Slider* slider = nullptr;
    const engine::Text* label = nullptr;
    const engine::Button* button = nullptr;
    const engine::LineChart* lineChart = nullptr;
    const engine::BarChart* barChart = nullptr;
    float scale = 1.0f;
    for (const auto& component : object.Components()) {
        const engine::Component& c = *component;
        // The exact type is compared, so a class derived from one of these is not recognised. With
        // duplicates the first image and text win, but the last slider, button or chart.
        const std::type_info& type = typeid(c);
        if (type == typeid(engine::Image)) {
            image = image ? image : &static_cast<const engine::Image&>(c);
        } else if (type == typeid(engine::Text)) {
            label = label ? label : &static_cast<const engine::Text&>(c);
        } else if (type == typeid(engine::Slider)) {
            slider = &static_cast<const engine::Slider&>(c);
        } else if (type == typeid(engine::Button)) {
            button = &static_cast<const engine::Button&>(c);
        } else if (type == typeid(engine::LineChart)) {
            lineChart = &static_cast<const engine::LineChart&>(c);
        } else if (type == typeid(engine::BarChart)) {
            barChart = &static_cast<const engine::BarChart&>(c);
        } else if (type == typeid(engine::TweenAnimation)) {
            const auto effect =
                static_cast<const engine::TweenAnimation&>(c).EffectAt(now, style.reducedMotion);
            // Effects multiply, so several animations on one object combine: scales of 1.1 and 0.5
            // give 0.55.
            scale *= effect.scale;
            style.alpha *= effect.alpha;
        }
    }
    const bool pressed = button && button->interactable && button->pressed;
    // The greying and the lower alpha go down with the style, so a disabled button's label and
    // icons fade with it.
    if (button && !button->interactable) {
        style.greyed = true;
        style.alpha *= 0.8f;
    }
    if (pressed) {
        scale *= 0.94f;
        style.tint *= 0.86f;
    }
    if (scale != 1.0f) {
        // This has to come before the children are laid out, because they take their places from
        // this placement and so shrink or grow with it.
        placement = ScaledAboutCentre(placement, scale);
    }
    // Children start from this alpha, so leaving here skips them as well.
    if (style.alpha <= 0.001f) {
        return;
    }

    if (image) {
        DrawImage(*image, placement, style, button != nullptr, pressed);
    }
    if (slider) {
        DrawSlider(*slider, placement, style, image == nullptr);
    }
    if (lineChart) {
        DrawLineChart(*lineChart, placement, style);
    }
    if (barChart) {
        DrawBarChart(*barChart, placement, style);
    }
    if (label) {
        DrawText(label->text, engine::TextFit::FontSize(*label, placement.rect, style.textScale), label->bold,
                 label->alignment, Shade(label->color, style), placement, true);
    }
    for (const engine::Object* child : object.Children()) {
        DrawWidget(*child, engine::CanvasLayout::Child(placement, *child), style, now);
    }
}

// Adds a straight line with square ends as two triangles.
void UiPass::EmitLine(const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
    const glm::vec2 d = b - a;
    const float length = glm::length(d);
    // Besides saving work, the length test keeps the division below away from zero.
    if (length < 1e-4f || color.a <= 0.001f) {
        return;
    }
    // This is half the width at right angles to the line: from (0, 0) to (10, 0) with width 2 it
    // is (0, 1), so the quad spans y from -1 to 1.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / length * (width * 0.5f);
    // A shape far larger than the line: every point of the quad is well inside it, fully covered.
    Fill fill;
    fill.shape = {std::min(a.x, b.x) - 1e5f, std::min(a.y, b.y) - 1e5f, 2e5f + std::abs(d.x),
                  2e5f + std::abs(d.y)};
    fill.color = color;
    EmitTriangle(toScreen, {a + n, b + n, b - n}, fill);
    EmitTriangle(toScreen, {a + n, b - n, a - n}, fill);
}

// Draws the grid lines, value labels and both axes, and returns the plot area in which the line
// and bar charts then place their data. `bottom` and `top` are the margins kept free for the
// caller's own labels.
Rect UiPass::DrawValueAxis(const std::vector<engine::ChartTick>& ticks, float maxValue, float fontSize,
                           glm::vec4 color, float bottom, float top,
                           const engine::WidgetPlacement& placement) {
    const Rect& r = placement.rect;
    // Room for the widest label, but the plot keeps at least half the chart's width.
    const float labelWidth = std::min(engine::ValueAxisLabelWidth(ticks, fontSize), r.width * 0.5f);
    // The lower bound of 1 keeps the plot's width and height positive when the widget is smaller
    // than its margins.
    const Rect plot{r.x + labelWidth, r.y + bottom, std::max(r.width - labelWidth - fontSize * 0.5f, 1.0f),
                    std::max(r.height - bottom - top, 1.0f)};
    // A plot 200 high with a maximum of 50 gives 4 units per value, so a tick at 25 lies 100 above
    // the base. Without a positive maximum all ticks fall on the base line.
    const float scale = maxValue > 0.0f ? plot.height / maxValue : 0.0f;
    glm::vec4 grid = color;
    grid.a *= 0.25f;
    for (const engine::ChartTick& tick : ticks) {
        const float y = plot.y + std::clamp(tick.at * scale, 0.0f, plot.height);
        EmitLine(placement.toScreen, {plot.x, y}, {plot.x + plot.width, y}, 1.5f, grid);
        engine::WidgetPlacement label = placement;
        label.rect = {r.x, y - fontSize * 0.6f, labelWidth - fontSize * 0.3f, fontSize * 1.2f};
        DrawText(tick.label, fontSize, false, engine::TextAlign::Right, color, label, false);
    }
    EmitLine(placement.toScreen, {plot.x, plot.y}, {plot.x, plot.y + plot.height}, 2.5f, color);
    EmitLine(placement.toScreen, {plot.x, plot.y}, {plot.x + plot.width, plot.y}, 2.5f, color);
    return plot;
}

void UiPass::DrawLineChart(const engine::LineChart& chart, const engine::WidgetPlacement& placement,
                           const Style& style) {
    const glm::vec4 axis = Shade(chart.axisColor, style);
    const float fs = chart.fontSize;
    // Room under the plot for the point labels and the legend.
    const Rect plot = DrawValueAxis(chart.yTicks, chart.maxValue, fs, axis, fs * 2.8f, fs * 0.6f, placement);
    // There is one gap fewer than there are points: 5 points over a width of 400 lie 100 apart.
    // The test also keeps the unsigned subtraction from wrapping when there are none.
    const float step = chart.points > 1 ? plot.width / static_cast<float>(chart.points - 1) : 0.0f;
    const float scale = chart.maxValue > 0.0f ? plot.height / chart.maxValue : 0.0f;
    for (const engine::ChartTick& tick : chart.xTicks) {
        engine::WidgetPlacement label = placement;
        const float x = plot.x + tick.at * step;
        label.rect = {x - fs * 2.0f, plot.y - fs * 1.35f, fs * 4.0f, fs * 1.2f};
        DrawText(tick.label, fs, false, engine::TextAlign::Center, axis, label, false);
    }
    // The legend, centred under the whole chart (the value axis's labels may leave the plot narrow).
    const auto legendWidth = [fs](const std::string& name) {
        // An estimate from the name's length in bytes, not a measured width: a five letter name at
        // size 10 gets 5 * 6.2 + 10 = 41. The total and the placing below both use it, which is
        // what keeps the legend centred.
        return fs * 0.62f * static_cast<float>(name.size()) + fs;
    };
    float legendTotal = 0.0f;
    for (const engine::LineChart::Series& s : chart.series) {
        legendTotal += fs * 1.4f + legendWidth(s.name);
    }
    const Rect& whole = placement.rect;
    // A legend wider than the chart starts at the left edge and runs over on the right.
    float legendX = whole.x + std::max(0.0f, (whole.width - legendTotal) * 0.5f);
    for (const engine::LineChart::Series& s : chart.series) {
        const glm::vec4 color = Shade(s.color, style);
        const std::size_t n = std::min(s.values.size(), chart.points);
        // The values end at the right edge: the newest point is the last.
        const std::size_t first = chart.points - n;
        // A series shorter than the chart begins further right: 3 values among 7 points take the
        // places 4, 5 and 6. With fewer than two values there is no line, but the legend entry
        // still appears.
        for (std::size_t i = 1; i < n; ++i) {
            const glm::vec2 a{plot.x + static_cast<float>(first + i - 1) * step,
                              plot.y + std::clamp(s.values[i - 1] * scale, 0.0f, plot.height)};
            const glm::vec2 b{plot.x + static_cast<float>(first + i) * step,
                              plot.y + std::clamp(s.values[i] * scale, 0.0f, plot.height)};
            EmitLine(placement.toScreen, a, b, chart.lineWidth, color);
        }
        Fill swatch;
        swatch.shape = {legendX, plot.y - fs * 2.7f, fs * 0.8f, fs * 0.8f};
        swatch.radius = fs * 0.4f;
        swatch.color = color;
        Emit(placement.toScreen, swatch.shape, swatch);
        engine::WidgetPlacement label = placement;
        const float width = legendWidth(s.name);
        label.rect = {legendX + fs, plot.y - fs * 2.9f, width, fs * 1.2f};
        DrawText(s.name, fs, false, engine::TextAlign::Left, axis, label, false);
        legendX += fs * 1.4f + width;
    }
}

void UiPass::DrawBarChart(const engine::BarChart& chart, const engine::WidgetPlacement& placement,
                          const Style& style) {
    const glm::vec4 axis = Shade(chart.axisColor, style);
    const float fs = chart.fontSize;
    // Over the plot, room for the tallest bar's value label (0.85 of the font size at most).
    const Rect plot = DrawValueAxis(chart.yTicks, chart.maxValue, fs, axis, fs * 1.6f, fs * 1.12f, placement);
    // The axes are already drawn, so an empty chart still shows its frame; going on would divide
    // by zero bars.
    if (chart.bars.empty()) {
        return;
    }
    const float slot = plot.width / static_cast<float>(chart.bars.size());
    const float valueSize = engine::BarValueLabelSize(chart, slot);
    const float scale = chart.maxValue > 0.0f ? plot.height / chart.maxValue : 0.0f;
    Fill fill;
    fill.color = Shade(chart.barColor, style);
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const engine::BarChart::Bar& bar = chart.bars[i];
        const float x = plot.x + slot * static_cast<float>(i);
        // A value of zero or less gives a bar without height, which Emit skips, while its labels
        // are still drawn. Values above the maximum stop at the plot's top.
        const float height = std::clamp(bar.value * scale, 0.0f, plot.height);
        // The bar takes the middle 70 percent of its slot: in a slot of 40 it is 28 wide, with 6
        // free on each side.
        fill.shape = {x + slot * 0.15f, plot.y, slot * 0.7f, height};
        fill.radius = std::min(slot * 0.12f, 8.0f);
        Emit(placement.toScreen, fill.shape, fill);
        engine::WidgetPlacement label = placement;
        label.rect = {x, plot.y - fs * 1.35f, slot, fs * 1.2f};
        DrawText(bar.label, fs, false, engine::TextAlign::Center, axis, label, false);
        if (!bar.valueLabel.empty() && valueSize > 0.0f) {
            label.rect = {x, plot.y + height + fs * 0.1f, slot, valueSize * 1.2f};
            DrawText(bar.valueLabel, valueSize, true, engine::TextAlign::Center, axis, label, false);
        }
    }
}

void UiPass::DrawLabels(const FrameContents& contents, const engine::Camera& camera, glm::vec2 screen) {
    struct Placed {
        const engine::TextLabel3D* label;
        glm::vec3 point; // screen x, y and depth
    };
    std::vector<Placed> placed;
    for (const LabelInstance& instance : contents.labels) {
        const glm::vec3 p = engine::CameraMath::WorldToScreenPoint(camera, screen, instance.position);
        // Points outside the clip range are dropped. With a near plane above zero this also keeps
        // the perspective division below away from zero.
        if (p.z > camera.nearClip && p.z < camera.farClip && !instance.label->text.empty()) {
            placed.push_back({instance.label, p});
        }
    }
    // There is no depth test to sort out overlaps, so the farthest labels go first and nearer ones
    // cover them. Labels at equal depth may land in either order.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.point.z > b.point.z; });
    // At depth z a perspective camera sees 2 * z * tanHalf units from top to bottom. With a 60
    // degree view at depth 10 that is about 11.55, so on a screen 1155 pixels high one unit covers
    // about 100 pixels.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const Placed& p : placed) {
        // The label's line height in pixels, as the camera sees it at that distance.
        const float lineHeight = camera.orthographic
                                     ? p.label->size * screen.y / (2.0f * camera.orthographicSize)
                                     : p.label->size * screen.y / (2.0f * p.point.z * tanHalf);
        const float fontSize = lineHeight / 1.17f;
        if (fontSize < 5.0f) {
            continue;
        }
        engine::WidgetPlacement placement;
        // The wide rect is centred on the point purely so that centred text lands there; with
        // wrapping off its width limits nothing.
        placement.rect = {p.point.x - 5000.0f, p.point.y - lineHeight * 0.5f, 10000.0f, lineHeight};
        // A soft dark copy underneath keeps the label readable over any ground.
        engine::WidgetPlacement shadow = placement;
        const float drop = std::max(1.0f, fontSize * 0.06f);
        shadow.rect.x += drop;
        shadow.rect.y -= drop;
        // The shadow's alpha follows the label's, so both fade together.
        DrawText(p.label->text, fontSize, true, engine::TextAlign::Center,
                 {0.0f, 0.0f, 0.0f, 0.45f * p.label->color.a}, shadow, false);
        DrawText(p.label->text, fontSize, true, engine::TextAlign::Center, p.label->color, placement, false);
    }
}

void UiPass::DrawWorldImages(const FrameContents& contents, const engine::Camera& camera, glm::vec2 screen) {
    struct Placed {
        const WorldImageInstance* instance;
        glm::vec3 point; // screen x, y and depth
    };
    std::vector<Placed> placed;
    for (const WorldImageInstance& instance : contents.images) {
        const glm::vec3 p = engine::CameraMath::WorldToScreenPoint(camera, screen, instance.position);
        if (p.z > camera.nearClip && p.z < camera.farClip) {
            placed.push_back({&instance, p});
        }
    }
    // Farthest first; a bar's back and its fill share a point and keep their scene order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.point.z > b.point.z; });
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    for (const Placed& p : placed) {
        const float pixelsPerUnit = camera.orthographic ? screen.y / (2.0f * camera.orthographicSize)
                                                        : screen.y / (2.0f * p.point.z * tanHalf);
        const glm::vec2 size = p.instance->size * pixelsPerUnit;
        // Images thinner than a pixel in either direction are left out.
        if (size.x < 1.0f || size.y < 1.0f) {
            continue;
        }
        engine::WidgetPlacement placement;
        placement.rect = {p.point.x - size.x * 0.5f, p.point.y - size.y * 0.5f, size.x, size.y};
        DrawImage(*p.instance->image, placement, Style{}, false, false);
    }
}

// Appends the raw bytes of what the last Build produced, so that two frames can be compared. The
// picture revision goes in front because replacing a picture may leave every vertex the same.
void UiPass::AppendLook(std::vector<unsigned char>& bytes) const {
    const std::uint64_t revision = sprites.PicturesRevision();
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof revision + vertices.size() * sizeof(Vertex));
    std::memcpy(bytes.data() + at, &revision, sizeof revision);
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!vertices.empty()) {
        std::memcpy(bytes.data() + at + sizeof revision, vertices.data(), vertices.size() * sizeof(Vertex));
    }
}

void UiPass::Build(const FrameContents& contents, const engine::Camera* camera, glm::vec2 screen,
                   double now) {
    vertices.clear();
    // This may empty the glyph atlas, so it has to run before any text is laid out: vertices
    // already in the list would otherwise point at glyphs that have gone.
    text.BeginFrame();
    sprites.Refresh(engine::SpriteLibrary::Instance());
    if (camera) {
        // World images come first, then labels, then the canvases, so the interface covers the
        // world and labels cover images. Without a camera only the canvases are drawn.
        DrawWorldImages(contents, *camera, screen);
        DrawLabels(contents, *camera, screen);
    }
    for (const engine::Canvas* canvas : contents.canvases) {
        Style style;
        style.textScale = canvas->textScale;
        style.reducedMotion =
            engine::Engine::HasCurrent() && engine::Engine::Current().GetTweens().ReducedMotion();
        DrawWidget(*canvas->GetObject(), engine::CanvasLayout::Root(*canvas, screen), style, now);
    }
    // Goes last so that the cut-outs lie over everything else.
    if (drawCutOuts) {
        DrawCutOuts(screen);
    }
}

void UiPass::DrawCutOuts(glm::vec2 screen) {
    if (!engine::Engine::HasCurrent()) {
        return;
    }
    const engine::ScreenInsets insets = engine::Engine::Current().GetInput().SafeInsets();
    const glm::mat3 pixels(1.0f);
    if (insets.top > 0.0f) {
        Fill notch;
        // With an inset of 40 the radius is 18, so the shape is 58 high and its top 18 pixels,
        // rounding included, lie off the screen.
        notch.radius = std::min(insets.top * 0.45f, 28.0f);
        // Its top corners lie above the screen: only the rounded bottom shows.
        notch.shape = {screen.x * 0.27f, screen.y - insets.top, screen.x * 0.46f, insets.top + notch.radius};
        notch.color = {0.0f, 0.0f, 0.0f, 1.0f};
        Emit(pixels, notch.shape, notch);
    }
    if (insets.bottom > 0.0f) {
        Fill bar;
        // The bar sits in the middle of the inset: for 60 pixels it is 4.8 high and centred 30
        // above the bottom edge.
        const float height = std::clamp(insets.bottom * 0.08f, 3.0f, 6.0f);
        bar.shape = {screen.x * 0.32f, insets.bottom * 0.5f - height * 0.5f, screen.x * 0.36f, height};
        bar.radius = height * 0.5f;
        bar.color = {0.05f, 0.05f, 0.05f, 0.85f};
        Emit(pixels, bar.shape, bar);
    }
}

// Uploads the list and draws it. `screen` has to be the size Build was given, since the vertices
// are already in its pixels. Depth testing and culling stay off afterwards, so a later pass that
// needs them has to turn them on.
void UiPass::Draw(glm::vec2 screen, FrameStats& stats) {
    if (vertices.empty()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    // Glyph quads and pie slices wind clockwise and Emit's rectangles counter-clockwise, so
    // culling would drop one or the other.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader's colours are already multiplied by alpha, so the source factor is one; using
    // alpha here would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader.Use();
    glUniform2f(shader.Uniform("uScreen"), screen.x, screen.y);
    text.Texture().Bind(0);
    sprites.Texture().Bind(1);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The buffer's storage is set anew at each draw, so the list may be of a different length
    // every frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace parkhaven
