// The user-interface pass: 3D text labels turned to the camera, then every canvas over the
// scene. Panels are rounded rectangles shaded by distance in the shader, icons come from the
// sprite atlas, text from the glyph atlas; fills are drawn as bars or pies, buttons look held
// down while pressed and greyed when they cannot be clicked, and a scene's punch and fade
// animations scale their widgets and fade them out. Everything goes out in one draw call.
#pragma once

#include "app/window/FrameContents.h"
#include "app/window/FrameStats.h"
#include "app/window/SpriteAtlas.h"
#include "app/window/TextAtlas.h"
#include "app/window/gl/Shader.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/LineChart.h"

#include <set>
#include <string>
#include <vector>

namespace parkhaven {

class UiPass {
public:
    UiPass() = default;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    bool Init(gl::Api api);
    // The CPU's part: lays out the labels seen by `camera` (may be null) and the canvases into
    // one batch. Glyphs new to the atlas are uploaded as they are met.
    void Build(const FrameContents& contents, const engine::Camera* camera, glm::vec2 screen, double now);
    // Draws the batch, adding its draw call to `stats`.
    void Draw(glm::vec2 screen, FrameStats& stats);
    // Appends what the batch shows (its vertices and the pictures they sample) to `bytes`, so that
    // two frames can be told apart.
    void AppendLook(std::vector<unsigned char>& bytes) const;
    // Whether the safe area's insets are drawn as a notch and a home bar (they are simulated);
    // a phone's own cut-outs are not drawn over.
    void SetDrawCutOuts(bool draw) { drawCutOuts = draw; }

private:
    struct Vertex {
        glm::vec2 position; // screen pixels
        glm::vec2 uv;       // atlas coordinates, or the blur width of a shadow
        glm::vec2 local;    // from the shape's centre, in widget units
        glm::vec4 shape;    // half size, corner radius, mode
        glm::vec4 color;
    };
    // How a widget's parents change the way it is drawn.
    struct Style {
        glm::vec3 tint{1.0f};
        float alpha = 1.0f;
        bool greyed = false;
        float textScale = 1.0f;     // the canvas's text size
        bool reducedMotion = false; // punches dim instead of swelling
    };
    // A shape to fill: its rect and corner radius in widget units, how it is filled, its colour.
    struct Fill {
        engine::Rect shape;
        float radius = 0.0f;
        float mode = 0.0f;
        glm::vec2 uvMin{0.0f}, uvMax{0.0f}; // over the shape's rect, for sprites
        glm::vec4 color{1.0f};
        float blur = 0.0f; // for shadows
    };

    void DrawWidget(const engine::Object& object, engine::WidgetPlacement placement, Style style, double now);
    void DrawImage(const engine::Image& image, const engine::WidgetPlacement& placement, const Style& style,
                   bool raised, bool pressed);
    // The value's fill and the knob; the track too unless the slider's own image is its track.
    void DrawSlider(const engine::Slider& slider, const engine::WidgetPlacement& placement,
                    const Style& style, bool withTrack);
    void DrawText(std::string_view text, float fontSize, bool bold, engine::TextAlign align, glm::vec4 color,
                  const engine::WidgetPlacement& placement, bool wrap);
    void DrawLabels(const FrameContents& contents, const engine::Camera& camera, glm::vec2 screen);
    // The images in the 3D scene (the bars over visitors' heads), the farthest first, under the labels.
    void DrawWorldImages(const FrameContents& contents, const engine::Camera& camera, glm::vec2 screen);
    // Simulated cut-outs (--safe-area) over everything: a notch in the top inset, a home bar in
    // the bottom one, so that screenshots show what the layout keeps clear of.
    void DrawCutOuts(glm::vec2 screen);
    bool drawCutOuts = true;
    // Charts: axes, their labels, and the lines or the bars, inside the widget's rect.
    void DrawLineChart(const engine::LineChart& chart, const engine::WidgetPlacement& placement,
                       const Style& style);
    void DrawBarChart(const engine::BarChart& chart, const engine::WidgetPlacement& placement,
                      const Style& style);
    // The value axis and its labels; returns the plot's rect (right of the labels, above `bottom`,
    // `top` below the chart's top edge).
    engine::Rect DrawValueAxis(const std::vector<engine::ChartTick>& ticks, float maxValue, float fontSize,
                               glm::vec4 color, float bottom, float top,
                               const engine::WidgetPlacement& placement);
    // A straight line `width` wide from `a` to `b`, in widget units.
    void EmitLine(const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);

    // Fills the part `area` of a shape (all of it, a bar of it, or a shadow's larger area).
    void Emit(const glm::mat3& toScreen, const engine::Rect& area, const Fill& fill);
    // Fills the pie of a shape from twelve o'clock clockwise through `amount` of a turn.
    void EmitPie(const glm::mat3& toScreen, float amount, const Fill& fill);
    // A soft shadow of a shape, `blur` wide, `drop` below it.
    void EmitShadow(const glm::mat3& toScreen, const Fill& of, float blur, float drop, float alpha);
    void EmitTriangle(const glm::mat3& toScreen, const glm::vec2 (&points)[3], const Fill& fill);
    glm::vec4 Shade(glm::vec4 color, const Style& style) const;

    gl::Shader shader;
    TextAtlas text;
    SpriteAtlas sprites;
    GLuint vao = 0;
    GLuint buffer = 0;
    std::vector<Vertex> vertices;
    std::set<std::string, std::less<>> unknownSprites; // named once in the log
};

} // namespace parkhaven
