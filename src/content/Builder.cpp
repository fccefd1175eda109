/*
 * Assembles scenes from two base steps: Node places an object in the world and Widget lays one out
 * on a canvas. Solid adds a shape to a Node; Panel, Picture and Label each add one component to a
 * Widget; Button, Slider and Bar are put together from these. The widget methods from Panel on
 * return the component a caller goes on to set, and its GetObject leads back to the object. The
 * builder itself keeps only the reference to `scene`.
 */
#include "content/Builder.h"

namespace parkhaven::content {

engine::Object* Builder::Node(std::string name, engine::Object* parent, glm::vec3 position) {
    engine::Object* o = scene.Create(std::move(name), parent);
    // The position is relative to the parent, so a caller with two world positions passes their
    // difference, as WalkableGround's does.
    o->transform.position = position;
    return o;
}

engine::Object* Builder::Solid(std::string name, engine::Object* parent, engine::ShapeKind kind,
                               glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    engine::Object* o = Node(std::move(name), parent, position);
    o->transform.scale = scale;
    o->AddComponent<engine::Shape>(kind, color);
    return o;
}

engine::Object* Builder::Canvas(std::string name) {
    engine::Object* o = scene.Create(std::move(name));
    o->AddComponent<engine::Canvas>();
    auto* rect = o->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with no size delta make the rectangle span its whole area.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    return o;
}

engine::Object* Builder::Widget(std::string name, engine::Object* parent, const Layout& layout) {
    engine::Object* o = scene.Create(std::move(name), parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchorMin = layout.anchorMin;
    rect->anchorMax = layout.anchorMax;
    rect->pivot = layout.pivot;
    rect->anchoredPosition = layout.position;
    // This is the plain size only where both anchors are the same point, as from Layout::At.
    // Between spread anchors it is added to the span: Layout::Fill(6) gives -12, which leaves 6
    // units free on each side.
    rect->sizeDelta = layout.size;
    return o;
}

engine::Image* Builder::Panel(std::string name, engine::Object* parent, const Layout& layout, glm::vec4 color,
                              float cornerRadius) {
    auto* image = Widget(std::move(name), parent, layout)->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

engine::Image* Builder::Picture(std::string name, engine::Object* parent, const Layout& layout,
                                std::string sprite, glm::vec4 color) {
    auto* image = Widget(std::move(name), parent, layout)->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

engine::Text* Builder::Label(std::string name, engine::Object* parent, const Layout& layout, std::string text,
                             float fontSize, glm::vec4 color, engine::TextAlign align) {
    auto* label = Widget(std::move(name), parent, layout)->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = align;
    return label;
}

engine::Button* Builder::Button(std::string name, engine::Object* parent, const Layout& layout,
                                std::string caption, glm::vec4 color, float fontSize) {
    engine::Image* back = Panel(std::move(name), parent, layout, color, 28.0f);
    auto* button = back->GetObject()->AddComponent<engine::Button>();
    if (!caption.empty()) {
        // The name matters: SettingsRows finds the caption's text through the child called
        // "Label", which a button with an empty caption does not have.
        Label("Label", back->GetObject(), Layout::Fill(8.0f), std::move(caption), fontSize, colors::white)
            ->bold = true;
    }
    return button;
}

engine::Slider* Builder::Slider(std::string name, engine::Object* parent, const Layout& layout, float value) {
    // Half the height as radius gives round ends, 20 for a slider 40 high. It needs a layout with
    // a real height: Layout::Fill has a size of zero or less.
    engine::Image* back = Panel(std::move(name), parent, layout, colors::barBack, layout.size.y * 0.5f);
    auto* slider = back->GetObject()->AddComponent<engine::Slider>();
    slider->SetValueWithoutNotify(value);
    return slider;
}

engine::Image* Builder::Bar(std::string name, engine::Object* parent, const Layout& layout, float fill,
                            glm::vec4 fillColor) {
    engine::Object* bar = Widget(std::move(name), parent, layout);
    engine::Image* back = Panel("Back", bar, Layout::Fill(), colors::barBack, layout.size.y * 0.5f);
    // The radius shrinks by the same 6 units as the inset, so the two outlines stay parallel: in a
    // bar 40 high the back has radius 20, and the fill is 28 high with radius 14.
    engine::Image* image =
        Panel("Fill", back->GetObject(), Layout::Fill(6.0f), fillColor, layout.size.y * 0.5f - 6.0f);
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Horizontal;
    image->fillAmount = fill;
    return image;
}

} // namespace parkhaven::content
