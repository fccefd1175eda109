/*
 * Flattens the active part of a scene into the lists one frame is drawn from. Gather empties the
 * previous frame's lists, then Walk goes down from each root, handing every child its parent's
 * world matrix and filing each drawable component by type. Canvases, labels, images and the light
 * are kept as pointers into the scene, so the lists hold good only while those components exist.
 */
#include "app/window/FrameContents.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <typeinfo>

namespace parkhaven {

namespace {

// The transform's matrix, put together directly (this runs for every object every frame).
glm::mat4 LocalMatrix(const engine::Transform& t) {
    // Scaling the rotation's columns equals translate * rotate * scale. All four columns are
    // assigned because glm may leave `m` uninitialised.
    const glm::mat3 r = glm::mat3_cast(t.rotation);
    glm::mat4 m;
    m[0] = glm::vec4(r[0] * t.scale.x, 0.0f);
    m[1] = glm::vec4(r[1] * t.scale.y, 0.0f);
    m[2] = glm::vec4(r[2] * t.scale.z, 0.0f);
    m[3] = glm::vec4(t.position, 1.0f);
    return m;
}

} // namespace

void FrameContents::Gather(const engine::Scene& scene) {
    for (auto& list : opaque) {
        list.clear();
    }
    for (auto& list : transparent) {
        list.clear();
    }
    canvases.clear();
    labels.clear();
    images.clear();
    light = nullptr;
    lightDirection = defaultLightDirection;
    shapeCount = 0;
    for (const engine::Object* root : scene.Roots()) {
        Walk(*root, nullptr);
    }
    // Stable, so canvases of equal sortingOrder stay in scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

void FrameContents::Walk(const engine::Object& object, const glm::mat4* parentWorld) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const glm::mat4 local = LocalMatrix(object.transform);
    const glm::mat4 world = parentWorld ? *parentWorld * local : local;
    for (const auto& component : object.Components()) {
        // The drawn types are final: an exact type match is enough, and far cheaper than a cast.
        const engine::Component& c = *component;
        const std::type_info& type = typeid(c);
        if (type == typeid(engine::Shape)) {
            const auto& shape = static_cast<const engine::Shape&>(c);
            // Alpha 0 is neither listed nor counted; 0.5 goes to the transparent lists and 1 to
            // the opaque ones.
            if (shape.color.a <= 0.0f) {
                continue;
            }
            auto& lists = shape.color.a < 1.0f ? transparent : opaque;
            lists[static_cast<std::size_t>(shape.kind)].push_back({world, shape.color});
            ++shapeCount;
        } else if (type == typeid(engine::Canvas)) {
            canvases.push_back(&static_cast<const engine::Canvas&>(c));
            // Also skips any components that come after the canvas on this object.
            return; // widgets below a canvas belong to the user-interface pass
        } else if (type == typeid(engine::TextLabel3D)) {
            labels.push_back({&static_cast<const engine::TextLabel3D&>(c), glm::vec3(world[3])});
        } else if (type == typeid(engine::Image)) {
            // Widgets sit below a canvas, which returned above: this one is in the 3D scene.
            images.push_back({&static_cast<const engine::Image&>(c),
                              glm::vec3(world[3]),
                              {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1]))}});
        } else if (type == typeid(engine::DirectionalLight) && !light) {
            // The first light met in the walk wins; later ones are ignored.
            light = &static_cast<const engine::DirectionalLight&>(c);
            const glm::vec3 forward = -glm::vec3(world[2]);
            // A z scale of zero leaves no direction to normalise, so the default stays.
            if (glm::length(forward) > 1e-6f) {
                lightDirection = glm::normalize(forward);
            }
        }
    }
    for (const engine::Object* child : object.Children()) {
        Walk(*child, &world);
    }
}

} // namespace parkhaven
